"""zqhost's picture and report, checked by programs we did not write.

A small drawing made here with ezdxf (a red line, a circle whose colour
comes from its layer, a polyline with a bulge in a true colour, a block
inserted turned and scaled whose line is BYBLOCK, a text, a mirrored
arc; a named group and an anonymous one) is opened by zqhost, which writes its picture and
its report. The picture must be well-formed XML (Python's parser), and
rendered by rsvg-convert its pixels must show each entity in its colour
where the drawing puts it, and each group's outline round its members.
The report must say what ezdxf reads in the same file: the groups, their
members in order, and the entities with their extents. The report of the
real drawings beside the project is checked against ezdxf too. Exits 77
(skipped) when ezdxf or rsvg-convert is missing.

    /usr/bin/python3 picture_oracle.py ZQHOST SHARED_DXF_DIR WORK_DIR
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

try:
    import ezdxf
    from ezdxf import bbox
except ImportError:
    print("ezdxf is missing (python3-ezdxf): skipped")
    sys.exit(77)
if shutil.which("rsvg-convert") is None:
    print("rsvg-convert is missing (librsvg2-bin): skipped")
    sys.exit(77)

ZQHOST, SHARED, WORK = sys.argv[1:4]
os.makedirs(WORK, exist_ok=True)
SVG = "{http://www.w3.org/2000/svg}"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def make_drawing(path):
    doc = ezdxf.new("R2010")
    doc.layers.add("WALLS", color=7)
    doc.layers.add("COLUMNS", color=5)
    mark = doc.blocks.new("MARK")
    mark.add_line((0, 0), (10, 0), dxfattribs={"color": 0})
    msp = doc.modelspace()
    line = msp.add_line((0, 0), (100, 0), dxfattribs={"layer": "WALLS", "color": 1})
    circle = msp.add_circle((50, 50), 20, dxfattribs={"layer": "COLUMNS"})
    arc = msp.add_lwpolyline([(0, 80, 0, 0, 1), (40, 80, 0, 0, 0)], format="xyseb")
    arc.rgb = (0, 160, 0)
    msp.add_blockref("MARK", (200, 0), dxfattribs={"rotation": 90, "xscale": 2, "yscale": 2, "color": 6})
    msp.add_text("HELLO", height=10, dxfattribs={"insert": (0, -40)})
    # Mirrored: the object system of the normal (0, 0, -1) runs x against the world's.
    msp.add_arc((150, 50), 10, 0, 90, dxfattribs={"extrusion": (0, 0, -1), "color": 1})
    doc.groups.new("PAIR", description="a line and a circle").extend([line, circle])
    doc.groups.new().extend([arc])
    doc.saveas(path)


def zqhost(*args, script=None):
    run = subprocess.run([ZQHOST, *args], input=script, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        failures.append(f"zqhost {' '.join(args)} exited {run.returncode}: {run.stderr}")
    return run.stdout


# ---- PNG pixels, read with nothing but zlib ----

def png_pixels(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    assert depth == 8 and colour_type in (2, 6) and interlace == 0, f"unexpected PNG format {header}"
    channels = 4 if colour_type == 6 else 3
    raw, stride, rows, previous = zlib.decompress(b"".join(chunks)), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line if channels == 4 else bytearray(
            b for i in range(0, stride, 3) for b in (line[i], line[i + 1], line[i + 2], 255)))
        previous = line
    return width, height, rows


class Picture:
    """An SVG file rendered, with the map from the drawing's coordinates to its pixels."""

    def __init__(self, svg_path, name):
        self.tree = ET.parse(svg_path)  # fails on a picture that is not well-formed
        drawing = self.tree.getroot().find(SVG + "svg")
        self.box = [float(v) for v in drawing.get("viewBox").split()]
        self.size = float(drawing.get("width")), float(drawing.get("height"))
        png = os.path.join(WORK, name + ".png")
        subprocess.run(["rsvg-convert", svg_path, "-o", png], check=True, timeout=120)
        self.width, self.height, self.rows = png_pixels(png)

    def pixel_of(self, x, y):
        bx, by, bw, bh = self.box
        return round((x - bx) * self.size[0] / bw), round((-y - by) * self.size[1] / bh)

    def rgb(self, px, py):
        if not (0 <= px < self.width and 0 <= py < self.height):
            return (255, 255, 255)
        r, g, b, a = self.rows[py][px * 4:px * 4 + 4]
        return tuple(round(v * a / 255 + 255 * (255 - a) / 255) for v in (r, g, b))

    def within(self, x0, y0, x1, y1, colour):
        """Whether a pixel of the colour is in the rectangle of the two points."""
        (a, b), (c, d) = self.pixel_of(x0, y0), self.pixel_of(x1, y1)
        return any(close(self.rgb(px, py), colour)
                   for px in range(min(a, c), max(a, c) + 1) for py in range(min(b, d), max(b, d) + 1))

    def blank(self, x, y, reach=2):
        """Whether every pixel within `reach` of the point is white."""
        px, py = self.pixel_of(x, y)
        return all(min(self.rgb(px + i, py + j)) >= 245 for i in range(-reach, reach + 1) for j in range(-reach, reach + 1))

    def near(self, x, y, colour, reach=3, dx=0, dy=0):
        """Whether a pixel within `reach` of the point (moved dx, dy pixels) is near the colour."""
        px, py = self.pixel_of(x, y)
        return any(close(self.rgb(px + dx + i, py + dy + j), colour)
                   for i in range(-reach, reach + 1) for j in range(-reach, reach + 1))


def close(rgb, colour):
    """Whether the pixel is the colour, or the colour thinned on white (a
    line's smoothed edge, a half-transparent halo): on the way from white
    to the colour, at least a quarter of it."""
    way = [c - 255 for c in colour]
    off = [p - 255 for p in rgb]
    length = sum(w * w for w in way)
    t = sum(o * w for o, w in zip(off, way)) / length
    return t >= 0.25 and sum((o - t * w) ** 2 for o, w in zip(off, way)) <= 24 ** 2


RED, BLUE, GREEN, MAGENTA = (255, 0, 0), (0, 0, 255), (0, 160, 0), (255, 0, 255)
BLACK, PAIR_OUTLINE, ANONYMOUS_OUTLINE, HIGHLIGHT = (0, 0, 0), (214, 39, 40), (31, 119, 180), (255, 160, 0)


def check_pixels(drawing):
    svg = os.path.join(WORK, "picture.svg")
    zqhost("--open", drawing, "--svg", svg)
    picture = Picture(svg, "picture")
    for x, y, colour, what in (
            (50, 0, RED, "the line, red by its own colour"),
            (70, 50, BLUE, "the circle, blue by its layer's colour"),
            (50, 30, BLUE, "the circle's lowest point"),
            (20, 60, GREEN, "the bulge, a half circle below its chord, in its true colour"),
            (5.86, 65.86, GREEN, "the bulge half way down"),
            (200, 10, MAGENTA, "the block's line, turned upright, scaled twice, BYBLOCK the reference's colour"),
            (200, 19, MAGENTA, "the block's line at its far end"),
            (-157.07, 57.07, RED, "the mirrored arc, its centre at x -150")):
        check(picture.near(x, y, colour), f"picture: no {colour} pixel at ({x}, {y}): {what}")
    check(picture.within(0, -40, 40, -30, BLACK), "picture: the text is not at its place")
    check(not picture.within(0, -50, 40, -42, BLACK), "picture: the text reaches below its baseline")
    for x, y, what in ((50, 50, "the circle's centre"), (20, 100, "above the bulge's chord"),
                       (210, 0, "where the block's line would lie unturned"), (200, 25, "past the block's line"),
                       (157.07, 57.07, "where the mirrored arc would lie unmirrored"),
                       (-142.93, 42.93, "the mirrored arc's missing three quarters")):
        check(picture.blank(x, y), f"picture: something drawn at ({x}, {y}): {what}")
    # PAIR's outline runs round the line and the circle, [0, 100] x [0, 70],
    # a few pixels outside them; the anonymous group's round the bulge.
    check(any(picture.near(0, y, PAIR_OUTLINE, reach=2, dx=-d) for y in (20, 35, 50) for d in range(3, 12)),
          "picture: PAIR's outline is not left of the line")
    check(any(picture.near(x, 70, PAIR_OUTLINE, reach=2, dy=-d) for x in (30, 50, 70) for d in range(3, 12)),
          "picture: PAIR's outline is not above the circle")
    check(not any(picture.near(x, 140, PAIR_OUTLINE, reach=4) for x in (30, 50, 70)),
          "picture: PAIR's outline reaches far above its members")
    check(any(picture.near(20, 60, ANONYMOUS_OUTLINE, reach=2, dy=d) for d in range(3, 12)),
          "picture: the anonymous group's outline is not below the bulge")

    root = picture.tree.getroot()
    handles = [e.get("data-handle") for e in root.iter() if e.get("data-handle")]
    check(len(handles) == 6 and len(set(handles)) == 6, f"picture: not one element per entity: {handles}")
    line = next(e for e in root.iter() if e.get("data-layer") == "WALLS")
    check(line.tag == SVG + "path" and line.get("stroke") == "#ff0000", "picture: the line is not one red path")
    title = line.find(SVG + "title")
    check(title is not None and title.text.startswith("LINE ") and "PAIR" in title.text,
          f"picture: the line's title does not name it and its group: {title.text if title is not None else None}")
    legend = " ".join(t.text or "" for t in root.find(SVG + "g[@id='legend']").iter(SVG + "text"))
    check("PAIR: 2 entities" in legend and "*A1: 1 entity, anonymous" in legend,
          f"picture: the legend does not list the groups: {legend}")
    numbers = re.findall(r"-?\d+(?:\.\d+)?", " ".join(e.get("d") for e in root.iter(SVG + "path") if e.get("d")))
    check(all(len(n.split(".")[1]) <= 2 for n in numbers if "." in n),
          "picture: path coordinates are not rounded to the picture's resolution")

    # A selection highlighted: the circle, from a script.
    lit = os.path.join(WORK, "highlighted.svg")
    zqhost("--open", drawing, "-", script=f'(zqhost-svg "{lit}" (ssget "X" \'((0 . "CIRCLE"))))\n')
    picture = Picture(lit, "highlighted")
    check(picture.near(50, 70, HIGHLIGHT, reach=1, dy=-3), "highlight: no halo round the circle")
    check(not picture.near(50, 0, HIGHLIGHT, reach=4), "highlight: a halo round the line, which is not selected")


def check_before_and_after(drawing):
    before, after = os.path.join(WORK, "before.svg"), os.path.join(WORK, "after.svg")
    report = os.path.join(WORK, "after.json")
    printed = zqhost("--open", drawing, "--svg-before", before, "--svg", after, "--report", report, "-",
                     script='(setq g (zq_makeunnamedgrp)) (zq_regentitytogrp (entlast) g) (princ "made")\n')
    groups = [[e.get("data-group") for e in ET.parse(p).getroot().iter() if e.get("data-group")]
              for p in (before, after)]
    check(groups == [["*A1", "PAIR"], ["*A1", "*A2", "PAIR"]], f"--svg-before and --svg: outlines {groups}")
    made = [g for g in json.load(open(report))["groups"] if g["name"] == "*A2"]
    check(len(made) == 1 and len(made[0]["members"]) == 1 and printed.strip() == "made",
          f"--report FILE: the group the script made {made}, the script printed {printed!r}")
    # On standard output the report stands alone: what the script prints goes to standard error.
    run = subprocess.run([ZQHOST, "--open", drawing, "--report", "json", "-"], capture_output=True, text=True,
                         input='(princ "made")\n', timeout=120)
    check(run.returncode == 0 and len(json.loads(run.stdout)["groups"]) == 2 and "made" in run.stderr,
          f"--report json after a script that prints: {run.returncode}, {run.stdout[:80]!r}, {run.stderr!r}")


def file_members(path):
    """Each GROUP's members in the file's order, read by ezdxf's tag loader
    (its groups keep their members as a set)."""
    from ezdxf.lldxf.tagger import ascii_tags_loader
    members, handle, in_group = {}, None, False
    with open(path, encoding="utf-8", errors="replace") as stream:
        for tag in ascii_tags_loader(stream):
            if tag.code == 0:
                in_group, handle = tag.value == "GROUP", None
            elif in_group and tag.code == 5:
                handle = tag.value.upper()
            elif in_group and tag.code == 340 and handle:
                members.setdefault(handle, []).append(tag.value.upper())
    return members


def check_hostile():
    """A block that holds itself in arrays of 10,000, angles of 1e300 turns,
    a line wider than a double: the picture ends, and is well-formed."""
    doc = ezdxf.new("R2010")
    array = {"column_count": 100, "row_count": 100, "column_spacing": 2, "row_spacing": 2}
    loop = doc.blocks.new("LOOP")
    loop.add_line((0, 0), (1, 0))
    loop.add_blockref("LOOP", (1, 1), dxfattribs=array)
    msp = doc.modelspace()
    msp.add_blockref("LOOP", (0, 0), dxfattribs=array)
    msp.add_arc((0, 0), 1, 1e300, 0)
    msp.add_ellipse((0, 0), (1, 0, 0), 0.5, start_param=1e300, end_param=float("inf"))
    msp.add_line((-1e308, 0), (1e308, 1e308))
    path, svg = os.path.join(WORK, "hostile.dxf"), os.path.join(WORK, "hostile.svg")
    doc.saveas(path)
    report = zqhost("--open", path, "--svg", svg, "--report", "json")
    ET.parse(svg)
    check(len(json.loads(report)["entities"]) == 4, "hostile: the report does not list the four entities")


def ezdxf_view(path):
    doc = ezdxf.readfile(path)
    order = file_members(path)
    groups = []
    for name, g in doc.groups:
        held = {e.dxf.handle.upper() for e in g}
        groups.append({"name": name, "handle": g.dxf.handle, "anonymous": bool(g.dxf.unnamed),
                       "selectable": bool(g.dxf.selectable), "description": g.dxf.description,
                       "members": [h for h in order.get(g.dxf.handle.upper(), []) if h in held]})
    entities = [{"handle": e.dxf.handle, "type": e.dxftype(), "layer": e.dxf.layer} for e in doc.modelspace()]
    return doc, groups, entities


def check_report(name, path, extents=False):
    try:
        doc, groups, entities = ezdxf_view(path)
    except Exception as error:  # a drawing ezdxf cannot read has nothing to compare
        print(f"{name}: ezdxf cannot read it ({error.__class__.__name__}): passed over")
        return
    run = subprocess.run([ZQHOST, "--open", path, "--report", "json"], capture_output=True, text=True, timeout=120)
    if run.returncode == 2 and path in run.stderr:  # a drawing zqhost refuses, as its own tests know
        print(f"{name}: zqhost does not open it: passed over")
        return
    report = json.loads(run.stdout)
    ours = sorted(report["groups"], key=lambda g: g["name"])
    check(ours == sorted(groups, key=lambda g: g["name"]), f"{name}: groups differ:\n{ours}\n{groups}")
    listed = [{k: e[k] for k in ("handle", "type", "layer")} for e in report["entities"]]
    check(listed == entities, f"{name}: entities differ:\n{listed}\n{entities}")
    if not extents:
        return
    for ours, entity in zip(report["entities"], doc.modelspace()):
        if entity.dxftype() == "TEXT":  # measured by the font, which the picture only estimates
            continue
        box = bbox.extents([entity])
        theirs = [[box.extmin.x, box.extmin.y], [box.extmax.x, box.extmax.y]]
        check(ours["extents"] is not None and all(abs(a - b) < 0.01 for p, q in zip(ours["extents"], theirs)
                                                  for a, b in zip(p, q)),
              f"{name}: extents of {entity.dxftype()} {ours['handle']}: {ours['extents']}, ezdxf {theirs}")


drawing = os.path.join(WORK, "picture.dxf")
make_drawing(drawing)
check_pixels(drawing)
check_before_and_after(drawing)
check_hostile()
check_report("picture.dxf", drawing, extents=True)
for name in sorted(os.listdir(SHARED)):
    path = os.path.join(SHARED, name)
    if name.endswith(".dxf") and open(path, "rb").read(22) != b"AutoCAD Binary DXF\r\n\x1a\x00":
        check_report(name, path)

for failure in failures:
    print("FAIL:", failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
