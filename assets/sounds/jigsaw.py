"""The jigsaw mode's sound effects: pieces joining, a finished picture, a picture hung and a wall completed."""

import numpy

from assetkit import sound

TAU = 2 * numpy.pi
# The finished picture climbs a major triad from G5 to G6.
FINISH_NOTES = (783.99, 987.77, 1174.66, 1567.98)


def _bell(t, frequency, decay):
    tone = numpy.sin(TAU * frequency * t) + 0.3 * numpy.sin(TAU * 2.01 * frequency * t) * numpy.exp(-t / decay)
    return tone * numpy.exp(-t / decay) * numpy.clip(t / 0.003, 0, 1)


def _late(t, delay):
    """Time since `delay`, zero before it: a note that enters later in the same buffer."""
    return numpy.clip(t - delay, 0, None)


def merge(rng):
    """Two pieces snapping together: a dry wooden click with a faint glint on top."""
    t = sound.seconds(0.14)
    click = numpy.sin(TAU * 340 * t) * sound.envelope(t, 0.001, 0.018)
    grain = numpy.convolve(rng.standard_normal(t.size), numpy.ones(18) / 18, mode="same")
    return click + 0.2 * grain * sound.envelope(t, 0.001, 0.006) + 0.25 * _bell(t, 1480, 0.04)


def finished(rng):
    """The last piece in place: four bell notes that rise and ring out."""
    t = sound.seconds(0.9)
    out = numpy.zeros_like(t)
    for step, note in enumerate(FINISH_NOTES):
        start = 0.09 * step
        out += _bell(_late(t, start), note, 0.22) * (t >= start)
    return 0.6 * out


def hung(rng):
    """A finished picture hung on the wall: a soft low thud and one warm bell."""
    t = sound.seconds(0.45)
    thud = numpy.sin(TAU * numpy.cumsum(150 - 120 * t) / sound.RATE) * sound.envelope(t, 0.002, 0.06)
    return thud + 0.45 * _bell(_late(t, 0.03), 659.25, 0.15) * (t >= 0.03)


def wall(rng):
    """A wall completed: a major chord that swells in and fades, with a shimmer of noise."""
    t = sound.seconds(1.2)
    swell = numpy.sin(numpy.pi * t / t[-1]) ** 2
    chord = sum(numpy.sin(TAU * note * t) for note in (523.25, 659.25, 783.99, 1046.50)) / 4
    shimmer = numpy.convolve(rng.standard_normal(t.size), numpy.ones(8) / 8, mode="same")
    return swell * (chord + 0.05 * shimmer)


def sounds():
    return {"merge": merge, "finished": finished, "hung": hung, "wall": wall}
