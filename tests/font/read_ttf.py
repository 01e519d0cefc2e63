#!/usr/bin/python3
# Reads a TrueType font back with fontTools, every table decompiled and
# every checksum checked (a mismatch fails), and prints what the tests
# compare: "cmap" and the code points in hexadecimal, then
# "notdef CONTOURS WIDTH" and "tables" with the tags in file order.
#   read_ttf.py FONT
import sys

from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1], checkChecksums=2)
for tag in font.keys():
    font[tag]
print("cmap " + " ".join("%04X" % code for code in sorted(font.getBestCmap())))
notdef = font["glyf"][".notdef"]
covered = notdef.numberOfContours > 0 and (notdef.xMax > notdef.xMin or notdef.yMax > notdef.yMin)
print("notdef %s %d" % ("covers" if covered else "empty", font["hmtx"][".notdef"][0]))
order = sorted(font.reader.tables.values(), key=lambda entry: entry.offset)
print("tables " + " ".join(entry.tag.decode("ascii") if isinstance(entry.tag, bytes) else entry.tag for entry in order))
