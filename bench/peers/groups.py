"""ezdxf on the work of zqhost's group functions (bench/peers.py).

    groups.py DRAWING make   makes the drawing: LINES lines in groups of five, "G0" on
    groups.py DRAWING get    each group's entities, looked up by name in the group dictionary
    groups.py DRAWING list   each group that holds an entity of the model space, with its entities

get and list do their work five times, as zqhost's scripts do, and print
its cpu seconds, the reading of the file left out, as "cpu SECONDS".
"""
import sys
import time

import ezdxf

LINES = 100000
PASSES = 5


def make(path):
    doc = ezdxf.new("R2010")
    space = doc.modelspace()
    lines = [space.add_line((i, 0), (i, 1)) for i in range(LINES)]
    for g in range(LINES // 5):
        doc.groups.new("G%d" % g).extend(lines[g * 5:g * 5 + 5])
    doc.saveas(path)


def each_group(doc):
    # The dictionary itself: ezdxf's groups.get walks every entry.
    groups = doc.groups.object_dict
    for i in range(len(groups)):
        [entity.dxf.handle for entity in groups.get("G%d" % i)]


def groups_of_selection(doc):
    selected = set(entity.dxf.handle for entity in doc.modelspace())
    [(name, [entity.dxf.handle for entity in group]) for name, group in doc.groups
     if any(entity.dxf.handle in selected for entity in group)]


def main():
    path, work = sys.argv[1], sys.argv[2]
    if work == "make":
        make(path)
        return
    doc = ezdxf.readfile(path)
    start = time.process_time()
    for _ in range(PASSES):
        {"get": each_group, "list": groups_of_selection}[work](doc)
    print("cpu %.6f" % (time.process_time() - start))


if __name__ == "__main__":
    main()
