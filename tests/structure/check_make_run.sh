#!/usr/bin/env bash
# make run builds the editor and tesserka-convert, which the README runs
# right after it: the build command make run would give (make -n prints
# it, building and installing nothing) names both targets.
#
# Usage: check_make_run.sh SOURCE_DIR
set -uo pipefail
cd "${1:?usage: check_make_run.sh SOURCE_DIR}" || exit 1
commands=$(make -n --no-print-directory run BUILD=build-check-make-run 2>&1) || { echo "make -n run failed:"; echo "$commands"; exit 1; }
build=$(grep -E '^cmake --build ' <<<"$commands")
[ -n "$build" ] || { echo "make run has no build command:"; echo "$commands"; exit 1; }
failures=0
for target in tesserka tesserka-convert; do
  grep -qE -- "--target( [^ ]+)* $target( |$)" <<<"$build" || { echo "make run does not build $target: $build"; failures=$((failures + 1)); }
done
[ "$failures" = 0 ] && echo "make run builds the editor and the converter"
exit "$failures"
