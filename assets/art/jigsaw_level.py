"""The jigsaw level's own pictures: the glass band of the piece tray, the framed backdrop behind the board, the
win ribbon, the share screen's progress ring and frame, the tutorial hand's shadow, the lock of the next-level
tip and the level's icon glyphs. Buttons and panels come from the line game's sheet."""

import math
import pathlib
import sys

import cairo

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "art"))

from assetkit.picture import Picture  # noqa: E402

import ui  # noqa: E402

GLASS = (0.16, 0.14, 0.33)


def _tray_band(context, width, height):
    """The tray's glass band; a nine-slice with insets of 40. The top edge catches the light."""
    body = cairo.LinearGradient(0, 0, 0, height)
    body.add_color_stop_rgba(0, 0.20, 0.18, 0.40, 0.96)
    body.add_color_stop_rgba(0.15, 0.12, 0.11, 0.27, 0.96)
    body.add_color_stop_rgba(1, 0.06, 0.06, 0.14, 0.98)
    context.set_source(body)
    context.rectangle(0, 0, width, height)
    context.fill()
    context.set_source_rgba(0.70, 0.64, 1.0, 0.85)
    context.rectangle(0, 0, width, 3)
    context.fill()
    glow = cairo.LinearGradient(0, 3, 0, 24)
    glow.add_color_stop_rgba(0, 0.6, 0.55, 1.0, 0.22)
    glow.add_color_stop_rgba(1, 0.6, 0.55, 1.0, 0.0)
    context.set_source(glow)
    context.rectangle(0, 3, width, 21)
    context.fill()


def _board_pattern(context, width, height):
    """The frame behind the board: a bevelled violet rim around dark glass; a nine-slice with insets of 60."""
    ui.rounded(context, 2, 6, width - 2, height - 2, 34)
    context.set_source_rgba(0, 0, 0, 0.5)
    context.fill()
    ui.rounded(context, 2, 2, width - 2, height - 6, 34)
    rim = cairo.LinearGradient(0, 0, 0, height)
    rim.add_color_stop_rgb(0, 0.52, 0.46, 0.86)
    rim.add_color_stop_rgb(0.5, 0.30, 0.26, 0.55)
    rim.add_color_stop_rgb(1, 0.20, 0.17, 0.38)
    context.set_source(rim)
    context.fill()
    ui.rounded(context, 16, 14, width - 16, height - 20, 22)
    context.set_source_rgb(0.08, 0.07, 0.16)
    context.fill()
    ui.rounded(context, 22, 20, width - 22, height - 26, 18)
    inner = cairo.LinearGradient(0, 20, 0, height - 26)
    inner.add_color_stop_rgb(0, 0.14, 0.13, 0.29)
    inner.add_color_stop_rgb(1, 0.09, 0.09, 0.20)
    context.set_source(inner)
    context.fill()
    ui.rounded(context, 5, 5, width - 5, height - 9, 30)
    context.set_source_rgba(1, 1, 1, 0.25)
    context.set_line_width(1.5)
    context.stroke()


def _ribbon(context, width, height):
    """The win banner: a gold ribbon with folded ends."""
    fold = 34
    context.move_to(0, 18)
    context.line_to(fold + 10, 18)
    context.line_to(fold + 10, height - 6)
    context.line_to(0, height - 6)
    context.line_to(16, (height + 12) / 2)
    context.close_path()
    context.move_to(width, 18)
    context.line_to(width - fold - 10, 18)
    context.line_to(width - fold - 10, height - 6)
    context.line_to(width, height - 6)
    context.line_to(width - 16, (height + 12) / 2)
    context.close_path()
    context.set_source_rgb(0.62, 0.40, 0.12)
    context.fill()
    ui.rounded(context, fold, 4, width - fold, height - 18, 10)
    body = cairo.LinearGradient(0, 4, 0, height - 18)
    body.add_color_stop_rgb(0, 1.0, 0.88, 0.50)
    body.add_color_stop_rgb(0.5, *ui.GOLD)
    body.add_color_stop_rgb(1, 0.80, 0.55, 0.18)
    context.set_source(body)
    context.fill_preserve()
    context.set_source_rgb(0.45, 0.28, 0.06)
    context.set_line_width(2.5)
    context.stroke()


def _ring(context, width, height):
    """The share screen's progress ring (the radial timer shows a part of it)."""
    cx, cy, r = width / 2, height / 2, width / 2 - 8
    context.set_line_width(12)
    context.arc(cx, cy, r, 0, 2 * math.pi)
    ring = cairo.LinearGradient(0, 0, width, height)
    ring.add_color_stop_rgb(0, *ui.TEAL)
    ring.add_color_stop_rgb(1, 0.45, 0.55, 1.0)
    context.set_source(ring)
    context.stroke()


def _ring_track(context, width, height):
    context.set_line_width(12)
    context.arc(width / 2, height / 2, width / 2 - 8, 0, 2 * math.pi)
    context.set_source_rgba(0.03, 0.03, 0.08, 0.8)
    context.stroke()


def _shadow(context, width, height):
    """Where the tutorial hand presses: a soft ring of light."""
    halo = cairo.RadialGradient(width / 2, height / 2, 0, width / 2, height / 2, width / 2)
    halo.add_color_stop_rgba(0, 1, 1, 0.9, 0.0)
    halo.add_color_stop_rgba(0.55, 1, 1, 0.9, 0.5)
    halo.add_color_stop_rgba(0.75, 1, 0.95, 0.7, 0.9)
    halo.add_color_stop_rgba(1, 1, 0.9, 0.6, 0.0)
    context.set_source(halo)
    context.paint()


def _lock(context, width, height):
    """The padlock of a level that is not yet open."""
    cx = width / 2
    context.set_line_width(12)
    context.arc(cx, height * 0.42, width * 0.24, math.pi, 2 * math.pi)
    context.line_to(cx + width * 0.24, height * 0.5)
    context.move_to(cx - width * 0.24, height * 0.5)
    context.line_to(cx - width * 0.24, height * 0.42)
    context.set_source_rgb(0.78, 0.78, 0.86)
    context.stroke()
    ui.rounded(context, width * 0.14, height * 0.46, width * 0.86, height * 0.94, 14)
    body = cairo.LinearGradient(0, height * 0.46, 0, height * 0.94)
    body.add_color_stop_rgb(0, 1.0, 0.86, 0.45)
    body.add_color_stop_rgb(1, 0.82, 0.56, 0.16)
    context.set_source(body)
    context.fill_preserve()
    context.set_source_rgb(0.45, 0.28, 0.06)
    context.set_line_width(3)
    context.stroke()
    context.arc(cx, height * 0.66, width * 0.07, 0, 2 * math.pi)
    context.set_source_rgb(0.35, 0.2, 0.05)
    context.fill()
    context.rectangle(cx - width * 0.03, height * 0.66, width * 0.06, height * 0.16)
    context.fill()


def _piece_glyph(context, width, height):
    """A jigsaw piece outline: the hint picture's switch."""
    s = width * 0.3
    cx, cy = width / 2, height / 2
    context.set_line_width(width * 0.1)
    context.set_line_join(cairo.LINE_JOIN_ROUND)
    context.move_to(cx - s, cy - s)
    context.line_to(cx - s * 0.3, cy - s)
    context.arc(cx, cy - s, s * 0.32, math.pi, 2 * math.pi)
    context.line_to(cx + s, cy - s)
    context.line_to(cx + s, cy - s * 0.3)
    context.arc(cx + s, cy, s * 0.32, -math.pi / 2, math.pi / 2)
    context.line_to(cx + s, cy + s)
    context.line_to(cx - s, cy + s)
    context.close_path()


def _hint_icon(context, width, height):
    context.set_source_rgba(*ui.INK, 0.55)
    context.save()
    context.translate(0, 3)
    _piece_glyph(context, width, height)
    context.stroke()
    context.restore()
    context.set_source_rgb(1, 1, 1)
    _piece_glyph(context, width, height)
    context.stroke()


def _dim(context, width, height):
    context.set_source_rgba(0.02, 0.02, 0.06, 1.0)
    context.paint()


def _empty(context, width, height):
    del context, width, height


def pictures():
    return {
        "jigsaw_slide_diban.png": Picture(120, 120, _tray_band),
        "jigsaw_board_pattern.png": Picture(160, 160, _board_pattern),
        "jigsaw_win_ribbon.png": Picture(420, 110, _ribbon),
        "share_progress.png": Picture(132, 132, _ring),
        "share_progress_track.png": Picture(132, 132, _ring_track),
        "teach_shadow.png": Picture(96, 96, _shadow),
        "jigsaw_lock.png": Picture(110, 120, _lock),
        "icon_piece.png": Picture(72, 72, _hint_icon),
        "jigsaw_dim.png": Picture(8, 8, _dim),
        # The hint picture's starting image: empty until the level's picture replaces its frame.
        "0.png": Picture(4, 4, _empty),
    }
