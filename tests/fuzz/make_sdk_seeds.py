#!/usr/bin/python3
"""Writes the SDK fuzz target's seeds into a folder: zip packages (plain, with folders, deflated, damaged, and
ones whose entries point outside their folder) and scrambled and packed texts."""

import base64
import gzip
import io
import pathlib
import sys
import zipfile
import zlib


def archive(entries, method=zipfile.ZIP_DEFLATED):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", method) as out:
        for name, text in entries:
            out.writestr(zipfile.ZipInfo(name), text)
    return buffer.getvalue()


def scrambled(text):
    packed = bytearray(base64.b64encode(gzip.compress(text, mtime=0)))
    for i in range(1, len(packed), 2):
        packed[i - 1], packed[i] = packed[i], packed[i - 1]
    packed = bytes(packed).replace(b"+", b"-").replace(b"/", b"_")
    return b"".join((b"k" if i % 10 == 0 else b"") + packed[i:i + 1] for i in range(len(packed)))


def main(folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    good = archive([("res/", ""), ("res/icon.txt", "icon"), ("top.txt", "top" * 50)])
    damaged = bytearray(archive([("a.txt", "some stored text")], zipfile.ZIP_STORED))
    damaged[damaged.index(b"some")] ^= 0x20
    seeds = {
        "good.zip": good,
        "stored.zip": archive([("a.txt", "a"), ("b/", "")], zipfile.ZIP_STORED),
        "damaged.zip": bytes(damaged),
        "parent.zip": archive([("ok.txt", "ok"), ("../out.txt", "out")]),
        "nested-parent.zip": archive([("res/", ""), ("res/../../out.txt", "out")]),
        "absolute.zip": archive([("/absolute.txt", "out")]),
        "truncated.zip": good[: len(good) // 2],
        "scrambled.txt": scrambled(b'{"ad":{"parameters":{"a":1}},"adVersion":"3"}'),
        "packed.txt": base64.b64encode(zlib.compress(b"level=3&time=40")).replace(b"+", b"-"),
    }
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1])
