#!/usr/bin/env bash
# Peak resident memory of the game at the title (after loading) and in play
# (Aqua, the bot, normal speed), with OpenGL (-hardware) and in safe mode
# (-software). /proc is sampled ten times a second for 8 seconds after
# loading; besides the peak (VmHWM) it reports the largest anonymous and
# file-backed parts seen (RssAnon, RssFile) and which libraries of the
# OpenGL driver are mapped (none in safe mode). Then the title as a new
# player starts the game (no switch: the hardware test picks the renderer),
# on the first start and on the next one. Last, with OpenGL, the way a player
# reaches a board: title, New Game, Child, the temple, then Aqua with the bot;
# it reports the memory in use after 8 seconds on the board (what the screens
# left behind still hold) beside the peak of the whole way.
# Targets: safe mode below 80 MB, OpenGL below 130 MB. Exits non-zero when a
# peak misses its target.
# Usage: bench/memory.sh [path/to/glorb-bursters]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/game/glorb-bursters}"
source "$root/bench/game_run.sh"

kb() { awk -v k="$1" '$1 == k":" { print $2 }' "/proc/$pid/status"; }

status=0
for renderer in -hardware -software default; do
  screens="title play"
  if [ "$renderer" = default ]; then
    screens="first next"
    player_home="$home/new-player"
  fi
  for screen in $screens; do
    case "$screen" in
      title) start_game "$renderer" ;;
      play) start_game "$renderer" --play-level Aqua --bot --seed 3 ;;
      *) start_game ;;
    esac
    wait_loaded
    if [ "$renderer" = default ]; then
      if grep -q "Safe mode:" "$log"; then target=80 label="new/safe"; else target=130 label="new/GL"; fi
    else
      label=$renderer
      [ "$renderer" = -hardware ] && target=130 || target=80
    fi
    anon=0 file=0
    for _ in $(seq 1 80); do
      a=$(kb RssAnon) f=$(kb RssFile)
      [ "$a" -gt "$anon" ] && anon=$a
      [ "$f" -gt "$file" ] && file=$f
      sleep 0.1
    done
    peak=$(kb VmHWM)
    gl=$(grep -Eo '[^/]*(swrast|llvmpipe|LLVM|libGLX_mesa|libgallium|dri)[^/ ]*\.so[^/ ]*' "/proc/$pid/maps" \
      | sort -u | tr '\n' ' ' || true)
    stop_game
    printf '%-9s %-5s peak RSS %4d MB (anonymous up to %d MB, file-backed up to %d MB; target < %d MB)%s\n' \
      "$label" "$screen" $((peak / 1024)) $((anon / 1024)) $((file / 1024)) "$target" \
      "${gl:+; GL driver mapped: $gl}"
    [ $((peak / 1024)) -lt "$target" ] || status=1
  done
done
# The way to a board: the clicks wait for loading (four seconds at most).
script="$home/journey.txt"
printf '400 click 400 550\n520 click 187 292\n540 click 330 230\n' > "$script"
player_home="$home/journey-player"
start_game -hardware --bot --seed 5 --script "$script"
wait_loaded
for _ in $(seq 1 600); do
  grep -aq "Screen: Aqua" "$log" && break
  sleep 0.1
done
if grep -aq "Screen: Aqua" "$log"; then
  sleep 8
  rss=0
  for _ in $(seq 1 20); do
    r=$(kb VmRSS)
    [ "$r" -gt "$rss" ] && rss=$r
    sleep 0.1
  done
  peak=$(kb VmHWM)
  printf '%-9s %-5s in play %4d MB, peak RSS of the way %d MB (target < 130 MB)\n' -hardware way $((rss / 1024)) \
    $((peak / 1024))
  [ $((rss / 1024)) -lt 130 ] || status=1
else
  echo "-hardware way: the journey did not reach Aqua" >&2
  status=1
fi
stop_game
exit $status
