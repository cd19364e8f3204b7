#!/usr/bin/env bash
# CPU share of the idle game over 10 seconds, with OpenGL (-hardware; Mesa's
# llvmpipe where there is no GPU) and in safe mode (-software):
#   title   the title screen after loading (target below 10 % of one core)
#   paused  the Aqua board paused under its veil (target below 5 %)
# Exits non-zero when a figure misses its target.
# Usage: bench/idle_cpu.sh [path/to/glorb-bursters]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/game/glorb-bursters}"
source "$root/bench/game_run.sh"

echo "100 key P" >"$home/pause.txt"
status=0
for renderer in -hardware -software; do
  for screen in title paused; do
    if [ "$screen" = title ]; then
      target=10
      start_game "$renderer"
    else
      target=5
      start_game "$renderer" --play-level Aqua --script "$home/pause.txt"
    fi
    wait_loaded
    sleep 3  # the board starts and pauses; the veil settles
    share=$(cpu_share 10)
    stop_game
    printf '%-9s %-6s idle CPU: %5s %% of one core over 10 s, %s frames in the run (target < %s %%)\n' \
      "$renderer" "$screen" "$share" "$(frames_drawn)" "$target"
    awk -v s="$share" -v t="$target" 'BEGIN { exit (s < t ? 0 : 1) }' || status=1
  done
done
exit $status
