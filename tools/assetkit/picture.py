"""Pictures drawn with Cairo, turned into straight-alpha RGBA arrays and written as reproducible PNG files."""

import dataclasses
from typing import Callable

import cairo
import numpy
from PIL import Image


@dataclasses.dataclass
class Picture:
    """A picture of `width` x `height` pixels that `draw(context, width, height)` paints on a clear surface."""
    width: int
    height: int
    draw: Callable


def render(picture):
    """Paints the picture and returns its pixels as an RGBA uint8 array of shape (height, width, 4)."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, picture.width, picture.height)
    context = cairo.Context(surface)
    context.set_antialias(cairo.ANTIALIAS_BEST)
    picture.draw(context, picture.width, picture.height)
    surface.flush()
    stride = surface.get_stride()
    data = numpy.frombuffer(surface.get_data(), dtype=numpy.uint8).reshape(picture.height, stride)
    # Cairo keeps premultiplied BGRA in native (little-endian) order.
    bgra = data[:, : picture.width * 4].reshape(picture.height, picture.width, 4).astype(numpy.float64)
    alpha = bgra[:, :, 3:4]
    safe = numpy.where(alpha > 0, alpha, 1)
    rgb = numpy.where(alpha > 0, numpy.clip(numpy.rint(bgra[:, :, 2::-1] * 255 / safe), 0, 255), 0)
    return numpy.concatenate([rgb, alpha], axis=2).astype(numpy.uint8)


def save_png(pixels, path):
    """Writes RGBA pixels as a PNG with no time stamp or other varying chunk."""
    Image.fromarray(pixels, "RGBA").save(path, format="PNG", optimize=False, compress_level=9)
