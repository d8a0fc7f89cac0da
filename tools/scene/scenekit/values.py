"""Property values: YAML items turned into the file's Value records, one encoder per property type.

Coordinates: a number is in points, "50%" is percent of the parent, "12s" is points times the main scale.
Sizes also take "parent-20" (the parent's size less 20 points) and "parent-20s"."""

import re

from . import schema

_COORD = re.compile(r"^\s*(-?\d+(?:\.\d*)?|-?\.\d+)\s*(%|s)?\s*$")
_INSET = re.compile(r"^\s*parent\s*(?:-\s*(\d+(?:\.\d*)?|\.\d+)\s*(s)?)?\s*$")
_HEX_COLOR = re.compile(r"^#([0-9a-fA-F]{6})$")

POSITION_UNITS = {None: 0, "s": 1, "%": 2}
SIZE_UNITS = {None: 0, "s": 1, "%": 2}
INSET_UNITS = {None: 3, "s": 4}


def coordinate(item):
    """(number, position unit) of a coordinate."""
    value = item.scalar()
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return float(value), 0
    if isinstance(value, str):
        match = _COORD.match(value)
        if match:
            return float(match.group(1)), POSITION_UNITS[match.group(2)]
    item.fail(f"'{value}' is no coordinate: use a number of points, \"50%\" or \"12s\"")


def dimension(item):
    """(number, size unit) of a width or height."""
    value = item.scalar()
    if isinstance(value, str):
        match = _INSET.match(value)
        if match:
            return float(match.group(1) or 0), INSET_UNITS[match.group(2)]
    if isinstance(value, str) and not _COORD.match(value):
        item.fail(f"'{value}' is no size: use points, \"50%\", \"12s\", \"parent\" or \"parent-20\"")
    return coordinate(item)


def pair(item, count=2):
    """A list of `count` numbers."""
    elements = item.elements()
    if len(elements) != count:
        item.fail(f"expected {count} numbers")
    return [element.number() for element in elements]


def number_or_pair(item):
    if item.is_scalar():
        value = item.number()
        return [value, value]
    return pair(item)


def value_and_variance(item):
    if item.is_scalar():
        return [item.number(), 0.0]
    if item.is_map():
        fields = item.mapping()
        _only(item, fields, {"value", "var"})
        return [fields["value"].number() if "value" in fields else 0.0,
                fields["var"].number() if "var" in fields else 0.0]
    return pair(item)


def color3(item):
    if item.is_scalar():
        match = _HEX_COLOR.match(str(item.scalar()))
        if not match:
            item.fail("expected \"#rrggbb\" or [r, g, b]")
        digits = match.group(1)
        return [int(digits[i:i + 2], 16) for i in (0, 2, 4)]
    elements = item.elements()
    if len(elements) != 3:
        item.fail("expected [r, g, b]")
    channels = [element.integer() for element in elements]
    for element, channel in zip(elements, channels):
        if not 0 <= channel <= 255:
            element.fail("a colour channel lies in 0 to 255")
    return channels


def byte(item):
    value = item.integer()
    if not 0 <= value <= 255:
        item.fail("expected a whole number from 0 to 255")
    return value


def named(item, table, what):
    value = item.scalar()
    if isinstance(value, str) and value in table:
        return table[value]
    item.fail(f"unknown {what} '{value}': one of {', '.join(table)}")


def _only(item, fields, allowed):
    for key in fields:
        if key not in allowed:
            fields[key].fail(f"unknown field '{key}': one of {', '.join(sorted(allowed))}")


class ValueWriter:
    """Fills a Value record for one property type; texts go through the string table."""

    def __init__(self, messages, strings, frames):
        self.messages = messages
        self.strings = strings
        self.frames = frames

    def write(self, type_number, item, record, name):
        encoder = _ENCODERS.get(type_number)
        if encoder is None:
            item.fail(f"property '{name}' has a type that cannot be written")
        encoder(self, item, record)

    # -- one per property type --

    def position(self, item, record):
        if item.is_map():
            fields = item.mapping()
            _only(item, fields, {"x", "y", "corner"})
            x, x_unit = coordinate(fields["x"]) if "x" in fields else (0.0, 0)
            y, y_unit = coordinate(fields["y"]) if "y" in fields else (0.0, 0)
            corner = named(fields["corner"], schema.CORNERS, "corner") if "corner" in fields else 0
        else:
            elements = item.elements()
            if len(elements) not in (2, 3):
                item.fail("expected [x, y] or [x, y, corner]")
            (x, x_unit), (y, y_unit) = coordinate(elements[0]), coordinate(elements[1])
            corner = named(elements[2], schema.CORNERS, "corner") if len(elements) == 3 else 0
        position = record.position
        position.x, position.y, position.referenceCorner = x, y, corner
        position.xUnit, position.yUnit = x_unit, y_unit

    def size(self, item, record):
        elements = item.elements()
        if len(elements) != 2:
            item.fail("expected [width, height]")
        (width, width_unit), (height, height_unit) = dimension(elements[0]), dimension(elements[1])
        size = record.size
        size.width, size.height, size.widthUnit, size.heightUnit = width, height, width_unit, height_unit

    def vec2(self, item, record):
        record.vec2.x, record.vec2.y = pair(item)

    def scale(self, item, record):
        record.vec2.x, record.vec2.y = number_or_pair(item)

    def float_var(self, item, record):
        record.vec2.x, record.vec2.y = value_and_variance(item)

    def floatval(self, item, record):
        record.floatval = item.number()

    def intval(self, item, record):
        record.intval = item.integer()

    def byteval(self, item, record):
        record.intval = byte(item)

    def check(self, item, record):
        record.boolval = item.boolean()

    def text(self, item, record):
        record.intval = self.strings.index(item.text())

    def sub_file(self, item, record):
        record.intval = self.strings.index(item.text())

    def sprite_frame(self, item, record):
        if item.is_map():
            fields = item.mapping()
            _only(item, fields, {"sheet", "frame"})
            sheet = fields["sheet"].text() if "sheet" in fields else ""
            if "frame" not in fields:
                item.fail("a sprite frame needs 'frame'")
            frame = fields["frame"].text()
            where = fields["frame"]
        else:
            sheet, frame, where = "", item.text(), item
        self.frames.check(where, sheet, frame)
        record.spriteframe.spriteSheet = self.strings.index(sheet)
        record.spriteframe.frameName = self.strings.index(frame)

    def texture(self, item, record):
        self.frames.check(item, "", item.text())
        record.intval = self.strings.index(item.text())

    def color(self, item, record):
        record.color3.r, record.color3.g, record.color3.b = color3(item)

    def color_var(self, item, record):
        target = record.color4fvar
        if item.is_map():
            fields = item.mapping()
            _only(item, fields, {"color", "var"})
            color = pair(fields["color"], 4) if "color" in fields else [1.0, 1.0, 1.0, 1.0]
            var = pair(fields["var"], 4) if "var" in fields else [0.0, 0.0, 0.0, 0.0]
        else:
            color, var = pair(item, 4), [0.0, 0.0, 0.0, 0.0]
        target.r, target.g, target.b, target.a = color
        target.rVar, target.gVar, target.bVar, target.aVar = var

    def flip(self, item, record):
        elements = item.elements()
        if len(elements) != 2:
            item.fail("expected [flipX, flipY]")
        record.flip.flipX, record.flip.flipY = elements[0].boolean(), elements[1].boolean()

    def blend(self, item, record):
        if item.is_scalar():
            source, destination = named(item, schema.BLEND_PRESETS, "blend mode")
        else:
            elements = item.elements()
            if len(elements) != 2:
                item.fail("expected a blend mode or [source, destination]")
            source, destination = (named(e, schema.BLEND_FACTORS, "blend factor") if isinstance(e.scalar(), str)
                                   else e.integer() for e in elements)
        record.mode.src, record.mode.dst = source, destination

    def _selector(self, item):
        """(name, target, fields) of a selector written as a name or as a mapping."""
        if item.is_scalar():
            return item.text(), schema.TARGETS["owner"], {}
        fields = item.mapping()
        if "selector" not in fields:
            item.fail("a selector needs 'selector'")
        target = named(fields["target"], schema.TARGETS, "target") if "target" in fields else schema.TARGETS["owner"]
        return fields["selector"].text(), target, fields

    def block(self, item, record):
        name, target, fields = self._selector(item)
        _only(item, fields, {"selector", "target"})
        record.block.selectorName = self.strings.index(name)
        record.block.targetType = target

    def block_control(self, item, record):
        name, target, fields = self._selector(item)
        _only(item, fields, {"selector", "target", "events"})
        events = schema.CONTROL_EVENTS["touchUpInside"]
        if "events" in fields:
            events = 0
            for element in fields["events"].elements():
                events |= named(element, schema.CONTROL_EVENTS, "control event")
        record.block_control.selectorName = self.strings.index(name)
        record.block_control.targetType = target
        record.block_control.controlEvents = events

    def skel_frame(self, item, record):
        if item.is_scalar():
            animation, progress, loop = item.text(), 0.0, False
        else:
            fields = item.mapping()
            _only(item, fields, {"animation", "progress", "loop"})
            animation = fields["animation"].text() if "animation" in fields else ""
            progress = fields["progress"].number() if "progress" in fields else 0.0
            loop = fields["loop"].boolean() if "loop" in fields else False
        record.skelframe.animation = self.strings.index(animation)
        record.skelframe.progress = progress
        record.skelframe.loop = loop

    def animation(self, item, record):
        value = item.scalar()
        if value == "autoplay":
            record.intval = -1
        else:
            record.intval = item.integer()


_ENCODERS = {
    schema.POSITION: ValueWriter.position, schema.SIZE: ValueWriter.size, schema.POINT: ValueWriter.vec2,
    schema.POINT_LOCK: ValueWriter.vec2, schema.SCALE_LOCK: ValueWriter.scale, schema.DEGREES: ValueWriter.floatval,
    schema.INTEGER: ValueWriter.intval, schema.FLOAT: ValueWriter.floatval, schema.FLOAT_VAR: ValueWriter.float_var,
    schema.CHECK: ValueWriter.check, schema.SPRITE_FRAME: ValueWriter.sprite_frame,
    schema.TEXTURE: ValueWriter.texture, schema.BYTE: ValueWriter.byteval, schema.COLOR3: ValueWriter.color,
    schema.COLOR4F_VAR: ValueWriter.color_var, schema.FLIP: ValueWriter.flip, schema.BLEND_FUNC: ValueWriter.blend,
    schema.FNT_FILE: ValueWriter.text, schema.TEXT: ValueWriter.text, schema.FONT_TTF: ValueWriter.text,
    schema.INTEGER_LABELED: ValueWriter.intval, schema.BLOCK: ValueWriter.block,
    schema.ANIMATION: ValueWriter.animation, schema.KEL_FILE: ValueWriter.sub_file, schema.STRING: ValueWriter.text,
    schema.BLOCK_CONTROL: ValueWriter.block_control, schema.FLOAT_SCALE: ValueWriter.floatval,
    schema.FLOAT_XY: ValueWriter.vec2, schema.SKEL_FRAME: ValueWriter.skel_frame,
    schema.SKEL_DATA: ValueWriter.text, schema.SKEL_ATLAS: ValueWriter.text,
}
