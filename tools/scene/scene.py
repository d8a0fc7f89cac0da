#!/usr/bin/python3
"""Compiles a YAML scene into a ".kelream" scene file. The format is described in docs/scenes.md.

The message classes come from the schema's generated Python module (--schema, the folder holding
KelreamInfo_pb2.py); without it the schema is compiled with protoc into a temporary folder."""

import argparse
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from scenekit.compiler import Compiler  # noqa: E402
from scenekit.marked import SceneError  # noqa: E402

PROTO = pathlib.Path(__file__).resolve().parents[2] / "src" / "kelream" / "KelreamInfo.proto"


def load_messages(schema_dir, scratch):
    if schema_dir is None:
        schema_dir = scratch
        subprocess.run(["protoc", f"-I{PROTO.parent}", f"--python_out={schema_dir}", str(PROTO)], check=True)
    sys.path.insert(0, str(schema_dir))
    import KelreamInfo_pb2  # noqa: E402

    return KelreamInfo_pb2


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", help="the YAML scene")
    parser.add_argument("output", help="the .kelream file to write")
    parser.add_argument("--schema", help="folder of the generated KelreamInfo_pb2.py")
    parser.add_argument("--res", help="the bundle's res folder, to check sprite frames against its sheets")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        messages = load_messages(args.schema, scratch)
        try:
            data = Compiler(messages, args.res).compile(args.source)
        except SceneError as error:
            sys.stderr.write(f"{error}\n")
            sys.exit(1)
    output = pathlib.Path(args.output)
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_bytes(data)


if __name__ == "__main__":
    main()
