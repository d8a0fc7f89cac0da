"""Writes the ad layer's fuzz seeds: an "ad" object as a tree of tagged values, then pairs of (report, argument)
bytes. Tags: 0 null, 1 integer (two bytes, little-endian), 2 bool, 3 text, 4 array, 5 object; texts, arrays
and objects carry a count byte (at most 31 characters, 7 items, 15 members).

The reports follow the harness's order of operations: 0 loaded, 1 load error, 2 start loading, 3 continue,
4 loaded turned failed, 5 show, 6 click, 7 close, 8 reward, 9 price, 10 price error, 11 paused by an ad,
12 frames, 13 background trip, 14 revive video, 15 interstitial, 16 video readiness, 17 level start, 18 pass.
"""
import json
import os
import sys

source, out = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
with open(source, encoding="utf-8") as f:
    ad = json.load(f)["ad"]

def tree(value):
    if value is None:
        return b"\x00"
    if isinstance(value, bool):
        return bytes([2, int(value)])
    if isinstance(value, (int, float)):
        number = int(value) & 0xFFFF
        return bytes([1, number & 0xFF, number >> 8])
    if isinstance(value, str):
        raw = value.encode()[:31]
        return bytes([3, len(raw)]) + raw
    if isinstance(value, list):
        items = value[:7]
        return bytes([4, len(items)]) + b"".join(tree(v) for v in items)
    members = sorted(value.items())[:15]
    body = b""
    for name, member in members:
        raw = name.encode()[:31]
        body += bytes([len(raw)]) + raw + tree(member)
    return bytes([5, len(members)]) + body

def seed(name, ad_object, reports):
    body = tree(ad_object) + bytes(b for pair in reports for b in pair)
    with open(os.path.join(out, name), "wb") as f:
        f.write(body)

# A load, a pass and an auction, a show with click, reward and close, in order and then shuffled.
ordered = [(18, 0), (18, 1), (18, 2), (0, 0), (0, 3), (9, 40), (12, 1), (15, 0), (5, 3), (6, 3), (7, 3),
           (14, 0), (0, 12), (5, 12), (8, 12), (7, 12), (13, 0), (12, 2), (17, 0)]
seed("bundle", ad, ordered)
seed("shuffled", ad, list(reversed(ordered)) + [(8, 12), (7, 12), (8, 12)])
cyclic = json.loads(json.dumps(ad))
for kind in ("banners", "interstitials", "videos"):
    for strategy in cyclic[kind]["pools_load_strategy"].values():
        names = sorted(strategy["strategy"])
        for i, name in enumerate(names):
            strategy["strategy"][name].update({"suc": 1, "suc_next": names[(i + 1) % len(names)],
                                               "fail": 1, "fail_next": names[i - 1]})
seed("cyclic", cyclic, [(0, i) for i in range(20)] + [(18, 0), (18, 1), (18, 2), (12, 3)])
broken = {k: v for k, v in ad.items() if k != "global"}
seed("broken", broken, ordered)
