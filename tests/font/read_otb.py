#!/usr/bin/python3
# Prints every glyph of the first bitmap strike of an OpenType bitmap font:
# a line "U+XXXX WIDTHxHEIGHT" and then its rows of "#" (set) and "-".
# Only the bit-aligned constant-metrics layout (EBLC index format 2 with
# EBDT image format 5) that fonttosfnt writes is read; others are an error.
import sys

from fontTools.ttLib import TTFont

font = TTFont(sys.argv[1])
names = {name: code for code, name in font.getBestCmap().items()}
strike = font["EBLC"].strikes[0]
images = font["EBDT"].strikeData[0]
for sub in strike.indexSubTables:
    if sub.indexFormat != 2:
        sys.exit("index subtable format %d is not read here" % sub.indexFormat)
    width, height = sub.metrics.width, sub.metrics.height
    for name in sub.names:
        if name not in names:
            continue
        glyph = images[name]
        glyph.ensureDecompiled()
        if glyph.getFormat() != 5:
            sys.exit("glyph image format %d is not read here" % glyph.getFormat())
        data = glyph.imageData
        print("U+%04X %dx%d" % (names[name], width, height))
        for row in range(height):
            bits = ""
            for column in range(width):
                at = row * width + column
                bits += "#" if data[at // 8] & (0x80 >> (at % 8)) else "-"
            print(bits)
