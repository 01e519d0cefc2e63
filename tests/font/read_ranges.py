#!/usr/bin/python3
# What a TrueType font says of its characters, read with fontTools:
#   cmap FORMAT/PLATFORM/ENCODING:COUNT ...   each subtable and how many code points it maps
#   unicode ranges BIT ...   OS/2's ulUnicodeRange1-4 as written
#   fontTools ranges BIT ... the same computed by fontTools from the cmap
#                            (bit 57 added for code points beyond U+FFFF, as OS/2 says)
#   code pages BIT ...       OS/2's ulCodePageRange1-2 as written
#   x height N, cap height N
#   read_ranges.py FONT
# With --blocks instead of a font it prints one code point in hexadecimal
# of every block fontTools' table of Unicode ranges names (the second of
# each, leaving out the surrogates), one a line.
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables.O_S_2f_2 import OS2_UNICODE_RANGES, intersectUnicodeRanges


def bits(words, width):
    return [w * width + b for w, word in enumerate(words) for b in range(width) if word >> b & 1]


if sys.argv[1] == "--blocks":
    for blocks in OS2_UNICODE_RANGES:
        for name, (first, last) in blocks:
            if not 0xD800 <= first <= 0xDFFF:
                print("%04X" % (first + 1))
    sys.exit(0)

font = TTFont(sys.argv[1])
cmap = font["cmap"]
print("cmap " + " ".join("%d/%d/%d:%d" % (t.format, t.platformID, t.platEncID, len(t.cmap)) for t in cmap.tables))
os2 = font["OS/2"]
print("unicode ranges " + " ".join(map(str, bits([os2.ulUnicodeRange1, os2.ulUnicodeRange2, os2.ulUnicodeRange3, os2.ulUnicodeRange4], 32))))
unicodes = set()
for table in cmap.tables:
    if table.isUnicode():
        unicodes.update(table.cmap.keys())
computed = set(intersectUnicodeRanges(unicodes))
if any(code > 0xFFFF for code in unicodes):
    computed.add(57)
print("fontTools ranges " + " ".join(map(str, sorted(computed))))
print("code pages " + " ".join(map(str, bits([os2.ulCodePageRange1, os2.ulCodePageRange2], 32))))
print("x height %d, cap height %d" % (os2.sxHeight, os2.sCapHeight))
