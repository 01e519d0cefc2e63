#!/usr/bin/env bash
# The editor's window program under a virtual X server of 1600 x 1000,
# beside X11's own `bitmap` editor measured the same way in the same run:
# - idle on the start screen for IDLE_SECONDS (default 30): the share of one
#   core, the resident memory, and the wake-ups per second (voluntary context
#   switches of all its threads);
# - wake-ups per second while the hidden game's timer runs (10 s);
# - start to first frame (bench/first_frame), the median of 5 starts.
#
#   bench/idle_window.sh [BUILD_DIR]     (default: build; PROGRAM=path measures another binary)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
program=$(realpath "${PROGRAM:-$build/tesserka}")
idle_seconds=${IDLE_SECONDS:-30}

if [ -z "${IDLE_WINDOW_INNER:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "idle_window: xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
  [ -x "$program" ] || { echo "idle_window: $program is not built" >&2; exit 1; }
  exec env IDLE_WINDOW_INNER=1 PROGRAM="$program" xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$build"
fi
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

# Processor time of a process so far in nanoseconds, summed over its threads
# (the scheduler's count, finer than the 10 ms ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }
# Voluntary context switches so far, summed over its threads: each is a wait
# that returned, so their count is the process's wake-ups.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'; }

# idle NAME COMMAND...: starts the program, lets it settle, then watches it
# idle.
idle() {
  local name=$1
  shift
  (cd "$work" && exec "$@" >/dev/null 2>&1) &
  local pid=$!
  pids+=("$pid")
  sleep 3
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name: did not start" >&2
    return 1
  fi
  local t0 t1 s0 s1 rss_kb
  t0=$(cpu_ns "$pid")
  s0=$(switches "$pid")
  sleep "$idle_seconds"
  t1=$(cpu_ns "$pid")
  s1=$(switches "$pid")
  rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v d=$((t1 - t0)) -v s="$idle_seconds" -v r="$rss_kb" -v w=$((s1 - s0)) \
    'BEGIN { printf "%-9s idle %d s: %6.3f%% of one core, %5.1f MB resident, %5.1f wake-ups/s\n", n, s, 100 * d / 1e9 / s, r / 1024, w / s }'
}

# The game's timer: the hidden game is entered (mesh 16, a right click on
# "SAVE AS", a left click on the mesh label), and a first left click on a
# cell starts the timer; a cell that holds a mine ends the game, and the next
# one is tried.
game() {
  (cd "$work" && exec "$program" >/dev/null 2>&1) &
  local pid=$!
  pids+=("$pid")
  local wid
  wid=$(timeout 20 xdotool search --sync --onlyvisible --classname '^tesserka$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  local scale=$((WIDTH / 640 < HEIGHT / 400 ? WIDTH / 640 : HEIGHT / 400))
  local offx=$(((WIDTH - 640 * scale) / 2)) offy=$(((HEIGHT - 400 * scale) / 2))
  at() { xdotool mousemove --window "$wid" $((offx + $1 * scale + scale / 2)) $((offy + $2 * scale + scale / 2)); sleep 0.1; }
  timer_shown() {  # some dot of the timer's four text cells (row 20, columns 39-42) is lit
    import -window "$wid" "$work/game.png"
    convert "$work/game.png" -crop "$((32 * scale))x$((16 * scale))+$((offx + 304 * scale))+$((offy + 304 * scale))" \
      -format '%[fx:maxima.intensity > 0 ? 1 : 0]' info:
  }
  sleep 1
  at 455 375; xdotool click 3; sleep 0.3
  at 183 375; xdotool click 1; sleep 1
  local running=0
  for cell in 1 7 13 5 11 3 9 15; do
    at $((20 + (cell - 1) * 16 + 8)) $((20 + (16 - cell) * 16 + 8)); xdotool click 1; sleep 0.5
    at 600 380
    sleep 1.2
    if [ "$(timer_shown)" = 1 ]; then running=1; break; fi
    at 480 247; xdotool click 1; sleep 1   # "Click here..." starts the next game
  done
  if [ "$running" = 0 ]; then
    echo "tesserka  game timer: not started (every cell tried held a mine)"
    return 0
  fi
  sleep 1
  local s0 s1
  s0=$(switches "$pid")
  sleep 10
  s1=$(switches "$pid")
  [ "$(timer_shown)" = 1 ] || { echo "tesserka  game timer: the game ended meanwhile"; return 0; }
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v w=$((s1 - s0)) 'BEGIN { printf "tesserka  game timer running 10 s: %5.1f wake-ups/s\n", w / 10 }'
}

# first NAME COMMAND...: the median of 5 starts to the first frame.
first() {
  local name=$1
  shift
  local times=()
  for _ in 1 2 3 4 5; do times+=("$(cd "$work" && "$tool" "$@" 2>/dev/null)"); done
  printf '%s\n' "${times[@]}" | sort -n | awk -v n="$name" 'NR == 3 { printf "%-9s start to first frame: %6.1f ms (median of 5)\n", n, $1 }'
}

idle tesserka "$program"
if command -v bitmap >/dev/null; then
  idle bitmap bitmap
else
  echo "bitmap    not installed (Debian package x11-apps)"
fi
if command -v xdotool >/dev/null && command -v import >/dev/null; then
  game
else
  echo "tesserka  game timer: not measured (xdotool or ImageMagick missing)"
fi
tool="$work/first_frame"
if c++ -std=c++20 -O2 bench/first_frame/first_frame.cpp -lX11 -o "$tool" 2>"$work/cc.txt"; then
  first tesserka "$program"
  command -v bitmap >/dev/null && first bitmap bitmap
else
  echo "tesserka  start to first frame: not measured (bench/first_frame does not build: $(head -1 "$work/cc.txt"))"
fi
