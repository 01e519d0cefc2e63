#!/usr/bin/env bash
# Every speed and size figure in one table: the Google Benchmark suite
# (BUILD/tesserka_bench), the converter beside hex2otf and woff2_compress and
# the editor holding GNU Unifont (bench/peer_fonts.sh), the window program
# under a virtual X server beside
# X11's bitmap: idle share, memory and wake-ups, the game timer's wake-ups,
# start to first frame (bench/idle_window.sh; headless polls per second among
# the benchmarks), and the browser build's size, first screen and idle share
# beside a blank page when it is built (bench/web_bench.mjs). Each figure
# stands beside its goal.
#
#   bench/bench_table.sh [BUILD]     (default: build)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
web_build=${WEB_BUILD:-build-web}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Rows: label|value|unit|goal (goal: "< N unit", "<= N unit" or ">= N unit",
# or empty).
rows="$work/rows"
: >"$rows"
row() { printf '%s|%s|%s|%s\n' "$1" "$2" "$3" "$4" >>"$rows"; }

# A counter's value without Google Benchmark's k and M.
plain() {
  case $1 in
    *k) awk -v x="${1%k}" 'BEGIN { printf "%.0f", x * 1000 }' ;;
    *M) awk -v x="${1%M}" 'BEGIN { printf "%.0f", x * 1000000 }' ;;
    *) awk -v x="$1" 'BEGIN { printf "%.1f", x }' ;;
  esac
}

# The benchmarks' names, what they measure and their goals.
describe() {
  case $1 in
    BM_ReversWholeGridAllSet*) echo "Revers of the whole 64 x 64 grid, every cell set|< 1 ms" ;;
    BM_ReversWholeGridAllReset*) echo "Revers of the whole 64 x 64 grid, every cell reset|< 1 ms" ;;
    BM_ResampleGrid64To16*) echo "ResampleGrid 64 -> 16|< 1 ms" ;;
    BM_ResampleGrid16To64*) echo "ResampleGrid 16 -> 64|< 1 ms" ;;
    BM_ApplyMesh64To64*) echo "ApplyMesh at 64 with its full redraw|< 1 ms" ;;
    BM_ApplyMesh16To64*) echo "ApplyMesh 16 -> 64 with its full redraw|< 1 ms" ;;
    BM_Shrink64x64To1x1*) echo "Shrink of 64 x 64 into 1 x 1|< 1 ms" ;;
    BM_Shrink1x1To64x64*) echo "Shrink of 1 x 1 into 64 x 64|< 1 ms" ;;
    BM_OpenDialogOn10000Files*) echo "File dialog opened on 10,000 files, first page drawn|< 50 ms" ;;
    BM_LoadXBitMap64WithMeshChange*) echo "Loading a 64 x 64 X BitMap with a mesh change|< 2 ms" ;;
    BM_LineCornerToCorner*) echo "Line from corner to corner at 64, drawn|< 1 ms" ;;
    BM_RectangleCornerToCorner*) echo "Rectangle from corner to corner at 64, drawn|< 1 ms" ;;
    BM_FilledRectangleCornerToCorner*) echo "Filled rectangle from corner to corner at 64, drawn|< 1 ms" ;;
    BM_EllipseCornerToCorner*) echo "Ellipse from corner to corner at 64, drawn|< 1 ms" ;;
    BM_FilledEllipseCornerToCorner*) echo "Filled ellipse from corner to corner at 64, drawn|< 1 ms" ;;
    BM_FloodFillWholeGrid*) echo "Flood fill of the whole 64 x 64 grid, drawn|< 1 ms" ;;
    BM_HeadlessClicks*) echo "Headless script of 100,000 clicks, whole run|" ;;
    BM_ReferenceGlyph64First*) echo "Reference glyph of 字 at mesh 64 from the installed fonts, the first (fontconfig loaded, face opened), drawn|< 20 ms" ;;
    BM_ReferenceGlyph64Later*) echo "Reference glyph of 字 at mesh 64 again, drawn|< 2 ms" ;;
    BM_SimilarIndexBuild*) echo "Similar characters: the index of the installed Japanese fonts' ideographs built, one core|< 30000 ms" ;;
    BM_SimilarSearch60000*) echo "Similar characters: the eight closest over 60,000 glyphs|< 50 ms" ;;
    BM_DrawCharactersPage*) echo "Characters page of 128 miniatures of 64 x 64 glyphs, drawn whole|< 10 ms" ;;
    BM_ConvertThousandPatternsToBdf*) echo "tesserka-convert: 1,000 16 x 16 patterns into one BDF font|< 500 ms" ;;
    BM_OpenFontOf6400Glyphs64*) echo "Opening a BDF font of 6,400 glyphs of 64 x 64|< 100 ms" ;;
    BM_SaveCharacterInto6400Glyphs/0*) echo "Save Character into a BDF font of 6,400 glyphs of 64 x 64|< 1000 ms" ;;
    BM_SaveCharacterInto6400Glyphs/1*) echo "Save Character into a BDF font of 6,400 glyphs of 64 x 64, its TrueType beside it|< 1000 ms" ;;
    BM_SaveCharacterInto6400Glyphs/2*) echo "Save Character into a BDF font of 6,400 glyphs of 64 x 64, its TrueType and WOFF2 beside it (the editor waits)|" ;;
    BM_SaveCharacterWoff2InBackground/0*) echo "Save Character into that font, its TrueType and WOFF2 beside it, the exports made in the background: until the editor answers|< 1000 ms" ;;
    BM_SaveCharacterWoff2InBackground/1*) echo "  the same: until the exports are on disk|" ;;
    BM_CtrlSAnswerIn20000Glyphs*) echo "Ctrl+S in a font of 20,000 glyphs of 64 x 64 (23.6 MB of BDF), its TrueType and CSS beside it, the exports on the worker: until the editor reads the pointer again|< 100 ms" ;;
    BM_ConvertPeakMemory20000Glyphs*) echo "tesserka-convert: that font into TrueType, whole run|" ;;
    BM_Save64MBFontByRename*) echo "A 63.7 MB font saved by temporary file, fsync and rename|< 100 ms" ;;
    BM_Save64MBFontInPlace*) echo "The same font with a second hard link, rewritten in place after a synced copy of its old bytes|" ;;
    BM_FileChangeSince64MBFont*) echo "Whether another program changed that font: its bytes read again and hashed|< 50 ms" ;;
    BM_TrueTypeOf6400Glyphs64*) echo "TrueType of 6,400 kanji of 64 x 64 (IPA Gothic's shapes)|< 500 ms" ;;
    BM_Woff2Of6400Glyphs64*) echo "WOFF2 of the same 6,400 glyphs (TrueType + libwoff2)|<= TrueType + woff2_compress" ;;
    BM_Woff2CompressToolOn6400Glyphs64*) echo "Debian's woff2_compress on that TrueType, whole run|" ;;
    *) echo "$1|" ;;
  esac
}

# 1. Google Benchmark, console lines: name, time, unit, cpu, unit, iterations,
# then counters as name=value.
if [ -x "$build/tesserka_bench" ]; then
  echo "running $build/tesserka_bench ..." >&2
  "$build/tesserka_bench" --benchmark_color=false >"$work/bench.txt" 2>"$work/bench.err" ||
    echo "tesserka_bench failed: $(cat "$work/bench.err")" >&2
  while read -r name time unit _ _ _ counters; do
    case $name in BM_*) ;; *) continue ;; esac
    IFS='|' read -r label goal <<<"$(describe "$name")"
    row "$label" "$time" "$unit" "$goal"
    peak="" output="" memoryGoal=""
    for c in $counters; do
      case $c in
        bytes_per_glyph=*)
          row "  its size per glyph" "${c#bytes_per_glyph=}" "bytes" ""
          ;;
        longest_poll_ms=*)
          row "  the longest poll while the exports are made" "${c#longest_poll_ms=}" "ms" ""
          ;;
        file_write_ms=*)
          row "  of which writing the font file alone (temporary file, fsync, rename)" "$(plain "${c#file_write_ms=}")" "ms" ""
          ;;
        exports_on_disk_ms=*)
          row "  until the exports are on disk" "$(plain "${c#exports_on_disk_ms=}")" "ms" ""
          ;;
        peak_mb=*) peak=$(plain "${c#peak_mb=}") ;;
        output_mb=*) output=$(plain "${c#output_mb=}") ;;
        goal_mb=*) memoryGoal=$(plain "${c#goal_mb=}") ;;
        polls=*)
          v=${c#polls=}
          v=${v%/s}
          case $v in *k) v=$(awk -v x="${v%k}" 'BEGIN { printf "%.0f", x * 1000 }') ;; *M) v=$(awk -v x="${v%M}" 'BEGIN { printf "%.0f", x * 1000000 }') ;; esac
          row "Headless ReadPointer polls per second" "$v" "/s" ">= 100000 /s"
          ;;
      esac
    done
    # A program's peak memory beside its goal: twice its output and 50 MB.
    [ -n "$peak" ] && row "  its peak resident memory (its output: $output MB)" "$peak" "MB" "<= $memoryGoal MB"
  done <"$work/bench.txt"
else
  row "Google Benchmark suite" "not built" "" ""
fi

# 2. The converter beside hex2otf and woff2_compress on GNU Unifont and a
# 16 px JIS font, and the editor holding Unifont (bench/peer_fonts.sh).
echo "converting Unifont and jiskan16 beside hex2otf and woff2_compress (about 5 min) ..." >&2
bench/peer_fonts.sh "$build" >>"$rows"

# 3. The window program idle, its game timer and its start, beside bitmap.
if [ -x "$build/tesserka" ] && command -v xvfb-run >/dev/null; then
  echo "measuring the idle window beside bitmap (about 90 s) ..." >&2
  bench/idle_window.sh "$build" >"$work/idle.txt" 2>&1
  # Lines: "NAME idle S s: P% of one core, R MB resident, W wake-ups/s",
  # "tesserka game timer running 10 s: W wake-ups/s",
  # "NAME start to first frame: T ms (median of 5)".
  awk '$2 == "idle" { gsub(/%/, "", $5); print $1 "|idle|" $3 "|" $5 "|" $9 "|" $12 }
       $2 == "game" && $4 == "running" { print $1 "|game|" $7 }
       $2 == "start" { print $1 "|first|" $6 }' "$work/idle.txt" |
    while IFS='|' read -r name what a b c d; do
      mine=""
      [ "$name" = tesserka ] && mine=1
      case $what in
        idle)
          row "$name idle $a s under Xvfb (tesserka on its start screen): share of one core" "$b" "%" "${mine:+< 0.05 %}"
          row "$name idle: resident memory" "$c" "MB" "${mine:+< 14 MB}"
          row "$name idle: wake-ups (voluntary context switches) per second" "$d" "/s" "${mine:+<= 0 /s}"
          ;;
        game)
          # Each second: the wake-up for the clock, and the wait for the X
          # server's answer to the drawing of the new second.
          row "tesserka while the game's timer runs: voluntary context switches per second (wake-up + X reply)" "$a" "/s" "<= 2 /s"
          ;;
        first) row "$name: start to first frame (median of 5)" "$a" "ms" "${mine:+< 100 ms}" ;;
      esac
    done
  grep -q 'not started\|ended meanwhile\|not measured' "$work/idle.txt" && grep 'not started\|ended meanwhile\|not measured' "$work/idle.txt" >&2
else
  row "Window program idle" "not measured (no $build/tesserka or xvfb-run)" "" ""
fi

# 4. The browser build, where built.
if [ -f "$web_build/tesserka.wasm" ] && [ -d tests/web/node_modules/playwright-core ] && command -v node >/dev/null; then
  echo "measuring the browser build (about 90 s) ..." >&2
  node bench/web_bench.mjs >"$work/web.txt" 2>&1 || echo "web_bench failed: $(tail -3 "$work/web.txt")" >&2
  awk '/^before the first frame:/ { print "page-bytes|" $8 }
       /^before the program.s first frame:/ { print "first-bytes|" $9 }
       /^navigation to the program.s own first picture:/ { print "program-first|" $9 }
       /^tesserka-glyphs-/ { print "glyphs|" $4 }
       /^navigation to first editor screen:/ { print "first|" $7 }
       /^navigation to the blank page.s first frame:/ { print "blank-first|" $9 }
       /^first editor screen against the blank page:/ { print "ratio|" $8 }
       /^blank page idle for/ { print "blank|" $9 }
       /^idle for/ { print "idle|" $7 }
       /^idle page minus blank page:/ { print "minus|" $6 }' "$work/web.txt" |
    while IFS='|' read -r what value; do
      case $what in
        page-bytes) row "Browser build: what the page downloads before its first frame (index.html, which paints it), gzipped" "$(awk -v x="${value#(}" 'BEGIN { printf "%.1f", x }')" "KB" "< 400 KB" ;;
        first-bytes) row "Browser build: what the page downloads before the program's first frame (index.html, tesserka.js, tesserka.wasm), gzipped" "$(awk -v x="${value#(}" 'BEGIN { printf "%.1f", x }')" "KB" "< 400 KB" ;;
        program-first) row "Browser build: navigation to the program's own first picture (median)" "$value" "ms" "" ;;
        glyphs) row "Browser build: the glyph file, fetched when a character of it is first drawn, gzipped" "$(awk -v x="$value" 'BEGIN { printf "%.1f", x / 1000 }')" "KB" "" ;;
        first) row "Browser build: navigation to first editor screen (median)" "$value" "ms" "< 1000 ms" ;;
        blank-first) row "Browser: navigation to a blank page's canvas, the same server, the same run (median)" "$value" "ms" "" ;;
        ratio) row "Browser build: first editor screen against the blank page's" "$value" "times" "<= 1.5 times" ;;
        blank) row "Browser: blank page idle 30 s, whole browser, share of one core" "${value%\%}" "%" "" ;;
        idle) row "Browser build: idle page 30 s, whole browser, share of one core" "${value%\%}" "%" "" ;;
        minus) row "Browser build: idle page minus the blank page" "$value" "%" "< 0.1 %" ;;
      esac
    done
  # The README's rows of the browser build, as measured.
  sed -n '/^README rows:/,/^blank page idle/p' "$work/web.txt" | grep '^|' >&2
else
  row "Browser build" "not built (make web; npm ci in tests/web)" "" ""
fi

# The machine.
cpu=$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo)
cores=$(nproc)
memory=$(awk '/^MemTotal/ { printf "%.1f GB", $2 / 1048576 }' /proc/meminfo)
echo
echo "Measured $(date -u +%Y-%m-%d) on: ${cpu:-unknown processor}, $cores cores, $memory memory, $(uname -sr)"
echo
# Times in the benchmark's unit are turned into the goal's before comparing.
awk -F'|' '
  function scale(unit) { return unit == "ns" ? 1e-6 : unit == "us" ? 1e-3 : unit == "s" ? 1e3 : 1 }
  BEGIN { print "| Measure | Result | Goal | |"; print "|---|---:|---|---|" }
  {
    label = $1; value = $2; unit = $3; goal = $4; verdict = ""
    shown = (value ~ /^-?[0-9.]+$/) ? value " " unit : value
    if (goal != "" && value ~ /^-?[0-9.]+$/) {
      split(goal, g, " ")
      v = value
      if (g[3] == "ms" && (unit == "ns" || unit == "us" || unit == "s" || unit == "ms")) v = value * scale(unit)
      ok = (g[1] == "<") ? (v < g[2]) : (g[1] == "<=") ? (v <= g[2]) : (v >= g[2])
      verdict = ok ? "met" : "NOT MET"
    }
    printf "| %s | %s | %s | %s |\n", label, shown, goal, verdict
  }' "$rows"
