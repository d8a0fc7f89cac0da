"""The window icon: one ruby on the dark backdrop, in a rounded square."""

import math

import cairo

from assetkit.picture import Picture

import gems

SIZE = 256


def _icon(context, width, height):
    corner = width * 0.2
    context.new_sub_path()
    context.arc(width - corner, corner, corner, -math.pi / 2, 0)
    context.arc(width - corner, height - corner, corner, 0, math.pi / 2)
    context.arc(corner, height - corner, corner, math.pi / 2, math.pi)
    context.arc(corner, corner, corner, math.pi, 3 * math.pi / 2)
    context.close_path()
    backdrop = cairo.LinearGradient(0, 0, 0, height)
    backdrop.add_color_stop_rgb(0, 0.13, 0.12, 0.24)
    backdrop.add_color_stop_rgb(1, 0.05, 0.05, 0.11)
    context.set_source(backdrop)
    context.fill()
    context.save()
    context.translate(width * 0.14, height * 0.14)
    gems.gem(context, width * 0.72, height * 0.72, "ruby", 8)
    context.restore()


def pictures():
    return {"icon": Picture(SIZE, SIZE, _icon)}
