# Makes tests/lisp/layouts.dxf: two lines in model space and entities on
# two paper space layouts, of which only the active one's stand in the
# ENTITIES section; the other's are in its block, in BLOCKS. Its header
# gives the model's extents. Run once with
# ezdxf (/usr/bin/python3 tools/make_layouts.py); the file is committed.
import ezdxf

doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0))
msp.add_line((0, 5), (10, 5))
doc.layouts.get("Layout1").add_circle((5, 5), 2)
second = doc.layouts.new("Layout2")
second.add_point((1, 1))
second.add_point((2, 2))
doc.saveas("tests/lisp/layouts.dxf")
# ezdxf writes the extents as unknown (1e+20): the header is given them after.
with open("tests/lisp/layouts.dxf") as f:
    text = f.read()
for name, sign, (x, y) in (("$EXTMIN", "", (0, 0)), ("$EXTMAX", "-", (10, 5))):
    unknown = f"{name}\n 10\n{sign}1e+20\n 20\n{sign}1e+20\n 30\n{sign}1e+20"
    text = text.replace(unknown, f"{name}\n 10\n{x}.0\n 20\n{y}.0\n 30\n0.0", 1)
with open("tests/lisp/layouts.dxf", "w") as f:
    f.write(text)
