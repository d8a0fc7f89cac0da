"""YAML read as nodes that remember where they stand, so that every error names its file and line."""

import pathlib

import yaml


class SceneError(Exception):
    """An error in a scene source, with the place it was found."""

    def __init__(self, where, message):
        super().__init__(f"{where}: error: {message}")


class Source:
    """One YAML file: its path and its composed node tree."""

    def __init__(self, path):
        self.path = pathlib.Path(path)
        try:
            text = self.path.read_text(encoding="utf-8")
        except OSError as error:
            raise SceneError(str(path), f"cannot read: {error.strerror}") from None
        try:
            self.root = yaml.compose(text, Loader=yaml.SafeLoader)
        except yaml.MarkedYAMLError as error:
            mark = error.problem_mark or error.context_mark
            line = mark.line + 1 if mark else 1
            raise SceneError(f"{path}:{line}", error.problem or "malformed YAML") from None

    def where(self, node):
        line = node.start_mark.line + 1 if node is not None else 1
        return f"{self.path}:{line}"

    def fail(self, node, message):
        raise SceneError(self.where(node), message)


class Item:
    """A YAML node with its source: typed accessors that fail with file and line."""

    def __init__(self, source, node):
        self.source = source
        self.node = node

    def fail(self, message):
        self.source.fail(self.node, message)

    @property
    def where(self):
        return self.source.where(self.node)

    def is_map(self):
        return isinstance(self.node, yaml.MappingNode)

    def is_list(self):
        return isinstance(self.node, yaml.SequenceNode)

    def is_scalar(self):
        return isinstance(self.node, yaml.ScalarNode)

    def items(self):
        """The (key text, Item) pairs of a mapping, in file order; a key may appear once."""
        if not self.is_map():
            self.fail("expected a mapping")
        seen = set()
        pairs = []
        for key, value in self.node.value:
            if not isinstance(key, yaml.ScalarNode):
                self.source.fail(key, "a key must be a plain word")
            if key.value in seen:
                self.source.fail(key, f"'{key.value}' is given twice")
            seen.add(key.value)
            pairs.append((key.value, Item(self.source, value)))
        return pairs

    def mapping(self):
        return dict(self.items())

    def elements(self):
        if not self.is_list():
            self.fail("expected a list")
        return [Item(self.source, value) for value in self.node.value]

    def scalar(self):
        """The plain Python value of a scalar (int, float, bool, str or None)."""
        if not self.is_scalar():
            self.fail("expected a single value")
        return _construct(self.node)

    def text(self):
        value = self.scalar()
        if not isinstance(value, str):
            self.fail("expected a text")
        return value

    def number(self):
        value = self.scalar()
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            self.fail("expected a number")
        return float(value)

    def integer(self):
        value = self.scalar()
        if isinstance(value, bool) or not isinstance(value, int):
            self.fail("expected a whole number")
        return value

    def boolean(self):
        value = self.scalar()
        if not isinstance(value, bool):
            self.fail("expected true or false")
        return value


def _construct(node):
    constructor = yaml.constructor.SafeConstructor()
    return constructor.construct_object(node, deep=True)
