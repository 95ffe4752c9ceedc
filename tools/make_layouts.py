# Makes tests/lisp/layouts.dxf: two lines in model space and entities on
# two paper space layouts, of which only the active one's stand in the
# ENTITIES section; the other's are in its block, in BLOCKS. Run once with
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
