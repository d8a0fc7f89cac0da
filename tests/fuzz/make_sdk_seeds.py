#!/usr/bin/python3
"""Writes the SDK fuzz targets' seeds: into the first folder zip packages (plain, with folders, deflated, damaged,
ones whose entries point outside their folder, and hostile ones whose records lie about their sizes or that pass
the package size limit) and scrambled and packed texts; into the second, server configurations and the gateway's
answers that carry them."""

import base64
import struct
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


def hand_made(entries):
    """A zip written byte by byte from (name, data, deflate, declared size or None) entries: both records of an
    entry declare the given size, in the large-archive extra field when it needs 64 bits."""
    body, central = b"", b""
    for name, data, deflate, declared in entries:
        crc = zlib.crc32(data)
        if deflate:
            packer = zlib.compressobj(9, zlib.DEFLATED, -15)
            stored = packer.compress(data) + packer.flush()
        else:
            stored = data
        size = len(data) if declared is None else declared
        large = size >= 0xFFFFFFFF
        extra = struct.pack("<HHQQ", 1, 16, size, len(stored)) if large else b""
        version = 45 if large else 20
        shared = struct.pack("<HHHHHIIIHH", version, 0, 8 if deflate else 0, 0, 0x5821, crc,
                             0xFFFFFFFF if large else len(stored), 0xFFFFFFFF if large else size,
                             len(name), len(extra))
        offset = len(body)
        body += b"PK\x03\x04" + shared + name + extra + stored
        central += b"PK\x01\x02" + struct.pack("<H", version) + shared + struct.pack("<HHHII", 0, 0, 0, 0, offset)
        central += name + extra
    count = len(entries)
    return body + central + b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, count, count, len(central), len(body), 0)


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
        # Records that lie about sizes, and a package past the limit of 64 MiB unpacked. One past the limit of
        # 4096 entries takes 340 kB, which slows every run sevenfold for one branch; the unit tests hold it.
        "declares-1tib.zip": hand_made([(b"a.bin", b"tiny", False, 1 << 40)]),
        "inflates-past-its-size.zip": hand_made([(b"ok.txt", b"ok", False, None),
                                                 (b"bomb.bin", bytes(1 << 20), True, 64)]),
        "shorter-than-declared.zip": hand_made([(b"short.bin", b"five!", False, 1000)]),
        "too-large.zip": hand_made([(b"a.bin", bytes(33 << 20), True, None), (b"b.bin", bytes(33 << 20), True, None)]),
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
