"""The background music: a calm loop of soft pads, a slow bass and a bell melody, with no seam.

Every note is added into a circular buffer: what rings past the end continues at the start, so the last sample
leads into the first exactly as any two neighbours do."""

import numpy

from assetkit import sound

TAU = 2 * numpy.pi
BEAT = 33075  # samples: 0.75 s, a whole number so the loop's length is exact
BEATS = 32
# A minor, F, C, G: eight beats each. Notes in hertz.
CHORDS = ((220.0, 261.63, 329.63), (174.61, 220.0, 261.63), (261.63, 329.63, 392.0), (196.0, 246.94, 293.66))
BASS = (110.0, 87.31, 130.81, 98.0)
SCALE = (440.0, 493.88, 523.25, 587.33, 659.25, 783.99, 880.0)


def _add(buffer, start, samples):
    n = buffer.size
    index = (start + numpy.arange(samples.size)) % n
    numpy.add.at(buffer, index, samples)


def _pad(frequencies, length):
    t = numpy.arange(length) / sound.RATE
    swell = numpy.sin(numpy.pi * numpy.arange(length) / length) ** 1.5
    tone = sum(numpy.sin(TAU * f * t) + 0.5 * numpy.sin(TAU * f * 1.003 * t) + 0.25 * numpy.sin(TAU * f * 2 * t)
               for f in frequencies)
    return tone * swell


def _bell(frequency, length, decay):
    t = numpy.arange(length) / sound.RATE
    tone = numpy.sin(TAU * frequency * t) + 0.3 * numpy.sin(TAU * frequency * 2 * t) * numpy.exp(-t * 3)
    return tone * numpy.exp(-t / decay) * numpy.clip(t / 0.006, 0, 1)


def bk(rng):
    buffer = numpy.zeros(BEAT * BEATS)
    for i, chord in enumerate(CHORDS):
        start = i * 8 * BEAT
        # Pads overlap their neighbours by two beats on each side and wrap at the end.
        _add(buffer, start - 2 * BEAT, 0.10 * _pad(chord, 12 * BEAT))
        for beat in (0, 4):
            _add(buffer, start + beat * BEAT, 0.35 * _bell(BASS[i], 4 * BEAT, 1.2))
    for beat in range(BEATS):
        if rng.random() < 0.6:
            chord = CHORDS[beat // 8]
            choices = [f for f in SCALE if any(abs(f / c - round(f / c)) < 0.02 for c in chord)] or list(SCALE)
            note = choices[rng.integers(len(choices))]
            offset = int(rng.integers(2)) * BEAT // 2
            _add(buffer, beat * BEAT + offset, 0.22 * _bell(note, 3 * BEAT, 0.6))
    return buffer


def sounds():
    return {"bk": bk}
