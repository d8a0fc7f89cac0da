#!/usr/bin/python3
"""Encodes one looping sound of a family as Ogg Vorbis: normalised but not faded, so that the loop stays seamless.

Usage: loop.py FAMILY NAME OUTPUT. The family's sound must already wrap around (its end continue into its start)."""

import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))

import numpy  # noqa: E402

from assetkit import family, sound  # noqa: E402


def main():
    source, name, output = sys.argv[1:4]
    module = family.load(source)
    sounds = module.sounds() if hasattr(module, "sounds") else {}
    if name not in sounds:
        family.fail(source, f"no sound named '{name}'")
    samples = numpy.asarray(sounds[name](sound.generator(name)), dtype=numpy.float64)
    loudest = numpy.max(numpy.abs(samples)) if samples.size else 0
    if loudest <= 0 or not numpy.all(numpy.isfinite(samples)):
        family.fail(source, f"sound '{name}' is silent or not finite")
    pcm = numpy.round(samples * (sound.PEAK / loudest) * 32767).astype("<i2")
    output = pathlib.Path(output)
    output.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as folder:
        wav = pathlib.Path(folder) / "loop.wav"
        sound._write_wav(pcm, wav)
        serial = int.from_bytes(name.encode("utf-8")[:4].ljust(4, b"\0"), "little")
        subprocess.run(["oggenc", "--quiet", "--quality", "3", "--serial", str(serial), "--discard-comments",
                        "--output", str(output), str(wav)], check=True)


if __name__ == "__main__":
    main()
