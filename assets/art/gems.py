"""Shared gem drawing: a cut stone with facets, a rim light and a glint, in one of the five colours."""

import math

import cairo

# (light, base, dark) of each colour, 0..1.
COLOURS = {
    "ruby": ((1.00, 0.55, 0.60), (0.86, 0.16, 0.27), (0.45, 0.04, 0.12)),
    "amber": ((1.00, 0.86, 0.50), (0.96, 0.62, 0.12), (0.55, 0.30, 0.03)),
    "jade": ((0.62, 1.00, 0.74), (0.15, 0.75, 0.42), (0.04, 0.36, 0.20)),
    "sapphire": ((0.60, 0.80, 1.00), (0.18, 0.42, 0.92), (0.06, 0.15, 0.48)),
    "amethyst": ((0.88, 0.70, 1.00), (0.58, 0.30, 0.88), (0.27, 0.10, 0.45)),
}


def facet_polygon(context, cx, cy, radius, sides, turn=0.0):
    for i in range(sides):
        angle = turn + 2 * math.pi * i / sides
        point = (cx + radius * math.cos(angle), cy + radius * math.sin(angle))
        (context.move_to if i == 0 else context.line_to)(*point)
    context.close_path()


def gem(context, width, height, colour, sides):
    """A faceted stone filling the picture, with `sides` outer facets so each colour has its own cut."""
    light, base, dark = COLOURS[colour]
    cx, cy = width / 2, height / 2
    radius = min(width, height) * 0.46
    turn = -math.pi / 2
    # The body: a gradient from the light side (top left) to the dark side.
    body = cairo.LinearGradient(cx - radius, cy - radius, cx + radius, cy + radius)
    body.add_color_stop_rgb(0, *light)
    body.add_color_stop_rgb(0.45, *base)
    body.add_color_stop_rgb(1, *dark)
    facet_polygon(context, cx, cy, radius, sides, turn)
    context.set_source(body)
    context.fill_preserve()
    # The rim light.
    context.set_source_rgba(*light, 0.9)
    context.set_line_width(max(1.0, radius * 0.06))
    context.stroke()
    # The table facet and the facets between it and the rim.
    inner = radius * 0.55
    for i in range(sides):
        a0 = turn + 2 * math.pi * i / sides
        a1 = turn + 2 * math.pi * (i + 1) / sides
        context.move_to(cx + radius * math.cos(a0), cy + radius * math.sin(a0))
        context.line_to(cx + radius * math.cos(a1), cy + radius * math.sin(a1))
        context.line_to(cx + inner * math.cos(a1), cy + inner * math.sin(a1))
        context.line_to(cx + inner * math.cos(a0), cy + inner * math.sin(a0))
        context.close_path()
        shade = 0.5 + 0.5 * math.cos(a0 + math.pi / 4 + math.pi / sides)
        context.set_source_rgba(1, 1, 1, 0.06 + 0.16 * shade)
        context.fill()
    facet_polygon(context, cx, cy, inner, sides, turn)
    context.set_source_rgba(*light, 0.35)
    context.fill()
    # The glint.
    glint = cairo.RadialGradient(cx - radius * 0.35, cy - radius * 0.4, 0, cx - radius * 0.35, cy - radius * 0.4,
                                 radius * 0.3)
    glint.add_color_stop_rgba(0, 1, 1, 1, 0.95)
    glint.add_color_stop_rgba(1, 1, 1, 1, 0)
    context.set_source(glint)
    context.arc(cx - radius * 0.35, cy - radius * 0.4, radius * 0.3, 0, 2 * math.pi)
    context.fill()
