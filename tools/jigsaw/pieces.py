#!/usr/bin/python3
"""Draws the piece sheets of one jigsaw grid: the masks and burn overlays that cut a picture, and the outlines,
lights and shadows that the board lays over the pieces.

Every inner edge of the grid is one curve with a rounded tab, drawn once and shared by the two pieces that
meet there (one sees it as a tab, the other as a socket), so the pieces interlock exactly. A piece's frame is
the tile with room for its tabs, centred on the tile. Pieces count from 1 at the bottom left, row by row.

Writes, for the grid's prefix P: P + "pJigsaw" (masks "P_jigsaw_piece_N.png" and burn overlays
"P_jigsaw_piece_LinearBurn_N.png"), P + "pJigsawShadowUp" ("Ppiece_shadow_up_N.png", "Ppiece_shadow_N.png"),
P + "pJigsawShadowDown" ("Ppiece_shadow_down_N.png"), P + "pJigsawLine" ("Ppiece_line_N.png") and
P + "pJigsawLight" ("Ppiece_light_N.png", "Ppiece_light1_N.png"); a big grid also gets the masks and burn
overlays at twice the size, for pictures of twice the design size, spread over P + "pJigsaw-0", "-1" and "-2".
Beside each sheet's property list goes its cover file (sheet + ".cover.json"): for every frame, the few rectangles
of its trimmed picture that hold all its visible pixels, so that the board draws a piece's outline, lights and
shadows over their shapes rather than over their whole, mostly clear rectangles. A shadow's frame also has an open
cover, which leaves out the part that lies under its piece's opaque inside: drawn there, the shadow is hidden by the
piece over it.
"""

import argparse
import json
import math
import pathlib
import random
import sys

import cairo
import numpy
from PIL import Image, ImageFilter

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent))

from assetkit import packer, plist  # noqa: E402

# prefix: (cols, rows, tile width, tile height, frame width, frame height, big)
GRIDS = {
    "": (6, 8, 126, 126, 210, 210, False),
    "4_6_": (4, 6, 188, 168, 375, 335, False),
    "3_4_": (3, 4, 252, 252, 500, 500, False),
    "9_12_": (9, 12, 84, 84, 166, 166, True),
    "12_16_": (12, 16, 63, 63, 125, 125, True),
}
PICTURE_WIDTH, PICTURE_HEIGHT = 756, 1008
BIG_SHEETS = 3
# The tab's height as a share of the shorter tile side, and its shape in units of that height.
TAB_SHARE = 0.24
NECK_HALF = 0.35
HEAD_RADIUS = 0.5
FILLET = 0.25
CURVE_STEPS = 16
# Pixels kept around a shape when it is trimmed, for its soft edge.
MARGIN = 3
BURN_COLOUR = (0.42, 0.36, 0.30)
LINE_COLOUR = (1.0, 0.96, 0.86, 0.85)
SHADOW_ALPHA = {"shadow": 0.45, "shadow_up": 0.55, "shadow_down": 0.35}
SHADOW_DROP = {"shadow": 3, "shadow_up": 6, "shadow_down": 2}
# Side of the square cells that a cover is made of, in pixels; smaller cells fit tighter but make more rectangles.
COVER_CELL = 8
# Pixels by which a piece's opaque inside is moved in before a shadow's open cover leaves it out: filtering reads
# the neighbours, and a big grid's pieces are cut from masks of twice the size.
SOLID_INSET = 2
# The shadows' alpha with their piece's opaque inside left out, by frame name, for their open covers.
OPEN_ALPHA = {}


def cubic(p0, p1, p2, p3, steps):
    points = []
    for i in range(1, steps + 1):
        t = i / steps
        u = 1 - t
        points.append(tuple(u ** 3 * a + 3 * u * u * t * b + 3 * u * t * t * c + t ** 3 * d
                            for a, b, c, d in zip(p0, p1, p2, p3)))
    return points


def tab_profile(length, height):
    """Points (along, out) of an edge with a rounded tab of `height` in the middle, from (0, 0) to (length, 0)."""
    middle = length / 2
    neck = NECK_HALF * height
    radius = HEAD_RADIUS * height
    centre = height - radius
    neck_top = centre - math.sqrt(radius * radius - neck * neck)
    fillet = FILLET * height
    points = [(0.0, 0.0), (middle - neck - fillet, 0.0)]
    points += cubic(points[-1], (middle - neck, 0.0), (middle - neck, 0.0), (middle - neck, neck_top), CURVE_STEPS)
    start = math.atan2(neck_top - centre, -neck)
    end = math.atan2(neck_top - centre, neck)
    # Round over the far side of the head, from the left neck to the right neck.
    sweep = (end - start) % (2 * math.pi) - 2 * math.pi
    for i in range(1, 4 * CURVE_STEPS + 1):
        angle = start + sweep * i / (4 * CURVE_STEPS)
        points.append((middle + radius * math.cos(angle), centre - radius * math.sin(angle) * -1))
    points += cubic(points[-1], (middle + neck, 0.0), (middle + neck, 0.0), (middle + neck + fillet, 0.0), CURVE_STEPS)
    points.append((length, 0.0))
    return points


class Grid:
    def __init__(self, prefix):
        self.prefix = prefix
        (self.cols, self.rows, self.tile_w, self.tile_h, self.frame_w, self.frame_h, self.big) = GRIDS[prefix]
        self.offset_x = (PICTURE_WIDTH - self.cols * self.tile_w) / 2
        self.offset_y = (PICTURE_HEIGHT - self.rows * self.tile_h) / 2
        self.tab = TAB_SHARE * min(self.tile_w, self.tile_h)
        chance = random.Random("jigsaw grid " + prefix)
        # +1: the tab of the edge points right (vertical edges) or down (horizontal edges); -1 the other way.
        self.vertical = [[chance.choice((1, -1)) for _ in range(self.cols - 1)] for _ in range(self.rows)]
        self.horizontal = [[chance.choice((1, -1)) for _ in range(self.cols)] for _ in range(self.rows - 1)]

    def number(self, x, y):
        """The piece at column x and row y, rows counted from the top."""
        return (self.rows - 1 - y) * self.cols + x + 1

    def vertical_edge(self, x, y):
        """The edge right of tile (x, y), from top to bottom, in picture points."""
        left = self.offset_x + (x + 1) * self.tile_w
        top = self.offset_y + y * self.tile_h
        if x == self.cols - 1 or x < 0:
            return [(left, top), (left, top + self.tile_h)]
        sign = self.vertical[y][x]
        return [(left + sign * out, top + along) for along, out in tab_profile(self.tile_h, self.tab)]

    def horizontal_edge(self, x, y):
        """The edge below tile (x, y), from left to right, in picture points."""
        left = self.offset_x + x * self.tile_w
        bottom = self.offset_y + (y + 1) * self.tile_h
        if y == self.rows - 1 or y < 0:
            return [(left, bottom), (left + self.tile_w, bottom)]
        sign = self.horizontal[y][x]
        return [(left + along, bottom + sign * out) for along, out in tab_profile(self.tile_w, self.tab)]

    def outline(self, x, y):
        """The piece's closed outline, clockwise on screen, in picture points."""
        if y == 0:
            left = self.offset_x + x * self.tile_w
            top = [(left, self.offset_y), (left + self.tile_w, self.offset_y)]
        else:
            top = self.horizontal_edge(x, y - 1)
        right = self.vertical_edge(x, y)
        bottom = list(reversed(self.horizontal_edge(x, y)))
        if x == 0:
            edge_top = self.offset_y + y * self.tile_h
            left_edge = [(self.offset_x, edge_top + self.tile_h), (self.offset_x, edge_top)]
        else:
            left_edge = list(reversed(self.vertical_edge(x - 1, y)))
        return top + right + bottom + left_edge

    def centre(self, x, y):
        return (self.offset_x + (x + 0.5) * self.tile_w, self.offset_y + (y + 0.5) * self.tile_h)


def draw_alpha(points, origin, size, scale):
    """Coverage of the outline in a frame of `size` pixels whose top left is `origin` (picture points)."""
    width, height = size
    surface = cairo.ImageSurface(cairo.FORMAT_A8, width, height)
    context = cairo.Context(surface)
    context.set_antialias(cairo.ANTIALIAS_BEST)
    context.move_to((points[0][0] - origin[0]) * scale, (points[0][1] - origin[1]) * scale)
    for px, py in points[1:]:
        context.line_to((px - origin[0]) * scale, (py - origin[1]) * scale)
    context.close_path()
    context.fill()
    surface.flush()
    data = numpy.frombuffer(surface.get_data(), dtype=numpy.uint8).reshape(height, surface.get_stride())
    return data[:, :width].astype(numpy.float64) / 255


def blur(alpha, radius):
    image = Image.fromarray(numpy.clip(alpha * 255, 0, 255).astype(numpy.uint8), "L")
    return numpy.asarray(image.filter(ImageFilter.GaussianBlur(radius)), dtype=numpy.float64) / 255


def shift_down(alpha, pixels):
    moved = numpy.zeros_like(alpha)
    moved[pixels:, :] = alpha[:alpha.shape[0] - pixels, :]
    return moved


def rgba(colour, alpha):
    pixels = numpy.zeros(alpha.shape + (4,), dtype=numpy.uint8)
    for channel, value in enumerate(colour[:3]):
        pixels[:, :, channel] = int(round(value * 255))
    pixels[:, :, 3] = numpy.clip(numpy.rint(alpha * 255), 0, 255).astype(numpy.uint8)
    pixels[pixels[:, :, 3] == 0] = 0
    return pixels


def bounds(points, origin, scale, margin, size):
    xs = [(px - origin[0]) * scale for px, _ in points]
    ys = [(py - origin[1]) * scale for _, py in points]
    left = max(0, int(math.floor(min(xs))) - margin)
    top = max(0, int(math.floor(min(ys))) - margin)
    right = min(size[0], int(math.ceil(max(xs))) + margin)
    bottom = min(size[1], int(math.ceil(max(ys))) + margin)
    return left, top, right - left, bottom - top


def frame(name, pixels, trim, size):
    left, top, width, height = trim
    return packer.Frame(name, numpy.ascontiguousarray(pixels[top:top + height, left:left + width]), size, trim)


def piece_frames(grid, scale, layers):
    """Frames by sheet base name for every piece; `layers` chooses which kinds to draw."""
    size = (int(round(grid.frame_w * scale)), int(round(grid.frame_h * scale)))
    sheets = {}
    unit = min(grid.tile_w, grid.tile_h) * scale / 126
    for y in range(grid.rows):
        for x in range(grid.cols):
            n = grid.number(x, y)
            points = grid.outline(x, y)
            cx, cy = grid.centre(x, y)
            origin = (cx - size[0] / 2 / scale, cy - size[1] / 2 / scale)
            alpha = draw_alpha(points, origin, size, scale)
            trim = bounds(points, origin, scale, MARGIN, size)
            p = grid.prefix
            if "mask" in layers:
                edge = numpy.clip(2.2 * (1 - blur(alpha, 5 * unit)), 0, 1) * alpha
                sheets.setdefault("pJigsaw", []).extend([
                    frame(f"{p}_jigsaw_piece_{n}.png", rgba((1, 1, 1), alpha), trim, size),
                    frame(f"{p}_jigsaw_piece_LinearBurn_{n}.png", rgba(BURN_COLOUR, edge), trim, size),
                ])
            if "overlays" not in layers:
                continue
            ring = numpy.clip(alpha - blur(alpha, 1.2 * unit) * 0 - shrink(alpha, unit), 0, 1)
            sheets.setdefault("pJigsawLine", []).append(
                frame(f"{p}piece_line_{n}.png", rgba(LINE_COLOUR, ring * LINE_COLOUR[3]), trim, size))
            lit = numpy.clip(alpha - shift_down(alpha, max(1, int(3 * unit))), 0, 1)
            glow = numpy.clip(1.6 * (1 - blur(alpha, 4 * unit)), 0, 1) * alpha
            sheets.setdefault("pJigsawLight", []).extend([
                frame(f"{p}piece_light_{n}.png", rgba((1, 1, 0.92), glow * 0.7), trim, size),
                frame(f"{p}piece_light1_{n}.png", rgba((1, 1, 1), lit * 0.6), trim, size),
            ])
            wide = bounds(points, origin, scale, MARGIN + int(10 * unit), size)
            solid = inside(alpha)
            for kind, sheet in (("shadow", "pJigsawShadowUp"), ("shadow_up", "pJigsawShadowUp"),
                                ("shadow_down", "pJigsawShadowDown")):
                soft = blur(shift_down(alpha, max(1, int(SHADOW_DROP[kind] * unit))), 4 * unit)
                shadow = frame(f"{p}piece_{kind}_{n}.png", rgba((0.05, 0.04, 0.08), soft * SHADOW_ALPHA[kind]), wide,
                               size)
                sheets.setdefault(sheet, []).append(shadow)
                left, top, width, height = wide
                OPEN_ALPHA[shadow.name] = numpy.where(solid[top:top + height, left:left + width], 0,
                                                      shadow.pixels[:, :, 3])
    return sheets


def inside(alpha):
    """Where the shape is wholly opaque, SOLID_INSET pixels in from its soft edge."""
    solid = alpha >= 1
    for _ in range(SOLID_INSET):
        moved = solid.copy()
        moved[1:, :] &= solid[:-1, :]
        moved[:-1, :] &= solid[1:, :]
        moved[:, 1:] &= solid[:, :-1]
        moved[:, :-1] &= solid[:, 1:]
        solid = moved
    return solid


def shrink(alpha, unit):
    """The shape moved in from its edge by about 2.5 points: a minimum filter over the coverage."""
    image = Image.fromarray(numpy.clip(alpha * 255, 0, 255).astype(numpy.uint8), "L")
    side = max(3, 2 * int(round(2.5 * unit)) + 1)
    return numpy.asarray(image.filter(ImageFilter.MinFilter(side)), dtype=numpy.float64) / 255


def cover(alpha):
    """Rectangles (x, y, width, height; y down) of the trimmed picture that hold every pixel a texture lookup can
    see: cells of COVER_CELL pixels with any visible pixel within one pixel of them (linear filtering reads the
    neighbours), joined into runs along each row and then runs of equal span down the rows."""
    height, width = alpha.shape
    visible = alpha > 0
    grown = visible.copy()
    grown[1:, :] |= visible[:-1, :]
    grown[:-1, :] |= visible[1:, :]
    wide = grown.copy()
    wide[:, 1:] |= grown[:, :-1]
    wide[:, :-1] |= grown[:, 1:]
    rows = -(-height // COVER_CELL)
    cols = -(-width // COVER_CELL)
    runs = []
    for r in range(rows):
        band = wide[r * COVER_CELL:(r + 1) * COVER_CELL, :].any(axis=0)
        cells = [band[c * COVER_CELL:(c + 1) * COVER_CELL].any() for c in range(cols)]
        row_runs = []
        c = 0
        while c < cols:
            if not cells[c]:
                c += 1
                continue
            start = c
            while c < cols and cells[c]:
                c += 1
            row_runs.append((start, c))
        runs.append(row_runs)
    rects = []
    open_spans = {}
    for r in range(rows + 1):
        current = set(runs[r]) if r < rows else set()
        for span in list(open_spans):
            if span not in current:
                first = open_spans.pop(span)
                rects.append((span[0], first, span[1], r))
        for span in current:
            open_spans.setdefault(span, r)
    result = []
    for c0, r0, c1, r1 in sorted(rects, key=lambda rect: (rect[1], rect[0])):
        x, y = c0 * COVER_CELL, r0 * COVER_CELL
        result.append([x, y, min(width, c1 * COVER_CELL) - x, min(height, r1 * COVER_CELL) - y])
    return result


def write_cover(frames, path):
    covers = {}
    for f in sorted(frames, key=lambda f: f.name):
        entry = {"size": [int(f.pixels.shape[1]), int(f.pixels.shape[0])], "rects": cover(f.pixels[:, :, 3])}
        if f.name in OPEN_ALPHA:
            entry["open"] = cover(OPEN_ALPHA[f.name])
        covers[f.name] = entry
    path.with_name(path.name + ".cover.json").write_text(json.dumps({"frames": covers}, separators=(",", ":")),
                                                         encoding="utf-8")


def write_sheet(frames, path):
    sheet = packer.pack(frames)
    texture = path.name + ".png"
    Image.fromarray(sheet, "RGBA").save(path.with_name(texture), format="PNG", optimize=False, compress_level=6)
    properties = {
        "frames": {f.name: packer.frame_properties(f) for f in sorted(frames, key=lambda f: f.name)},
        "metadata": {
            "format": 2,
            "realTextureFileName": texture,
            "size": f"{{{sheet.shape[1]},{sheet.shape[0]}}}",
            "textureFileName": texture,
        },
    }
    path.with_name(path.name + ".plist").write_text(plist.dumps(properties), encoding="utf-8")
    write_cover(frames, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("grid", help='the grid prefix, "main" for the 6 x 8 grid')
    parser.add_argument("output", help="the folder of the sheets")
    args = parser.parse_args()
    prefix = "" if args.grid == "main" else args.grid
    if prefix not in GRIDS:
        sys.exit(f"unknown grid {args.grid}")
    # Piece frames must never be stored turned.
    packer.ROTATE_RATIO = 10 ** 9
    grid = Grid(prefix)
    out = pathlib.Path(args.output)
    out.mkdir(parents=True, exist_ok=True)
    for base, frames in piece_frames(grid, 1, {"mask", "overlays"}).items():
        write_sheet(frames, out / (prefix + base))
    if grid.big:
        masks = piece_frames(grid, 2, {"mask"})["pJigsaw"]
        pieces = len(masks) // 2
        share = -(-pieces // BIG_SHEETS)
        for k in range(BIG_SHEETS):
            part = masks[2 * k * share:2 * (k + 1) * share]
            write_sheet(part, out / f"{prefix}pJigsaw-{k}")


if __name__ == "__main__":
    main()
