#!/usr/bin/python3
"""Writes the scene reader's fuzz seeds into a folder: the YAML seeds compiled, and damaged files made from them
(truncated, another version, string indices outside the table, a file that includes itself, one whose root is
a placeholder, an empty one)."""

import pathlib
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "tools" / "scene"))

from scene import load_messages  # noqa: E402
from scenekit.compiler import Compiler  # noqa: E402

BAD_INDEX = 1 << 20


def compiled(messages, source):
    return Compiler(messages).compile(source)


def placeholder_file(messages, target, placeholder_is_root):
    scene = messages.KelFile(version=2, autoPlaySequenceId=-1)
    scene.stringCache.extend(["", "Node", "KELFile", "kelFile", target])
    placeholder = scene.root if placeholder_is_root else scene.root.children.add()
    if not placeholder_is_root:
        scene.root.keyword = 1
    placeholder.keyword = 2
    prop = placeholder.properties.add(name=3, type=23)
    prop.value.intval = 4
    return scene.SerializeToString()


def bad_indices(messages, data):
    scene = messages.KelFile()
    scene.ParseFromString(data)

    def spoil(node, depth=0):
        node.memberName = BAD_INDEX
        node.memberAssignType = 1 + depth % 2
        for prop in node.properties:
            if prop.value.WhichOneof("attri") == "intval":
                prop.value.intval = -BAD_INDEX
            prop.name = prop.name if depth % 2 else BAD_INDEX
        for child in node.children:
            spoil(child, depth + 1)

    spoil(scene.root)
    scene.root.children.add().keyword = -1
    for sequence in scene.sequences:
        sequence.name = BAD_INDEX
        sequence.chainedSequenceId = 12345
    scene.autoPlaySequenceId = 999
    return scene.SerializeToString()


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        messages = load_messages(sys.argv[2] if len(sys.argv) > 2 else None, scratch)
        showcase = compiled(messages, HERE / "seeds" / "showcase.yaml")
        seeds = {
            "showcase.kelream": showcase,
            "inner.kelream": compiled(messages, HERE / "seeds" / "inner.yaml"),
            "driving_root.kelream": compiled(messages, HERE / "seeds" / "driving_root.yaml"),
            "truncated.kelream": showcase[: len(showcase) // 2],
            "version3.kelream": showcase.replace(b"\x08\x02", b"\x08\x03", 1),
            "bad_index.kelream": bad_indices(messages, showcase),
            "self.kelream": placeholder_file(messages, "self.kelream", False),
            "wrapped.kelream": placeholder_file(messages, "inner.kelream", True),
            "empty.kelream": b"",
        }
        for name, data in seeds.items():
            (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
