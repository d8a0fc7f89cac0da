#!/usr/bin/python3
"""Writes the project's skeleton files from a readable YAML description.

    skeleton_pack.py DESCRIPTION.yaml OUTPUT_FOLDER

From the description's `name` it writes NAME.json (the skeleton data), NAME.skel (the same document in the
binary form), NAME.atlas and the page images NAME0.png, NAME1.png, ... (or the names that `pages` gives). The
formats are those that
engine/skeleton/SkeletonReader.h and engine/skeleton/SkeletonAtlas.h describe.

The description holds the skeleton document itself (bones, slots, skins, animations, as in the JSON form) and
a `pictures` map from region name to a picture: either `image: FILE` (a PNG beside the description) or a shape
drawn with Cairo:

    pictures:
      body: {shape: rect, size: [32, 48], fill: "#3a7bd5"}
      head: {shape: ellipse, size: [24, 24], fill: "#f5c542", outline: "#7a5c00", line: 2, margin: 3}

Shapes are rect, roundrect (with `radius`) and ellipse; `margin` adds transparent pixels around the shape,
which the packer trims again and records as the region's offsets. Keys of a timeline may be written as maps,
as in JSON, or as lists: [time, value] for rotation and opacity, [time, x, y] for position and scale,
[time, name] for frame; a trailing "stepped" makes the key stepped. Optional: `page_format` (png or webp),
`page_width` (the widest a page may be, default 1024), `padding` (pixels between regions, default 2), and
`pages`, the file names of the pages without extension, in order, for a game that names them itself; each
picture then says its page with `page: N` (default 0), and every page must hold at least one picture.
The output depends only on the description, so builds are reproducible.
"""

import io
import json
import math
import os
import struct
import sys

import cairo
import numpy
import yaml
from PIL import Image

FORMAT = "tembril-skeleton"
VERSION = 1
BINARY_MAGIC = b"TSKB"
BINARY_VERSION = 1
MAX_PAGE_SIDE = 2048

# Which values a list-written key carries, by timeline kind.
KEY_FIELDS = {
    "position": ("x", "y"),
    "scale": ("x", "y"),
    "rotation": ("angle",),
    "opacity": ("value",),
    "frame": ("name",),
}


class DescriptionError(Exception):
    pass


# ---- pictures ----------------------------------------------------------------------------------------------


def parse_colour(text):
    text = str(text).lstrip("#")
    if len(text) not in (6, 8):
        raise DescriptionError(f"colour '{text}' is not #rrggbb or #rrggbbaa")
    channels = [int(text[i:i + 2], 16) / 255.0 for i in range(0, len(text), 2)]
    return channels + [1.0] * (4 - len(channels))


def shape_path(context, shape, width, height, radius):
    if shape == "rect":
        context.rectangle(0, 0, width, height)
    elif shape == "ellipse":
        context.save()
        context.translate(width / 2, height / 2)
        context.scale(width / 2, height / 2)
        context.arc(0, 0, 1, 0, 2 * math.pi)
        context.restore()
    elif shape == "roundrect":
        r = min(radius, width / 2, height / 2)
        context.new_sub_path()
        context.arc(width - r, r, r, -math.pi / 2, 0)
        context.arc(width - r, height - r, r, 0, math.pi / 2)
        context.arc(r, height - r, r, math.pi / 2, math.pi)
        context.arc(r, r, r, math.pi, 3 * math.pi / 2)
        context.close_path()
    else:
        raise DescriptionError(f"unknown shape '{shape}'")


def draw_shape(picture):
    width, height = (int(v) for v in picture.get("size", [0, 0]))
    if width <= 0 or height <= 0:
        raise DescriptionError("a shape needs a positive size: [width, height]")
    margin = int(picture.get("margin", 0))
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width + 2 * margin, height + 2 * margin)
    context = cairo.Context(surface)
    context.translate(margin, margin)
    line = float(picture.get("line", 0))
    # Keep the outline inside the shape's box.
    context.translate(line / 2, line / 2)
    shape_path(context, picture.get("shape", "rect"), width - line, height - line, float(picture.get("radius", 4)))
    context.set_source_rgba(*parse_colour(picture.get("fill", "#ffffff")))
    if line > 0:
        context.fill_preserve()
        context.set_source_rgba(*parse_colour(picture.get("outline", "#000000")))
        context.set_line_width(line)
        context.stroke()
    else:
        context.fill()
    surface.flush()
    return surface_to_image(surface)


def surface_to_image(surface):
    """Cairo keeps premultiplied BGRA; PNG wants straight RGBA."""
    width, height, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    pixels = numpy.frombuffer(surface.get_data(), dtype=numpy.uint8).reshape(height, stride)[:, :width * 4]
    bgra = pixels.reshape(height, width, 4).astype(numpy.float64)
    alpha = bgra[:, :, 3:4]
    safe = numpy.where(alpha > 0, alpha, 1)
    rgb = numpy.where(alpha > 0, numpy.clip(numpy.round(bgra[:, :, 2::-1] * 255 / safe), 0, 255), 0)
    rgba = numpy.concatenate([rgb, alpha], axis=2).astype(numpy.uint8)
    return Image.fromarray(rgba, "RGBA")


def load_picture(name, picture, folder):
    if not isinstance(picture, dict):
        raise DescriptionError(f"picture '{name}' must be a map")
    if "image" in picture:
        with Image.open(os.path.join(folder, picture["image"])) as image:
            return image.convert("RGBA")
    return draw_shape(picture)


def trim(image):
    """The kept part of a picture and its offset from the original's left and bottom edges."""
    box = image.getchannel("A").getbbox()
    if box is None:  # fully transparent: keep one pixel so that the region has a size
        box = (0, 0, 1, 1)
    left, top, right, bottom = box
    return image.crop(box), left, image.height - bottom


# ---- packing -----------------------------------------------------------------------------------------------


def pack(pictures, page_width, padding):
    """Shelf packing, tallest first; returns the regions and the page sizes."""
    order = sorted(pictures, key=lambda name: (-pictures[name]["kept"].height, name))
    pages, regions = [], {}
    x = y = shelf = 0
    for name in order:
        kept = pictures[name]["kept"]
        if kept.width > page_width or kept.height > MAX_PAGE_SIDE:
            raise DescriptionError(f"picture '{name}' is larger than a page")
        if not pages:
            pages.append([0, 0])
        if x + kept.width > page_width:
            x, y, shelf = 0, y + shelf + padding, 0
        if y + kept.height > MAX_PAGE_SIDE:
            pages.append([0, 0])
            x = y = shelf = 0
        regions[name] = (len(pages) - 1, x, y)
        pages[-1][0] = max(pages[-1][0], x + kept.width)
        pages[-1][1] = max(pages[-1][1], y + kept.height)
        x += kept.width + padding
        shelf = max(shelf, kept.height)
    return regions, pages


# ---- the skeleton document ---------------------------------------------------------------------------------


def expand_key(kind, key, where):
    if isinstance(key, dict):
        return key
    if not isinstance(key, list) or not key:
        raise DescriptionError(f"{where}: a key is a map or a list")
    fields = KEY_FIELDS[kind]
    values = list(key)
    result = {"time": values.pop(0)}
    if values and values[-1] == "stepped" and kind != "frame":
        result["curve"] = values.pop()
    if len(values) != len(fields):
        raise DescriptionError(f"{where}: expected [time, {', '.join(fields)}]")
    result.update(zip(fields, values))
    return result


def expand_timelines(animations):
    for animation_name, animation in (animations or {}).items():
        for group in ("bones", "slots"):
            for owner, timelines in ((animation or {}).get(group) or {}).items():
                for kind, keys in (timelines or {}).items():
                    where = f"animations.{animation_name}.{group}.{owner}.{kind}"
                    if kind not in KEY_FIELDS:
                        raise DescriptionError(f"{where}: unknown timeline")
                    if not isinstance(keys, list):
                        raise DescriptionError(f"{where}: keys must be a list")
                    timelines[kind] = [expand_key(kind, key, where) for key in keys]
    return animations or {}


def skeleton_document(description):
    document = {"format": FORMAT, "version": VERSION}
    for field in ("bones", "slots", "skins"):
        if field in description:
            document[field] = description[field]
    document["animations"] = expand_timelines(description.get("animations"))
    return document


def encode_varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def encode_string(text):
    data = text.encode("utf-8")
    return encode_varint(len(data)) + data


def encode_value(value):
    if value is None:
        return b"\x00"
    if isinstance(value, bool):
        return b"\x02" if value else b"\x01"
    if isinstance(value, (int, float)):
        return b"\x03" + struct.pack("<f", value)
    if isinstance(value, str):
        return b"\x04" + encode_string(value)
    if isinstance(value, list):
        return b"\x05" + encode_varint(len(value)) + b"".join(encode_value(v) for v in value)
    if isinstance(value, dict):
        parts = [encode_string(str(k)) + encode_value(v) for k, v in value.items()]
        return b"\x06" + encode_varint(len(value)) + b"".join(parts)
    raise DescriptionError(f"cannot store a {type(value).__name__} in a skeleton")


def encode_binary(document):
    return BINARY_MAGIC + bytes([BINARY_VERSION]) + encode_value(document)


# ---- output ------------------------------------------------------------------------------------------------


def pack_named_pages(pictures, page_names, page_width, padding):
    """One page per name; each picture goes on the page it names and each page must fit."""
    regions, pages = {}, []
    for index, page_name in enumerate(page_names):
        chosen = {region: picture for region, picture in pictures.items() if picture["page"] == index}
        if not chosen:
            raise DescriptionError(f"page '{page_name}' holds no picture")
        placed, sizes = pack(chosen, page_width, padding)
        if len(sizes) != 1:
            raise DescriptionError(f"the pictures of page '{page_name}' do not fit on one page")
        regions.update({region: (index, x, y) for region, (_, x, y) in placed.items()})
        pages.append(sizes[0])
    return regions, pages


def page_names_of(description, name):
    names = description.get("pages")
    if names is None:
        return None
    if not isinstance(names, list) or not names or not all(isinstance(n, str) and n for n in names):
        raise DescriptionError("pages must be a list of page names")
    if len(set(names)) != len(names):
        raise DescriptionError("pages must not name a page twice")
    return names


def atlas_text(page_files, pictures, regions, pages):
    lines = [f"tembril-atlas {VERSION}"]
    for index, (width, height) in enumerate(pages):
        lines.append(f"page {page_files[index]} {width} {height}")
        for region in sorted(r for r in regions if regions[r][0] == index):
            _, x, y = regions[region]
            picture = pictures[region]
            kept, original = picture["kept"], picture["original"]
            fields = f"x={x} y={y} w={kept.width} h={kept.height}"
            if kept.size != original.size:
                fields += (f" ox={picture['offset'][0]} oy={picture['offset'][1]}"
                           f" ow={original.width} oh={original.height}")
            lines.append(f"region {region} {fields}")
    return "\n".join(lines) + "\n"


def write_file(path, data):
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as out:
        out.write(data)


def build(description_path, output_folder):
    with open(description_path, encoding="utf-8") as source:
        description = yaml.safe_load(source)
    if not isinstance(description, dict) or not description.get("name"):
        raise DescriptionError("the description needs a name")
    name = str(description["name"])
    folder = os.path.dirname(os.path.abspath(description_path))
    extension = description.get("page_format", "png")
    if extension not in ("png", "webp"):
        raise DescriptionError("page_format is png or webp")

    if not isinstance(description.get("pictures") or {}, dict):
        raise DescriptionError("pictures must be a map from region name to picture")
    for field, kind in (("bones", list), ("slots", list), ("skins", dict), ("animations", dict)):
        if field in description and not isinstance(description[field], kind):
            raise DescriptionError(f"{field} must be a {'list' if kind is list else 'map'}")

    page_names = page_names_of(description, name)
    pictures = {}
    for region, picture in (description.get("pictures") or {}).items():
        original = load_picture(region, picture, folder)
        kept, left, bottom = trim(original)
        page = picture.get("page", 0)
        if page_names is None and "page" in picture:
            raise DescriptionError(f"picture '{region}' names a page, but the description names no pages")
        if page_names is not None and (not isinstance(page, int) or not 0 <= page < len(page_names)):
            raise DescriptionError(f"picture '{region}': page must be one of 0 to {len(page_names) - 1}")
        pictures[str(region)] = {"original": original, "kept": kept, "offset": (left, bottom), "page": page}
    page_width, padding = int(description.get("page_width", 1024)), int(description.get("padding", 2))
    if page_names is None:
        regions, pages = pack(pictures, page_width, padding)
        page_names = [f"{name}{index}" for index in range(len(pages))]
    else:
        regions, pages = pack_named_pages(pictures, page_names, page_width, padding)
    page_files = [f"{page_name}.{extension}" for page_name in page_names]

    os.makedirs(output_folder, exist_ok=True)
    for index, (width, height) in enumerate(pages):
        page = Image.new("RGBA", (max(width, 1), max(height, 1)), (0, 0, 0, 0))
        for region, (page_index, x, y) in regions.items():
            if page_index == index:
                page.paste(pictures[region]["kept"], (x, y))
        encoded = io.BytesIO()
        if extension == "webp":
            page.save(encoded, "WEBP", lossless=True)
        else:
            page.save(encoded, "PNG", optimize=False)
        write_file(os.path.join(output_folder, page_files[index]), encoded.getvalue())
    write_file(os.path.join(output_folder, f"{name}.atlas"), atlas_text(page_files, pictures, regions, pages))
    document = skeleton_document(description)
    write_file(os.path.join(output_folder, f"{name}.json"), json.dumps(document, indent=1, ensure_ascii=False) + "\n")
    write_file(os.path.join(output_folder, f"{name}.skel"), encode_binary(document))


def main(arguments):
    if len(arguments) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    try:
        build(arguments[1], arguments[2])
    except (DescriptionError, OSError, ValueError, yaml.YAMLError) as problem:
        print(f"{arguments[1]}: {problem}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
