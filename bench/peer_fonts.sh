#!/usr/bin/env bash
# The converter beside the leanest peers in the same run: GNU Unifont's own
# hex2otf (package unifont-bin, its TrueType output) and woff2_compress
# (package woff2) on hex2otf's TrueType, for GNU Unifont's hex and a 16 px
# JIS font (jiskan16, package xfonts-base, read through pcf2bdf; hex2otf
# takes the same glyphs as hex, written by the converter); then the editor
# holding Unifont open as its document. Each time is the median of RUNS
# whole runs, the converter's and the peer's in turn; memory is the peak
# resident size (/usr/bin/time). Prints rows for bench_table.sh:
# label|value|unit|goal.
#
#   bench/peer_fonts.sh [BUILD]     (default: build; RUNS=5)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${RUNS:-5}
convert=$build/tesserka-convert
headless=$build/tesserka-headless
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

missing=""
for tool in hex2otf woff2_compress pcf2bdf /usr/bin/time; do command -v "$tool" >/dev/null || missing="$missing $tool"; done
[ -x "$convert" ] || missing="$missing $convert"
if [ -n "$missing" ]; then
  echo "Beside hex2otf and woff2_compress|not measured (missing:$missing)||"
  exit 0
fi

# One run of a command: "SECONDS PEAK_KB" on standard output.
measure() { /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1 && cat "$work/time"; }

# Median of column 1 (ms) and of column 2 (MB) of "SECONDS PEAK_KB" lines.
median_ms() { sort -n | awk '{ v[NR] = $1 } END { printf "%.0f", 1000 * v[int((NR + 1) / 2)] }'; }
median_mb() { awk '{ print $2 }' | sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", v[int((NR + 1) / 2)] / 1024 }'; }

# Runs A and B in turn RUNS times after one warm-up each; their lines in
# $work/a and $work/b.
pair() {
  local a=$1 b=$2
  eval "$a" >/dev/null 2>&1
  eval "$b" >/dev/null 2>&1
  : >"$work/a"
  : >"$work/b"
  for _ in $(seq "$runs"); do
    eval "$a" >>"$work/a" 2>/dev/null
    eval "$b" >>"$work/b" 2>/dev/null
  done
}

# Whether every run of both ended well.
whole() { [ "$(wc -l <"$work/a")" -eq "$runs" ] && [ "$(wc -l <"$work/b")" -eq "$runs" ]; }

size_of() { stat -c %s "$1" 2>/dev/null || echo 0; }
mb_of() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }

row() { printf '%s|%s|%s|%s\n' "$1" "$2" "$3" "$4"; }

# The fonts: Unifont without its 32 noncharacters (a TrueType font maps
# none, so the converter refuses them), and jiskan16.
unifont=/usr/share/unifont/unifont.hex
jiskan=/usr/share/fonts/X11/misc/jiskan16.pcf.gz
fonts=""
if [ -f "$unifont" ]; then
  grep -vE '^(FDD[0-9A-Fa-f]|FDE[0-9A-Fa-f]|[0-9A-Fa-f]*FFF[EFef]):' "$unifont" >"$work/unifont.hex"
  cp "$work/unifont.hex" "$work/unifont-in.hex"
  fonts="unifont"
fi
if [ -f "$jiskan" ]; then
  gzip -dc "$jiskan" >"$work/jiskan16.pcf" && pcf2bdf -o "$work/jiskan16-in.bdf" "$work/jiskan16.pcf" &&
    "$convert" "$work/jiskan16-in.bdf" "$work/jiskan16.hex" && fonts="$fonts jiskan16"
fi

for font in $fonts; do
  case $font in
    unifont) title="GNU Unifont ($(wc -l <"$work/unifont.hex") glyphs, hex)"; input=$work/unifont-in.hex ;;
    jiskan16) title="jiskan16 ($(wc -l <"$work/jiskan16.hex") glyphs, BDF)"; input=$work/jiskan16-in.bdf ;;
  esac
  ours=$work/$font.ttf peer=$work/$font-peer.ttf
  pair "measure $convert $input $ours" "measure hex2otf hex=$work/$font.hex out=$peer format=truetype"
  if ! whole; then row "$title -> TrueType" "not measured (a run failed)" "" ""; continue; fi
  ourMs=$(median_ms <"$work/a") peerMs=$(median_ms <"$work/b")
  ourMb=$(median_mb <"$work/a") peerMb=$(median_mb <"$work/b")
  ourBytes=$(size_of "$ours") peerBytes=$(size_of "$peer")
  goalMb=$(awk -v b="$ourBytes" 'BEGIN { printf "%.1f", 2 * b / 1048576 + 50 }')
  row "$title -> TrueType: tesserka-convert, whole run (median of $runs)" "$ourMs" "ms" "<= $peerMs ms"
  row "  hex2otf format=truetype, the same glyphs, whole run" "$peerMs" "ms" ""
  row "  tesserka-convert's peak resident memory (its output: $(mb_of "$ourBytes") MB)" "$ourMb" "MB" "<= $goalMb MB"
  row "  hex2otf's peak resident memory" "$peerMb" "MB" ""
  row "  tesserka-convert's TrueType" "$ourBytes" "bytes" "<= $peerBytes bytes"
  row "  hex2otf's TrueType" "$peerBytes" "bytes" ""

  ourWoff2=$work/$font.woff2
  pair "measure $convert $input $ourWoff2" "measure woff2_compress $peer"
  if ! whole; then row "$title -> WOFF2" "not measured (a run failed)" "" ""; continue; fi
  ourMs=$(median_ms <"$work/a") peerMs=$(median_ms <"$work/b")
  ourMb=$(median_mb <"$work/a")
  ourBytes=$(size_of "$ourWoff2") peerBytes=$(size_of "${peer%.ttf}.woff2")
  row "$title -> WOFF2: tesserka-convert, whole run (median of $runs)" "$ourMs" "ms" "<= $peerMs ms"
  row "  woff2_compress on hex2otf's TrueType, whole run" "$peerMs" "ms" ""
  row "  tesserka-convert's peak resident memory (libwoff2 holds the whole TrueType while it encodes)" "$ourMb" "MB" ""
  row "  tesserka-convert's WOFF2" "$ourBytes" "bytes" "<= $peerBytes bytes"
  row "  woff2_compress's WOFF2 of hex2otf's TrueType" "$peerBytes" "bytes" ""
done

# The editor holding Unifont as its document: the font dropped on the
# headless editor, its Characters page shown.
if [ -x "$headless" ] && [ -f "$work/unifont.hex" ]; then
  mkdir -p "$work/editor"
  cp "$work/unifont.hex" "$work/editor/unifont.hex"
  printf 'drop 100 100 unifont.hex\nwait 2\ntext shown.txt\n' >"$work/editor/open.txt"
  : >"$work/a"
  for _ in $(seq "$runs"); do (cd "$work/editor" && measure "$OLDPWD/$headless" open.txt) >>"$work/a"; done
  if [ "$(wc -l <"$work/a")" -eq "$runs" ] && grep -q "unifont.hex" "$work/editor/shown.txt" 2>/dev/null; then
    row "The editor with GNU Unifont open (headless, its Characters page shown): peak resident memory" \
      "$(median_mb <"$work/a")" \
      "MiB" "< 40 MiB"
  else
    row "The editor with GNU Unifont open" "not measured (the font did not open)" "" ""
  fi
  # Save Character into it with its TrueType beside it: U+E000 picked (the
  # first cell of the page), Ctrl+S, the exports waited for as the program
  # ends. The whole run holds the opening too, so it bounds the save's time.
  "$convert" "$work/editor/unifont.hex" "$work/editor/unifont.ttf" >/dev/null 2>&1
  printf 'drop 100 100 unifont.hex\nwait 2\nclick left 68 50\nwait 2\nkey ctrl+s\nwait 50\ntext saved.txt\n' \
    >"$work/editor/save.txt"
  : >"$work/a"
  for _ in $(seq "$runs"); do (cd "$work/editor" && measure "$OLDPWD/$headless" save.txt) >>"$work/a"; done
  if [ "$(wc -l <"$work/a")" -eq "$runs" ] && grep -q "U+E000 saved into unifont.hex" "$work/editor/saved.txt" 2>/dev/null; then
    row "  Save Character into it with its TrueType beside it (headless): peak resident memory" "$(median_mb <"$work/a")" \
      "MiB" "< 80 MiB"
    row "  the whole run: opening, the save, the TrueType made again" "$(median_ms <"$work/a")" "ms" ""
  else
    row "  Save Character into it" "not measured (the save was not told)" "" ""
  fi
fi
