"""What the commands' geometry options draw, saved by zqhost and read by ezdxf.

zqhost runs tests/lisp/commands_options.lsp (a plate drawn through PLINE's
arc options, CIRCLE Ttr, ARC by chord, COPY Array, TEXT Fit, CHANGE and
-LAYER's LWeight, Plot, Rename, Description, TRansparency and a true
colour, CHPROP's true colour) and saves
the drawing; ezdxf must read each entity as the commands made it, the
layers' lineweight, plotting, description, transparency and true colour
(420 beside the nearest index), the group,
and its audit must find nothing to fix. Exits 77 (skipped) when ezdxf is
missing.

    /usr/bin/python3 commands_oracle.py ZQHOST SCRIPT WORK_DIR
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

ZQHOST, SCRIPT, WORK = sys.argv[1:4]
os.makedirs(WORK, exist_ok=True)
failures = []
saved = os.path.join(WORK, "commands-options.dxf")
done = subprocess.run([ZQHOST, "--save", saved, SCRIPT], capture_output=True, stdin=subprocess.DEVNULL,
                      cwd=os.path.dirname(SCRIPT))
if done.returncode != 0:
    print(f"zqhost exited {done.returncode}: {done.stderr.decode(errors='replace')}")
    sys.exit(1)
doc = ezdxf.readfile(saved)
space = list(doc.modelspace())


def close(actual, wanted):
    return all(math.isclose(a, w, abs_tol=1e-4) for a, w in zip(actual, wanted))


def check(what, actual, wanted):
    if not close(actual, wanted):
        failures.append(f"{what}: {actual}, not {wanted}")


kinds = [e.dxftype() for e in space]
if kinds != ["LWPOLYLINE", "LINE", "CIRCLE", "ARC"] + ["CIRCLE"] * 4 + ["TEXT", "TEXT"]:
    print(f"the entities are {kinds}")
    sys.exit(1)
outline, base, fillet, arc = space[:4]
holes, title, label = space[4:8], space[8], space[9]
check("outline's vertices and bulges", [v for p in outline.get_points("xyb") for v in p],
      [0, 10, 0, 0, 0, 0, 40, 0, 0.414214, 50, 10, 0, 10, 20, 0.6, 0, 10, 0])
check("base line after CHANGE", list(base.dxf.start) + list(base.dxf.end), [0, 0, 0, 40, -1, 0])
check("Ttr circle", list(fillet.dxf.center) + [fillet.dxf.radius], [4, 4, 0, 4])
check("arc by chord", [arc.dxf.radius, arc.dxf.start_angle, arc.dxf.end_angle], [5, 0, 300])
check("the array's holes", [c for h in holes for c in (h.dxf.center.x, h.dxf.center.y)], [10, 10, 15, 10, 20, 10, 25, 10])
if title.dxf.halign != 5 or title.dxf.text != "PLATE 40":
    failures.append(f"title: halign {title.dxf.halign}, text {title.dxf.text!r}")
check("fitted title", list(title.dxf.insert) + list(title.dxf.align_point) + [title.dxf.height, title.dxf.width],
      [5, 25, 0, 35, 25, 0, 3, 1.25])
if label.dxf.text != "final" or (label.dxf.halign, label.dxf.valign) != (1, 1):
    failures.append(f"label: {label.dxf.text!r}, justified {label.dxf.halign} {label.dxf.valign}")
if doc.layers.has_entry("NOTES") or [t.dxf.layer for t in (title, label)] != ["LABELS", "LABELS"]:
    failures.append("the texts are not on NOTES renamed LABELS")
plate, notes = doc.layers.get("PLATE"), doc.layers.get("LABELS")
if plate.description != "the plate's outline" or notes.description != "":
    failures.append(f"layers' descriptions: {plate.description!r}, {notes.description!r}")
if plate.transparency != 0 or not math.isclose(notes.transparency, 1 - 127 / 255):
    failures.append(f"layers' transparency: {plate.transparency}, {notes.transparency}")
plots = (plate.dxf.get("plot", 1), notes.dxf.get("plot", 1))
if plate.dxf.lineweight != 50 or plots != (1, 0):
    failures.append(f"layers: PLATE's lineweight {plate.dxf.lineweight}, plotting {plots}, not 50 and (1, 0)")
colours = [(notes.dxf.color, notes.dxf.get("true_color")), (fillet.dxf.color, fillet.dxf.get("true_color"))]
if colours != [(140, 0x00BFFF), (30, 0xFF7F00)]:
    failures.append(f"true colours (index, 420) of LABELS and the fillet: {colours}")
group = doc.groups.get("HOLES")
if group is None or sorted(e.dxf.handle for e in group) != sorted(h.dxf.handle for h in holes):
    failures.append("group HOLES does not hold the four holes")
problems = [e.message for e in doc.audit().errors + doc.audit().fixes]
if problems:
    failures.append(f"audit: {problems}")
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
