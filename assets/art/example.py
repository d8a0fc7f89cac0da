"""A tiny sheet that exercises the packer: a gem, a trimmed picture and a tall bar that lies on its side."""

from assetkit.picture import Picture

import gems


def _margin_dot(context, width, height):
    # Drawn off centre with clear margins, so trimming gives it an offset.
    context.set_source_rgba(0.95, 0.95, 1.0, 1.0)
    context.arc(width * 0.65, height * 0.35, min(width, height) * 0.2, 0, 6.283185307179586)
    context.fill()


def _bar(context, width, height):
    context.set_source_rgba(0.30, 0.34, 0.55, 1.0)
    context.rectangle(0, 0, width, height)
    context.fill()
    context.set_source_rgba(0.60, 0.66, 0.95, 1.0)
    context.rectangle(0, 0, width, height * 0.25)
    context.fill()


def pictures():
    return {
        "example_gem.png": Picture(48, 48, lambda c, w, h: gems.gem(c, w, h, "sapphire", 6)),
        "example_dot.png": Picture(40, 40, _margin_dot),
        "example_bar.png": Picture(12, 60, _bar),
    }
