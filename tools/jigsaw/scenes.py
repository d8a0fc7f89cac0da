"""The jigsaw levels' illustrations, one function per level. Each paints a 756 x 1008 picture full of local
detail, so that no two of its 48 pieces look alike: skies lean and carry clouds, birds or stars, grounds carry
grass, stones or ripples, and every building and plant is drawn with its own jitter.
"""

import math

from painting import (balloon, blades, boat, cloud, disc, duck, fill_rect, fish, flower, glow, gull, hill, house,
                      jellyfish, jitter, kite, light_streak, lily, linear, mix, mountain, pine, reflect, rgb,
                      round_tree, sky, speckle, sun, turtle, water)


def harbour(ctx, w, h, rng, surface):
    sky(ctx, w, h * 0.5, [(0, rgb("#5b8fd6")), (0.6, rgb("#a9c8ee")), (1, rgb("#ffd7b0"))], tilt=260)
    sun(ctx, 590, 250, 34, rgb("#fff1c4"))
    for x, y, s in [(140, 110, 46), (420, 70, 38), (650, 140, 30), (300, 200, 26), (80, 260, 22)]:
        cloud(ctx, x, y, s, rng)
    for k in range(9):
        gull(ctx, rng.uniform(40, 720), rng.uniform(60, 330), rng.uniform(6, 13))
    hill(ctx, w, h, 420, 50, rgb("#7ea88a"), rgb("#56806a"), rng)
    # The town climbs the far shore in rows.
    walls = ["#f2d1a0", "#e7a98a", "#f6e6c8", "#c9d8e8", "#f0c4c4", "#e8dca8", "#b9d3b0"]
    roofs = ["#b8503c", "#8f3e2f", "#c6693f", "#5d6f8a", "#a0453b"]
    for row, base in enumerate([455, 500, 545]):
        x = -10 + row * 18
        while x < w:
            bw = rng.uniform(48, 78)
            bh = rng.uniform(50, 80) + row * 6
            house(ctx, x, base, bw, bh, rgb(rng.choice(walls)), rgb(rng.choice(roofs)), rng)
            x += bw + rng.uniform(2, 10)
    fill_rect(ctx, 0, 545, w, 22, linear(ctx, 0, 545, 0, 567, [(0, rgb("#a09080")), (1, rgb("#6d6258"))]))
    for x in range(10, w, 38):
        fill_rect(ctx, x + rng.uniform(-3, 3), 548, 3, 16, (0.3, 0.26, 0.22, 0.5))
    water(ctx, w, 567, h, rgb("#1d4f7a"), rgb("#5b9ac4"), rng, strokes=1400)
    reflect(surface, 567, 760, squash=1.2, alpha=0.38, ripple=3, rng=rng)
    hulls = ["#c0392b", "#2e86c1", "#f4d03f", "#1e8449", "#8e44ad", "#e67e22"]
    sails = ["#fdfefe", "#f9e79f", "#fadbd8", "#d6eaf8"]
    for k, (x, y, s) in enumerate([(110, 690, 46), (330, 650, 38), (560, 720, 52), (240, 860, 64),
                                   (620, 910, 58), (440, 800, 30), (70, 940, 40)]):
        boat(ctx, x, y, s, rgb(hulls[k % len(hulls)]), rgb(rng.choice(sails)), rng, flag=rgb(rng.choice(hulls)))
        for i in range(4):
            fill_rect(ctx, x - s * 0.8 + i * s * 0.4, y + s * 0.16 + i * 3, s * 0.5, 2, (1, 1, 1, 0.25))
    for x, y in [(180, 760), (500, 900), (700, 680), (380, 970)]:
        disc(ctx, x, y, 8, rgb("#e74c3c"))
        disc(ctx, x, y - 3, 4, (1, 1, 1, 0.9))
    # Old pilings with a resting gull, a rowing boat and floating crates near the front.
    for k, x in enumerate([30, 330, 470, 720]):
        top = 900 + k * 12
        fill_rect(ctx, x, top, 16, h - top, rgb("#5b3a26"))
        fill_rect(ctx, x - 2, top, 20, 6, rgb("#7a5230"))
        fill_rect(ctx, x, top + 30, 16, 4, rgb("#c9b79c"))
    disc(ctx, 338, 896, 8, (1, 1, 1, 0.95))
    disc(ctx, 346, 890, 4, (1, 1, 1, 0.95))
    ctx.move_to(120, 990)
    ctx.curve_to(150, 1008, 230, 1008, 260, 990)
    ctx.line_to(120, 990)
    ctx.set_source_rgba(*rgb("#f4a261"))
    ctx.fill()
    fill_rect(ctx, 110, 975, 160, 4, rgb("#7a5230"))
    for x, y, colour in [(560, 990, "#c89b6d"), (600, 1000, "#a0714f"), (420, 940, "#c89b6d")]:
        fill_rect(ctx, x, y - 18, 26, 18, rgb(colour))
        fill_rect(ctx, x, y - 10, 26, 2, rgb("#6f4a31"))
    for x, y in [(660, 960), (250, 920)]:
        ctx.arc(x, y, 12, 0, 2 * math.pi)
        ctx.set_source_rgba(*rgb("#f1faee"))
        ctx.set_line_width(7)
        ctx.stroke()
        for a in range(4):
            ctx.arc(x, y, 12, a * math.pi / 2, a * math.pi / 2 + 0.5)
            ctx.set_source_rgba(*rgb("#e63946"))
            ctx.stroke()


def garden(ctx, w, h, rng, surface):
    sky(ctx, w, 330, [(0, rgb("#6fb4ec")), (1, rgb("#d6ecfb"))], tilt=200)
    for x, y, s in [(130, 90, 40), (470, 60, 34), (640, 170, 28), (300, 200, 22)]:
        cloud(ctx, x, y, s, rng)
    for x in range(-20, w + 40, 70):
        round_tree(ctx, x + rng.uniform(-15, 15), 320, rng.uniform(90, 130), rgb(rng.choice(["#3e8e41", "#2f7d4a",
                                                                                            "#4f9a3a"])), rng)
    fill_rect(ctx, 0, 300, w, h - 300, linear(ctx, 0, 300, 80, h, [(0, rgb("#7cbf5a")), (1, rgb("#3f8a3a"))]))
    blades(ctx, 0, w, 320, h, 2600, [rgb("#5aa845"), rgb("#3f8a3a"), rgb("#8fcf63")], rng, (8, 26))
    # A gravel path that winds into the distance.
    ctx.move_to(340, 330)
    ctx.curve_to(250, 480, 520, 640, 120, h)
    ctx.line_to(520, h)
    ctx.curve_to(700, 640, 350, 480, 385, 330)
    ctx.close_path()
    ctx.set_source(linear(ctx, 0, 330, 0, h, [(0, rgb("#e9dcc0")), (1, rgb("#c9b48c"))]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    for _ in range(1400):
        t = rng.random()
        disc(ctx, rng.uniform(0, w), 330 + t * (h - 330), 1 + t * 3.5, jitter(rgb("#a89570"), rng, 0.08))
    for _ in range(160):
        t = rng.random()
        x, y = rng.uniform(0, w), 330 + t * (h - 330)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rng.uniform(0, math.pi))
        ctx.scale(1, 0.5)
        disc(ctx, 0, 0, 2 + t * 5, rgb(rng.choice(["#ff7eb9", "#f1c40f", "#e74c3c", "#8fcf63", "#c7782a",
                                                      "#ffffff"])))
        ctx.restore()
    ctx.restore()
    # A fountain in the middle of the lawn.
    ctx.save()
    ctx.translate(560, 470)
    ctx.scale(1, 0.35)
    disc(ctx, 0, 0, 95, rgb("#b8b1a6"))
    disc(ctx, 0, -8, 80, rgb("#6fb6d8"))
    ctx.restore()
    fill_rect(ctx, 552, 360, 16, 105, rgb("#c9c2b6"))
    disc(ctx, 560, 360, 26, rgb("#d5cfc4"))
    for k in range(14):
        a = math.pi * (0.15 + 0.7 * k / 13)
        ctx.move_to(560, 340)
        ctx.curve_to(560 + math.cos(a) * 40, 300, 560 + math.cos(a) * 70, 330, 560 + math.cos(a) * 80, 460)
        ctx.set_source_rgba(0.8, 0.93, 1, 0.7)
        ctx.set_line_width(2)
        ctx.stroke()
    petals = ["#e74c3c", "#f1c40f", "#ff7eb9", "#9b59b6", "#ffffff", "#ff9f43", "#5dade2"]
    for _ in range(520):
        y = rng.uniform(360, h)
        x = rng.uniform(0, w)
        t = (y - 330) / (h - 330)
        if path_left(t) - 10 < x < path_right(t) + 10:
            continue
        flower(ctx, x, y, 3 + t * 11, rgb(rng.choice(petals)), rgb("#f9e79f"), petals=rng.choice([5, 6, 8]),
               turn=rng.uniform(0, 3))
    for x, y in [(110, 420), (660, 640), (210, 780)]:
        for k in range(2):
            ctx.save()
            ctx.translate(x, y)
            ctx.rotate((-1) ** k * 0.5)
            ctx.scale(1, 0.55)
            disc(ctx, (-1) ** k * 9, 0, 10, rgb(rng.choice(["#f39c12", "#8e44ad", "#3498db"])))
            ctx.restore()
    # Stepping stones and a watering can on the path, a cat beside it.
    for k, (x, y, r) in enumerate([(330, 560, 14), (345, 640, 18), (300, 730, 22), (230, 840, 28), (260, 950, 32)]):
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1.3, 0.55)
        disc(ctx, 0, 0, r, jitter(rgb("#8f8a80"), rng, 0.06))
        disc(ctx, -r * 0.2, -r * 0.25, r * 0.6, jitter(rgb("#aba597"), rng, 0.05))
        ctx.restore()
    fill_rect(ctx, 380, 880, 46, 40, rgb("#2a9d8f"))
    ctx.move_to(426, 890)
    ctx.line_to(466, 866)
    ctx.set_source_rgba(*rgb("#2a9d8f"))
    ctx.set_line_width(6)
    ctx.stroke()
    ctx.arc(403, 880, 16, math.pi, 2 * math.pi)
    ctx.set_line_width(4)
    ctx.stroke()
    disc(ctx, 120, 990, 22, rgb("#f4a261"))
    disc(ctx, 140, 960, 14, rgb("#f4a261"))
    for dx in (-8, 8):
        ctx.move_to(140 + dx - 5, 950)
        ctx.line_to(140 + dx, 938)
        ctx.line_to(140 + dx + 5, 950)
        ctx.close_path()
        ctx.set_source_rgba(*rgb("#f4a261"))
        ctx.fill()
    # A little pond at the front, with lilies.
    ctx.save()
    ctx.translate(650, 950)
    ctx.scale(1.6, 0.6)
    disc(ctx, 0, 0, 70, rgb("#8c8678"))
    disc(ctx, 0, -4, 62, rgb("#4fa3c7"))
    ctx.restore()
    for x, y, r in [(620, 940, 16), (690, 960, 12), (600, 975, 10)]:
        lily(ctx, x, y, r, rng, bloom=rgb("#ffc2d1") if r > 12 else None)
    duck(ctx, 700, 930, 10)
    # A bench beside the path.
    fill_rect(ctx, 80, 560, 130, 12, rgb("#8d5a3b"))
    fill_rect(ctx, 80, 530, 130, 10, rgb("#9c6644"))
    for x in (88, 196):
        fill_rect(ctx, x, 530, 6, 60, rgb("#5b3a26"))


def bezier(p0, p1, p2, p3, t):
    u = 1 - t
    return u ** 3 * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t ** 3 * p3


def path_left(t):
    return bezier(340, 250, 520, 120, t)


def path_right(t):
    return bezier(385, 350, 700, 520, t)


def market(ctx, w, h, rng, surface):
    sky(ctx, w, 260, [(0, rgb("#89c2f0")), (1, rgb("#fbe6c2"))], tilt=240)
    cloud(ctx, 560, 90, 36, rng)
    cloud(ctx, 170, 60, 30, rng)
    facades = ["#e8b27c", "#d98f6a", "#f3dcb2", "#c97b63", "#e6c79c", "#b9927a"]
    x = -10
    while x < w:
        bw = rng.uniform(110, 170)
        bh = rng.uniform(230, 330)
        house(ctx, x, 470, bw, bh, rgb(rng.choice(facades)), rgb(rng.choice(["#8e4a36", "#6e3b2b", "#a3553c"])),
              rng, roof_height=rng.uniform(30, 60))
        x += bw
    # Bunting strung across the street.
    for row, (y0, sag) in enumerate([(120, 60), (200, 45)]):
        ctx.move_to(0, y0)
        ctx.curve_to(250, y0 + sag, 500, y0 + sag, w, y0)
        ctx.set_source_rgba(0.3, 0.25, 0.2, 0.9)
        ctx.set_line_width(2)
        ctx.stroke()
        for k in range(22):
            t = (k + 0.5) / 22
            px = t * w
            py = y0 + sag * 4 * t * (1 - t) * 0.75 + 4
            ctx.move_to(px - 11, py)
            ctx.line_to(px + 11, py)
            ctx.line_to(px, py + 24)
            ctx.close_path()
            ctx.set_source_rgba(*rgb(["#e74c3c", "#f1c40f", "#3498db", "#2ecc71", "#9b59b6"][(k + row) % 5]))
            ctx.fill()
    fill_rect(ctx, 0, 470, w, h - 470, linear(ctx, 0, 470, 0, h, [(0, rgb("#b5a58f")), (1, rgb("#8a7a66"))]))
    # Cobbles, smaller towards the back.
    for row in range(40):
        y = 470 + (row / 40) ** 1.4 * (h - 470)
        size = 6 + row * 0.9
        x = rng.uniform(-size, 0)
        while x < w:
            ctx.save()
            ctx.translate(x, y)
            ctx.scale(1, 0.55)
            disc(ctx, 0, 0, size * rng.uniform(0.8, 1.1), jitter(rgb("#9e8e78"), rng, 0.07))
            ctx.restore()
            x += size * 2.1
    stripes = [("#c0392b", "#fdfefe"), ("#27ae60", "#fdfefe"), ("#2980b9", "#f9e79f"), ("#8e44ad", "#fdebd0"),
               ("#d35400", "#fdfefe")]
    produce = [["#ff8c1a", "#ffa630"], ["#d62828", "#ff4d4d"], ["#7cb518", "#a7c957"], ["#6a4c93", "#8e6bbf"],
               ["#ffd166", "#ffe08a"], ["#2d6a4f", "#40916c"]]
    for k, (x, y, sw) in enumerate([(20, 610, 220), (270, 580, 210), (500, 620, 236), (60, 850, 300),
                                    (400, 880, 330)]):
        a, b = stripes[k % len(stripes)]
        fill_rect(ctx, x + 8, y - 150, 6, 150, rgb("#5b3a26"))
        fill_rect(ctx, x + sw - 14, y - 150, 6, 150, rgb("#5b3a26"))
        for i in range(8):
            ctx.move_to(x + i * sw / 8, y - 150)
            ctx.line_to(x + (i + 1) * sw / 8, y - 150)
            ctx.line_to(x + (i + 1) * sw / 8 + 6, y - 100)
            ctx.line_to(x + i * sw / 8 + 6, y - 100)
            ctx.close_path()
            ctx.set_source_rgba(*rgb(a if i % 2 == 0 else b))
            ctx.fill()
            disc(ctx, x + (i + 0.5) * sw / 8 + 6, y - 100, sw / 16, rgb(a if i % 2 == 0 else b))
        fill_rect(ctx, x, y - 50, sw, 50, linear(ctx, 0, y - 50, 0, y, [(0, rgb("#a0714f")), (1, rgb("#6f4a31"))]))
        for c in range(3):
            cx = x + 10 + c * (sw - 20) / 3
            cw = (sw - 30) / 3
            fill_rect(ctx, cx, y - 70, cw, 24, rgb("#c89b6d"))
            colours = produce[(k * 3 + c) % len(produce)]
            for _ in range(int(cw * 0.9)):
                disc(ctx, rng.uniform(cx + 5, cx + cw - 5), rng.uniform(y - 82, y - 62), rng.uniform(4, 7),
                     jitter(rgb(rng.choice(colours)), rng, 0.06))
    # Crates and baskets on the cobbles in front.
    for x, y, colour in [(120, 990, "#ff8c1a"), (300, 1000, "#d62828"), (620, 985, "#7cb518")]:
        fill_rect(ctx, x - 40, y - 40, 80, 40, rgb("#a0714f"))
        for i in range(3):
            fill_rect(ctx, x - 40, y - 38 + i * 13, 80, 2, rgb("#6f4a31"))
        speckle(ctx, x - 36, x + 36, y - 52, y - 40, 30, [rgb(colour)], rng, (5, 8))


def lake(ctx, w, h, rng, surface):
    sky(ctx, w, 520, [(0, rgb("#3b4d8f")), (0.55, rgb("#d98e73")), (1, rgb("#ffd9a0"))], tilt=300)
    for _ in range(90):
        y = rng.uniform(0, 200)
        disc(ctx, rng.uniform(0, w), y, rng.uniform(0.6, 1.8), (1, 1, 0.92, 0.9 * (1 - y / 220)))
    for k in range(9):
        gull(ctx, 90 + k * 22 + rng.uniform(-6, 6), 150 + k * 9 + rng.uniform(-6, 6), 7, (0.2, 0.15, 0.25, 0.8))
    sun(ctx, 445, 262, 40, rgb("#ffe2a6"))
    for x, y, s in [(520, 120, 40), (150, 170, 28), (660, 250, 24)]:
        cloud(ctx, x, y, s, rng, colour=rgb("#f6c6b4", 0.8), shade=rgb("#9d7aa0", 0.7))
    mountain(ctx, w, h, 520, [(120, 260), (330, 340), (560, 300), (720, 230)], rgb("#6d6fa8"),
             rgb("#f7f3ff"), rng)
    mountain(ctx, w, h, 560, [(40, 150), (250, 190), (480, 160), (680, 200)], rgb("#4c5d86"), rgb("#dde6f7"),
             rng)
    for _ in range(70):
        x, y = rng.uniform(0, w), rng.uniform(300, 560)
        ctx.move_to(x, y)
        ctx.rel_line_to(rng.uniform(-30, 30), rng.uniform(20, 60))
        ctx.set_source_rgba(0.1, 0.1, 0.25, rng.uniform(0.1, 0.3))
        ctx.set_line_width(rng.uniform(1, 3))
        ctx.stroke()
    for k in range(40):
        pine(ctx, rng.uniform(0, w), rng.uniform(500, 560), rng.uniform(18, 34), rgb("#33524a"), rng)
    # A waterfall down the slopes.
    ctx.move_to(605, 330)
    ctx.curve_to(600, 400, 615, 460, 608, 560)
    ctx.set_source_rgba(0.9, 0.95, 1, 0.8)
    ctx.set_line_width(6)
    ctx.stroke()
    for x in range(-10, w + 20, 24):
        pine(ctx, x + rng.uniform(-6, 6), 600 + rng.uniform(-4, 6), rng.uniform(70, 120), rgb("#2b4a3f"), rng)
    house(ctx, 330, 602, 60, 34, rgb("#8d5a3b"), rgb("#5b1e1a"), rng, lit=0.5)
    fill_rect(ctx, 372, 552, 8, 22, rgb("#4a2c20"))
    for k in range(5):
        disc(ctx, 378 + k * 6, 540 - k * 12, 5 + k * 2, (0.85, 0.85, 0.9, 0.35 - k * 0.05))
    water(ctx, w, 600, 900, rgb("#243b5c"), rgb("#8c7fa8"), rng, strokes=900, light=(1, 0.9, 0.8, 0.3))
    reflect(surface, 600, 900, squash=1.0, alpha=0.55, ripple=2.5, rng=rng)
    # A jetty, lilies and ducks on the water.
    fill_rect(ctx, 40, 700, 150, 12, rgb("#8d6244"))
    for x in range(46, 190, 30):
        fill_rect(ctx, x, 712, 6, 40, rgb("#5b3a26"))
    for x, y, r in [(300, 840, 26), (350, 870, 20), (640, 830, 24), (120, 860, 30), (700, 880, 18),
                    (560, 860, 16)]:
        lily(ctx, x, y, r, rng, bloom=rgb(rng.choice(["#ffc2d1", "#ffffff"])) if r > 20 else None)
    for x, y, s in [(250, 680, 12), (280, 700, 9), (660, 700, 13), (470, 650, 8)]:
        duck(ctx, x, y, s, rgb(rng.choice(["#f4efe6", "#8d6e4a"])))
    # A canoe on the water.
    ctx.move_to(420, 760)
    ctx.curve_to(470, 790, 580, 790, 630, 760)
    ctx.curve_to(560, 772, 490, 772, 420, 760)
    ctx.set_source_rgba(*rgb("#c0392b"))
    ctx.fill()
    disc(ctx, 520, 752, 8, rgb("#2c3e50"))
    # The near shore: rocks, reeds and grass.
    hill(ctx, w, h, 920, 30, rgb("#5a6b3a"), rgb("#34421f"), rng)
    for x, y, r in [(80, 930, 46), (200, 960, 30), (600, 940, 52), (700, 980, 34), (380, 990, 24)]:
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1, 0.65)
        disc(ctx, 0, 0, r, rgb("#4e4b55"))
        disc(ctx, -r * 0.2, -r * 0.25, r * 0.7, rgb("#6a6772"))
        disc(ctx, -r * 0.35, -r * 0.4, r * 0.3, rgb("#858290"))
        ctx.restore()
    blades(ctx, 0, w, 900, h, 420, [rgb("#6e8a3a"), rgb("#4b6b2a"), rgb("#a3b55a")], rng, (14, 50), 2)
    camp(ctx, w, rng)


def camp(ctx, w, rng):
    """A tent, a campfire and wildflowers on the lake's near shore."""
    ctx.move_to(470, 990)
    ctx.line_to(540, 900)
    ctx.line_to(610, 990)
    ctx.close_path()
    ctx.set_source_rgba(*rgb("#e76f51"))
    ctx.fill()
    ctx.move_to(540, 900)
    ctx.line_to(560, 990)
    ctx.line_to(520, 990)
    ctx.close_path()
    ctx.set_source_rgba(*rgb("#7a2e1f"))
    ctx.fill()
    for k in range(4):
        ctx.move_to(140 + k * 8, 990)
        ctx.line_to(170 - k * 6, 970)
        ctx.set_source_rgba(*rgb("#5b3a26"))
        ctx.set_line_width(4)
        ctx.stroke()
    glow(ctx, 155, 965, 40, rgb("#ffb347"), 0.7)
    for dx, size, colour in [(0, 20, "#ff6b35"), (-6, 12, "#ffd166"), (6, 10, "#ffd166")]:
        ctx.move_to(155 + dx - size * 0.4, 975)
        ctx.curve_to(155 + dx - size * 0.4, 960, 155 + dx, 955 - size, 155 + dx, 950 - size * 0.5)
        ctx.curve_to(155 + dx, 955 - size, 155 + dx + size * 0.4, 960, 155 + dx + size * 0.4, 975)
        ctx.close_path()
        ctx.set_source_rgba(*rgb(colour))
        ctx.fill()
    for _ in range(70):
        flower(ctx, rng.uniform(0, w), rng.uniform(930, 1008), rng.uniform(3, 6),
               rgb(rng.choice(["#ffffff", "#ffd23f", "#c77dff", "#ff8fab"])), rgb("#f9e79f"))



def windmill_scene(ctx, w, h, rng, surface, with_sails=True):
    sky(ctx, w, 560, [(0, rgb("#5aa0e0")), (1, rgb("#e4f2fc"))], tilt=220)
    for x, y, s in [(120, 120, 44), (360, 80, 30), (620, 200, 40), (250, 300, 24), (700, 60, 22)]:
        cloud(ctx, x, y, s, rng)
    hill(ctx, w, h, 540, 40, rgb("#8cc56a"), rgb("#6aa84f"), rng)
    # Tulip fields in bands of colour running to the horizon.
    colours = ["#e63946", "#ffb703", "#f72585", "#ffffff", "#fb8500", "#9d4edd"]
    for band_index in range(9):
        y0 = 560 + (band_index / 9) ** 1.5 * (h - 560)
        y1 = 560 + ((band_index + 1) / 9) ** 1.5 * (h - 560)
        colour = rgb(colours[band_index % len(colours)])
        fill_rect(ctx, 0, y0, w, y1 - y0, linear(ctx, 0, y0, w, y1, [(0, colour), (1, mix(colour, (0, 0, 0, 1),
                                                                                                  0.2))]))
        fill_rect(ctx, 0, y1 - 3, w, 3 + band_index * 1.5, rgb("#4c8a3a"))
        size = 2 + band_index * 1.3
        for _ in range(int(140 + band_index * 30)):
            x = rng.uniform(0, w)
            y = rng.uniform(y0, y1)
            disc(ctx, x, y, size, jitter(mix(colour, (1, 1, 1, 1), rng.uniform(0, 0.3)), rng, 0.05))
            fill_rect(ctx, x - 0.5, y, 1 + band_index * 0.3, size * 1.6, (0.25, 0.5, 0.2, 0.8))
    # A farmhouse and a fence.
    house(ctx, 80, 560, 120, 70, rgb("#f3e3c3"), rgb("#8e2f25"), rng)
    round_tree(ctx, 230, 560, 70, rgb("#3f8a3a"), rng)
    for x in range(0, w, 26):
        fill_rect(ctx, x, 600, 4, 26, rgb("#f5f5f0"))
    fill_rect(ctx, 0, 606, w, 3, rgb("#f5f5f0"))
    fill_rect(ctx, 0, 616, w, 3, rgb("#f5f5f0"))
    windmill_tower(ctx)
    if with_sails:
        windmill_sails(ctx, *WINDMILL_HUB, 0.35)


WINDMILL_HUB = (520, 330)
WINDMILL_ARM = 215


def windmill_tower(ctx):
    hx, hy = WINDMILL_HUB
    ctx.move_to(hx - 45, hy - 20)
    ctx.line_to(hx + 45, hy - 20)
    ctx.line_to(hx + 80, 600)
    ctx.line_to(hx - 80, 600)
    ctx.close_path()
    ctx.set_source(linear(ctx, hx - 80, 0, hx + 80, 0, [(0, rgb("#b9805a")), (1, rgb("#7a4e35"))]))
    ctx.fill()
    for k in range(10):
        y = hy + k * 27
        fill_rect(ctx, hx - 50 - k * 3, y, 100 + k * 6, 2, (0, 0, 0, 0.15))
    ctx.move_to(hx - 55, hy - 15)
    ctx.line_to(hx, hy - 85)
    ctx.line_to(hx + 55, hy - 15)
    ctx.close_path()
    ctx.set_source_rgba(*rgb("#4a2c20"))
    ctx.fill()
    fill_rect(ctx, hx - 14, 555, 28, 45, rgb("#3b2418"))
    for y in (420, 490):
        fill_rect(ctx, hx - 10, y, 20, 24, rgb("#f8e7a6"))
    fill_rect(ctx, hx - 85, 520, 170, 8, rgb("#5b3a26"))


def windmill_sails(ctx, hx, hy, turn):
    """Four lattice sails about the hub."""
    for k in range(4):
        ctx.save()
        ctx.translate(hx, hy)
        ctx.rotate(turn + k * math.pi / 2)
        fill_rect(ctx, -4, -WINDMILL_ARM, 8, WINDMILL_ARM, rgb("#5b3a26"))
        fill_rect(ctx, 6, -WINDMILL_ARM + 8, 44, WINDMILL_ARM - 40, rgb("#f3eee3", 0.95))
        for i in range(8):
            fill_rect(ctx, 6, -WINDMILL_ARM + 8 + i * (WINDMILL_ARM - 40) / 8, 44, 2, rgb("#7a5a40"))
        fill_rect(ctx, 27, -WINDMILL_ARM + 8, 2, WINDMILL_ARM - 40, rgb("#7a5a40"))
        ctx.restore()
    disc(ctx, hx, hy, 14, rgb("#3b2418"))
    disc(ctx, hx, hy, 6, rgb("#c9a27a"))


def windmill(ctx, w, h, rng, surface):
    windmill_scene(ctx, w, h, rng, surface, with_sails=True)


def reef(ctx, w, h, rng, surface):
    fill_rect(ctx, 0, 0, w, h, linear(ctx, 0, 0, 200, h, [(0, rgb("#4fc3d9")), (0.5, rgb("#1a7fa8")),
                                                           (1, rgb("#0b3d66"))]))
    # Light falling from the surface in rays.
    for k in range(7):
        x = 60 + k * 110 + rng.uniform(-30, 30)
        ctx.move_to(x - 20, 0)
        ctx.line_to(x + 25, 0)
        ctx.line_to(x + 160, h * 0.8)
        ctx.line_to(x + 60, h * 0.8)
        ctx.close_path()
        ctx.set_source(linear(ctx, 0, 0, 0, h * 0.8, [(0, (1, 1, 1, 0.22)), (1, (1, 1, 1, 0))]))
        ctx.fill()
    for _ in range(60):
        ctx.move_to(rng.uniform(0, w), rng.uniform(0, 20))
        ctx.rel_line_to(rng.uniform(10, 40), 0)
        ctx.set_source_rgba(1, 1, 1, 0.35)
        ctx.set_line_width(2)
        ctx.stroke()
    glow(ctx, 560, 10, 160, rgb("#ffffff"), 0.5)
    manta(ctx, 200, 150, 70)
    for x, y, s in [(680, 180, 20), (420, 300, 15), (60, 330, 17), (300, 60, 13)]:
        jellyfish(ctx, x, y, s, rgb(rng.choice(["#f6d6ff", "#ffd6e0", "#d6f6ff"]), 0.75))
    hill(ctx, w, h, 860, 50, rgb("#e8d7a8"), rgb("#b89c68"), rng)
    for _ in range(400):
        x, y = rng.uniform(0, w), rng.uniform(840, h)
        ctx.move_to(x, y)
        ctx.rel_curve_to(6, -3, 14, -3, 20, 0)
        ctx.set_source_rgba(0.6, 0.48, 0.3, 0.4)
        ctx.set_line_width(1.5)
        ctx.stroke()
    coral_colours = ["#ff6f59", "#ff9f1c", "#e056fd", "#f9c74f", "#43aa8b", "#f15bb5"]
    for k in range(11):
        branch_coral(ctx, 30 + k * 68 + rng.uniform(-20, 20), 880 + rng.uniform(-10, 40), rng.uniform(80, 170),
                     rgb(rng.choice(coral_colours)), rng, depth=4)
    for _ in range(14):
        x, y = rng.uniform(0, w), rng.uniform(900, h - 10)
        colour = rgb(rng.choice(["#ff5d8f", "#ffd23f", "#9b5de5"]))
        for a in range(12):
            ang = math.pi + math.pi * a / 11
            ctx.move_to(x, y)
            ctx.line_to(x + math.cos(ang) * 22, y + math.sin(ang) * 26)
            ctx.set_source_rgba(*colour)
            ctx.set_line_width(3)
            ctx.stroke()
    for x, y in [(120, 980), (650, 960), (420, 1000), (300, 940), (520, 985), (40, 930)]:
        star_fish(ctx, x, y, rng.uniform(12, 20), rgb(rng.choice(["#ff7f11", "#e63946", "#ffd166"])), rng)
    for _ in range(40):
        x, y = rng.uniform(0, w), rng.uniform(900, h)
        ctx.arc(x, y, rng.uniform(4, 8), math.pi, 2 * math.pi)
        ctx.close_path()
        ctx.set_source_rgba(*jitter(rgb("#fff1e6"), rng, 0.08))
        ctx.fill()
    schools = [("#ffd60a", "#1d3557"), ("#ff595e", "#ffffff"), ("#8ac926", "#1982c4"), ("#ff924c", "#ffffff"),
               ("#6a4c93", "#ffca3a")]
    for k, (cx, cy) in enumerate([(150, 200), (520, 320), (260, 520), (600, 620), (100, 720), (430, 130)]):
        body, stripe = schools[k % len(schools)]
        facing = 1 if k % 2 == 0 else -1
        for _ in range(rng.randint(4, 9)):
            fish(ctx, cx + rng.uniform(-90, 90), cy + rng.uniform(-50, 50), rng.uniform(12, 26), rgb(body),
                 rgb(stripe), facing)
    fish(ctx, 380, 420, 60, rgb("#3a86ff"), rgb("#ffbe0b"), -1)
    for x, y, s in [(90, 460, 24), (660, 470, 18), (520, 90, 16), (230, 640, 14)]:
        jellyfish(ctx, x, y, s, rgb("#f6d6ff", 0.75))
    turtle(ctx, 560, 520, 34)
    turtle(ctx, 150, 560, 22)
    for k in range(12):
        fish(ctx, rng.uniform(20, 740), rng.uniform(380, 760), rng.uniform(8, 16),
             rgb(rng.choice(["#ff006e", "#ffbe0b", "#8338ec", "#06d6a0", "#ff9f1c"])), rgb("#ffffff"),
             rng.choice([-1, 1]))
    for _ in range(70):
        r = rng.uniform(2, 8)
        x, y = rng.uniform(0, w), rng.uniform(0, 900)
        ctx.arc(x, y, r, 0, 2 * math.pi)
        ctx.set_source_rgba(1, 1, 1, 0.5)
        ctx.set_line_width(1.2)
        ctx.stroke()
        disc(ctx, x - r * 0.3, y - r * 0.3, r * 0.25, (1, 1, 1, 0.7))


def manta(ctx, x, y, size):
    ctx.move_to(x - size, y)
    ctx.curve_to(x - size * 0.5, y - size * 0.45, x - size * 0.2, y - size * 0.3, x, y - size * 0.35)
    ctx.curve_to(x + size * 0.2, y - size * 0.3, x + size * 0.5, y - size * 0.45, x + size, y)
    ctx.curve_to(x + size * 0.4, y + size * 0.15, x + size * 0.15, y + size * 0.4, x, y + size * 0.45)
    ctx.curve_to(x - size * 0.15, y + size * 0.4, x - size * 0.4, y + size * 0.15, x - size, y)
    ctx.set_source_rgba(0.08, 0.2, 0.32, 0.85)
    ctx.fill()
    ctx.move_to(x, y + size * 0.45)
    ctx.line_to(x + size * 0.1, y + size * 1.2)
    ctx.set_source_rgba(0.08, 0.2, 0.32, 0.85)
    ctx.set_line_width(2)
    ctx.stroke()


def branch_coral(ctx, x, y, length, colour, rng, depth):
    if depth == 0 or length < 8:
        disc(ctx, x, y, 5, mix(colour, (1, 1, 1, 1), 0.3))
        return
    angle = -math.pi / 2 + rng.uniform(-0.5, 0.5)
    for _ in range(2):
        a = angle + rng.uniform(-0.6, 0.6)
        x1 = x + math.cos(a) * length * 0.5
        y1 = y + math.sin(a) * length * 0.5
        ctx.move_to(x, y)
        ctx.line_to(x1, y1)
        ctx.set_source_rgba(*jitter(colour, rng, 0.05))
        ctx.set_line_width(2 + depth * 2.2)
        ctx.set_line_cap(1)
        ctx.stroke()
        branch_coral(ctx, x1, y1, length * 0.7, colour, rng, depth - 1)


def star_fish(ctx, x, y, r, colour, rng):
    turn = rng.uniform(0, 1)
    ctx.move_to(x + math.cos(turn) * r, y + math.sin(turn) * r)
    for k in range(1, 10):
        a = turn + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.42
        ctx.line_to(x + math.cos(a) * rr, y + math.sin(a) * rr)
    ctx.close_path()
    ctx.set_source_rgba(*colour)
    ctx.fill()


def city(ctx, w, h, rng, surface):
    sky(ctx, w, 640, [(0, rgb("#0b1030")), (0.7, rgb("#283a7a")), (1, rgb("#c26d8a"))], tilt=260)
    for _ in range(260):
        disc(ctx, rng.uniform(0, w), rng.uniform(0, 480) ** 1.0, rng.uniform(0.5, 1.8),
             (1, 1, 0.9, rng.uniform(0.4, 1.0)))
    glow(ctx, 600, 140, 160, rgb("#fff4d0"), 0.25)
    disc(ctx, 600, 140, 46, rgb("#fff7df"))
    disc(ctx, 585, 130, 8, rgb("#e8dcc0"))
    disc(ctx, 615, 155, 6, rgb("#e8dcc0"))
    for layer, (base, tone, lit) in enumerate([(560, "#2a3163", 0.15), (620, "#1c214a", 0.3)]):
        x = -10
        while x < w:
            bw = rng.uniform(40, 90)
            bh = rng.uniform(120, 330) * (1.15 if layer == 0 else 0.9)
            fill_rect(ctx, x, base - bh, bw, bh, rgb(tone))
            if rng.random() < 0.3:
                fill_rect(ctx, x + bw / 2 - 2, base - bh - 30, 4, 30, rgb(tone))
                disc(ctx, x + bw / 2, base - bh - 30, 3, rgb("#ff4d4d"))
            for wy in range(int(base - bh + 10), int(base - 10), 16):
                for wx in range(int(x + 6), int(x + bw - 8), 12):
                    if rng.random() < lit + 0.25:
                        colour = rgb(rng.choice(["#ffd77a", "#fff1b8", "#9fd3ff", "#ffb36b"]))
                        fill_rect(ctx, wx, wy, 6, 8, colour)
            x += bw + rng.uniform(0, 8)
    water(ctx, w, 620, h, rgb("#0a0f2a"), rgb("#3b3f78"), rng, strokes=700, light=(1, 0.85, 0.6, 0.25))
    reflect(surface, 620, 900, squash=0.9, alpha=0.6, ripple=4, rng=rng)
    for k in range(24):
        light_streak(ctx, 17 + k * 31, 720, 900, rgb("#ffd77a", 0.5), rng)
    # A bridge of lit arches over the river.
    fill_rect(ctx, 0, 700, w, 16, rgb("#3a3a5a"))
    for k in range(6):
        cx = 60 + k * 128
        ctx.arc(cx, 760, 58, math.pi, 2 * math.pi)
        ctx.set_source_rgba(*rgb("#3a3a5a"))
        ctx.set_line_width(14)
        ctx.stroke()
        fill_rect(ctx, cx + 56, 716, 14, 120, rgb("#2c2c48"))
    for k in range(24):
        x = 16 + k * 31 + rng.uniform(-4, 4)
        lamp = rgb(rng.choice(["#ffd77a", "#ffb36b", "#9fd3ff", "#fff1b8"]))
        fill_rect(ctx, x, 684, 2, 16, rgb("#8888aa"))
        glow(ctx, x + 1, 682, rng.uniform(8, 16), lamp, 0.8)
        disc(ctx, x + 1, 682, 3, rgb("#fff1b8"))
    for x, colour in [(70, "#e63946"), (230, "#ffd23f"), (380, "#4cc9f0"), (520, "#f1faee"), (690, "#7ae582")]:
        fill_rect(ctx, x, 691, 34, 9, rgb(colour))
        fill_rect(ctx, x + 6, 685, 20, 7, rgb(colour))
        disc(ctx, x + 34, 696, 2.5, rgb("#fff7c0"))
    light_streak(ctx, 600, 630, 1000, rgb("#fff4d0", 0.45), rng)
    for k, (x, y, colour) in enumerate([(140, 260, "#ff5d8f"), (330, 200, "#7ae582"), (200, 380, "#ffd23f")]):
        for a in range(24):
            ang = 2 * math.pi * a / 24
            r = rng.uniform(40, 70)
            ctx.move_to(x + math.cos(ang) * 10, y + math.sin(ang) * 10)
            ctx.line_to(x + math.cos(ang) * r, y + math.sin(ang) * r)
            ctx.set_source_rgba(*rgb(colour, 0.85))
            ctx.set_line_width(2)
            ctx.stroke()
            disc(ctx, x + math.cos(ang) * r, y + math.sin(ang) * r, 2.5, rgb("#ffffff"))
    # A lit ferry crossing at the front.
    fill_rect(ctx, 250, 950, 260, 34, rgb("#1b1b33"))
    fill_rect(ctx, 280, 920, 190, 30, rgb("#e9ecef"))
    fill_rect(ctx, 330, 900, 90, 20, rgb("#ced4da"))
    for k in range(9):
        fill_rect(ctx, 290 + k * 20, 928, 12, 12, rgb(rng.choice(["#ffd77a", "#fff1b8", "#ffb36b"])))
    fill_rect(ctx, 395, 880, 10, 20, rgb("#e63946"))
    for x, y in [(90, 940), (650, 990), (300, 820), (560, 790), (40, 860), (700, 880)]:
        boat(ctx, x, y, rng.uniform(22, 34), rgb("#22223b"), rgb(rng.choice(["#f2e9e4", "#ffd6a5", "#caffbf"]), 0.75),
             rng)
        glow(ctx, x, y - 40, 22, rgb("#ffd77a"), 0.7)


def orchard(ctx, w, h, rng, surface):
    sky(ctx, w, 420, [(0, rgb("#7fb2e5")), (1, rgb("#fde9c9"))], tilt=240)
    sun(ctx, 140, 130, 30, rgb("#fff0c0"))
    for x, y, s in [(420, 90, 38), (640, 150, 30), (300, 220, 22)]:
        cloud(ctx, x, y, s, rng)
    for k in range(6):
        gull(ctx, rng.uniform(300, 700), rng.uniform(60, 280), rng.uniform(5, 9), (0.25, 0.2, 0.2, 0.8))
    balloon(ctx, 600, 120, 34, [rgb("#e63946"), rgb("#f1faee"), rgb("#e63946"), rgb("#ffb703")])
    balloon(ctx, 250, 300, 20, [rgb("#457b9d"), rgb("#a8dadc"), rgb("#457b9d")])
    kite(ctx, 60, 250, 22, rgb("#9b5de5"), rgb("#f15bb5"), rng)
    kite(ctx, 700, 330, 16, rgb("#00bbf9"), rgb("#fee440"), rng)
    hill(ctx, w, h, 400, 40, rgb("#c9a24a"), rgb("#a8802e"), rng)
    hill(ctx, w, h, 470, 30, rgb("#d9883a"), rgb("#b5652a"), rng)
    # A red barn and a silo on the hill.
    fill_rect(ctx, 470, 360, 150, 110, rgb("#a4302a"))
    ctx.move_to(455, 362)
    ctx.line_to(545, 300)
    ctx.line_to(635, 362)
    ctx.close_path()
    ctx.set_source_rgba(*rgb("#5b1e1a"))
    ctx.fill()
    fill_rect(ctx, 520, 400, 50, 70, rgb("#f4efe6"))
    fill_rect(ctx, 526, 406, 38, 64, rgb("#7a2520"))
    ctx.move_to(526, 406)
    ctx.line_to(564, 470)
    ctx.move_to(564, 406)
    ctx.line_to(526, 470)
    ctx.set_source_rgba(*rgb("#f4efe6"))
    ctx.set_line_width(4)
    ctx.stroke()
    fill_rect(ctx, 630, 320, 50, 150, rgb("#c5c9cc"))
    disc(ctx, 655, 320, 25, rgb("#9aa0a6"))
    fill_rect(ctx, 0, 470, w, h - 470, linear(ctx, 0, 470, 100, h, [(0, rgb("#a3b64a")), (1, rgb("#6a7f2a"))]))
    blades(ctx, 0, w, 470, h, 1800, [rgb("#8aa53b"), rgb("#b4c45a"), rgb("#5f7a24")], rng, (6, 22))
    # Rows of apple trees, nearer and bigger towards the front.
    rows = [(510, 42), (580, 58), (690, 80), (860, 110)]
    for row, (y, size) in enumerate(rows):
        if row == 3:
            # Hay bales on the grass in front of the third row.
            for x, by in [(120, 790), (640, 800), (380, 770)]:
                ctx.save()
                ctx.translate(x, by)
                ctx.scale(1.4, 1)
                disc(ctx, 0, 0, 28, rgb("#e9c46a"))
                ctx.restore()
                for i in range(5):
                    ctx.move_to(x - 36, by - 12 + i * 6)
                    ctx.line_to(x + 36, by - 12 + i * 6)
                    ctx.set_source_rgba(0.7, 0.55, 0.2, 0.6)
                    ctx.set_line_width(1.5)
                    ctx.stroke()
        count = [9, 7, 5, 3][row]
        for k in range(count):
            x = (k + 0.5 + (0.35 if row % 2 else 0)) * w / count + rng.uniform(-10, 10)
            leaf = rgb(rng.choice(["#4f8a2e", "#6b9a2a", "#3d7a2a", "#c7782a", "#d9a02a"]))
            round_tree(ctx, x, y, size, leaf, rng, fruit=rgb(rng.choice(["#d62828", "#e63946", "#f4a261"])))
    fill_rect(ctx, 450, 960, 90, 40, rgb("#8d5a3b"))
    speckle(ctx, 455, 535, 945, 965, 30, [rgb("#d62828"), rgb("#e76f51"), rgb("#f4a261")], rng, (5, 8))
    speckle(ctx, 0, w, 820, h, 160, [rgb("#c7782a"), rgb("#e9a23b"), rgb("#a4302a")], rng, (2, 5))


def oasis(ctx, w, h, rng, surface):
    sky(ctx, w, 520, [(0, rgb("#f08a5d")), (0.5, rgb("#f9c784")), (1, rgb("#fdebc8"))], tilt=260)
    glow(ctx, 380, 380, 420, rgb("#ffe8b0"), 0.5)
    sun(ctx, 380, 380, 60, rgb("#fff3d6"))
    for k in range(5):
        y = 120 + k * 70
        ctx.move_to(rng.uniform(-50, 200), y)
        ctx.rel_curve_to(120, -10, 260, 10, rng.uniform(380, 560), rng.uniform(-8, 8))
        ctx.set_source_rgba(1, 0.92, 0.8, 0.45)
        ctx.set_line_width(rng.uniform(3, 7))
        ctx.stroke()
    for x, y, s in [(120, 110, 30), (600, 70, 26), (680, 260, 18), (300, 190, 20)]:
        cloud(ctx, x, y, s, rng, colour=rgb("#ffe3c4", 0.7), shade=rgb("#e09a6a", 0.6))
    balloon(ctx, 540, 200, 30, [rgb("#f94144"), rgb("#f9c74f"), rgb("#90be6d"), rgb("#f9c74f")])
    balloon(ctx, 170, 300, 18, [rgb("#577590"), rgb("#f3722c"), rgb("#577590")])
    for k in range(14):
        gull(ctx, rng.uniform(20, 740), rng.uniform(30, 420), rng.uniform(5, 11), (0.35, 0.2, 0.15, 0.8))
    for base, amp, top, bottom in [(470, 60, "#e8a25e", "#d98945"), (560, 50, "#f2b872", "#e39a54"),
                                   (700, 70, "#f7c98a", "#e9a862"), (880, 60, "#fbd9a5", "#eebb7a")]:
        points = hill(ctx, w, h, base, amp, rgb(top), rgb(bottom), rng, waves=3)
        for _ in range(240):
            x = rng.uniform(0, w)
            ridge = min(points, key=lambda p: abs(p[0] - x))[1]
            y = rng.uniform(ridge + 4, min(h, ridge + 140))
            ctx.move_to(x, y)
            ctx.rel_curve_to(8, -2, 18, -2, 26, 0)
            ctx.set_source_rgba(0.6, 0.35, 0.15, 0.25)
            ctx.set_line_width(1.4)
            ctx.stroke()
    ctx.save()
    ctx.translate(380, 760)
    ctx.scale(1, 0.3)
    disc(ctx, 0, 0, 230, rgb("#3f9c8a"))
    disc(ctx, 0, -10, 200, rgb("#6cc3c0"))
    ctx.restore()
    blades(ctx, 150, 620, 700, 800, 500, [rgb("#4f8a2e"), rgb("#7ab648")], rng, (10, 34), 2)
    for x, y, s in [(200, 740, 190), (560, 730, 210), (640, 780, 160), (120, 800, 150)]:
        palm(ctx, x, y, s, rng)
    for x in (80, 700):
        ctx.move_to(x - 50, 620)
        ctx.line_to(x, 560)
        ctx.line_to(x + 50, 620)
        ctx.close_path()
        ctx.set_source_rgba(*rgb("#f4f1de"))
        ctx.fill()
        ctx.move_to(x, 560)
        ctx.line_to(x + 10, 620)
        ctx.line_to(x - 10, 620)
        ctx.close_path()
        ctx.set_source_rgba(*rgb("#8d5a3b"))
        ctx.fill()
    for x, y in [(420, 930), (520, 950)]:
        camel(ctx, x, y, rng)
    # Footprints of the caravan, stones, and a water jar left by the pool.
    for k in range(16):
        x = 40 + k * 24
        y = 1000 - k * 4 + (k % 2) * 8
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1, 0.5)
        disc(ctx, 0, 0, 4, (0.6, 0.38, 0.18, 0.5))
        ctx.restore()
    speckle(ctx, 0, w, 900, h, 60, [rgb("#b07a4a"), rgb("#8d5a3b"), rgb("#d9a066")], rng, (2, 6))
    ctx.move_to(640, 1000)
    ctx.curve_to(610, 990, 610, 950, 630, 935)
    ctx.line_to(650, 935)
    ctx.curve_to(670, 950, 670, 990, 640, 1000)
    ctx.set_source_rgba(*rgb("#c0652a"))
    ctx.fill()
    fill_rect(ctx, 630, 925, 20, 10, rgb("#9c4f20"))
    star_fish(ctx, 720, 960, 10, rgb("#e9d8a6"), rng)


def palm(ctx, x, y, size, rng):
    ctx.move_to(x, y)
    ctx.curve_to(x + size * 0.1, y - size * 0.4, x - size * 0.05, y - size * 0.7, x + size * 0.12, y - size)
    ctx.set_source_rgba(*rgb("#7a5230"))
    ctx.set_line_width(size * 0.07)
    ctx.stroke()
    top = (x + size * 0.12, y - size)
    for k in range(8):
        a = -math.pi / 2 + (k - 3.5) * 0.45
        ex = top[0] + math.cos(a) * size * 0.5
        ey = top[1] + math.sin(a) * size * 0.3 + size * 0.18
        ctx.move_to(*top)
        ctx.curve_to(top[0] + math.cos(a) * size * 0.25, top[1] + math.sin(a) * size * 0.35 - size * 0.1, ex, ey - 20,
                     ex, ey)
        ctx.set_source_rgba(*jitter(rgb("#2d6a2e"), rng, 0.06))
        ctx.set_line_width(size * 0.06)
        ctx.stroke()
    for k in range(4):
        disc(ctx, top[0] - 8 + k * 5, top[1] + 8, 5, rgb("#5b3a26"))


def camel(ctx, x, y, rng):
    colour = rgb("#a86b3c")
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(1.1, 1.0)
    disc(ctx, 0, -50, 28, colour)
    disc(ctx, -14, -62, 16, colour)
    ctx.restore()
    fill_rect(ctx, x - 28, y - 50, 60, 22, colour)
    for dx in (-24, -12, 14, 26):
        fill_rect(ctx, x + dx, y - 30, 5, 32, colour)
    ctx.move_to(x + 28, y - 44)
    ctx.curve_to(x + 46, y - 60, x + 46, y - 80, x + 56, y - 84)
    ctx.set_source_rgba(*colour)
    ctx.set_line_width(9)
    ctx.stroke()
    disc(ctx, x + 60, y - 86, 9, colour)


SCENES = {
    "harbour": harbour,
    "garden": garden,
    "market": market,
    "lake": lake,
    "windmill": windmill,
    "reef": reef,
    "city": city,
    "orchard": orchard,
    "oasis": oasis,
}
