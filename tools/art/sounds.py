"""The line game's sound effects: soft and short; the combo chimes rise in pitch with the combo."""

import numpy

from assetkit import sound

TAU = 2 * numpy.pi
# A major pentatonic from C5: the combo chimes climb it.
COMBO_NOTES = (523.25, 587.33, 659.25, 783.99, 880.00, 1046.50)


def _bell(t, frequency, decay, partials=((1, 1.0), (2.01, 0.35), (3.0, 0.12))):
    tone = sum(weight * numpy.sin(TAU * frequency * ratio * t) * numpy.exp(-t * ratio / decay)
               for ratio, weight in partials)
    return tone * numpy.clip(t / 0.004, 0, 1)


def _soft_noise(rng, n, width):
    return numpy.convolve(rng.standard_normal(n), numpy.ones(width) / width, mode="same")


def btn(rng):
    """A rounded pop: a short sine that drops a little in pitch."""
    t = sound.seconds(0.09)
    frequency = 720 - 2200 * t
    return numpy.sin(TAU * numpy.cumsum(frequency) / sound.RATE) * sound.envelope(t, 0.002, 0.025)


def put1(rng):
    """A gem set down on the tray: a low glassy knock."""
    t = sound.seconds(0.16)
    knock = numpy.sin(TAU * 260 * t) * sound.envelope(t, 0.001, 0.03)
    glass = 0.3 * _bell(t, 1240, 0.05)
    return knock + glass + 0.15 * _soft_noise(rng, t.size, 30) * sound.envelope(t, 0.001, 0.008)


def appear1(rng):
    """A new row rising: a breath of noise that opens upward, under a low hum."""
    t = sound.seconds(0.38)
    rise = numpy.sin(numpy.pi * t / t[-1]) ** 2
    noise = _soft_noise(rng, t.size, 60) * rise * 0.6
    hum = numpy.sin(TAU * numpy.cumsum(110 + 140 * t / t[-1]) / sound.RATE) * rise
    return noise + 0.5 * hum


def _combo(step):
    def make(rng):
        t = sound.seconds(0.42 + 0.04 * step)
        note = COMBO_NOTES[step - 1]
        chime = _bell(t, note, 0.16)
        # A higher combo adds a fifth above, a little later: brighter as it grows.
        if step >= 3:
            late = numpy.clip(t - 0.06, 0, None)
            chime = chime + 0.5 * _bell(late, note * 1.5, 0.12) * (t > 0.06)
        return chime
    return make


def flash(rng):
    """The blast block's lightning: a bright crackle over a falling shimmer."""
    t = sound.seconds(0.5)
    crackle = rng.standard_normal(t.size) * (rng.random(t.size) < 0.12) * sound.envelope(t, 0.001, 0.08)
    crackle = numpy.convolve(crackle, numpy.ones(6) / 6, mode="same")
    shimmer = numpy.sin(TAU * numpy.cumsum(1800 - 1400 * t / t[-1]) / sound.RATE) * sound.envelope(t, 0.005, 0.15)
    return 0.8 * crackle + 0.4 * shimmer


def over(rng):
    """The stack overflows: three soft falling notes."""
    t = sound.seconds(1.1)
    out = numpy.zeros_like(t)
    for i, note in enumerate((659.25, 523.25, 392.0)):
        start = i * 0.22
        local = numpy.clip(t - start, 0, None)
        out += _bell(local, note, 0.25) * (t >= start)
    return out


def over_bombo(rng):
    """The board bursts: a muffled low thump with a spray of shards."""
    t = sound.seconds(0.8)
    thump = numpy.sin(TAU * numpy.cumsum(90 * numpy.exp(-t * 4) + 40) / sound.RATE) * sound.envelope(t, 0.003, 0.18)
    shards = _soft_noise(rng, t.size, 12) * sound.envelope(t, 0.002, 0.12)
    return thump + 0.35 * shards


def shouji_1(rng):
    """A mark collected: two quick rising notes."""
    t = sound.seconds(0.32)
    late = numpy.clip(t - 0.08, 0, None)
    return _bell(t, 987.77, 0.08) + _bell(late, 1318.5, 0.1) * (t >= 0.08)


def score(rng):
    """The tick of the counting score: tiny and quiet, it plays many times a second."""
    t = sound.seconds(0.035)
    return 0.5 * numpy.sin(TAU * 1500 * t) * sound.envelope(t, 0.001, 0.008)


def newRecord(rng):
    """A new best score: a rising major arpeggio that ends on a held chord."""
    t = sound.seconds(1.4)
    out = numpy.zeros_like(t)
    for i, note in enumerate((523.25, 659.25, 783.99, 1046.5)):
        start = i * 0.11
        local = numpy.clip(t - start, 0, None)
        out += _bell(local, note, 0.35 if i == 3 else 0.2) * (t >= start)
    return out


def sounds():
    result = {"btn": btn, "put1": put1, "appear1": appear1, "flash": flash, "over": over, "over_bombo": over_bombo,
              "shouji_1": shouji_1, "score": score, "newRecord": newRecord}
    for step in range(1, len(COMBO_NOTES) + 1):
        result[f"be{step}"] = _combo(step)
    return result
