#!/usr/bin/env bash
# Processor share and resident memory of the editor's window program sitting
# idle for 10 s under a virtual X server, beside X11's own `bitmap` editor
# measured the same way. Goal for tesserka: under 1% of one core, under 25 MB.
#
#   bench/idle_window.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
idle_seconds=10

if [ -z "${IDLE_WINDOW_INNER:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "idle_window: xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
  [ -x "$build/tesserka" ] || { echo "idle_window: $build/tesserka is not built" >&2; exit 1; }
  exec env IDLE_WINDOW_INNER=1 xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$build"
fi

# Processor time of a process so far in nanoseconds, summed over its threads
# (the scheduler's count, finer than the 10 ms ticks of /proc/PID/stat).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }

# measure NAME COMMAND...: starts the program, lets it settle, then watches it
# idle for $idle_seconds seconds.
measure() {
  local name=$1
  shift
  "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 2
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name: did not start" >&2
    return 1
  fi
  local t0 t1 rss_kb
  t0=$(cpu_ns "$pid")
  sleep "$idle_seconds"
  t1=$(cpu_ns "$pid")
  rss_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v n="$name" -v d=$((t1 - t0)) -v s="$idle_seconds" -v r="$rss_kb" \
    'BEGIN { printf "%-9s idle %d s: %5.2f%% of one core, %5.1f MB resident\n", n, s, 100 * d / 1e9 / s, r / 1024 }'
}

measure tesserka "$build/tesserka"
if command -v bitmap >/dev/null; then
  measure bitmap bitmap
else
  echo "bitmap    not installed (Debian package x11-apps)"
fi
