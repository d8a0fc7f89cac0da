"""The window icon and the engine's empty picture."""

from assetkit.picture import Picture

import jewel
import ui

SIZE = 256


def _icon(context, width, height):
    ui.rounded(context, 0, 0, width, height, width * 0.2)
    context.clip()
    ui.backdrop(context, width, height)
    context.reset_clip()
    # Three stacked blocks of different cuts, as on the board.
    for row, (colour, cells, left) in enumerate(((4, 2, 0.5), (2, 3, 0), (6, 1, 2))):
        cell = width / 3.6
        context.save()
        context.translate(width * 0.08 + left * cell, height * 0.86 - (row + 1) * cell * 0.98)
        jewel.gem(context, int(cell * cells), int(cell), colour)
        context.restore()


def _empty(context, width, height):
    pass


def pictures():
    return {"icon": Picture(SIZE, SIZE, _icon), "empty": Picture(2, 2, _empty)}
