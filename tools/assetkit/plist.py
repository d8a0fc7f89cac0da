"""Writes the XML property lists that sprite sheets use: dictionaries, strings, integers and booleans."""

from xml.sax.saxutils import escape


def _value(value, indent):
    pad = "\t" * indent
    if isinstance(value, bool):
        return f"{pad}<{'true' if value else 'false'}/>\n"
    if isinstance(value, int):
        return f"{pad}<integer>{value}</integer>\n"
    if isinstance(value, str):
        return f"{pad}<string>{escape(value)}</string>\n"
    if isinstance(value, dict):
        text = f"{pad}<dict>\n"
        # Keys in sorted order, so the same sheet always gives the same file.
        for key in sorted(value):
            text += f"{pad}\t<key>{escape(key)}</key>\n" + _value(value[key], indent + 1)
        return text + f"{pad}</dict>\n"
    raise TypeError(f"no property-list form for {type(value).__name__}")


def dumps(root):
    """The property list's text for a dictionary."""
    return '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n' + _value(root, 0) + "</plist>\n"
