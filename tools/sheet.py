#!/usr/bin/python3
"""Draws every picture of an asset family and packs them into one sheet: NAME.png and NAME.plist.

The family module defines `pictures()`, returning {frame name: assetkit.picture.Picture}."""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from assetkit import family, packer, picture, plist  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", help="the family's Python module")
    parser.add_argument("output", help="the sheet's path without extension")
    args = parser.parse_args()

    module = family.load(args.source)
    if not hasattr(module, "pictures"):
        family.fail(args.source, "an art family defines pictures()")
    frames = []
    for name, item in sorted(module.pictures().items()):
        if not isinstance(item, picture.Picture) or item.width < 1 or item.height < 1:
            family.fail(args.source, f"frame '{name}' is no picture with a size")
        frames.append(packer.trim(name, picture.render(item)))
    if not frames:
        family.fail(args.source, "the family has no pictures")

    output = pathlib.Path(args.output)
    output.parent.mkdir(parents=True, exist_ok=True)
    sheet = packer.pack(frames)
    texture = output.name + ".png"
    picture.save_png(sheet, output.with_name(texture))
    properties = {
        "frames": {frame.name: packer.frame_properties(frame) for frame in frames},
        "metadata": {
            "format": 2,
            "realTextureFileName": texture,
            "size": f"{{{sheet.shape[1]},{sheet.shape[0]}}}",
            "textureFileName": texture,
        },
    }
    output.with_name(output.name + ".plist").write_text(plist.dumps(properties), encoding="utf-8")


if __name__ == "__main__":
    main()
