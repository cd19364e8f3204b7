#!/usr/bin/env bash
# CPU share of the game in play: Aqua played by the bot at normal speed,
# measured over 10 seconds with OpenGL (-hardware; target below 45 % of one
# core) and in safe mode (-software; target below 30 %). A share above 100 %
# means more than one core (the OpenGL driver may draw on several threads).
# Exits non-zero when a figure misses its target.
# Usage: bench/play_cpu.sh [path/to/glorb-bursters]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/game/glorb-bursters}"
source "$root/bench/game_run.sh"

status=0
for renderer in -hardware -software; do
  [ "$renderer" = -hardware ] && target=45 || target=30
  start_game "$renderer" --play-level Aqua --bot --seed 3
  wait_loaded
  sleep 2
  share=$(cpu_share 10)
  stop_game
  printf '%-9s play CPU: %5s %% of one core over 10 s, %s frames in the run (target < %s %%)\n' \
    "$renderer" "$share" "$(frames_drawn)" "$target"
  awk -v s="$share" -v t="$target" 'BEGIN { exit (s < t ? 0 : 1) }' || status=1
done
exit $status
