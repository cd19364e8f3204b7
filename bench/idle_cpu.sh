#!/usr/bin/env bash
# CPU share of the idle game over 10 seconds (target: below 3 % of one core).
# Usage: bench/idle_cpu.sh [path/to/glorb-bursters]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/game/glorb-bursters}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
HOME="$home" "$game" --exit-after-ticks 1200 &
pid=$!
sleep 1  # skip start-up and loading
start=$(ticks "$pid")
sleep 10
end=$(ticks "$pid")
wait "$pid"
hz=$(getconf CLK_TCK)
awk -v t=$((end - start)) -v hz="$hz" \
  'BEGIN { share = 100 * t / hz / 10; printf "idle CPU: %.2f %% of one core over 10 s (target < 3 %%)\n", share; exit (share < 3 ? 0 : 1) }'
