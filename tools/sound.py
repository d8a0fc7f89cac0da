#!/usr/bin/python3
"""Synthesises one sound of an asset family and encodes it as Ogg Vorbis.

The family module defines `sounds()`, returning {name: function(rng) -> mono samples in [-1, 1] at
assetkit.sound.RATE}. The generator is seeded from the sound's name, so a build always gives the same file."""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from assetkit import family, sound  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", help="the family's Python module")
    parser.add_argument("name", help="the sound to make")
    parser.add_argument("output", help="the .ogg (or .wav) file to write")
    args = parser.parse_args()

    module = family.load(args.source)
    sounds = module.sounds() if hasattr(module, "sounds") else {}
    if args.name not in sounds:
        family.fail(args.source, f"no sound named '{args.name}'")
    samples = sounds[args.name](sound.generator(args.name))
    output = pathlib.Path(args.output)
    output.parent.mkdir(parents=True, exist_ok=True)
    try:
        sound.write(samples, output, seed_name=args.name)
    except (ValueError, OSError) as problem:
        family.fail(args.source, f"sound '{args.name}': {problem}")


if __name__ == "__main__":
    main()
