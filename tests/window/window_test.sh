#!/usr/bin/env bash
# The real window under test: starts BUILD/tesserka under a virtual X server,
# drives it with xdotool (clicks of both buttons, a shift, the file dialog
# with a typed name, " QUIT " and "Do it!"), then checks the saved file's
# bytes and the dots of a screenshot of the window (ImageMagick's import).
# Between, it checks that the idle window sleeps (its voluntary context
# switches over 5 s) and that a held button still repeats: a trail drawn
# with the left button held, and a held thickness arrow.
#
# Then a second start with a file named on the command line, 字 pasted from
# the system clipboard (put there by xclip) at mesh 64, and SIGTERM; last, a
# font named at start and a reading typed on its Characters page.
#
# Usage: window_test.sh BUILD     (re-runs itself under xvfb-run)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
fonts=$(cd "$(dirname "$0")/../data/fonts" && pwd)
program="$build/tesserka"
[ -x "$program" ] || { echo "no $program: build first"; exit 1; }
for tool in xvfb-run xdotool xprop xclip import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (make deps)"; exit 1; }
done
if [ -z "${TESSERKA_UNDER_XVFB:-}" ]; then
  # A screen large enough for a scale of 2.
  exec env TESSERKA_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1600x1200x24" "$0" "$build"
fi

work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The TESSERKA window that is shown: its id in wid and its geometry
# (WIDTH, HEIGHT); the test ends when none appears within 20 s.
find_window() {
  wid=$(timeout 20 xdotool search --sync --onlyvisible --classname '^tesserka$' | head -1) || true
  [ -n "$wid" ] || { echo "FAIL: no ${1}TESSERKA window appeared"; cat "$work/output.txt"; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$wid")"
}

cd "$work"
mkdir scratch
cd scratch
SDL_AUDIODRIVER=dummy "$program" >"$work/output.txt" 2>&1 &
pid=$!

find_window ""
# The screen is scaled by a whole number and centred with black borders.
scale=$((WIDTH / 640 < HEIGHT / 400 ? WIDTH / 640 : HEIGHT / 400))
offx=$(((WIDTH - 640 * scale) / 2))
offy=$(((HEIGHT - 400 * scale) / 2))
echo "window $wid: ${WIDTH}x${HEIGHT}, scale $scale"
[ "$scale" -ge 1 ] || { echo "FAIL: window smaller than the screen"; exit 1; }

# The window's title as the window manager reads it (UTF-8).
window_title() { xprop -id "$wid" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }

# Window position of screen dot (x, y): the middle of its scaled square.
wx() { echo $((offx + $1 * scale + scale / 2)); }
wy() { echo $((offy + $1 * scale + scale / 2)); }
move() { xdotool mousemove --window "$wid" "$(wx "$1")" "$(wy "$2")"; sleep 0.05; }
click() { move "$2" "$3"; xdotool click "$1"; sleep 0.1; }  # 1 left, 3 right

shot="$work/shot.png"
snap() { import -window "$wid" "$shot"; }
# RGB of screen dot (x, y) in the last screenshot, as six hex digits.
dot() { convert "$shot" -format "%[hex:p{$(wx "$1"),$(wy "$2")}]" info: | cut -c1-6; }
# Waits until screen dot (x, y) shows the colour (at most 15 s).
wait_dot() {
  local x=$1 y=$2 want=$3 what=$4
  for _ in $(seq 1 150); do
    snap
    [ "$(dot "$x" "$y")" = "$want" ] && return 0
    sleep 0.1
  done
  echo "FAIL: waiting for $what: dot ($x, $y) is $(dot "$x" "$y"), not $want"
  cat "$work/output.txt"
  exit 1
}

# ends_well WHAT: the program ends within 10 s of WHAT, with status 0.
ends_well() {
  local status=0
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "the program did not end after $1"
    return
  fi
  wait "$pid" || status=$?
  pid=""
  [ "$status" = 0 ] || fail "exit status $status after $1"
}

CYAN=00FFFF BLACK=000000 GREEN=00FF00 RED=FF0000 WHITE=FFFFFF YELLOW=FFFF00 MAGENTA=FF00FF

wait_dot 13 13 $RED "the editor screen"
# Cells: set (3, 6) and (12, 12), reset (12, 12) with the right button, set
# (15, 2) with a drag that ends on (15, 3); then shift grid 1 down one row.
# The pointer's arrow hangs right and down from its tip: each check looks at
# a dot above and left of it.
click 1 110 62
wait_dot 104 56 $WHITE "cell (3, 6) set"
click 1 206 206
wait_dot 200 200 $WHITE "cell (12, 12) set"
click 3 206 206
wait_dot 200 200 $BLACK "cell (12, 12) reset"
move 40 250
xdotool mousedown 1
sleep 0.1
move 60 250
xdotool mouseup 1
wait_dot 56 247 $WHITE "cell (15, 3) set by the drag"
wait_dot 44 247 $WHITE "cell (15, 2) set by the drag"
click 3 148 280
wait_dot 108 76 $WHITE "the pattern shifted down"

# Save it as a pattern text through the file dialog of grid 1.
click 1 55 311
wait_dot 28 280 $CYAN "the file dialog"
click 1 78 279
wait_dot 508 184 $CYAN "the name field's Enter button"
xdotool type --delay 60 "glyph.pat"
sleep 0.2
xdotool key Return
wait_dot 13 13 $RED "the editor after saving"
for _ in $(seq 1 50); do [ -f glyph.pat ] && break; sleep 0.1; done

# The editor screen: frame, grid lines, a shift mark, the mesh mark, set and
# reset cells.
move 600 380
sleep 0.3
snap
check() {
  local x=$1 y=$2 want=$3 what=$4 got
  got=$(dot "$x" "$y")
  [ "$got" = "$want" ] || fail "$what: dot ($x, $y) is $got, not $want"
}
check 4 4 $CYAN "cyan screen"
check 9 200 $GREEN "green frame, left"
check 630 390 $GREEN "green frame, corner"
check 300 290 $BLACK "black working area"
check 20 100 $CYAN "grid 1 left line"
check 36 100 $CYAN "grid 1 second vertical line"
check 100 36 $CYAN "grid 1 second horizontal line"
check 276 276 $CYAN "grid 1 bottom-right corner"
check 363 20 $CYAN "grid 2 top-left corner"
check 13 13 $RED "shift mark (-1, -1) of grid 1"
check 148 279 $RED "shift mark (0, +1) of grid 1"
check 298 72 $YELLOW "mesh mark 16"
check 108 76 $WHITE "cell (4, 6) set"
check 108 60 $BLACK "cell (3, 6) reset after the shift"
check 44 268 $WHITE "cell (16, 2) set"
check 60 268 $WHITE "cell (16, 3) set"
check 204 220 $BLACK "cell (13, 12) reset"
check 491 13 $RED "shift mark (0, -1) of grid 2"
check 38 304 $CYAN "left FILE box"

# Idle: once input has stopped, the program sleeps until the next event. Its
# voluntary context switches (all threads) over 5 s count its wake-ups.
switches() { cat /proc/"$pid"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'; }
sleep 1
before=$(switches)
sleep 5
idle=$(($(switches) - before))
echo "idle on the editor screen for 5 s: $idle voluntary context switches"
[ "$idle" -le 10 ] || fail "the idle editor woke $idle times in 5 s"

# A trail drawn with the left button held: cells (10, 2) to (10, 9).
move 44 172
xdotool mousedown 1
for x in 60 76 92 108 124 140 156; do move "$x" 172; done
xdotool mouseup 1
move 600 380
sleep 0.3
snap
for c in 2 3 4 5 6 7 8 9; do check $((20 + (c - 1) * 16 + 8)) 172 $WHITE "cell (10, $c) set by the trail"; done
check 172 172 $BLACK "cell (10, 10) past the trail's end"

# The line tool (l) and a drag on grid 2 from cell (2, 2) to (8, 8); Ctrl+Z
# takes the line back, Ctrl+Y and Ctrl+Shift+Z bring it again. The title
# names the tool.
cx() { echo $((363 + ($1 - 1) * 16 + 8)); }
cy() { echo $((20 + ($1 - 1) * 16 + 8)); }
line_is() {  # line_is COLOUR WHAT: cells (2, 2), (5, 5), (8, 8) show COLOUR
  wait_dot "$(cx 2)" "$(cy 2)" "$1" "cell (2, 2) $2"
  check "$(cx 5)" "$(cy 5)" "$1" "cell (5, 5) $2"
  check "$(cx 8)" "$(cy 8)" "$1" "cell (8, 8) $2"
}
xdotool key --window "$wid" l
sleep 0.2
move "$(cx 2)" "$(cy 2)"
xdotool mousedown 1
sleep 0.1
move "$(cx 5)" "$(cy 6)"
move "$(cx 8)" "$(cy 8)"
sleep 0.1
xdotool mouseup 1
move 600 380
line_is $WHITE "on the line"
check "$(cx 8)" "$(cy 2)" $BLACK "cell (2, 8) off the line"
title=$(window_title)
case "$title" in *" — line") ;; *) fail "the title does not name the line tool: $title" ;; esac
xdotool key --window "$wid" ctrl+z
line_is $BLACK "after Ctrl+Z"
xdotool key --window "$wid" ctrl+y
line_is $WHITE "after Ctrl+Y"
xdotool key --window "$wid" ctrl+z
line_is $BLACK "after a second Ctrl+Z"
xdotool key --window "$wid" ctrl+shift+z
line_is $WHITE "after Ctrl+Shift+Z"
xdotool key --window "$wid" p

# A held thickness arrow repeats: the level starts at 100 and a hold of two
# seconds on the left arrow, without moving (so without events), takes it
# down by far more than one step of 2: polled at the frame's pace, by 15
# steps or more even where repeats start only after a delay and the build is
# slow (the few polls that follow any press would give only a step or a few).
# The level line is the cyan dot of row 175 between x = 124 (0)
# and 524 (100), 4 dots a unit.
thickness() {
  local x0 len
  x0=$(wx 124)
  len=$((400 * scale + 1))
  convert "$shot" -crop "${len}x1+${x0}+$(wy 175)" +repage txt:- |
    awk -F'[,:]' -v s="$scale" '/#00FFFF/ { d = int($1 / s); if (d > m) m = d; found = 1 }
      END { if (found) print m / 4; else print "none" }'
}
click 1 266 343
wait_dot 300 175 $GREEN "the thickness dialog"
level=$(thickness)
[ "$level" = 100 ] || fail "thickness before the hold: $level, not 100"
move 170 245
xdotool mousedown 1
sleep 2
xdotool mouseup 1
sleep 0.3
snap
level=$(thickness)
echo "thickness after a held arrow of 2 s: $level"
if [ "$level" = none ] || [ "$level" -gt 70 ]; then fail "a held thickness arrow did not repeat: level $level"; fi
click 1 446 247
wait_dot 13 13 $RED "the editor after the thickness dialog"

# " QUIT " and "Do it!".
click 3 318 343
wait_dot 319 264 $MAGENTA "the confirmation dialog"
click 3 318 263
ends_well "Do it!"

# The saved pattern text: 16 lines of 16 symbols with CR LF.
expected=$(for r in $(seq 1 16); do
  line=----------------
  [ "$r" = 4 ] && line=-----#----------
  [ "$r" = 16 ] && line=-##-------------
  printf '%s\r\n' "$line"
done | od -An -c)
if [ ! -f glyph.pat ]; then
  fail "glyph.pat was not saved"
else
  [ "$(od -An -c glyph.pat)" = "$expected" ] || { fail "glyph.pat holds other bytes:"; od -c glyph.pat | head -20; }
  [ "$(stat -c %s glyph.pat)" = 288 ] || fail "glyph.pat is not 288 bytes"
fi
# A file named on the command line is loaded into grid 1 at start, and
# SIGTERM ends the program at once with status 0. This run has the system's
# own sound (none under this X server's machine, as a rule): the start and
# a beep (Ctrl+Y with nothing to redo) print nothing of the sound library's.
# The title is also the classic WM_NAME, which xdotool's --name reads.
if [ -f glyph.pat ]; then
  env -u SDL_AUDIODRIVER "$program" glyph.pat >"$work/sound.txt" 2>&1 &
  pid=$!
  find_window "second "
  move 600 380
  wait_dot 108 76 $WHITE "cell (4, 6) of glyph.pat loaded at start"
  title=$(window_title)
  case "$title" in "TESSERKA — glyph.pat | untitled — pen") ;; *) fail "the title after the start file: $title" ;; esac
  named=$(xdotool search --name '^TESSERKA — glyph\.pat \| untitled — pen$' || true)
  [ "$named" = "$wid" ] || fail "xdotool search --name finds '$named', not the window $wid ($(xprop -id "$wid" WM_NAME))"
  xdotool key --window "$wid" ctrl+y
  sleep 1

  # 字 pasted at mesh 64 from the system clipboard: the glyph drawn from the
  # installed fonts, cell for cell what the headless program makes of it,
  # the font named in the title; f takes the next font, Ctrl+Z comes back.
  click 3 318 40
  click 1 298 136
  wait_dot 24 100 $CYAN "the grid lines of mesh 64"
  printf '\345\255\227' | xclip -selection clipboard -t UTF8_STRING 2>/dev/null
  printf '\345\255\227' >"$work/zi.txt"
  printf 'click right 318 40\nclick left 298 136\nclipboard set %s\nmove 100 100\nkey ctrl+v\ndump %s\nwait 1\n' \
    "$work/zi.txt" "$work/zi.dump" >"$work/zi.script"
  "$build/tesserka-headless" "$work/zi.script" || fail "the headless paste of 字"
  move 100 100
  xdotool key --window "$wid" ctrl+v
  # The first and last set cells of grid 1 (dump lines 3..66), and cell (1, 1).
  cells=$(awk 'NR >= 3 && NR <= 66 { r = NR - 2; for (c = 1; c <= 64; ++c) if (substr($0, c, 1) == "#") { if (!f) f = r " " c; l = r " " c } }
               END { print f; print l }' "$work/zi.dump")
  [ -n "$cells" ] || fail "the headless paste of 字 set no cell"
  first=1
  while read -r r c; do
    [ -n "$r" ] || continue
    if [ "$first" = 1 ]; then
      wait_dot $((20 + (c - 1) * 4 + 2)) $((20 + (r - 1) * 4 + 2)) $WHITE "cell ($r, $c) of the pasted 字"
      first=0
    else
      check $((20 + (c - 1) * 4 + 2)) $((20 + (r - 1) * 4 + 2)) $WHITE "cell ($r, $c) of the pasted 字"
    fi
  done <<<"$cells"
  check 22 22 $BLACK "cell (1, 1) of the pasted 字"
  title=$(window_title)
  case "$title" in *" — pen — 字 from "*) ;; *) fail "the title does not name the font of 字: $title" ;; esac
  echo "字 pasted at mesh 64: $title"
  font=${title##* from }
  if fc-list ':charset=5b57' family | grep -qv '^Unifont'; then
    [ "$font" != Unifont ] || fail "字 came from the built-in font though an outline font has it"
  fi
  xdotool key --window "$wid" f
  sleep 0.3
  [ "$(window_title)" != "$title" ] || fail "f did not take the next font: $(window_title)"
  xdotool key --window "$wid" ctrl+z
  sleep 0.3
  [ "$(window_title)" = "$title" ] || fail "Ctrl+Z after f: $(window_title), not $title"
  kill -TERM "$pid"
  ends_well "SIGTERM"
  [ -s "$work/sound.txt" ] && { fail "the start and a beep printed:"; cat "$work/sound.txt"; }
fi

# A BDF font named at start shows its Characters page; E001 and Enter pick
# its character, Ctrl+O shows the page again, and the reading typed into
# "Reading :" arrives as SDL text input (xdotool types the UTF-8 by
# remapping a key) and is saved by Ctrl+S into the glyph's block.
# No installed font is listed to it, so no code point of the page is framed
# as one another font already has (Unifont's CSUR from U+E000 up).
cp "$fonts/foreign.bdf" "$work/kiri.bdf"
FONTCONFIG_FILE="$fonts/../no-fonts.conf" SDL_AUDIODRIVER=dummy "$program" "$work/kiri.bdf" >>"$work/output.txt" 2>&1 &
pid=$!
find_window "third "
move 600 380
wait_dot 124 34 $CYAN "the Characters page of kiri.bdf"
xdotool type --delay 60 "E001"
xdotool key Return
wait_dot 13 13 $RED "the editor with U+E001 picked"
xdotool key --window "$wid" ctrl+o
wait_dot 124 34 $CYAN "the Characters page again"
click 1 200 328
xdotool type --delay 60 "がいじ gaiji"
xdotool key Return
xdotool key --window "$wid" ctrl+s
for _ in $(seq 1 50); do grep -q "COMMENT reading" "$work/kiri.bdf" && break; sleep 0.1; done
block=$(sed -n '/^STARTCHAR uniE001$/,/^BITMAP$/p' "$work/kiri.bdf")
grep -qx "COMMENT reading がいじ" <<<"$block" || fail "the reading がいじ was not saved into U+E001's block: $block"
grep -qx "COMMENT reading gaiji" <<<"$block" || fail "the reading gaiji was not saved into U+E001's block: $block"
kill -TERM "$pid"
ends_well "SIGTERM after the reading"
[ -s "$work/output.txt" ] && { echo "program output:"; cat "$work/output.txt"; }
if [ "$failures" -gt 0 ]; then echo "window test: $failures failures"; exit 1; fi
echo "window test passed"
