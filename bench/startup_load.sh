#!/usr/bin/env bash
# Start-up time: from launching the game to its "Resources loaded in N ms" line
# in DEBUG.TXT (target: under 1.5 s). Five runs; prints each and the median,
# exits non-zero when the median misses the target.
# Usage: bench/startup_load.sh [path/to/glorb-bursters]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/game/glorb-bursters}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
# The game writes its log beside itself: run a private copy of the game
# folder, so what a player runs is never touched.
cp -r "$(dirname "$game")" "$home/game"
game="$home/game/$(basename "$game")"
log="$home/game/DEBUG.TXT"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

now_ms() { date +%s%3N; }
results=()
for run in 1 2 3 4 5; do
  rm -f "$log"
  start=$(now_ms)
  HOME="$home" "$game" --exit-after-ticks 3000 &
  pid=$!
  wall=""
  for _ in $(seq 1 1500); do
    if grep -q "Resources loaded in" "$log" 2>/dev/null; then
      wall=$(( $(now_ms) - start ))
      break
    fi
    sleep 0.01
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  inner=$(grep -ao "Resources loaded in [0-9]* ms" "$log" 2>/dev/null | grep -o "[0-9]*" || echo "?")
  if [ -z "$wall" ]; then
    echo "run $run: no 'Resources loaded' line within 15 s"
    exit 1
  fi
  echo "run $run: start to loaded ${wall} ms (loader alone ${inner} ms)"
  results+=("$wall")
done
median=$(printf '%s\n' "${results[@]}" | sort -n | sed -n 3p)
echo "median start to loaded: ${median} ms (target < 1500 ms)"
[ "$median" -lt 1500 ]
