#!/usr/bin/python3
"""Packs an online jigsaw level the way the level server hands it out: one zip whose entries lie under a top
folder named by the level's resource name, each file enciphered with the zip format's classic entry
encryption under the package password.

    package.py OUT.zip FOLDER_NAME PASSWORD FILE...

Entries are stored (the pictures are compressed already). The twelve-byte encryption headers come from a
generator seeded with the entry's name, so the same files give the same package.
"""

import pathlib
import random
import struct
import sys
import zlib

CRC_TABLE = []
for n in range(256):
    c = n
    for _ in range(8):
        c = (c >> 1) ^ 0xEDB88320 if c & 1 else c >> 1
    CRC_TABLE.append(c)

# A fixed time stamp (1 January 2020), so that packages are reproducible.
DOS_TIME = 0
DOS_DATE = ((2020 - 1980) << 9) | (1 << 5) | 1
FLAG_ENCRYPTED = 0x1
VERSION = 20


class ZipCrypto:
    def __init__(self, password):
        self.keys = [0x12345678, 0x23456789, 0x34567890]
        for byte in password:
            self.update(byte)

    def update(self, byte):
        k0, k1, k2 = self.keys
        k0 = (k0 >> 8) ^ CRC_TABLE[(k0 ^ byte) & 0xFF]
        k1 = ((k1 + (k0 & 0xFF)) * 134775813 + 1) & 0xFFFFFFFF
        k2 = (k2 >> 8) ^ CRC_TABLE[(k2 ^ (k1 >> 24)) & 0xFF]
        self.keys = [k0, k1, k2]

    def encrypt(self, data):
        out = bytearray()
        for byte in data:
            temp = (self.keys[2] | 2) & 0xFFFF
            out.append(byte ^ (((temp * (temp ^ 1)) >> 8) & 0xFF))
            self.update(byte)
        return bytes(out)


def entry(name, data, password):
    """The local record and the central record of one entry, without offsets filled in."""
    encoded = name.encode("utf-8")
    crc = zlib.crc32(data) & 0xFFFFFFFF
    is_folder = name.endswith("/")
    flags = 0 if is_folder else FLAG_ENCRYPTED
    payload = data
    if not is_folder:
        header = bytes(random.Random(name).randrange(256) for _ in range(11)) + bytes([crc >> 24])
        payload = ZipCrypto(password.encode("utf-8")).encrypt(header + data)
    fields = (VERSION, flags, 0, DOS_TIME, DOS_DATE, crc, len(payload), len(data), len(encoded))
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, *fields, 0) + encoded + payload
    return local, fields, encoded


def pack(out, folder, password, files):
    items = [(folder + "/", b"")]
    for path in files:
        items.append((f"{folder}/{pathlib.Path(path).name}", pathlib.Path(path).read_bytes()))
    body = bytearray()
    central = bytearray()
    for name, data in items:
        offset = len(body)
        local, fields, encoded = entry(name, data, password)
        body += local
        attributes = 0x10 if name.endswith("/") else 0
        central += struct.pack("<IH", 0x02014B50, VERSION) + struct.pack("<HHHHHIIIHHHHHII", *fields, 0, 0, 0, 0,
                                                                          attributes, offset) + encoded
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(items), len(items), len(central), len(body), 0)
    pathlib.Path(out).write_bytes(bytes(body + central + end))


def main(argv):
    if len(argv) < 4:
        raise SystemExit(__doc__)
    out, folder, password, *files = argv
    pack(out, folder, password, files)


if __name__ == "__main__":
    main(sys.argv[1:])
