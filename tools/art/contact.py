#!/usr/bin/python3
"""Renders every picture of an art family onto one contact sheet (on the board's dark tone), to look at."""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))

from PIL import Image  # noqa: E402

from assetkit import family, picture  # noqa: E402


def main():
    source, output = sys.argv[1], sys.argv[2]
    pattern = sys.argv[3] if len(sys.argv) > 3 else ""
    scale = float(sys.argv[4]) if len(sys.argv) > 4 else 1.0
    items = [(n, p) for n, p in sorted(family.load(source).pictures().items()) if pattern in n]
    width = 1400
    tiles = []
    for name, item in items:
        pixels = picture.render(item)
        image = Image.fromarray(pixels, "RGBA")
        if scale != 1.0:
            image = image.resize((max(1, int(image.width * scale)), max(1, int(image.height * scale))))
        tiles.append(image)
    x = y = row = 0
    places = []
    for tile in tiles:
        if x + tile.width + 8 > width:
            x, y, row = 0, y + row + 8, 0
        places.append((x + 8, y + 8))
        x += tile.width + 8
        row = max(row, tile.height)
    sheet = Image.new("RGBA", (width, y + row + 16), (28, 26, 48, 255))
    for tile, place in zip(tiles, places):
        sheet.alpha_composite(tile, place)
    sheet.save(output)


if __name__ == "__main__":
    main()
