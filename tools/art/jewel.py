"""The line game's cut gems: one unbroken stone per block width, each colour with its own cut.

A gem is drawn as rings of points from the girdle (outline) inwards to the table; the facets between two rings
are shaded by the way they face a light at the top left, so that every stone reads as cut glass even at 68 pixels.
The cut decides the outline, the rings and what is drawn on the table."""

import colorsys
import math

import cairo

CELL = 68
# Transparent margin around a block inside its cell, so neighbouring gems keep a dark seam.
MARGIN = 3
LIGHT = (-0.55, -0.83)  # direction the light comes from, y down

# Block colour -> (name, base colour). Colours 1..5 are the particle colours of the blocks; 6 is the blast
# block and 7 the grey stone of a lost game.
COLOURS = {
    1: ("sky", (0x5E, 0xCD, 0xFF)),
    2: ("violet", (0xCB, 0x45, 0xF1)),
    3: ("rose", (0xFA, 0x58, 0x9F)),
    4: ("amber", (0xFE, 0x9B, 0x38)),
    5: ("lime", (0x6A, 0xF3, 0x46)),
    6: ("royal", (0x48, 0x65, 0xF7)),
    7: ("slate", (0x8A, 0x90, 0xA0)),
}
# Each colour's cut, so that colour is never the only cue.
CUTS = {1: "step", 2: "cushion", 3: "prism", 4: "princess", 5: "marquise", 6: "brilliant", 7: "step"}


def rgb(colour):
    return tuple(v / 255 for v in COLOURS[colour][1])


def shade(base, amount):
    """Lighter toward white (amount > 0) or darker toward a deep tone of the same hue (amount < 0)."""
    h, l, s = colorsys.rgb_to_hls(*base)
    if amount >= 0:
        l = l + (1 - l) * amount
        s = s * (1 - 0.35 * amount)
    else:
        l = l * (1 + amount)
        s = min(1.0, s * (1 - 0.15 * amount))
    return colorsys.hls_to_rgb(h, max(0, min(1, l)), max(0, min(1, s)))


def _arc_points(cx, cy, rx, ry, start, end, count):
    return [(cx + rx * math.cos(start + (end - start) * i / count), cy + ry * math.sin(start + (end - start) * i / count))
            for i in range(count + 1)]


def outline(cut, x0, y0, x1, y1):
    """The girdle of a cut as a closed list of points, clockwise from the top left (y down)."""
    h = y1 - y0
    if cut in ("step", "brilliant"):
        c = h * (0.22 if cut == "step" else 0.28)
        return [(x0 + c, y0), (x1 - c, y0), (x1, y0 + c), (x1, y1 - c), (x1 - c, y1), (x0 + c, y1), (x0, y1 - c),
                (x0, y0 + c)]
    if cut == "princess":
        c = h * 0.06
        return [(x0 + c, y0), (x1 - c, y0), (x1, y0 + c), (x1, y1 - c), (x1 - c, y1), (x0 + c, y1), (x0, y1 - c),
                (x0, y0 + c)]
    if cut == "cushion":
        r = h * 0.34
        points = []
        points += _arc_points(x1 - r, y0 + r, r, r, -math.pi / 2, 0, 3)
        points += _arc_points(x1 - r, y1 - r, r, r, 0, math.pi / 2, 3)
        points += _arc_points(x0 + r, y1 - r, r, r, math.pi / 2, math.pi, 3)
        points += _arc_points(x0 + r, y0 + r, r, r, math.pi, 3 * math.pi / 2, 3)
        return points
    if cut == "prism":
        d = h * 0.34
        cy = (y0 + y1) / 2
        return [(x0 + d, y0), (x1 - d, y0), (x1, cy), (x1 - d, y1), (x0 + d, y1), (x0, cy)]
    if cut == "marquise":
        r = h / 2
        cy = (y0 + y1) / 2
        points = _arc_points(x1 - r, cy, r, r, -math.pi / 2, math.pi / 2, 6)
        points += _arc_points(x0 + r, cy, r, r, math.pi / 2, 3 * math.pi / 2, 6)
        return points
    raise ValueError(cut)


def inset(points, x0, y0, x1, y1, distance):
    """The ring `distance` pixels inside the girdle: every point pulled toward the gem's spine."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hw, hh = (x1 - x0) / 2, (y1 - y0) / 2
    fx, fy = (hw - distance) / hw, (hh - distance) / hh
    # Long stones keep their ends as deep as their sides.
    result = []
    for x, y in points:
        dx = x - cx
        spine = max(0.0, hw - hh)
        if abs(dx) > spine:
            sx = math.copysign(spine + (abs(dx) - spine) * (hh - distance) / hh, dx)
        else:
            sx = dx
        result.append((cx + sx if hw > hh else cx + dx * fx, cy + (y - cy) * fy))
    return result


def _path(context, points):
    context.move_to(*points[0])
    for p in points[1:]:
        context.line_to(*p)
    context.close_path()


def _facing(points, centre):
    """How much a facet (its outer edge) faces the light, -1..1."""
    mx = sum(p[0] for p in points) / len(points) - centre[0]
    my = sum(p[1] for p in points) / len(points) - centre[1]
    length = math.hypot(mx, my) or 1
    return (mx * LIGHT[0] + my * LIGHT[1]) / length


def _ring_facets(context, outer, inner, base, centre, split, strength):
    n = len(outer)
    for i in range(n):
        a, b = outer[i], outer[(i + 1) % n]
        c, d = inner[(i + 1) % n], inner[i]
        if math.hypot(a[0] - b[0], a[1] - b[1]) < 0.5 and math.hypot(c[0] - d[0], c[1] - d[1]) < 0.5:
            continue
        facing = _facing([a, b], centre)
        if split:
            # Two triangles a little apart in tone: the sparkle of a brilliant.
            for tri, bias in (([a, b, d], 0.12), ([b, c, d], -0.12)):
                _path(context, tri)
                context.set_source_rgb(*shade(base, strength * facing + bias))
                context.fill()
        else:
            _path(context, [a, b, c, d])
            context.set_source_rgb(*shade(base, strength * facing))
            context.fill()


def _sparkle(context, x, y, size, alpha=1.0):
    """A four-pointed glint with a soft halo."""
    halo = cairo.RadialGradient(x, y, 0, x, y, size)
    halo.add_color_stop_rgba(0, 1, 1, 1, 0.75 * alpha)
    halo.add_color_stop_rgba(1, 1, 1, 1, 0)
    context.set_source(halo)
    context.arc(x, y, size, 0, 2 * math.pi)
    context.fill()
    context.set_source_rgba(1, 1, 1, alpha)
    thin = size * 0.13
    for dx, dy in ((1, 0), (0, 1)):
        context.move_to(x - dx * size * 1.25, y - dy * size * 1.25)
        context.line_to(x + dy * thin, y + dx * thin)
        context.line_to(x + dx * size * 1.25, y + dy * size * 1.25)
        context.line_to(x - dy * thin, y - dx * thin)
        context.close_path()
        context.fill()


def _table(context, cut, table, box, base):
    """The flat top of the stone and the lines the cut draws across it."""
    x0, y0, x1, y1 = box
    tx0 = min(p[0] for p in table)
    tx1 = max(p[0] for p in table)
    ty0 = min(p[1] for p in table)
    ty1 = max(p[1] for p in table)
    gradient = cairo.LinearGradient(tx0, ty0, tx0 + (ty1 - ty0) * 0.6, ty1)
    gradient.add_color_stop_rgb(0, *shade(base, 0.38))
    gradient.add_color_stop_rgb(0.55, *shade(base, 0.05))
    gradient.add_color_stop_rgb(1, *shade(base, -0.18))
    _path(context, table)
    context.set_source(gradient)
    context.fill()
    context.set_line_width(1.0)
    if cut == "princess":
        # Kite facets: a zigzag along the table, one V per cell.
        cells = max(1, round((x1 - x0 + 2 * MARGIN) / CELL))
        step = (tx1 - tx0) / cells
        for i in range(cells):
            left, right = tx0 + i * step, tx0 + (i + 1) * step
            mid = (left + right) / 2
            _path(context, [(left, ty0), (mid, (ty0 + ty1) / 2), (right, ty0)])
            context.set_source_rgba(*shade(base, 0.55), 0.55)
            context.fill()
            _path(context, [(left, ty1), (mid, (ty0 + ty1) / 2), (right, ty1)])
            context.set_source_rgba(*shade(base, -0.35), 0.45)
            context.fill()
    elif cut == "prism":
        # A ridge along the stone: the upper half catches the light.
        cy = (ty0 + ty1) / 2
        upper = [p for p in table if p[1] <= cy + 0.01]
        _path(context, [(tx0, cy)] + [p for p in table if p[1] < cy - 0.01] + [(tx1, cy)])
        context.set_source_rgba(*shade(base, 0.5), 0.45)
        context.fill()
        del upper
        context.move_to(tx0, cy)
        context.line_to(tx1, cy)
        context.set_source_rgba(*shade(base, 0.75), 0.8)
        context.stroke()
    elif cut == "marquise":
        # Spokes from the spine to the girdle, like a rose cut.
        cy = (ty0 + ty1) / 2
        r = (ty1 - ty0) / 2
        spine0, spine1 = tx0 + r, tx1 - r
        for i, (px, py) in enumerate(table):
            sx = min(max(px, spine0), spine1)
            context.move_to(sx, cy)
            context.line_to(px, py)
            context.set_source_rgba(*shade(base, 0.6 if py < cy else -0.3), 0.55)
            context.stroke()
        context.move_to(spine0, cy)
        context.line_to(spine1, cy)
        context.set_source_rgba(*shade(base, 0.7), 0.7)
        context.stroke()
    elif cut == "cushion":
        # A small inner cushion: the culet seen through the table.
        cx, cy = (tx0 + tx1) / 2, (ty0 + ty1) / 2
        inner = [(cx + (x - cx) * 0.55 + (0 if tx1 - tx0 < ty1 - ty0 + 1 else 0), cy + (y - cy) * 0.5) for x, y in table]
        inner = [(min(max(x, tx0 + (ty1 - ty0) * 0.28), tx1 - (ty1 - ty0) * 0.28), y) for x, y in inner]
        _path(context, inner)
        context.set_source_rgba(*shade(base, 0.55), 0.5)
        context.fill()
        for p, q in zip(table, inner):
            context.move_to(*p)
            context.line_to(*q)
        context.set_source_rgba(*shade(base, 0.65), 0.35)
        context.stroke()
    elif cut == "brilliant":
        # A star of triangles over the table.
        cx, cy = (tx0 + tx1) / 2, (ty0 + ty1) / 2
        n = len(table)
        for i in range(n):
            a, b = table[i], table[(i + 1) % n]
            m = ((a[0] + b[0]) / 2 * 0.7 + cx * 0.3, (a[1] + b[1]) / 2 * 0.7 + cy * 0.3)
            _path(context, [a, b, m])
            context.set_source_rgba(*shade(base, 0.3 + 0.3 * _facing([a, b], (cx, cy))), 0.6)
            context.fill()
    elif cut == "step":
        # One more step inside the table.
        inner = inset(table, tx0, ty0, tx1, ty1, (ty1 - ty0) * 0.22)
        context.set_source_rgba(*shade(base, 0.7), 0.5)
        _path(context, inner)
        context.stroke()


def _sheen(context, ring, x0, y0, x1, y1):
    """Two slanted bands of reflected light across the stone, one pair per cell, so long tables read as glass."""
    h = y1 - y0
    context.save()
    _path(context, ring)
    context.clip()
    cells = max(1, round((x1 - x0 + 2 * MARGIN) / CELL))
    for i in range(cells):
        left = x0 + (x1 - x0) * i / cells + h * 0.35
        for offset, width, alpha in ((0, h * 0.22, 0.16), (h * 0.34, h * 0.08, 0.12)):
            a = left + offset
            context.move_to(a + h * 0.45, y0)
            context.line_to(a + h * 0.45 + width, y0)
            context.line_to(a + width, y1)
            context.line_to(a, y1)
            context.close_path()
            context.set_source_rgba(1, 1, 1, alpha)
            context.fill()
    context.restore()


def gem(context, width, height, colour):
    """Draws the block of `colour` filling a picture of width x height (one or more cells)."""
    cut = CUTS[colour]
    base = rgb(colour)
    x0, y0, x1, y1 = MARGIN, MARGIN, width - MARGIN, height - MARGIN
    h = y1 - y0
    centre = ((x0 + x1) / 2, (y0 + y1) / 2)
    girdle = outline(cut, x0, y0, x1, y1)
    # A dark edge first, so the stone stands off the board.
    _path(context, girdle)
    context.set_source_rgb(*shade(base, -0.72))
    context.set_line_width(2.2)
    context.stroke_preserve()
    context.set_source_rgb(*shade(base, -0.2))
    context.fill()
    rings = [girdle]
    depths = {"step": (0.14, 0.27), "brilliant": (0.2,), "cushion": (0.22,), "prism": (0.2,), "princess": (0.2,),
              "marquise": (0.2,)}[cut]
    for depth in depths:
        rings.append(inset(girdle, x0, y0, x1, y1, h * depth))
    for i in range(len(rings) - 1):
        _ring_facets(context, rings[i], rings[i + 1], base, centre, split=cut in ("brilliant", "cushion"),
                     strength=0.55 if i == 0 else 0.4)
    _table(context, cut, rings[-1], (x0, y0, x1, y1), base)
    _sheen(context, rings[1], x0, y0, x1, y1)
    # The rim light along the upper left of the girdle.
    rim = cairo.LinearGradient(x0, y0, x0 + h * 0.9, y1)
    rim.add_color_stop_rgba(0, 1, 1, 1, 0.95)
    rim.add_color_stop_rgba(0.5, 1, 1, 1, 0.25)
    rim.add_color_stop_rgba(1, 1, 1, 1, 0.0)
    _path(context, inset(girdle, x0, y0, x1, y1, 1.2))
    context.set_source(rim)
    context.set_line_width(1.6)
    context.stroke()
    # A soft lower reflection, so the stone has depth.
    bottom = cairo.LinearGradient(0, y1 - h * 0.3, 0, y1)
    bottom.add_color_stop_rgba(0, *shade(base, 0.4), 0)
    bottom.add_color_stop_rgba(1, *shade(base, 0.4), 0.35)
    _path(context, rings[1])
    context.set_source(bottom)
    context.fill()
    # The glint.
    gx, gy = x0 + h * 0.34, y0 + h * 0.3
    _sparkle(context, gx, gy, h * 0.17)
    if width > 2 * CELL:
        _sparkle(context, x1 - h * 0.55, y1 - h * 0.3, h * 0.08, 0.6)


def grey_gem(context, width, height):
    """The grey stone a block turns into when the game is lost: the step cut, matte."""
    gem(context, width, height, 7)
    context.set_operator(cairo.OPERATOR_ATOP)
    context.set_source_rgba(0.2, 0.22, 0.27, 0.25)
    context.paint()
    context.set_operator(cairo.OPERATOR_OVER)
