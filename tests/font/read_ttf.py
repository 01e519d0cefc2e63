#!/usr/bin/python3
# Reads a TrueType font back with fontTools, every table decompiled and
# every table's checksum checked (a mismatch fails), and prints what the
# tests compare:
#   cmap CODE...           the code points in hexadecimal
#   notdef covers|empty WIDTH
#   tables TAG...          the tags in file order
#   names ID1|ID2|ID4|ID6  family, subfamily, full name, PostScript name
#   fsType N, fixed pitch N (post.isFixedPitch)
#   directory sorted|unsorted, search fields right|wrong (searchRange, entrySelector, rangeShift)
#   whole-file sum XXXXXXXX (B1B0AFBA when head's checkSumAdjustment is right)
#   vhea ASCENT DESCENT
#   recalculated: "same", or each field that differs from what fontTools
#   computes from the glyphs (glyph and head boxes, maxp, hhea, vhea, the
#   left side bearings)
#   read_ttf.py FONT
import struct
import sys

from fontTools.ttLib import TTFont

path = sys.argv[1]
font = TTFont(path, checkChecksums=2)
for tag in font.keys():
    font[tag]
print("cmap " + " ".join("%04X" % code for code in sorted(font.getBestCmap())))
glyf = font["glyf"]
notdef = glyf[".notdef"]
covered = notdef.numberOfContours > 0 and (notdef.xMax > notdef.xMin or notdef.yMax > notdef.yMin)
print("notdef %s %d" % ("covers" if covered else "empty", font["hmtx"][".notdef"][0]))
order = sorted(font.reader.tables.values(), key=lambda entry: entry.offset)
print("tables " + " ".join(entry.tag.decode("ascii") if isinstance(entry.tag, bytes) else entry.tag for entry in order))

names = font["name"]
print("names " + "|".join(str(names.getName(i, 3, 1, 0x409)) for i in (1, 2, 4, 6)))
print("fsType %d, fixed pitch %d" % (font["OS/2"].fsType, font["post"].isFixedPitch))

data = open(path, "rb").read()
count, search, selector, shift = struct.unpack(">HHHH", data[4:12])
tags = [data[12 + 16 * i:16 + 16 * i] for i in range(count)]
power = 1
while power * 2 <= count:
    power *= 2
right = (search, selector, shift) == (16 * power, power.bit_length() - 1, 16 * count - 16 * power)
print("directory %s, search fields %s" % ("sorted" if tags == sorted(tags) else "unsorted", "right" if right else "wrong"))
padded = data + b"\0" * (-len(data) % 4)
print("whole-file sum %08X" % (sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF))
print("vhea %d %d" % (font["vhea"].ascent, font["vhea"].descent))

FIELDS = {
    "maxp": ["numGlyphs", "maxPoints", "maxContours", "maxCompositePoints", "maxCompositeContours", "maxComponentElements", "maxComponentDepth"],
    "hhea": ["advanceWidthMax", "minLeftSideBearing", "minRightSideBearing", "xMaxExtent"],
    "vhea": ["advanceHeightMax", "minTopSideBearing", "minBottomSideBearing", "yMaxExtent"],
}
written = {tag: {f: getattr(font[tag], f) for f in fields} for tag, fields in FIELDS.items()}
differ = []
box = None
for name in font.getGlyphOrder():
    glyph = glyf[name]
    if glyph.numberOfContours == 0:
        continue
    was = (glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax)
    glyph.recalcBounds(glyf)
    now = (glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax)
    if was != now:
        differ.append("%s box %s, computed %s" % (name, was, now))
    box = now if box is None else (min(box[0], now[0]), min(box[1], now[1]), max(box[2], now[2]), max(box[3], now[3]))
    if font["hmtx"][name][1] != glyph.xMin:
        differ.append("%s left side bearing %d, xMin %d" % (name, font["hmtx"][name][1], glyph.xMin))
head = font["head"]
if (head.xMin, head.yMin, head.xMax, head.yMax) != (box or (0, 0, 0, 0)):
    differ.append("head box %s, computed %s" % ((head.xMin, head.yMin, head.xMax, head.yMax), box))
for tag, fields in FIELDS.items():
    font[tag].recalc(font)
    for f in fields:
        if getattr(font[tag], f) != written[tag][f]:
            differ.append("%s.%s %d, computed %d" % (tag, f, written[tag][f], getattr(font[tag], f)))
print("recalculated " + ("same" if not differ else "\n  ".join(["differ:"] + differ)))
