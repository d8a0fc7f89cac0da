#!/usr/bin/python3
"""Draws one picture of an asset family into a PNG file of its own (icons, backdrops, anything not in a sheet).

The family module defines `pictures()`, returning {name: assetkit.picture.Picture}; NAME picks one."""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from assetkit import family, picture  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", help="the family's Python module")
    parser.add_argument("name", help="the picture to draw")
    parser.add_argument("output", help="the PNG file to write")
    args = parser.parse_args()

    module = family.load(args.source)
    pictures = module.pictures() if hasattr(module, "pictures") else {}
    if args.name not in pictures:
        family.fail(args.source, f"no picture named '{args.name}'")
    output = pathlib.Path(args.output)
    output.parent.mkdir(parents=True, exist_ok=True)
    picture.save_png(picture.render(pictures[args.name]), output)


if __name__ == "__main__":
    main()
