#!/usr/bin/python3
"""Draws the jigsaw levels' pictures and the wall frames' images.

    illustrations.py picture NAME FOLDER     NAME_pieces48_bk.webp (756 x 1008), NAME_lock.webp, NAME_unlock.webp
    illustrations.py common FOLDER           zhezhao.png, jigsaw_frame.png, lock_preDownload.jpg
    illustrations.py skeleton NAME FOLDER    the description and pictures of the level's scene animation, for
                                             the skeleton packer
    illustrations.py sheet FOLDER OUT.png    every picture of FOLDER side by side with its 6 x 8 cut, to look at

A wall frame shows a level in a window of 420 x 560 (the picture scaled down): the unlocked picture as it is,
the locked one greyed, blurred and darkened (the wall adds its own badges); the frame image is a thin rim over
it. The scene animation of the animated level is written in the skeleton's units, the picture divided by 1.5625
(484 x 645), with its origin at the picture's bottom left.
Every picture depends only on its name.
"""

import math
import pathlib
import random
import sys

import cairo
import numpy
from PIL import Image, ImageDraw, ImageEnhance, ImageFilter

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import scenes  # noqa: E402
from painting import grain, linear, rgb  # noqa: E402

WIDTH, HEIGHT = 756, 1008
FRAME_WIDTH, FRAME_HEIGHT = 420, 560
RIM = 6
SKELETON_SCALE = 1.5625
MASK_RADIUS = 30
WEBP_QUALITY = 92
COLS, ROWS = 6, 8


def draw(name, **options):
    rng = random.Random(f"jigsaw-{name}")
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, WIDTH, HEIGHT)
    ctx = cairo.Context(surface)
    if options:
        scenes.windmill_scene(ctx, WIDTH, HEIGHT, rng, surface, **options)
    else:
        scenes.SCENES[name](ctx, WIDTH, HEIGHT, rng, surface)
    grain(surface, random.Random(f"grain-{name}"))
    return to_image(surface)


def to_image(surface):
    surface.flush()
    data = numpy.ndarray((surface.get_height(), surface.get_width(), 4), numpy.uint8, surface.get_data(), 0,
                         (surface.get_stride(), 4, 1))
    # Cairo keeps premultiplied BGRA; the pictures are opaque apart from the sails.
    bgra = data.astype(numpy.float32)
    alpha = bgra[:, :, 3:4] / 255
    rgb_part = numpy.where(alpha > 0, bgra[:, :, :3] / numpy.maximum(alpha, 1e-6), 0)
    rgba = numpy.concatenate([rgb_part[:, :, ::-1], bgra[:, :, 3:4]], axis=2)
    return Image.fromarray(numpy.clip(rgba, 0, 255).astype(numpy.uint8), "RGBA")


def save_webp(image, path):
    image.save(path, "WEBP", quality=WEBP_QUALITY, method=6)


def frame_pictures(picture):
    small = picture.convert("RGB").resize((FRAME_WIDTH, FRAME_HEIGHT), Image.LANCZOS)
    # The wall marks a locked or unplayed frame with its own badges, so the picture only hints at the scene.
    locked = ImageEnhance.Color(small).enhance(0.35).filter(ImageFilter.GaussianBlur(6))
    locked = ImageEnhance.Brightness(locked).enhance(0.78)
    return small, locked


def write_picture(name, folder):
    folder = pathlib.Path(folder)
    picture = draw(name)
    save_webp(picture.convert("RGB"), folder / f"{name}_pieces48_bk.webp")
    unlocked, locked = frame_pictures(picture)
    save_webp(unlocked, folder / f"{name}_unlock.webp")
    save_webp(locked, folder / f"{name}_lock.webp")


def rounded_mask():
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, FRAME_WIDTH, FRAME_HEIGHT)
    ctx = cairo.Context(surface)
    radius = MASK_RADIUS
    ctx.new_sub_path()
    for x, y, a in [(FRAME_WIDTH - radius, radius, -math.pi / 2), (FRAME_WIDTH - radius, FRAME_HEIGHT - radius, 0),
                    (radius, FRAME_HEIGHT - radius, math.pi / 2), (radius, radius, math.pi)]:
        ctx.arc(x, y, radius, a, a + math.pi / 2)
    ctx.close_path()
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
    return surface


def frame_border():
    """A thin gilded rim drawn over the framed picture; transparent inside."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, FRAME_WIDTH, FRAME_HEIGHT)
    ctx = cairo.Context(surface)

    def rounded(inset, r):
        w, h = FRAME_WIDTH - 2 * inset, FRAME_HEIGHT - 2 * inset
        ctx.new_sub_path()
        ctx.arc(inset + w - r, inset + r, r, -math.pi / 2, 0)
        ctx.arc(inset + w - r, inset + h - r, r, 0, math.pi / 2)
        ctx.arc(inset + r, inset + h - r, r, math.pi / 2, math.pi)
        ctx.arc(inset + r, inset + r, r, math.pi, 1.5 * math.pi)
        ctx.close_path()

    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    rounded(0, MASK_RADIUS)
    rounded(RIM, MASK_RADIUS - RIM)
    ctx.set_source(linear(ctx, 0, 0, FRAME_WIDTH, FRAME_HEIGHT, [(0, rgb("#fff1b8")), (0.35, rgb("#d9a441")),
                                                                   (0.65, rgb("#f6d37a")), (1, rgb("#9c6a1c"))]))
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ctx.set_line_width(1.5)
    rounded(RIM + 0.75, MASK_RADIUS - RIM)
    ctx.set_source_rgba(0.3, 0.18, 0.04, 0.6)
    ctx.stroke()
    return surface


def pre_download():
    """What a frame shows until an online level's package is on the device: a cloud with an arrow."""
    image = Image.new("RGB", (FRAME_WIDTH, FRAME_HEIGHT), (52, 46, 92))
    drawing = ImageDraw.Draw(image)
    for y in range(FRAME_HEIGHT):
        t = y / FRAME_HEIGHT
        drawing.line((0, y, FRAME_WIDTH, y), fill=(int(70 - 30 * t), int(62 - 24 * t), int(120 - 40 * t)))
    cx, cy = FRAME_WIDTH / 2, FRAME_HEIGHT / 2 - 10
    k = FRAME_WIDTH / 285
    for dx, dy, r in [(-40, 10, 34), (0, -12, 46), (44, 12, 32), (0, 22, 36)]:
        drawing.ellipse((cx + (dx - r) * k, cy + (dy - r) * k, cx + (dx + r) * k, cy + (dy + r) * k),
                        fill=(226, 222, 250))
    drawing.rectangle((cx - 9 * k, cy - 6 * k, cx + 9 * k, cy + 36 * k), fill=(96, 84, 170))
    drawing.polygon([(cx - 26 * k, cy + 30 * k), (cx + 26 * k, cy + 30 * k), (cx, cy + 58 * k)], fill=(96, 84, 170))
    return image


def write_common(folder):
    folder = pathlib.Path(folder)
    rounded_mask().write_to_png(str(folder / "zhezhao.png"))
    frame_border().write_to_png(str(folder / "jigsaw_frame.png"))
    pre_download().save(folder / "lock_preDownload.jpg", "JPEG", quality=90)


def write_skeleton(name, folder):
    """The windmill's scene animation: the picture without its sails, and the sails turning about the hub."""
    if name != "windmill":
        raise SystemExit(f"no scene animation for {name}")
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    skeleton_size = (round(WIDTH / SKELETON_SCALE), round(HEIGHT / SKELETON_SCALE))
    background = draw(name, with_sails=False).convert("RGB").resize(skeleton_size, Image.LANCZOS)
    background.save(folder / "background.png")
    span = scenes.WINDMILL_ARM + 20
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 2 * span, 2 * span)
    scenes.windmill_sails(cairo.Context(surface), span, span, 0.35)
    sails = to_image(surface)
    side = round(2 * span / SKELETON_SCALE)
    sails.resize((side, side), Image.LANCZOS).save(folder / "sails.png")
    hub_x = scenes.WINDMILL_HUB[0] / SKELETON_SCALE
    hub_y = (HEIGHT - scenes.WINDMILL_HUB[1]) / SKELETON_SCALE
    turn = [[t, -90 * t] for t in range(5)]
    description = f"""# The windmill level's scene animation: the finished picture with its sails turning.
name: {name}_pieces48_sails
page_width: 2048
page_format: webp
pictures:
  background: {{image: background.png}}
  sails: {{image: sails.png}}
bones:
  - {{name: root}}
  - {{name: picture, parent: root, x: {skeleton_size[0] / 2}, y: {skeleton_size[1] / 2}}}
  - {{name: hub, parent: root, x: {hub_x:.2f}, y: {hub_y:.2f}}}
slots:
  - {{name: picture, bone: picture, attachment: background}}
  - {{name: sails, bone: hub, attachment: sails}}
skins:
  default:
    picture: {{background: {{}}}}
    sails: {{sails: {{}}}}
animations:
  "1":
    bones:
      hub:
        rotation: {turn}
"""
    (folder / f"{name}_pieces48_sails.yaml").write_text(description)


def contact_sheet(folder, out):
    """Each picture with the grid of its cut, and a row of its frame pictures, for a look."""
    folder = pathlib.Path(folder)
    pictures = sorted(folder.glob("*_pieces48_bk.webp"))
    scale = 0.4
    cell_w, cell_h = int(WIDTH * scale), int(HEIGHT * scale)
    sheet = Image.new("RGB", (cell_w * len(pictures), cell_h + FRAME_HEIGHT // 2 + 10), (30, 30, 40))
    for i, path in enumerate(pictures):
        picture = Image.open(path).convert("RGB").resize((cell_w, cell_h), Image.LANCZOS)
        drawing = ImageDraw.Draw(picture)
        for c in range(1, COLS):
            drawing.line((c * cell_w / COLS, 0, c * cell_w / COLS, cell_h), fill=(255, 255, 255), width=1)
        for r in range(1, ROWS):
            drawing.line((0, r * cell_h / ROWS, cell_w, r * cell_h / ROWS), fill=(255, 255, 255), width=1)
        sheet.paste(picture, (i * cell_w, 0))
        level = path.name[: -len("_pieces48_bk.webp")]
        for k, kind in enumerate(("unlock", "lock")):
            frame = folder / f"{level}_{kind}.webp"
            if frame.exists():
                small = Image.open(frame).convert("RGB").resize((FRAME_WIDTH // 2 - 4, FRAME_HEIGHT // 2))
                sheet.paste(small, (i * cell_w + k * (FRAME_WIDTH // 2), cell_h + 10))
    sheet.save(out)


def main(argv):
    if len(argv) == 3 and argv[0] == "picture":
        write_picture(argv[1], argv[2])
    elif len(argv) == 2 and argv[0] == "common":
        write_common(argv[1])
    elif len(argv) == 3 and argv[0] == "skeleton":
        write_skeleton(argv[1], argv[2])
    elif len(argv) == 3 and argv[0] == "sheet":
        contact_sheet(argv[1], argv[2])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
