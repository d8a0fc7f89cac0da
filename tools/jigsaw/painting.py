"""Drawing helpers shared by the jigsaw illustrations: gradients, skies, hills, water, buildings, plants,
creatures and a paper grain. Every function paints with Cairo on the given context in picture pixels (origin
top left, y downwards) and takes its randomness from the generator it is given, so a picture depends only on
its name.
"""

import math

import cairo
import numpy
from PIL import Image


def rgb(hex_colour, alpha=1.0):
    value = hex_colour.lstrip("#")
    return (int(value[0:2], 16) / 255, int(value[2:4], 16) / 255, int(value[4:6], 16) / 255, alpha)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def jitter(colour, rng, amount):
    return tuple(min(1.0, max(0.0, c + rng.uniform(-amount, amount))) for c in colour[:3]) + tuple(colour[3:])


def linear(ctx, x0, y0, x1, y1, stops):
    gradient = cairo.LinearGradient(x0, y0, x1, y1)
    for offset, colour in stops:
        gradient.add_color_stop_rgba(offset, *colour)
    return gradient


def radial(ctx, x, y, r0, r1, stops):
    gradient = cairo.RadialGradient(x, y, r0, x, y, r1)
    for offset, colour in stops:
        gradient.add_color_stop_rgba(offset, *colour)
    return gradient


def fill_rect(ctx, x, y, w, h, source):
    ctx.rectangle(x, y, w, h)
    if isinstance(source, tuple):
        ctx.set_source_rgba(*source)
    else:
        ctx.set_source(source)
    ctx.fill()


def sky(ctx, w, h, stops, tilt=120):
    """A sky whose colours run from top to bottom and lean a little sideways, so no two columns match."""
    fill_rect(ctx, 0, 0, w, h, linear(ctx, 0, 0, tilt, h, stops))


def glow(ctx, x, y, radius, colour, strength=0.55):
    ctx.arc(x, y, radius, 0, 2 * math.pi)
    ctx.set_source(radial(ctx, x, y, 0, radius, [(0, colour[:3] + (strength,)), (1, colour[:3] + (0,))]))
    ctx.fill()


def disc(ctx, x, y, r, colour):
    ctx.arc(x, y, r, 0, 2 * math.pi)
    ctx.set_source_rgba(*colour)
    ctx.fill()


def sun(ctx, x, y, r, colour):
    glow(ctx, x, y, r * 4.5, colour, 0.45)
    glow(ctx, x, y, r * 2.0, colour, 0.6)
    disc(ctx, x, y, r, mix(colour, (1, 1, 1, 1), 0.5))


def cloud(ctx, x, y, size, rng, colour=(1, 1, 1, 0.85), shade=(0.78, 0.8, 0.9, 0.8)):
    puffs = [(rng.uniform(-1.2, 1.2) * size, rng.uniform(-0.35, 0.15) * size, rng.uniform(0.35, 0.7) * size)
             for _ in range(7)]
    for dx, dy, r in puffs:
        disc(ctx, x + dx, y + dy + r * 0.18, r, shade)
    for dx, dy, r in puffs:
        disc(ctx, x + dx, y + dy, r * 0.92, colour)


def ridge_points(w, base, amplitude, rng, waves=4, step=6):
    phases = [(rng.uniform(0.5, 3.5), rng.uniform(0, 2 * math.pi), rng.uniform(0.3, 1.0)) for _ in range(waves)]
    total = sum(a for _, _, a in phases)
    points = []
    for i in range(0, int(w) + step + 1, step):
        t = i / w
        offset = sum(a * math.sin(2 * math.pi * f * t + p) for f, p, a in phases) / total
        points.append((i, base - amplitude * offset))
    return points


def band(ctx, w, h, points, source):
    ctx.move_to(-10, h + 10)
    for x, y in points:
        ctx.line_to(x, y)
    ctx.line_to(w + 10, h + 10)
    ctx.close_path()
    ctx.set_source(source) if not isinstance(source, tuple) else ctx.set_source_rgba(*source)
    ctx.fill()


def hill(ctx, w, h, base, amplitude, top, bottom, rng, waves=4):
    points = ridge_points(w, base, amplitude, rng, waves)
    low = min(y for _, y in points)
    band(ctx, w, h, points, linear(ctx, 0, low, 0, h, [(0, top), (1, bottom)]))
    return points


def mountain(ctx, w, h, base, peaks, colour, snow, rng, step=4):
    """A range of sharp peaks; `peaks` is a list of (x, height). Each slope is jagged; snow caps the highest."""
    heights = []
    for x in range(-step, int(w) + 2 * step, step):
        top = 0.0
        for px, height in peaks:
            top = max(top, height - abs(x - px) * 1.05)
        heights.append((x, base - max(0.0, top) - (rng.uniform(-4, 4) if top > 0 else 0)))
    def outline():
        ctx.move_to(-step, h)
        for x, y in heights:
            ctx.line_to(x, y)
        ctx.line_to(w + step, h)
        ctx.close_path()
    outline()
    ctx.set_source(linear(ctx, 0, base - 400, 0, base, [(0, colour), (1, mix(colour, (0, 0, 0, 1), 0.3))]))
    ctx.fill()
    ctx.save()
    outline()
    ctx.clip()
    for px, height in peaks:
        # The shaded side of each peak, and snow on the high ones.
        ctx.move_to(px, base - height)
        ctx.line_to(px + height, base)
        ctx.line_to(px + height * 0.15, base)
        ctx.close_path()
        ctx.set_source_rgba(0, 0, 0.1, 0.18)
        ctx.fill()
        if height < 220:
            continue
        cap = height * 0.28
        ctx.move_to(px - cap * 1.2, base - height + cap * 1.2)
        for k in range(6):
            ctx.line_to(px - cap * 1.2 + (k + 0.5) * cap * 0.4, base - height + cap * rng.uniform(0.8, 1.3))
        ctx.line_to(px + cap * 1.2, base - height + cap * 1.2)
        ctx.line_to(px, base - height - 10)
        ctx.close_path()
        ctx.set_source_rgba(*snow)
        ctx.fill()
    ctx.restore()


def blades(ctx, x0, x1, y0, y1, count, colours, rng, length=(8, 20), width=1.6):
    """Grass or reed strokes scattered over a box."""
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for _ in range(count):
        x = rng.uniform(x0, x1)
        y = rng.uniform(y0, y1)
        scale = 0.5 + 0.5 * (y - y0) / max(1, y1 - y0)
        lean = rng.uniform(-5, 5)
        ctx.move_to(x, y)
        ctx.curve_to(x, y - 4, x + lean, y - length[0] * scale, x + lean * 1.4,
                     y - rng.uniform(*length) * scale)
        ctx.set_source_rgba(*jitter(rng.choice(colours), rng, 0.05))
        ctx.set_line_width(width * scale + 0.4)
        ctx.stroke()


def speckle(ctx, x0, x1, y0, y1, count, colours, rng, radius=(1, 3)):
    for _ in range(count):
        disc(ctx, rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(*radius),
             jitter(rng.choice(colours), rng, 0.04))


def house(ctx, x, y, w, h, wall, roof, rng, window=(0.98, 0.9, 0.6, 1), roof_height=None, lit=0.0):
    """A house standing on (x, y): the base's left corner. Windows in a grid, a door, a pitched roof."""
    roof_height = roof_height or w * 0.45
    fill_rect(ctx, x, y - h, w, h, linear(ctx, x, 0, x + w, 0, [(0, wall), (1, mix(wall, (0, 0, 0, 1), 0.18))]))
    ctx.move_to(x - w * 0.08, y - h)
    ctx.line_to(x + w / 2, y - h - roof_height)
    ctx.line_to(x + w * 1.08, y - h)
    ctx.close_path()
    ctx.set_source_rgba(*roof)
    ctx.fill()
    ctx.move_to(x + w / 2, y - h - roof_height)
    ctx.line_to(x + w * 1.08, y - h)
    ctx.line_to(x + w / 2, y - h)
    ctx.close_path()
    ctx.set_source_rgba(0, 0, 0, 0.15)
    ctx.fill()
    cols = max(1, int(w // 22))
    rows = max(1, int((h - 18) // 26))
    gap_x = w / (cols + 1)
    for r in range(rows):
        for c in range(cols):
            wx = x + gap_x * (c + 1) - 5
            wy = y - h + 10 + r * 26
            if r == rows - 1 and c == cols // 2 and h > 30:
                continue
            shine = window if rng.random() < 0.5 + lit else mix(window, (0.2, 0.2, 0.3, 1), 0.55)
            fill_rect(ctx, wx, wy, 10, 13, shine)
            fill_rect(ctx, wx - 1, wy + 13, 12, 2, (1, 1, 1, 0.5))
    door_w = min(14, w * 0.3)
    fill_rect(ctx, x + w / 2 - door_w / 2, y - 20, door_w, 20, mix(roof, (0, 0, 0, 1), 0.35))


def round_tree(ctx, x, y, size, leaf, rng, trunk=(0.4, 0.27, 0.16, 1), fruit=None):
    fill_rect(ctx, x - size * 0.09, y - size * 0.9, size * 0.18, size * 0.9, trunk)
    dark = mix(leaf, (0, 0, 0, 1), 0.3)
    light = mix(leaf, (1, 1, 0.8, 1), 0.25)
    blobs = [(rng.uniform(-0.6, 0.6) * size, -size * rng.uniform(0.9, 1.6), size * rng.uniform(0.35, 0.55))
             for _ in range(7)]
    for dx, dy, r in blobs:
        disc(ctx, x + dx, y + dy + r * 0.15, r, dark)
    for dx, dy, r in blobs:
        disc(ctx, x + dx - r * 0.1, y + dy - r * 0.05, r * 0.85, leaf)
    for dx, dy, r in blobs[:4]:
        disc(ctx, x + dx - r * 0.3, y + dy - r * 0.3, r * 0.35, light)
    if fruit:
        for _ in range(int(size * 0.3)):
            dx, dy, r = rng.choice(blobs)
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(0, r * 0.85)
            disc(ctx, x + dx + math.cos(a) * d, y + dy + math.sin(a) * d, max(2.5, size * 0.05),
                 jitter(fruit, rng, 0.06))


def pine(ctx, x, y, height, colour, rng):
    fill_rect(ctx, x - height * 0.03, y - height * 0.15, height * 0.06, height * 0.15, (0.3, 0.2, 0.12, 1))
    tiers = 4
    for t in range(tiers):
        top = y - height + t * height * 0.18
        half = height * (0.16 + t * 0.06)
        ctx.move_to(x, top)
        ctx.line_to(x - half, top + height * 0.32)
        ctx.line_to(x + half, top + height * 0.32)
        ctx.close_path()
        ctx.set_source_rgba(*jitter(mix(colour, (0, 0, 0, 1), t * 0.06), rng, 0.03))
        ctx.fill()
        ctx.move_to(x, top)
        ctx.line_to(x + half, top + height * 0.32)
        ctx.line_to(x, top + height * 0.32)
        ctx.close_path()
        ctx.set_source_rgba(0, 0, 0, 0.15)
        ctx.fill()


def flower(ctx, x, y, r, petal, centre, petals=5, turn=0.0):
    for k in range(petals):
        a = turn + 2 * math.pi * k / petals
        ctx.save()
        ctx.translate(x + math.cos(a) * r * 0.7, y + math.sin(a) * r * 0.7)
        ctx.rotate(a)
        ctx.scale(1, 0.6)
        ctx.arc(0, 0, r * 0.62, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgba(*petal)
        ctx.fill()
    disc(ctx, x, y, r * 0.38, centre)


def boat(ctx, x, y, size, hull, sail, rng, flag=None):
    """A small sailing boat whose waterline centre is (x, y)."""
    ctx.move_to(x - size, y - size * 0.25)
    ctx.line_to(x + size, y - size * 0.25)
    ctx.line_to(x + size * 0.7, y + size * 0.12)
    ctx.line_to(x - size * 0.75, y + size * 0.12)
    ctx.close_path()
    ctx.set_source_rgba(*hull)
    ctx.fill()
    fill_rect(ctx, x - size, y - size * 0.28, size * 2, size * 0.06, (1, 1, 1, 0.8))
    fill_rect(ctx, x - size * 0.03, y - size * 1.9, size * 0.06, size * 1.65, (0.35, 0.25, 0.18, 1))
    ctx.move_to(x + size * 0.06, y - size * 1.85)
    ctx.curve_to(x + size * 0.9, y - size * 1.2, x + size * 0.9, y - size * 0.7, x + size * 0.8, y - size * 0.4)
    ctx.line_to(x + size * 0.06, y - size * 0.4)
    ctx.close_path()
    ctx.set_source_rgba(*sail)
    ctx.fill()
    ctx.move_to(x - size * 0.06, y - size * 1.6)
    ctx.line_to(x - size * 0.75, y - size * 0.45)
    ctx.line_to(x - size * 0.06, y - size * 0.45)
    ctx.close_path()
    ctx.set_source_rgba(*mix(sail, (1, 1, 1, 1), 0.3))
    ctx.fill()
    if flag:
        ctx.move_to(x, y - size * 1.9)
        ctx.line_to(x - size * 0.35, y - size * 1.8)
        ctx.line_to(x, y - size * 1.7)
        ctx.close_path()
        ctx.set_source_rgba(*flag)
        ctx.fill()


def gull(ctx, x, y, size, colour=(1, 1, 1, 0.9)):
    ctx.set_line_width(max(1.5, size * 0.18))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(x - size, y)
    ctx.curve_to(x - size * 0.6, y - size * 0.6, x - size * 0.2, y - size * 0.4, x, y)
    ctx.curve_to(x + size * 0.2, y - size * 0.4, x + size * 0.6, y - size * 0.6, x + size, y)
    ctx.set_source_rgba(*colour)
    ctx.stroke()


def fish(ctx, x, y, size, body, stripe, facing=1):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(facing, 1)
    ctx.move_to(-size, 0)
    ctx.curve_to(-size * 0.4, -size * 0.7, size * 0.6, -size * 0.6, size, 0)
    ctx.curve_to(size * 0.6, size * 0.6, -size * 0.4, size * 0.7, -size, 0)
    ctx.close_path()
    ctx.set_source_rgba(*body)
    ctx.fill()
    ctx.move_to(-size * 0.85, 0)
    ctx.line_to(-size * 1.5, -size * 0.5)
    ctx.line_to(-size * 1.5, size * 0.5)
    ctx.close_path()
    ctx.fill()
    fill_rect(ctx, -size * 0.1, -size * 0.45, size * 0.22, size * 0.9, stripe)
    disc(ctx, size * 0.55, -size * 0.12, size * 0.12, (0.05, 0.05, 0.1, 1))
    ctx.restore()


def water(ctx, w, top, bottom, near, far, rng, strokes=900, light=(1, 1, 1, 0.35)):
    fill_rect(ctx, 0, top, w, bottom - top, linear(ctx, 0, top, 60, bottom, [(0, far), (1, near)]))
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    for _ in range(strokes):
        y = rng.uniform(top + 2, bottom)
        depth = (y - top) / max(1, bottom - top)
        x = rng.uniform(-20, w)
        length = 6 + depth * 30 * rng.uniform(0.5, 1.5)
        ctx.move_to(x, y)
        ctx.curve_to(x + length * 0.3, y - 1.5 - depth * 2, x + length * 0.7, y - 1.5 - depth * 2, x + length, y)
        tone = light if rng.random() < 0.55 else (0, 0.05, 0.15, 0.25)
        ctx.set_source_rgba(*tone)
        ctx.set_line_width(0.8 + depth * 2)
        ctx.stroke()


def reflect(surface, top, bottom, squash=1.0, alpha=0.45, ripple=3.0, rng=None):
    """Mirrors the picture above `top` into the water band below it, wavering line by line."""
    width = surface.get_width()
    data = numpy.ndarray((surface.get_height(), width, 4), numpy.uint8, surface.get_data(), 0,
                         (surface.get_stride(), 4, 1))
    surface.flush()
    source = data.copy()
    for y in range(top, bottom):
        depth = y - top
        src = int(top - 1 - depth / squash)
        if src < 0:
            break
        shift = int(ripple * math.sin(depth * 0.45 + (rng.uniform(0, 6) if rng else 0)) * (1 + depth / 80))
        row = numpy.roll(source[src], shift, axis=0).astype(numpy.float32)
        fade = alpha * max(0.0, 1 - depth / (bottom - top))
        data[y] = (data[y].astype(numpy.float32) * (1 - fade) + row * fade).astype(numpy.uint8)
    surface.mark_dirty()


def grain(surface, rng, amount=10, vignette=0.22, wash_strength=8):
    """Paper grain and a soft vignette: every pixel gets a little of its own noise."""
    surface.flush()
    height, width = surface.get_height(), surface.get_width()
    data = numpy.ndarray((height, width, 4), numpy.uint8, surface.get_data(), 0, (surface.get_stride(), 4, 1))
    generator = numpy.random.default_rng(rng.randrange(1 << 30))
    noise = generator.normal(0, amount, (height, width, 1))
    # A watercolour wash: soft blotches of light and shade about a tile wide, as on hand-laid paper.
    coarse = generator.normal(0, 1, (height // 84 + 3, width // 84 + 3))
    wash = numpy.asarray(Image.fromarray(((coarse * 40 + 128).clip(0, 255)).astype(numpy.uint8), "L").resize(
        (width, height), Image.BICUBIC), numpy.float32) - 128
    noise = noise + (wash * wash_strength / 40)[:, :, None]
    ys, xs = numpy.mgrid[0:height, 0:width]
    dist = numpy.sqrt(((xs - width / 2) / (width / 2)) ** 2 + ((ys - height / 2) / (height / 2)) ** 2)
    shade = 1 - vignette * numpy.clip(dist - 0.55, 0, 1) ** 1.5
    rgb_part = data[:, :, :3].astype(numpy.float32) * shade[:, :, None] + noise
    data[:, :, :3] = numpy.clip(rgb_part, 0, 255).astype(numpy.uint8)
    surface.mark_dirty()


def balloon(ctx, x, y, r, colours):
    """A hot-air balloon in vertical gores, with its basket."""
    for k, colour in enumerate(colours):
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1 - k / len(colours), 1)
        ctx.arc(0, 0, r, 0, 2 * math.pi)
        ctx.restore()
        ctx.set_source_rgba(*colour)
        ctx.fill()
    ctx.move_to(x - r * 0.7, y + r * 0.7)
    ctx.line_to(x - r * 0.18, y + r * 1.45)
    ctx.move_to(x + r * 0.7, y + r * 0.7)
    ctx.line_to(x + r * 0.18, y + r * 1.45)
    ctx.set_source_rgba(0.3, 0.2, 0.15, 0.9)
    ctx.set_line_width(1.2)
    ctx.stroke()
    fill_rect(ctx, x - r * 0.2, y + r * 1.45, r * 0.4, r * 0.3, (0.45, 0.3, 0.18, 1))


def kite(ctx, x, y, size, colour, tail, rng):
    ctx.move_to(x, y - size)
    ctx.line_to(x + size * 0.7, y)
    ctx.line_to(x, y + size * 1.2)
    ctx.line_to(x - size * 0.7, y)
    ctx.close_path()
    ctx.set_source_rgba(*colour)
    ctx.fill()
    ctx.move_to(x, y - size)
    ctx.line_to(x, y + size * 1.2)
    ctx.move_to(x - size * 0.7, y)
    ctx.line_to(x + size * 0.7, y)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.set_line_width(1)
    ctx.stroke()
    ctx.move_to(x, y + size * 1.2)
    for k in range(1, 6):
        ctx.line_to(x + (-1) ** k * size * 0.3, y + size * 1.2 + k * size * 0.45)
    ctx.set_source_rgba(*tail)
    ctx.set_line_width(1.5)
    ctx.stroke()


def duck(ctx, x, y, size, body=(0.95, 0.95, 0.92, 1)):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(1, 0.6)
    disc(ctx, 0, 0, size, body)
    ctx.restore()
    disc(ctx, size * 0.7, -size * 0.7, size * 0.45, body)
    ctx.move_to(size * 1.1, -size * 0.75)
    ctx.line_to(size * 1.5, -size * 0.6)
    ctx.line_to(size * 1.1, -size * 0.5)
    ctx.close_path()
    ctx.set_source_rgba(0.95, 0.6, 0.1, 1)
    ctx.fill()
    disc(ctx, size * 0.8, -size * 0.8, size * 0.08, (0.05, 0.05, 0.05, 1))
    ctx.arc(0, 0, size * 1.6, 0.1, math.pi - 0.1)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.set_line_width(1.2)
    ctx.stroke()


def lily(ctx, x, y, r, rng, bloom=None):
    turn = rng.uniform(0, 2 * math.pi)
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(1, 0.45)
    ctx.move_to(0, 0)
    ctx.arc(0, 0, r, turn + 0.4, turn + 2 * math.pi)
    ctx.close_path()
    ctx.restore()
    ctx.set_source_rgba(0.25, 0.55, 0.25, 1)
    ctx.fill()
    if bloom:
        flower(ctx, x, y - 2, r * 0.45, bloom, (1, 0.9, 0.4, 1), petals=7)


def light_streak(ctx, x, y0, y1, colour, rng):
    """A light's wavering reflection on water: short dashes running down."""
    y = y0
    while y < y1:
        width = rng.uniform(4, 12) * (1 + (y - y0) / 200)
        fill_rect(ctx, x - width / 2 + rng.uniform(-3, 3), y, width, 2.5, colour)
        y += rng.uniform(5, 9)


def jellyfish(ctx, x, y, size, colour):
    ctx.arc(x, y, size, math.pi, 2 * math.pi)
    ctx.close_path()
    ctx.set_source_rgba(*colour)
    ctx.fill()
    for k in range(5):
        tx = x - size * 0.8 + k * size * 0.4
        ctx.move_to(tx, y)
        ctx.curve_to(tx - 6, y + size * 0.6, tx + 6, y + size * 1.2, tx, y + size * 1.8)
        ctx.set_source_rgba(*colour)
        ctx.set_line_width(2)
        ctx.stroke()


def turtle(ctx, x, y, size):
    for dx, dy in [(-0.8, -0.6), (0.8, -0.6), (-0.7, 0.7), (0.7, 0.7)]:
        ctx.save()
        ctx.translate(x + dx * size, y + dy * size)
        ctx.scale(1, 0.5)
        disc(ctx, 0, 0, size * 0.4, (0.45, 0.65, 0.35, 1))
        ctx.restore()
    disc(ctx, x, y - size * 1.05, size * 0.3, (0.45, 0.65, 0.35, 1))
    disc(ctx, x, y, size * 0.85, (0.45, 0.35, 0.2, 1))
    for k in range(6):
        a = k * math.pi / 3
        disc(ctx, x + math.cos(a) * size * 0.45, y + math.sin(a) * size * 0.45, size * 0.2, (0.6, 0.5, 0.28, 1))
    disc(ctx, x, y, size * 0.25, (0.6, 0.5, 0.28, 1))
