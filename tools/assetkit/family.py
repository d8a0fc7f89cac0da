"""Loads an asset family: one Python module under assets/ that describes several assets of one kind."""

import importlib.util
import pathlib
import sys


def load(path):
    """Imports the module at `path` under a private name, so families never clash."""
    path = pathlib.Path(path).resolve()
    name = "family_" + "_".join(path.with_suffix("").parts[-3:])
    found = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(found)
    # Families may share modules that sit beside them.
    sys.path.insert(0, str(path.parent))
    try:
        found.loader.exec_module(module)
    finally:
        sys.path.pop(0)
    return module


def fail(source, message):
    """Stops the build with the family's file named, as a compiler would."""
    sys.stderr.write(f"{source}: error: {message}\n")
    sys.exit(1)
