# Shared by the benchmark scripts that run the game: start it headless with
# a private user folder, wait for loading, read its CPU time and memory from
# /proc, and stop it the normal way (a hang-up quits and saves).
# Source it after setting $game; it sets $home, $log and $pid.

home="$(mktemp -d)"
# The game writes its log beside itself: run a private copy of the game
# folder, so what a player runs is never touched.
cp -r "$(dirname "$game")" "$home/game"
game="$home/game/$(basename "$game")"
log="$home/game/DEBUG.TXT"
pid=""
trap 'stop_game; rm -rf "$home"' EXIT
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# start_game ARGS...: the game runs in the background, at most ten minutes,
# with $player_home as its home folder ($home/player unless set).
# On a machine shared with other work, BENCH_NICE=-10 (as root) gives the game
# the CPU it asks for, so its share is not read low from skipped frames.
start_game() {
  rm -f "$log"
  local nice=()
  [ -n "${BENCH_NICE:-}" ] && nice=(nice -n "$BENCH_NICE")
  mkdir -p "${player_home:=$home/player}"
  HOME="$player_home" "${nice[@]}" "$game" --exit-after-ticks 60000 "$@" >/dev/null 2>&1 &
  pid=$!
}

# wait_loaded: until the "Resources loaded" line (at most 30 s).
wait_loaded() {
  for _ in $(seq 1 3000); do
    grep -q "Resources loaded in" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  echo "the game did not finish loading" >&2
  return 1
}

# CPU time of the game so far, in clock ticks (user + system, all threads).
cpu_ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }

# cpu_share SECONDS: the game's share of one core over that many seconds, in %.
cpu_share() {
  local start end
  start=$(cpu_ticks)
  sleep "$1"
  end=$(cpu_ticks)
  awk -v t=$((end - start)) -v hz="$(getconf CLK_TCK)" -v s="$1" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

stop_game() {
  [ -n "$pid" ] || return 0
  kill -HUP "$pid" 2>/dev/null || true
  for _ in $(seq 1 500); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# frames_drawn: the "Frames drawn: N" line the game writes at exit.
frames_drawn() { grep -ao "Frames drawn: [0-9]*" "$log" 2>/dev/null | grep -o "[0-9]*" | tail -1; }
