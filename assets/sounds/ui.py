"""Soft, short interface sounds."""

import numpy

from assetkit import sound


def tap(rng):
    """A muted wooden tap: a low sine with a breath of filtered noise."""
    t = sound.seconds(0.09)
    tone = numpy.sin(2 * numpy.pi * 520 * t) * sound.envelope(t, 0.002, 0.025)
    noise = numpy.convolve(rng.standard_normal(t.size), numpy.ones(24) / 24, mode="same")
    return tone + 0.25 * noise * sound.envelope(t, 0.001, 0.01)


def chime(rng):
    """A small bell: two soft partials that fade within a third of a second."""
    t = sound.seconds(0.35)
    bell = numpy.sin(2 * numpy.pi * 880 * t) + 0.35 * numpy.sin(2 * numpy.pi * 1320 * t + rng.uniform(0, 1))
    return bell * sound.envelope(t, 0.004, 0.09)


def sounds():
    return {"tap": tap, "chime": chime}
