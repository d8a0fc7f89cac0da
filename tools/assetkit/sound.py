"""Sound synthesis building blocks and the writer: samples -> 16-bit WAV -> Ogg Vorbis through oggenc, reproducibly."""

import hashlib
import pathlib
import subprocess
import tempfile
import wave

import numpy

RATE = 44100
# Headroom, so that a sound at full scale never clips after encoding.
PEAK = 0.8


def generator(name):
    """A generator seeded from the sound's name."""
    return numpy.random.default_rng(_seed(name))


def _seed(name):
    return int.from_bytes(hashlib.sha256(name.encode("utf-8")).digest()[:4], "little")


def seconds(duration):
    """Sample times for a sound of that many seconds."""
    return numpy.arange(int(round(duration * RATE))) / RATE


def envelope(t, attack, decay):
    """A soft start over `attack` seconds and an exponential fade with time constant `decay`."""
    rise = numpy.clip(t / attack, 0, 1) if attack > 0 else numpy.ones_like(t)
    return rise * numpy.exp(-t / decay)


def fade_out(samples, duration=0.01):
    """Ends the sound at silence so that it never clicks."""
    n = min(len(samples), int(duration * RATE))
    if n > 0:
        samples = samples.copy()
        samples[-n:] *= numpy.linspace(1, 0, n)
    return samples


def write(samples, path, seed_name):
    """Normalises to PEAK and writes a WAV, or an Ogg Vorbis file with a fixed stream serial."""
    samples = numpy.asarray(samples, dtype=numpy.float64)
    if samples.ndim != 1 or samples.size == 0 or not numpy.all(numpy.isfinite(samples)):
        raise ValueError("a sound is a non-empty list of finite mono samples")
    loudest = numpy.max(numpy.abs(samples))
    if loudest > 0:
        samples = samples * (PEAK / loudest)
    pcm = numpy.round(fade_out(samples) * 32767).astype("<i2")
    path = pathlib.Path(path)
    if path.suffix == ".wav":
        _write_wav(pcm, path)
        return
    with tempfile.TemporaryDirectory() as folder:
        wav = pathlib.Path(folder) / "sound.wav"
        _write_wav(pcm, wav)
        subprocess.run(["oggenc", "--quiet", "--quality", "4", "--serial", str(_seed(seed_name)),
                        "--discard-comments", "--output", str(path), str(wav)], check=True)


def _write_wav(pcm, path):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())
