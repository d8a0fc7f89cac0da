#!/usr/bin/python3
"""Packs bundle files under other names, enciphered, and writes the packed-asset map "bin/Data/mainData".

Each --pack LOGICAL STORED moves ROOT/LOGICAL to ROOT/STORED, enciphered with the package name, and lists it
in the map's "path" (logical name -> {"fileName": stored name}) and "decode" (stored name -> 1) objects.
--rename LOGICAL STORED moves a file without enciphering it. The map itself is enciphered with the same key.
The cipher is the game's stream cipher: a published design with two departures that stored files depend on
(the keystream index starts at 0, and j carries over from the key schedule). It hides assets; it is no secret.

Usage: packmap.py ROOT --key PACKAGE [--pack LOGICAL STORED]... [--rename LOGICAL STORED]...
"""

import argparse
import json
import os
import sys

MAP_FILE = "bin/Data/mainData"


def crypt(key: bytes, data: bytes) -> bytes:
    """Enciphers or deciphers (the operation is its own inverse)."""
    if not key:
        raise ValueError("the key must not be empty")
    state = list(range(256))
    j = 0
    for i in range(256):
        j = (j + state[i] + key[i % len(key)]) % 256
        state[i], state[j] = state[j], state[i]
    out = bytearray(data)
    for p in range(len(out)):
        i = p % 256
        j = (j + state[i]) % 256
        state[i], state[j] = state[j], state[i]
        out[p] ^= state[(state[i] + state[j]) % 256]
    return bytes(out)


def compact(value) -> str:
    """The compact JSON form the game writes: no whitespace, members in byte order."""
    return json.dumps(value, separators=(",", ":"), sort_keys=True, ensure_ascii=False)


def write(path: str, data: bytes) -> None:
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    temporary = path + ".tmp"
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def move(root: str, logical: str, stored: str, key: bytes, encipher: bool) -> None:
    with open(os.path.join(root, logical), "rb") as f:
        data = f.read()
    write(os.path.join(root, stored), crypt(key, data) if encipher else data)
    if os.path.normpath(logical) != os.path.normpath(stored):
        os.remove(os.path.join(root, logical))


def main(argv) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("root", help="the bundle's root folder")
    parser.add_argument("--key", required=True, help="the application's package name")
    parser.add_argument("--pack", nargs=2, action="append", default=[], metavar=("LOGICAL", "STORED"))
    parser.add_argument("--rename", nargs=2, action="append", default=[], metavar=("LOGICAL", "STORED"))
    args = parser.parse_args(argv)
    key = args.key.encode("ascii")
    if not key:
        parser.error("the package name must not be empty")

    paths, decode = {}, {}
    for logical, stored in args.pack:
        move(args.root, logical, stored, key, True)
        paths[logical] = {"fileName": stored}
        decode[stored] = 1
    for logical, stored in args.rename:
        move(args.root, logical, stored, key, False)
        paths[logical] = {"fileName": stored}
    text = compact({"decode": decode, "path": paths}).encode("utf-8")
    write(os.path.join(args.root, MAP_FILE), crypt(key, text))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
