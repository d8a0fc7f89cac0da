"""Compiles one YAML scene (with its includes) into the bytes of a ".kelream" file."""

import pathlib
import plistlib

from . import schema
from .marked import Item, SceneError, Source
from .values import ValueWriter, coordinate

NO_SEQUENCE = -1
MAIN_KEYS = {"include", "types", "templates", "sheets", "sequences", "autoplay", "root"}
INCLUDE_KEYS = {"include", "types", "templates", "sheets"}
NODE_KEYS = {"type", "class", "use", "name", "assign", "children", "animate", "custom", "expose", "override", "file"}
MAX_TEMPLATE_DEPTH = 32


class Strings:
    """The file's string table: each text once, "" first so that an absent index reads as empty."""

    def __init__(self):
        self.texts = []
        self.indices = {}
        self.index("")

    def index(self, text):
        if text not in self.indices:
            self.indices[text] = len(self.texts)
            self.texts.append(text)
        return self.indices[text]


class Frames:
    """Checks sprite-frame names against the sheets a scene declares and the pictures of the bundle."""

    def __init__(self, res_dir):
        self.res_dir = pathlib.Path(res_dir) if res_dir else None
        self.sheets = {}  # sheet path -> set of frame names
        self.declared = []

    def declare(self, item):
        name = item.text()
        self.declared.append(name)
        if self.res_dir is not None:
            self._frames_of(item, name)

    def _frames_of(self, item, sheet):
        if sheet not in self.sheets:
            path = self.res_dir / sheet
            try:
                with open(path, "rb") as handle:
                    self.sheets[sheet] = set(plistlib.load(handle).get("frames", {}))
            except (OSError, plistlib.InvalidFileException, ValueError):
                item.fail(f"unknown sprite sheet '{sheet}'")
        return self.sheets[sheet]

    def check(self, item, sheet, frame):
        if self.res_dir is None or frame == "":
            return
        if sheet:
            if frame not in self._frames_of(item, sheet):
                item.fail(f"unknown frame '{frame}' in sheet '{sheet}'")
            return
        if any(frame in self._frames_of(item, declared) for declared in self.declared):
            return
        if (self.res_dir / frame).is_file():
            return
        item.fail(f"unknown frame '{frame}': no declared sheet has it and no picture has that name")


class Compiler:
    def __init__(self, messages, res_dir=None):
        self.pb = messages
        self.strings = Strings()
        self.frames = Frames(res_dir)
        self.values = ValueWriter(messages, self.strings, self.frames)
        self.types = {name: (base, dict(props)) for name, (base, props) in schema.BUILTIN_TYPES.items()}
        self.templates = {}
        self.sequences = {}  # name -> (id, duration)
        self.included = set()

    # -- the file --

    def compile(self, path):
        source = Source(path)
        top = Item(source, source.root)
        if source.root is None:
            raise SceneError(f"{path}:1", "the scene is empty")
        fields = self._sections(top, MAIN_KEYS)
        if "root" not in fields:
            top.fail("a scene needs a 'root' node")

        out = self.pb.KelFile()
        out.version = schema.FORMAT_VERSION
        self._read_sequences(fields.get("sequences"), out)
        out.autoPlaySequenceId = self._sequence_id(fields["autoplay"]) if "autoplay" in fields else NO_SEQUENCE
        self._build_node(fields["root"], out.root, is_root=True)
        out.stringCache.extend(self.strings.texts)
        return out.SerializeToString()

    def _sections(self, top, allowed):
        """Reads the shared sections (includes, types, templates, sheets) and returns all fields."""
        fields = top.mapping()
        for key, item in fields.items():
            if key not in allowed:
                item.fail(f"unknown section '{key}': one of {', '.join(sorted(allowed))}")
        if "include" in fields:
            for element in fields["include"].elements():
                self._include(element)
        for sheet in fields["sheets"].elements() if "sheets" in fields else []:
            self.frames.declare(sheet)
        if "types" in fields:
            for name, item in fields["types"].items():
                self._declare_type(name, item)
        if "templates" in fields:
            for name, item in fields["templates"].items():
                if name in self.templates:
                    item.fail(f"template '{name}' is defined twice")
                item.mapping()
                self.templates[name] = item
        return fields

    def _include(self, item):
        path = (item.source.path.parent / item.text()).resolve()
        if path in self.included:
            return
        self.included.add(path)
        if not path.is_file():
            item.fail(f"cannot include '{item.text()}': no such file")
        source = Source(path)
        if source.root is None:
            return
        self._sections(Item(source, source.root), INCLUDE_KEYS)

    def _declare_type(self, name, item):
        if name in self.types:
            item.fail(f"node type '{name}' already exists")
        fields = item.mapping()
        for key in fields:
            if key not in ("base", "properties"):
                fields[key].fail(f"unknown field '{key}' of a node type: base, properties")
        base = fields["base"].text() if "base" in fields else "Node"
        if base not in self.types:
            fields["base"].fail(f"unknown node type '{base}'")
        properties = {}
        for prop, type_item in fields["properties"].items() if "properties" in fields else []:
            type_name = type_item.text()
            if type_name not in schema.TYPE_NAMES:
                type_item.fail(f"unknown property type '{type_name}'")
            properties[prop] = schema.TYPE_NAMES[type_name]
        self.types[name] = (base, properties)

    def _property_type(self, node_type, name):
        while node_type is not None:
            base, properties = self.types[node_type]
            if name in properties:
                return properties[name]
            node_type = base
        return None

    # -- sequences --

    def _read_sequences(self, item, out):
        if item is None:
            return
        pending = []
        for index, element in enumerate(item.elements()):
            fields = element.mapping()
            for key in fields:
                if key not in ("name", "id", "duration", "next", "callbacks", "sounds"):
                    fields[key].fail(f"unknown field '{key}' of a sequence")
            if "name" not in fields:
                element.fail("a sequence needs a 'name'")
            name = fields["name"].text()
            if name in self.sequences:
                fields["name"].fail(f"sequence '{name}' is defined twice")
            seq_id = fields["id"].integer() if "id" in fields else index
            if seq_id < 0:
                fields["id"].fail("a sequence id is 0 or more")
            if any(seq_id == other for other, _ in self.sequences.values()):
                fields["id"].fail(f"sequence id {seq_id} is used twice")
            duration = fields["duration"].number() if "duration" in fields else 0.0
            self.sequences[name] = (seq_id, duration)
            pending.append((fields, name, seq_id, duration))
        for fields, name, seq_id, duration in pending:
            record = out.sequences.add()
            record.name = self.strings.index(name)
            record.sequenceId = seq_id
            record.duration = duration
            record.chainedSequenceId = self._sequence_id(fields["next"]) if "next" in fields else NO_SEQUENCE
            for callback in fields["callbacks"].elements() if "callbacks" in fields else []:
                self._callback(callback, record.callbackKeyframes.add(), name, duration)
            for sound in fields["sounds"].elements() if "sounds" in fields else []:
                self._sound(sound, record.soundKeyframes.add(), name, duration)

    def _sequence_id(self, item):
        if item.scalar() is None:
            return NO_SEQUENCE
        name = item.text()
        if name not in self.sequences:
            item.fail(f"unknown sequence '{name}'")
        return self.sequences[name][0]

    def _time(self, item, sequence, duration):
        time = item.number()
        if time < 0 or time > duration + 1e-6:
            item.fail(f"time {time:g} lies outside sequence '{sequence}' (0 to {duration:g} s)")
        return time

    def _callback(self, item, record, sequence, duration):
        fields = item.mapping()
        for key in fields:
            if key not in ("time", "name", "target"):
                fields[key].fail(f"unknown field '{key}' of a callback")
        if "name" not in fields:
            item.fail("a callback needs a 'name'")
        record.time = self._time(fields["time"], sequence, duration) if "time" in fields else 0.0
        record.callbackName = self.strings.index(fields["name"].text())
        target = fields.get("target")
        record.targetType = _named(target, schema.CALLBACK_TARGETS, "callback target") if target else 2

    def _sound(self, item, record, sequence, duration):
        fields = item.mapping()
        for key in fields:
            if key not in ("time", "file", "params"):
                fields[key].fail(f"unknown field '{key}' of a sound")
        if "file" not in fields:
            item.fail("a sound needs a 'file'")
        record.time = self._time(fields["time"], sequence, duration) if "time" in fields else 0.0
        record.soundFile = self.strings.index(fields["file"].text())
        params = [element.number() for element in fields["params"].elements()] if "params" in fields else []
        if len(params) > 3:
            fields["params"].fail("a sound has at most three parameters")
        params += [0.0] * (3 - len(params))
        record.param1, record.param2, record.param3 = params

    # -- nodes --

    def _expand(self, item, depth=0):
        """The node's fields with its template applied: (fields, ordered keys)."""
        fields = item.items()
        own = dict(fields)
        if "use" not in own:
            return fields
        if depth > MAX_TEMPLATE_DEPTH:
            own["use"].fail("templates use one another in a circle")
        name = own["use"].text()
        if name not in self.templates:
            own["use"].fail(f"unknown template '{name}'")
        merged = dict(self._expand(self.templates[name], depth + 1))
        order = list(merged)
        for key, value in fields:
            if key == "use":
                continue
            if key in ("children", "animate", "custom") and key in merged:
                merged[key] = _Combined(merged[key], value)
            else:
                merged[key] = value
            if key not in order:
                order.append(key)
        return [(key, merged[key]) for key in order]

    def _build_node(self, item, record, is_root=False):
        if not item.is_map():
            item.fail("a node is a mapping with a 'type'")
        fields = self._expand(item)
        table = dict(fields)
        if "type" not in table:
            item.fail("a node needs a 'type'")
        node_type = table["type"].text()
        if node_type not in self.types:
            table["type"].fail(f"unknown node type '{node_type}'")
        keyword = table["class"].text() if "class" in table else node_type
        record.keyword = self.strings.index(keyword)

        if "name" in table:
            record.memberName = self.strings.index(table["name"].text())
            assign = table.get("assign")
            record.memberAssignType = _named(assign, schema.TARGETS, "member target") if assign else 1
        elif "assign" in table:
            table["assign"].fail("'assign' needs a 'name'")

        animated = self._animations(table.get("animate"), node_type)
        animated_names = {name for entries in animated.values() for name, *_ in entries}
        for name in ("position", "scale"):
            if name in animated_names and name not in table:
                self._add_property(record.properties, node_type, name, None)

        for key, value in fields:
            if key in NODE_KEYS:
                continue
            self._property(record.properties, node_type, key, value)
        if "file" in table:
            if node_type != "KELFile":
                table["file"].fail("only a KELFile node names a 'file'")
            self._add_property(record.properties, node_type, "kelFile", table["file"])

        for each in _parts(table.get("custom")):
            for name, element in each.items():
                _custom(self.values, record.properties.add(), self.strings, name, element)
        if "expose" in table:
            if not is_root:
                table["expose"].fail("only the root exposes properties")
            self._extras(record.extraProperties, node_type, table["expose"])
        if "override" in table:
            if node_type != "KELFile":
                table["override"].fail("only a KELFile node overrides properties")
            self._extras(record.extraProperties, "Node", table["override"])

        base_positions = self._base_position_units(record)
        for seq_id, properties in animated.items():
            self._write_animations(record, seq_id, properties, base_positions)

        for each in _parts(table.get("children")):
            for child in each.elements():
                self._build_node(child, record.children.add())

    def _property(self, properties, node_type, key, value):
        type_number = self._property_type(node_type, key)
        if type_number is None and value.is_map() and self._property_type(node_type, f"{key}|1") is not None:
            for state, item in value.items():
                if state not in schema.CONTROL_STATES:
                    item.fail(f"unknown state '{state}': normal, highlighted, disabled")
                self._add_property(properties, node_type, f"{key}|{schema.CONTROL_STATES[state]}", item)
            return
        if type_number is None or key in schema.KEYFRAME_ONLY:
            value.fail(f"unknown property '{key}' for a {node_type}")
        self._add_property(properties, node_type, key, value)

    def _add_property(self, properties, node_type, key, value):
        type_number = self._property_type(node_type, key)
        record = properties.add()
        record.name = self.strings.index(key)
        record.type = type_number
        if value is None:
            # A base value for an animated property the node does not set: where it stands by default.
            if type_number == schema.SCALE_LOCK:
                record.value.vec2.x, record.value.vec2.y = 1.0, 1.0
            else:
                record.value.position.x = 0.0
            return
        self.values.write(type_number, value, record.value, key)

    def _extras(self, extras, node_type, item):
        for name, element in item.items():
            type_number = self._property_type(node_type, name)
            if type_number is None or name in schema.KEYFRAME_ONLY:
                _custom(self.values, extras.add(), self.strings, name, element)
            else:
                record = extras.add()
                record.name = self.strings.index(name)
                record.type = type_number
                self.values.write(type_number, element, record.value, name)

    def _base_position_units(self, record):
        for prop in record.properties:
            if self.strings.texts[prop.name] == "position":
                return prop.value.position.xUnit, prop.value.position.yUnit
        return 0, 0

    # -- animations --

    def _animations(self, item, node_type):
        """{sequence id: [(property name, keyframes item, sequence name, duration)]}"""
        animated = {}
        for each in _parts(item):
            for sequence, properties in each.items():
                if sequence not in self.sequences:
                    properties.fail(f"unknown sequence '{sequence}'")
                seq_id, duration = self.sequences[sequence]
                for name, keyframes in properties.items():
                    if name not in schema.ANIMATABLE:
                        keyframes.fail(f"property '{name}' cannot be animated")
                    if name == "animation" and node_type != "KELFile":
                        keyframes.fail("only a KELFile node animates 'animation'")
                    if name != "animation" and self._property_type(node_type, name) is None:
                        keyframes.fail(f"unknown property '{name}' for a {node_type}")
                    animated.setdefault(seq_id, []).append((name, keyframes, sequence, duration))
        return animated

    def _write_animations(self, record, seq_id, properties, base_units):
        group = record.animatedProperties.add()
        group.sequenceId = seq_id
        for name, keyframes, sequence, duration in properties:
            prop = group.sequenceProperties.add()
            prop.type = schema.ANIMATABLE[name]
            prop.name = self.strings.index(name)
            last = -1.0
            for element in keyframes.elements():
                time, value, ease = self._keyframe_parts(element)
                at = self._time(time, sequence, duration)
                if at < last:
                    time.fail(f"keyframes of '{name}' go back in time")
                last = at
                keyframe = prop.keyframes.add()
                keyframe.time = at
                self._easing(ease, keyframe.easing)
                self._keyframe_value(prop.type, name, value, keyframe.value, base_units)

    def _keyframe_parts(self, item):
        if item.is_list():
            parts = item.elements()
            if len(parts) not in (2, 3):
                item.fail("a keyframe is [time, value] or [time, value, easing]")
            return parts[0], parts[1], parts[2] if len(parts) == 3 else None
        fields = item.mapping()
        for key in fields:
            if key not in ("time", "value", "ease"):
                fields[key].fail(f"unknown field '{key}' of a keyframe")
        if "time" not in fields or "value" not in fields:
            item.fail("a keyframe needs 'time' and 'value'")
        return fields["time"], fields["value"], fields.get("ease")

    def _easing(self, item, easing):
        if item is None:
            easing.type = schema.EASINGS["linear"]
            return
        if item.is_scalar():
            kind = _named(item, schema.EASINGS, "easing")
            fields = {}
        else:
            fields = item.mapping()
            for key in fields:
                if key not in ("type", "rate", "period", "points"):
                    fields[key].fail(f"unknown field '{key}' of an easing: type, rate, period, points")
            if "type" not in fields:
                item.fail("an easing needs a 'type'")
            kind = _named(fields["type"], schema.EASINGS, "easing")
        easing.type = kind
        if kind in schema.RATE_EASINGS:
            easing.opt.easing1fopt.rate = fields["rate"].number() if "rate" in fields else schema.DEFAULT_RATE
        elif kind in schema.ELASTIC_EASINGS:
            period = fields["period"].number() if "period" in fields else schema.DEFAULT_PERIOD
            easing.opt.easing1fopt.rate = period
        elif kind == schema.BEZIER_EASING:
            if "points" not in fields:
                item.fail("a bezier easing needs 'points: [x1, y1, x2, y2]'")
            points = [element.number() for element in fields["points"].elements()]
            if len(points) != 4:
                fields["points"].fail("expected [x1, y1, x2, y2]")
            curve = easing.opt.easing4fopt
            curve.x1, curve.y1, curve.x2, curve.y2 = points
        for key in ("rate", "period", "points"):
            if key in fields and not _easing_takes(kind, key):
                fields[key].fail(f"this easing takes no '{key}'")

    def _keyframe_value(self, type_number, name, item, value, base_units):
        if type_number == schema.POSITION:
            elements = item.elements()
            if len(elements) != 2:
                item.fail("a position keyframe is [x, y]")
            (x, x_unit), (y, y_unit) = coordinate(elements[0]), coordinate(elements[1])
            if (x_unit, y_unit) != tuple(base_units):
                item.fail("a position keyframe uses the units of the node's 'position'")
            value.vec2.x, value.vec2.y = x, y
        else:
            self.values.write(type_number, item, value, name)


class _Combined:
    """Two sources of one list or mapping field: a template's and the node's."""

    def __init__(self, first, second):
        self.parts = _parts(first) + _parts(second)


def _parts(item):
    if item is None:
        return []
    if isinstance(item, _Combined):
        return item.parts
    return [item]


def _named(item, table, what):
    value = item.scalar()
    if isinstance(value, str) and value in table:
        return table[value]
    item.fail(f"unknown {what} '{value}': one of {', '.join(table)}")


def _easing_takes(kind, key):
    return {"rate": kind in schema.RATE_EASINGS, "period": kind in schema.ELASTIC_EASINGS,
            "points": kind == schema.BEZIER_EASING}[key]


def _custom(values, record, strings, name, item):
    """A custom property: its type follows the YAML value (flag, whole number, number or text)."""
    value = item.scalar()
    record.name = strings.index(name)
    if isinstance(value, bool):
        record.type = schema.CHECK
        record.value.boolval = value
    elif isinstance(value, int):
        record.type = schema.INTEGER
        record.value.intval = value
    elif isinstance(value, float):
        record.type = schema.FLOAT
        record.value.floatval = value
    elif isinstance(value, str):
        record.type = schema.STRING
        record.value.intval = strings.index(value)
    else:
        item.fail(f"custom property '{name}' needs a flag, a number or a text")
