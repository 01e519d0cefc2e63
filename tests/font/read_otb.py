#!/usr/bin/python3
# Prints every glyph of the first bitmap strike of an OpenType bitmap font as
# a SIZE x SIZE cell whose baseline is ASCENT rows below its top: a line
# "U+XXXX" and then its rows of "#" (set) and "-".
#   read_otb.py FONT SIZE ASCENT
import sys

from fontTools.ttLib import TTFont

path, size, ascent = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
font = TTFont(path)
names = {name: code for code, name in font.getBestCmap().items()}
strike = font["EBLC"].strikes[0]
images = font["EBDT"].strikeData[0]
BIT_ALIGNED, BYTE_ALIGNED = (2, 5, 7), (1, 6)
glyphs = {}
for sub in strike.indexSubTables:
    for name in sub.names:
        if name not in names:
            continue
        glyph = images[name]
        glyph.ensureDecompiled()
        form = glyph.getFormat()
        metrics = sub.metrics if form == 5 else glyph.metrics
        width, height = metrics.width, metrics.height
        left = getattr(metrics, "horiBearingX", getattr(metrics, "BearingX", 0))
        top = ascent - getattr(metrics, "horiBearingY", getattr(metrics, "BearingY", 0))
        if form not in BIT_ALIGNED + BYTE_ALIGNED:
            sys.exit("glyph image format %d is not read here" % form)
        stride = width if form in BIT_ALIGNED else (width + 7) // 8 * 8
        cell = [["-"] * size for _ in range(size)]
        data = glyph.imageData
        for row in range(height):
            for column in range(width):
                at = row * stride + column
                if data[at // 8] & (0x80 >> (at % 8)):
                    y, x = top + row, left + column
                    if not (0 <= y < size and 0 <= x < size):
                        sys.exit("a dot of %s lies outside the cell" % name)
                    cell[y][x] = "#"
        glyphs[names[name]] = cell
for code in sorted(glyphs):
    print("U+%04X" % code)
    for row in glyphs[code]:
        print("".join(row))
