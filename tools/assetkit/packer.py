"""Packs trimmed pictures into one sheet: shelves, tallest first, with tall thin pictures turned on their side.

A rotated frame is stored turned 90 degrees clockwise; its frame rectangle keeps the picture's own width and
height, as the sheet format expects."""

import dataclasses

import numpy

# Transparent pixels between frames, so that filtering never reads a neighbour.
PADDING = 2
# A picture this much taller than wide lies on its side, which fills shelves better.
ROTATE_RATIO = 2
MAX_SIDE = 4096


@dataclasses.dataclass
class Frame:
    name: str
    pixels: numpy.ndarray  # trimmed RGBA, as drawn
    source_size: tuple  # (width, height) before trimming
    trim: tuple  # (x, y, width, height) of the kept part in the source, y down
    rotated: bool = False
    x: int = 0
    y: int = 0

    @property
    def stored(self):
        """The pixels as laid into the sheet."""
        return numpy.rot90(self.pixels, k=-1) if self.rotated else self.pixels


def trim(name, pixels):
    """Cuts away fully transparent rows and columns; an empty picture keeps one pixel."""
    height, width = pixels.shape[:2]
    alpha = pixels[:, :, 3]
    rows = numpy.flatnonzero(alpha.any(axis=1))
    cols = numpy.flatnonzero(alpha.any(axis=0))
    if rows.size == 0:
        return Frame(name, pixels[:1, :1], (width, height), (0, 0, 1, 1))
    top, bottom, left, right = rows[0], rows[-1] + 1, cols[0], cols[-1] + 1
    return Frame(name, pixels[top:bottom, left:right], (width, height),
                 (int(left), int(top), int(right - left), int(bottom - top)))


def _layout(frames, width):
    """Places frames on shelves of the given width; returns the height used, or None when one does not fit."""
    x = y = shelf = 0
    for frame in frames:
        h, w = frame.stored.shape[:2]
        if w + PADDING > width:
            return None
        if x + w + PADDING > width:
            x, y, shelf = 0, y + shelf, 0
        frame.x, frame.y = x + PADDING, y + PADDING
        x += w + PADDING
        shelf = max(shelf, h + PADDING)
    return y + shelf + PADDING


def pack(frames):
    """Lays the frames out and returns the sheet's pixels; the frames learn their places."""
    for frame in frames:
        h, w = frame.pixels.shape[:2]
        frame.rotated = h >= ROTATE_RATIO * w and h > PADDING * 4
    frames.sort(key=lambda f: (-f.stored.shape[0], -f.stored.shape[1], f.name))
    area = sum((f.stored.shape[0] + PADDING) * (f.stored.shape[1] + PADDING) for f in frames)
    width = 16
    while width * width < area:
        width *= 2
    while True:
        height = _layout(frames, width)
        if height is not None and height <= width * 2:
            break
        width *= 2
        if width > MAX_SIDE:
            raise ValueError("the pictures do not fit one sheet")
    height = 1 << max(0, (height - 1).bit_length())
    sheet = numpy.zeros((height, width, 4), dtype=numpy.uint8)
    for frame in frames:
        stored = frame.stored
        sheet[frame.y:frame.y + stored.shape[0], frame.x:frame.x + stored.shape[1]] = stored
    return sheet


def frame_properties(frame):
    """The frame's entry in the sheet's property list (format 2)."""
    left, top, width, height = frame.trim
    source_width, source_height = frame.source_size
    # The offset runs from the source's centre to the kept part's centre, with y up.
    offset_x = left + width / 2 - source_width / 2
    offset_y = source_height / 2 - (top + height / 2)
    return {
        "frame": f"{{{{{frame.x},{frame.y}}},{{{width},{height}}}}}",
        "offset": f"{{{_number(offset_x)},{_number(offset_y)}}}",
        "rotated": frame.rotated,
        "sourceColorRect": f"{{{{{left},{top}}},{{{width},{height}}}}}",
        "sourceSize": f"{{{source_width},{source_height}}}",
    }


def _number(value):
    return str(int(value)) if float(value).is_integer() else f"{value:g}"
