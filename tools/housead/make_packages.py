#!/usr/bin/python3
"""Makes the made-up house-ad packages that the tests serve from loopback, and a few damaged ones.

Each package is a zip with a directory entry for its top folder, which holds the full-screen layout
"KelInterstitialAd.stbi", its pictures (every package uses the same file names), and the item's icon:
"<folder>_adIcon.stbi" drawn from the sheet "<folder>_adIcon.plist". The layouts are compiled from YAML written
here with the project's scene compiler.

    make_packages.py OUTPUT_DIR --schema DIR
"""

import argparse
import math
import pathlib
import subprocess
import sys
import tempfile
import zipfile

TOOLS = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS))

from assetkit import packer, picture, plist  # noqa: E402
from PIL import Image  # noqa: E402

# (folder, title, main colour, accent colour)
PACKAGES = [
    ("lumenfall", "Lumenfall", (0.16, 0.42, 0.78), (0.98, 0.80, 0.30)),
    ("orchardia", "Orchardia", (0.20, 0.58, 0.34), (0.98, 0.46, 0.40)),
]
# A fixed time stamp, so the archives are the same on every build.
ZIP_TIME = (2020, 1, 1, 0, 0, 0)


def _rounded(context, x, y, w, h, r):
    context.new_sub_path()
    context.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    context.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    context.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    context.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    context.close_path()


def _backdrop(main):
    def draw(context, width, height):
        import cairo
        gradient = cairo.LinearGradient(0, 0, 0, height)
        gradient.add_color_stop_rgb(0, *(c * 0.55 for c in main))
        gradient.add_color_stop_rgb(1, *(c * 0.18 for c in main))
        context.set_source(gradient)
        context.paint()
        for i in range(14):
            context.set_source_rgba(1, 1, 1, 0.05)
            context.arc(width * ((i * 37) % 100) / 100, height * ((i * 53) % 100) / 100, 30 + (i * 17) % 90, 0,
                        2 * math.pi)
            context.fill()
    return draw


def _emblem(main, accent, phase):
    """The app's emblem: a rounded tile with a stylised sun or fruit; `phase` turns its rays."""
    def draw(context, width, height):
        _rounded(context, 4, 4, width - 8, height - 8, width * 0.22)
        context.set_source_rgb(*main)
        context.fill_preserve()
        context.set_source_rgba(1, 1, 1, 0.35)
        context.set_line_width(4)
        context.stroke()
        cx, cy, r = width / 2, height / 2, width * 0.2
        context.set_source_rgb(*accent)
        for k in range(8):
            angle = phase + k * math.pi / 4
            context.move_to(cx + math.cos(angle) * r * 1.3, cy + math.sin(angle) * r * 1.3)
            context.line_to(cx + math.cos(angle) * r * 1.9, cy + math.sin(angle) * r * 1.9)
        context.set_line_width(width * 0.05)
        context.stroke()
        context.arc(cx, cy, r, 0, 2 * math.pi)
        context.fill()
    return draw


def _button(colour):
    def draw(context, width, height):
        _rounded(context, 2, 2, width - 4, height - 4, height / 2 - 2)
        context.set_source_rgb(*colour)
        context.fill()
    return draw


def _write_sheet(frames, folder, name):
    packed = [packer.trim(frame, picture.render(item)) for frame, item in sorted(frames.items())]
    sheet = packer.pack(packed)
    texture = name + ".png"
    picture.save_png(sheet, folder / texture)
    properties = {
        "frames": {frame.name: packer.frame_properties(frame) for frame in packed},
        "metadata": {"format": 2, "realTextureFileName": texture, "size": f"{{{sheet.shape[1]},{sheet.shape[0]}}}",
                     "textureFileName": texture},
    }
    (folder / (name + ".plist")).write_text(plist.dumps(properties), encoding="utf-8")


def _full_screen_yaml(title, with_close):
    close = "  - name: close\n    duration: 0.2\n" if with_close else ""
    close_animation = "        close:\n          scale: [[0, 1], [0.2, 0.8, sineIn]]\n" if with_close else ""
    return f"""
sheets: [adUi.plist]
sequences:
  - name: open
    duration: 0.3
{close}autoplay: open
root:
  type: Layer
  class: KelInterstitialAd
  contentSize: [100%, 100%]
  children:
    - type: Sprite
      name: ndBg
      displayFrame: adBg.jpg
      position: [50%, 50%]
    - type: Node
      name: layerWrapper
      contentSize: [640, 1136]
      anchorPoint: [0.5, 0.5]
      ignoreAnchorPointForPosition: false
      position: [50%, 50%]
      animate:
        open:
          scale: [[0, 0.8], [0.3, 1, backOut]]
{close_animation}      children:
        - type: Sprite
          displayFrame: adArt.png
          position: [320, 700]
        - type: LabelTTF
          fontName: Quicksand
          fontSize: 64
          string: "{title}"
          anchorPoint: [0.5, 0.5]
          position: [320, 1000]
          color: "#ffffff"
        - type: LabelTTF
          fontName: Quicksand
          fontSize: 30
          string: "A new puzzle from our studio"
          anchorPoint: [0.5, 0.5]
          position: [320, 940]
          color: "#e8ecf8"
        - type: ControlButton
          name: btnDownload
          title: {{normal: Get it free}}
          titleTTF: {{normal: Quicksand}}
          titleTTFSize: {{normal: 40}}
          titleColor: {{normal: "#ffffff"}}
          backgroundSpriteFrame: {{normal: btnGreen.png}}
          preferedSize: [380, 100]
          anchorPoint: [0.5, 0.5]
          position: [320, 400]
          stControl: {{selector: onDownloadClick, target: root}}
        - type: ControlButton
          name: btnClose
          title: {{normal: "X"}}
          titleTTF: {{normal: Quicksand}}
          titleTTFSize: {{normal: 40}}
          titleColor: {{normal: "#ffffff"}}
          backgroundSpriteFrame: {{normal: btnDark.png}}
          preferedSize: [96, 96]
          anchorPoint: [0.5, 0.5]
          position: [572, 1068]
          stControl: {{selector: onCloseClick, target: root}}
        - type: ControlButton
          name: btnUrl
          title: {{normal: More games}}
          titleTTF: {{normal: Quicksand}}
          titleTTFSize: {{normal: 26}}
          titleColor: {{normal: "#cfd6ea"}}
          preferedSize: [240, 60]
          anchorPoint: [0.5, 0.5]
          position: [320, 300]
          stControl: {{selector: onUrlClick, target: root}}
        - type: Node
          name: nodeTableView
          position: [40, 60]
          contentSize: [560, 200]
"""


def _icon_yaml(folder):
    return f"""
sheets: [{folder}_adIcon.plist]
sequences:
  - name: open
    duration: 1.2
    next: open
root:
  type: Node
  class: {folder}_adIcon
  contentSize: [200, 200]
  children:
    - type: Sprite
      name: icon
      displayFrame: {folder}_icon_0.png
      position: [100, 100]
      animate:
        open:
          displayFrame: [[0, {folder}_icon_0.png, instant], [0.6, {folder}_icon_1.png, instant]]
"""


def _compile(yaml_text, source, output, schema):
    source.write_text(yaml_text, encoding="utf-8")
    command = [sys.executable, str(TOOLS / "scene" / "scene.py"), str(source), str(output), "--res", str(output.parent)]
    if schema:
        command += ["--schema", schema]
    subprocess.run(command, check=True)


def _zip(folder, output, extra_entries=()):
    with zipfile.ZipFile(output, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr(zipfile.ZipInfo(folder.name + "/", ZIP_TIME), b"")
        for path in sorted(folder.iterdir()):
            info = zipfile.ZipInfo(f"{folder.name}/{path.name}", ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, path.read_bytes())
        for name, data in extra_entries:
            archive.writestr(zipfile.ZipInfo(name, ZIP_TIME), data)


def make_package(work, output_dir, schema, folder_name, title, main, accent, with_close=True, corrupt=False,
                 zip_name=None, extra_entries=()):
    folder = work / folder_name
    folder.mkdir()
    backdrop = picture.render(picture.Picture(720, 1280, _backdrop(main)))
    Image.fromarray(backdrop[:, :, :3], "RGB").save(folder / "adBg.jpg", format="JPEG", quality=90)
    picture.save_png(picture.render(picture.Picture(360, 360, _emblem(main, accent, 0))), folder / "adArt.png")
    picture.save_png(picture.render(picture.Picture(8, 8, _button(accent))), folder / "kelAdPng_mark.png")
    _write_sheet({"btnGreen.png": picture.Picture(380, 100, _button((0.24, 0.62, 0.35))),
                  "btnDark.png": picture.Picture(96, 96, _button((0.1, 0.1, 0.16)))}, folder, "adUi")
    _write_sheet({f"{folder_name}_icon_{k}.png": picture.Picture(180, 180, _emblem(main, accent, k * math.pi / 8))
                  for k in range(2)}, folder, f"{folder_name}_adIcon")
    _compile(_full_screen_yaml(title, with_close), work / f"{folder_name}_full.yaml", folder / "KelInterstitialAd.stbi",
             schema)
    _compile(_icon_yaml(folder_name), work / f"{folder_name}_icon.yaml", folder / f"{folder_name}_adIcon.stbi",
             schema)
    if corrupt:
        (folder / "KelInterstitialAd.stbi").write_bytes(b"\x00not a layout\xff" * 4)
    _zip(folder, output_dir / (zip_name or folder_name + ".zip"), extra_entries)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("output", help="the folder that receives the archives")
    parser.add_argument("--schema", help="the folder holding KelreamInfo_pb2.py; without it protoc runs")
    args = parser.parse_args()
    output = pathlib.Path(args.output)
    output.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as temporary:
        work = pathlib.Path(temporary)
        for folder, title, main, accent in PACKAGES:
            make_package(work, output, args.schema, folder, title, main, accent)
        # Damaged packages for the hostile-gateway tests.
        make_package(work, output, args.schema, "noclose", "No Close", (0.5, 0.3, 0.6), (1, 1, 1), with_close=False)
        make_package(work, output, args.schema, "corrupt", "Corrupt", (0.5, 0.5, 0.5), (1, 1, 1), corrupt=True)
        make_package(work, output, args.schema, "escape", "Escape", (0.5, 0.5, 0.5), (1, 1, 1),
                     extra_entries=[("../escaped.txt", b"outside")])


if __name__ == "__main__":
    main()
