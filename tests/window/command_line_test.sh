#!/usr/bin/env bash
# The window program's command line and its start without a display: --help
# and --version answer on standard output with status 0, a bad option or a
# third file, or a reference font that is no fontconfig pattern, is refused
# with status 2 and says which, and with no display to
# open the program ends at once with status 1 and the reason, instead of
# running unseen on a driver that shows nothing.
#
# Usage: command_line_test.sh PROGRAM
set -uo pipefail
program=$(realpath "${1:?usage: command_line_test.sh PROGRAM}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# run NAME ARGS...: runs the program without a display (at most 10 s), into
# $work/NAME.out and $work/NAME.err; leaves its status in $status.
run() {
  local name=$1
  shift
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
    timeout -s KILL 10 "$program" "$@" >"$work/$name.out" 2>"$work/$name.err")
  status=$?
}
expect() {  # expect NAME STATUS STREAM PATTERN
  local name=$1 want=$2 stream=$3 pattern=$4
  [ "$status" = "$want" ] || fail "$name: status $status, not $want"
  grep -qE -- "$pattern" "$work/$name.$stream" || { fail "$name: standard $stream lacks /$pattern/:"; cat "$work/$name.$stream"; }
}

run help --help
expect help 0 out '^usage: tesserka '
[ -s "$work/help.err" ] && fail "help: wrote to standard error: $(cat "$work/help.err")"
run version --version
expect version 0 out '^tesserka [0-9]+\.[0-9]+'
run option --frobnicate
expect option 2 err "^tesserka: unknown option '--frobnicate'$"
[ -s "$work/option.out" ] && fail "option: wrote to standard output"
run argument one two three
expect argument 2 err "^tesserka: at most two files: 'three' is a third$"
# The reference font: a pattern fontconfig cannot read, or none, is refused;
# a good one (either form) lets the program go on to open its window.
run badfont --reference-font :size=big
expect badfont 2 err "^tesserka: --reference-font ':size=big': not a fontconfig pattern$"
run nofont --reference-font
expect nofont 2 err '^tesserka: --reference-font needs a value PATTERN$'
for form in "--reference-font IPAMincho" "--reference-font=serif:lang=ja"; do
  # shellcheck disable=SC2086
  run goodfont $form
  expect goodfont 1 err '^tesserka: cannot open a window: .+'
done

# No display: the usual drivers fail, and the ones that show nothing are not
# taken.
run nodisplay
expect nodisplay 1 err '^tesserka: cannot open a window: .+'
# A display named but not there.
(cd "$work" && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:999 SDL_AUDIODRIVER=dummy \
  timeout -s KILL 10 "$program" >"$work/baddisplay.out" 2>"$work/baddisplay.err")
status=$?
expect baddisplay 1 err '^tesserka: cannot open a window: .+'
# A driver that shows nothing, asked for on purpose, is taken: the program
# runs (until the timeout ends it).
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  timeout -s KILL 2 "$program" >"$work/dummy.out" 2>"$work/dummy.err")
status=$?
[ "$status" = 137 ] || { fail "SDL_VIDEODRIVER=dummy: ended with status $status instead of running"; cat "$work/dummy.err"; }

if [ "$failures" -gt 0 ]; then echo "command line test: $failures failures"; exit 1; fi
echo "command line test passed"
