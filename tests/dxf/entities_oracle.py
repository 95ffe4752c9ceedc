"""Entities that scripts make and change, saved by zqhost and read by ezdxf.

A script makes every type entmake makes, a block definition and a layer,
a block with an attribute definition and an insert of it with its value,
changes some entities with entmod and deletes one; zqhost saves the drawing
it built as a new file, and a drawing that ezdxf wrote after the same
changes to it. ezdxf must read each entity as the script left it, the
layers and the block in their tables, entities the script did not touch as
they were, and its audit must find nothing to fix. Exits 77 (skipped) when
ezdxf is missing.

    /usr/bin/python3 entities_oracle.py ZQHOST WORK_DIR
"""
import math
import os
import subprocess
import sys

try:
    import ezdxf
except ImportError:
    print("ezdxf is missing (python3-ezdxf): skipped")
    sys.exit(77)

ZQHOST, WORK = sys.argv[1:3]
os.makedirs(WORK, exist_ok=True)
failures = []

# Makes one of each type, a block and a layer; then entmod and entdel.
SCRIPT = r'''
(defun modify (e changes) (entmod (cons (cons -1 e) changes)))
(entmake '((0 . "LAYER") (100 . "AcDbSymbolTableRecord") (100 . "AcDbLayerTableRecord") (2 . "Red") (62 . 1)))
(setq line (entmakex '((0 . "LINE") (8 . "WALLS") (10 0 0) (11 10 0))))
(setq circle (entmakex '((0 . "CIRCLE") (8 . "COLUMNS") (10 5 4) (40 . 0.5))))
(entmakex '((0 . "ARC") (10 1 1) (40 . 2) (50 . 0) (51 . 1.5)))
(entmakex '((0 . "POINT") (8 . "Red") (10 2 2)))
(entmakex '((0 . "TEXT") (8 . "NOTES") (10 1 1) (40 . 0.5) (1 . "Room 1")))
(entmakex '((0 . "MTEXT") (100 . "AcDbEntity") (100 . "AcDbMText") (10 4 4) (1 . "Some\\Ptext")))
(entmakex '((0 . "ELLIPSE") (100 . "AcDbEntity") (100 . "AcDbEllipse") (10 0 0) (11 2 0) (40 . 0.5)))
(setq polyline (entmakex '((0 . "LWPOLYLINE") (100 . "AcDbEntity") (100 . "AcDbPolyline") (70 . 1)
                           (10 0 0) (10 4 0) (42 . 1.0) (10 4 4))))
(entmake '((0 . "BLOCK") (2 . "DOOR") (10 0 0 0)))
(entmake '((0 . "LINE") (8 . "DOORS") (10 0 0) (11 0 2)))
(entmake '((0 . "ARC") (10 0 0) (40 . 2) (50 . 0) (51 . 1.5708)))
(entmake '((0 . "ENDBLK")))
(entmakex '((0 . "INSERT") (2 . "DOOR") (10 7 7) (41 . 2) (50 . 0.5)))
(entmake '((0 . "BLOCK") (2 . "TAG") (10 0 0 0)))
(entmake '((0 . "ATTDEF") (10 0 0) (40 . 1) (1 . "?") (3 . "Room") (2 . "ROOM")))
(entmake '((0 . "ENDBLK")))
(entmake '((0 . "INSERT") (66 . 1) (2 . "TAG") (10 3 3)))
(entmake '((0 . "ATTRIB") (10 3 3) (40 . 1) (1 . "101") (2 . "ROOM")))
(entmake '((0 . "SEQEND")))
(setq gone (entmakex '((0 . "POINT") (10 9 9))))
(modify line '((8 . "MOVED") (62 . 3) (11 20 5)))
(modify circle '((40 . 1.5)))
(modify polyline '((10 1 1) (10 2 1) (10 2 2) (10 1 2)))
(entdel gone)
(princ (if (and (modify line '((0 . "CIRCLE"))) (modify circle '((40 . -1)))) "\nrefusals made" "\nrefusals kept"))
'''

# Model space as the script leaves it: type, layer and what each must hold.
EXPECTED = [
    ("LINE", "MOVED", {"start": (0, 0, 0), "end": (20, 5, 0), "color": 3}),
    ("CIRCLE", "COLUMNS", {"center": (5, 4, 0), "radius": 1.5}),
    ("ARC", "0", {"center": (1, 1, 0), "radius": 2, "start_angle": 0, "end_angle": math.degrees(1.5)}),
    ("POINT", "Red", {"location": (2, 2, 0)}),
    ("TEXT", "NOTES", {"insert": (1, 1, 0), "height": 0.5, "text": "Room 1", "style": "Standard"}),
    ("MTEXT", "0", {"insert": (4, 4, 0), "text": "Some\\Ptext"}),
    ("ELLIPSE", "0", {"center": (0, 0, 0), "major_axis": (2, 0, 0), "ratio": 0.5}),
    ("LWPOLYLINE", "0", {"flags": 1}),
    ("INSERT", "0", {"name": "DOOR", "insert": (7, 7, 0), "xscale": 2, "rotation": math.degrees(0.5)}),
    ("INSERT", "0", {"name": "TAG", "insert": (3, 3, 0)}),
]


def fail(case, message):
    failures.append(f"{case}: {message}")


def zqhost(case, open_path, save_path):
    path = os.path.join(WORK, case + ".lsp")
    with open(path, "w", encoding="utf-8") as f:
        f.write(SCRIPT)
    command = [ZQHOST] + (["--open", open_path] if open_path else []) + ["--save", save_path, path]
    done = subprocess.run(command, capture_output=True, stdin=subprocess.DEVNULL)
    if done.returncode != 0:
        fail(case, f"zqhost exited {done.returncode}: {done.stderr.decode(errors='replace')}")
    if b"refusals kept" not in done.stdout:
        fail(case, "entmod changed a type or took a negative radius")


def same(actual, wanted):
    if isinstance(wanted, str):
        return actual == wanted
    if isinstance(wanted, tuple):
        return all(math.isclose(a, w, abs_tol=1e-9) for a, w in zip(actual, wanted))
    return math.isclose(actual, wanted, abs_tol=1e-9)


def check_made(case, doc, entities):
    if len(entities) != len(EXPECTED):
        fail(case, f"{len(entities)} made entities, not {len(EXPECTED)}: {[e.dxftype() for e in entities]}")
        return
    for entity, (kind, layer, attributes) in zip(entities, EXPECTED):
        where = f"{kind} {entity.dxf.handle}"
        if entity.dxftype() != kind or entity.dxf.layer != layer:
            fail(case, f"{where}: is {entity.dxftype()} on {entity.dxf.layer}")
            continue
        for name, wanted in attributes.items():
            actual = entity.dxf.get(name)
            if actual is None or not same(actual, wanted):
                fail(case, f"{where}: {name} is {actual}, not {wanted}")
        if kind == "INSERT" and [(a.dxf.tag, a.dxf.text, a.dxf.insert) for a in entity.attribs] != (
                [("ROOM", "101", (3, 3, 0))] if entity.dxf.name == "TAG" else []):
            fail(case, f"{where}: attributes {[(a.dxf.tag, a.dxf.text) for a in entity.attribs]}")
        if kind == "LWPOLYLINE" and [tuple(p) for p in entity.get_points("xy")] != [(1, 1), (2, 1), (2, 2), (1, 2)]:
            fail(case, f"{where}: vertices {list(entity.get_points('xy'))}")
    for name in ("WALLS", "MOVED", "COLUMNS", "NOTES", "Red", "DOORS"):
        if not doc.layers.has_entry(name):
            fail(case, f"no layer {name}")
    if doc.layers.has_entry("Red") and doc.layers.get("Red").dxf.color != 1:
        fail(case, "layer Red is not red")
    block = doc.blocks.get("DOOR")
    if block is None or [(e.dxftype(), e.dxf.layer) for e in block] != [("LINE", "DOORS"), ("ARC", "0")]:
        fail(case, f"block DOOR: {None if block is None else [(e.dxftype(), e.dxf.layer) for e in block]}")
    definitions = [(e.dxftype(), e.dxf.tag, e.dxf.prompt, e.dxf.text) for e in doc.blocks.get("TAG") or []]
    if definitions != [("ATTDEF", "ROOM", "Room", "?")]:
        fail(case, f"block TAG: {definitions}")
    problems = [e.message for e in doc.audit().errors + doc.audit().fixes]
    if problems:
        fail(case, f"audit: {problems}")


# A drawing the script built, saved as a new file.
built = os.path.join(WORK, "built-entities.dxf")
zqhost("built", None, built)
doc = ezdxf.readfile(built)
check_made("built", doc, list(doc.modelspace()))

# A drawing ezdxf wrote, with entities of its own the script leaves alone.
source = os.path.join(WORK, "entities-source.dxf")
original = ezdxf.new("R2010")
space = original.modelspace()
space.add_line((0, 0), (3, 3), dxfattribs={"layer": "KEEP", "color": 5})
space.add_lwpolyline([(0, 0), (1, 0), (1, 1)], dxfattribs={"layer": "KEEP"})
space.add_text("kept", dxfattribs={"insert": (9, 9), "height": 2})
original.saveas(source)
kept = [(e.dxftype(), e.dxf.handle, e.dxfattribs()) for e in original.modelspace()]
opened = os.path.join(WORK, "opened-entities.dxf")
zqhost("opened", source, opened)
doc = ezdxf.readfile(opened)
entities = list(doc.modelspace())
before = [(e.dxftype(), e.dxf.handle, e.dxfattribs()) for e in entities[:len(kept)]]
if before != kept:
    fail("opened", f"the drawing's own entities changed: {before} != {kept}")
check_made("opened", doc, entities[len(kept):])

for failure in failures:
    print("FAIL", failure)
print(f"{'0' if failures else '1'} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
