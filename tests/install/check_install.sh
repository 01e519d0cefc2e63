#!/usr/bin/env bash
# Installs into a temporary DESTDIR and checks the installed files, the
# desktop entry, the manual pages and the Debian package built with CPack,
# which lintian must find no error in.
# Exit 77 marks the test skipped when a needed tool is missing.
set -euo pipefail
build=$1
for tool in desktop-file-validate man dpkg-deb cpack lintian; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expected="usr/bin/tesserka
usr/bin/tesserka-convert
usr/bin/tesserka-headless
usr/share/applications/tesserka.desktop
usr/share/doc/tesserka/changelog.gz
usr/share/doc/tesserka/copyright
usr/share/icons/hicolor/64x64/apps/tesserka.png
usr/share/man/man1/tesserka-convert.1.gz
usr/share/man/man1/tesserka-headless.1.gz
usr/share/man/man1/tesserka.1.gz"

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
installed=$(cd "$work/root" && find . -type f | sed 's|^\./||' | sort)
if [ "$installed" != "$expected" ]; then
  echo "installed files differ:"; diff <(echo "$expected") <(echo "$installed") || true; exit 1
fi

desktop-file-validate "$work/root/usr/share/applications/tesserka.desktop"
grep -qx 'Name=TESSERKA' "$work/root/usr/share/applications/tesserka.desktop"
grep -qx 'Categories=Graphics;2DGraphics;RasterGraphics;' "$work/root/usr/share/applications/tesserka.desktop"
# The files chosen in the desktop are passed on to the program.
grep -q '^Exec=.*tesserka .* %F$' "$work/root/usr/share/applications/tesserka.desktop"

for page in tesserka tesserka-headless tesserka-convert; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/$page.1.gz" 2>"$work/warn")
  if [ -s "$work/warn" ]; then echo "man $page warns:"; cat "$work/warn"; exit 1; fi
  echo "$out" | grep -q "$page" || { echo "man $page rendered nothing useful"; exit 1; }
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$work/root/usr/share/man/man1/tesserka-headless.1.gz" | grep -q 'screenshot FILE'
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$work/root/usr/share/man/man1/tesserka-convert.1.gz" | grep -q 'uninstall NAME'

# The icon is the 64 x 64 bitmap drawn with the editor.
file_header=$(head -c 24 "$work/root/usr/share/icons/hicolor/64x64/apps/tesserka.png" | od -An -tx1 | tr -d ' \n')
[ "${file_header:32:16}" = "0000004000000040" ] || { echo "icon is not 64 x 64"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >/dev/null)
deb=$(ls "$work"/pkg/tesserka_*.deb)
info=$(dpkg-deb --info "$deb")
echo "$info" | grep -E '^ Depends:.*libsdl2' >/dev/null || { echo "package does not depend on SDL2:"; echo "$info"; exit 1; }
echo "$info" | grep -E '^ Depends:.*libpng' >/dev/null || { echo "package does not depend on libpng:"; echo "$info"; exit 1; }
# The fonts it writes and installs: libwoff1 (which holds libwoff2enc) and
# fontconfig; no bitmap-font
# tools any more.
echo "$info" | grep -E '^ Depends:.*libwoff' >/dev/null || { echo "package does not depend on libwoff (libwoff2's encoder):"; echo "$info"; exit 1; }
echo "$info" | grep -E '^ Depends:.*libfontconfig' >/dev/null || { echo "package does not depend on fontconfig:"; echo "$info"; exit 1; }
if echo "$info" | grep -E '^ Depends:.*xfonts-utils' >/dev/null; then echo "package depends on xfonts-utils"; exit 1; fi
contents=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | sed 's|^\./||' | sort)
if [ "$contents" != "$expected" ]; then
  echo "package contents differ:"; diff <(echo "$expected") <(echo "$contents") || true; exit 1
fi
# The changelog is Debian's format, for the version being packaged.
first=$(zcat "$work/root/usr/share/doc/tesserka/changelog.gz" | sed -n 1p)
case "$first" in
  "tesserka ($(dpkg-deb -f "$deb" Version)) "*) ;;
  *) echo "the changelog does not start with this version: $first"; exit 1 ;;
esac
echo "$info" | grep -q '^ Maintainer: .*@localhost' && { echo "the maintainer address is localhost"; exit 1; }

# lintian: no error; its warnings and notes are shown.
lintian_status=0
lintian --fail-on error "$deb" >"$work/lintian" 2>"$work/lintian.err" || lintian_status=$?
cat "$work/lintian"
if [ "$lintian_status" != 0 ] || grep -q '^E: ' "$work/lintian"; then
  grep -v 'running with root privileges' "$work/lintian.err" || true
  echo "lintian reports errors (status $lintian_status)"; exit 1
fi
echo "install and package checks passed"
