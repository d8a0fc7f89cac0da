"""The loading sheet: the backdrop, the title gem cluster, the progress bar, the start button in its "up" and
"down" looks and the privacy icons."""

import math

from assetkit.picture import Picture

import jewel
import ui


def _cluster(context, width, height):
    """The title art: an arc of five gems, one of each cut, over a long stone, on a soft glow."""
    import cairo
    # An oval glow that fades out well inside the picture, so no edge of it shows.
    context.save()
    context.translate(width / 2, height / 2)
    context.scale(1, height / width)
    glow = cairo.RadialGradient(0, 0, 0, 0, 0, width * 0.48)
    glow.add_color_stop_rgba(0, 0.6, 0.5, 1.0, 0.4)
    glow.add_color_stop_rgba(1, 0.6, 0.5, 1.0, 0)
    context.set_source(glow)
    context.paint()
    context.restore()
    size = 76
    for i, colour in enumerate((1, 2, 3, 4, 5)):
        offset = i - 2
        context.save()
        context.translate(width / 2 + offset * 84, height * 0.38 + abs(offset) ** 1.6 * 14)
        context.rotate(offset * 0.12)
        context.translate(-size / 2, -size / 2)
        jewel.gem(context, size, size, colour)
        context.restore()
    context.save()
    context.translate(width / 2 - 2 * jewel.CELL, height * 0.66)
    jewel.gem(context, 4 * jewel.CELL, jewel.CELL, 6)
    context.restore()


def _privacy(on):
    def extra(context, width, height):
        if on:
            context.set_source_rgb(0.45, 1.0, 0.6)
        else:
            context.set_source_rgba(1, 1, 1, 0.35)
        context.arc(width * 0.76, height * 0.76, width * 0.14, 0, 2 * math.pi)
        context.fill()
    return ui.glyph("shield", 72, (1, 1, 1) if on else (0.7, 0.7, 0.8), True, extra)


def pictures():
    return {
        "loading_backdrop.png": Picture(360, 640, ui.backdrop),
        "loading_title.png": Picture(440, 260, _cluster),
        "loading_bar_bg.png": ui.bar(440, 36, (0, 0, 0), True),
        "loading_bar_fill.png": ui.bar(440, 36, (0.98, 0.72, 0.25), False),
        "btn_start_up.png": ui.wide_button((0.3, 0.78, 0.42), False),
        "btn_start_down.png": ui.wide_button((0.3, 0.78, 0.42), True),
        "btn_small_up.png": ui.round_button((0.55, 0.38, 0.95), False),
        "btn_small_down.png": ui.round_button((0.55, 0.38, 0.95), True),
        "icon_play_big.png": ui.glyph("play", 96),
        "icon_document.png": ui.glyph("document", 72),
        "gem7070_privacyPolicy_on.png": _privacy(True),
        "gem7070_privacyPolicy_off.png": _privacy(False),
    }
