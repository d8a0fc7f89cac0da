#!/usr/bin/python3
"""Writes the SDK fuzz targets' seeds: into the first folder zip packages (plain, with folders, deflated, damaged,
and ones whose entries point outside their folder) and scrambled and packed texts; into the second, server
configurations and the gateway's answers that carry them."""

import base64
import gzip
import io
import json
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


def configurations(folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    parameters = json.dumps({"GV": "9", "LSR": "1000", "GTSR": "0", "IFU": "1", "FUTPN": "org.example.next"})
    configuration = json.dumps({"ad": {"global": {"showGap": 5}}, "parameters": parameters}).encode()
    seeds = {
        "configuration.json": configuration,
        "no-ad.json": b'{"parameters":"{\\"GV\\":\\"1\\"}"}',
        "object-parameters.json": b'{"ad":{},"parameters":{"GV":"2"}}',
        "answer.json": json.dumps({"status": 1, "data": {"adJson": scrambled(configuration).decode(),
                                                         "adVersion": "4"}}).encode(),
        "answer-number-version.json": b'{"data":{"adJson":"","adVersion":4}}',
        "answer-no-data.json": b'{"status":1}',
    }
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1])
    if len(sys.argv) > 2:
        configurations(sys.argv[2])
