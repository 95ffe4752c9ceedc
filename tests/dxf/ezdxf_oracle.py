"""zqhost's drawings checked against a reader we did not write, ezdxf.

For the real drawings beside the project and for drawings ezdxf writes here,
the groups the module reports through zqhost are the groups ezdxf reads;
after a script changes groups and zqhost saves, ezdxf reads the saved file,
finds the groups as the script left them, and its audit finds no error the
input did not have; and the release answers T with its entity in no
group; PURGE of a real drawing leaves nothing dangling. Ends with the
count of cases it checked and of those that failed;
exits 77 (skipped) when ezdxf is missing. MODULE, when given, is the
module zqhost loads (a mutant, which must fail here).

    /usr/bin/python3 ezdxf_oracle.py ZQHOST SHARED_DXF_DIR FIXTURES_DIR WORK_DIR [MODULE]
"""
import collections
import os
import re
import subprocess
import sys

try:
    import ezdxf
    import ezdxf.lldxf.tagger
    import ezdxf.recover
except ImportError:
    print("ezdxf is missing (python3-ezdxf): skipped")
    sys.exit(77)

ZQHOST, SHARED, FIXTURES, WORK = sys.argv[1:5]
MODULE = sys.argv[5:6]
os.makedirs(WORK, exist_ok=True)
failures = []
ran = []  # the cases checked, each a drawing or one of the checks below

HELPERS = r'''
(defun handle (e) (cdr (assoc 5 (entget e))))
(defun group-dictionary () (cdr (assoc -1 (dictsearch (namedobjdict) "ACAD_GROUP"))))
(defun group-keys (/ keys)
  (foreach pair (entget (group-dictionary))
    (if (= (car pair) 3) (setq keys (cons (cdr pair) keys))))
  (reverse keys))
(defun list-groups ()
  (foreach key (group-keys)
    (if (= (cdr (assoc 0 (dictsearch (group-dictionary) key))) "GROUP")
      (progn (princ (strcat "\nG|" key "|"))
             (foreach e (zq_getGroupEnts key) (princ (strcat (handle e) " ")))))))
'''

# Regroups any drawing with three entities in model space: a new anonymous
# group, a member moved out of the first group with members and another in
# (when it is not one already),
# one entity released from every group, a made entity in the new group.
CHANGES = r'''
(setq model nil all (ssget "X") i 0)
(while (< i (sslength all))
  (if (not (equal (cdr (assoc 67 (entget (ssname all i)))) 1)) (setq model (cons (ssname all i) model)))
  (setq i (1+ i)))
(setq model (reverse model) e0 (car model) e1 (cadr model) e2 (caddr model))
(setq new (zq_makeunnamedgrp))
(zq_regentitytogrp e0 new)
(zq_regentitytogrp e1 new)
(setq target nil)
(foreach key (group-keys)
  (if (and (not target) (not (equal key new)) (zq_getGroupEnts key)) (setq target key)))
(setq touched (list e0 e1))
(if target
  (progn (setq touched (cons (car (zq_getGroupEnts target)) touched))
         (zq_UnRegEntityFromGrp (car touched) target)
         ; a member already changes no membership, and so no reactor
         (if (not (member e2 (zq_getGroupEnts target)))
           (progn (zq_regentitytogrp e2 target) (setq touched (cons e2 touched))))))
(princ (strcat "\nR|" (if (zq_explodegroupall (ssadd e1)) "T" "nil") "|" (handle e1)))
(entmake '((0 . "LINE") (8 . "0") (10 0.0 0.0 0.0) (11 1.0 1.0 0.0)))
(zq_regentitytogrp (entlast) new)
(princ "\nT|")
(foreach e touched (princ (strcat (handle e) " ")))
'''


def fail(case, message):
    failures.append(f"{case}: {message}")


def unescape(text):
    """ezdxf's readfile leaves \\U+XXXX escapes as they are; the host decodes them."""
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)


def zqhost(case, script, open_path=None, save_path=None, save_as=None, status=0):
    path = os.path.join(WORK, case + ".lsp")
    with open(path, "w", encoding="utf-8") as f:
        f.write(HELPERS + script)
    command = [ZQHOST] + (["--module", MODULE[0]] if MODULE else [])
    if open_path:
        command += ["--open", open_path]
    if save_path:
        command += ["--save", save_path]
    if save_as:
        command += ["--save-as", save_as]
    done = subprocess.run(command + [path], capture_output=True, stdin=subprocess.DEVNULL)
    if done.returncode != status:
        fail(case, f"zqhost exited {done.returncode}, not {status}: {done.stderr.decode(errors='replace')}")
    return done.stdout.decode("utf-8", errors="replace") + done.stderr.decode("utf-8", errors="replace")


def reported(output):
    """The groups a list-groups run printed: name -> member handles in order."""
    groups = {}
    for line in output.splitlines():
        if line.startswith("G|"):
            _, name, members = line.split("|", 2)
            groups[name] = members.split("(zq_getGroupEnts)")[0].split()
    return groups


BINARY_SENTINEL = b"AutoCAD Binary DXF\r\n\x1a\x00"


def is_binary(path):
    with open(path, "rb") as f:
        return f.read(len(BINARY_SENTINEL)) == BINARY_SENTINEL


def plain_tags(path):
    """(code, value) of every tag, ASCII or binary, values as text."""
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(BINARY_SENTINEL):
        for tag in ezdxf.lldxf.tagger.binary_tags_loader(data):
            value = tag.value
            yield tag.code, value.decode("latin-1") if isinstance(value, bytes) else str(value)
        return
    lines = [line.rstrip("\r") for line in data.decode("latin-1").split("\n")]
    for code, value in zip(lines[0::2], lines[1::2]):
        yield int(code), value


def file_members(path):
    """Each GROUP's 340 handles in the file's order, read as plain tags."""
    members, handle, in_group = {}, None, False
    for code, value in plain_tags(path):
        if code == 0:
            in_group, handle = value.strip() == "GROUP", None
        elif in_group and code == 5:
            handle = value.strip().upper()
            members[handle] = []
        elif in_group and code == 340 and handle:
            members[handle].append(value.strip().upper())
    return members


def ezdxf_read(path):
    """ezdxf's reading of a drawing; its recovering reader where its strict
    one gives up (a release-12 layer name it will not take, say)."""
    try:
        return ezdxf.readfile(path)
    except ezdxf.DXFError:
        return ezdxf.recover.readfile(path)[0]


def ezdxf_groups(path):
    doc = ezdxf_read(path)
    groups = {}
    for name, group in doc.groups:
        if group.dxftype() == "GROUP":
            groups[unescape(name)] = group
    return doc, groups


def audit_errors(doc):
    """None when ezdxf's audit cannot run on the drawing (it stops on a group
    dictionary entry that is not a group)."""
    try:
        return collections.Counter(error.code for error in doc.audit().errors)
    except TypeError:
        return None


def compare(case, path, groups):
    """What zqhost reported equals what ezdxf reads, members in file order."""
    doc, theirs = ezdxf_groups(path)
    if sorted(groups) != sorted(theirs):
        fail(case, f"group names {sorted(groups)} != ezdxf's {sorted(theirs)}")
        return doc
    order = file_members(path)
    for name, group in theirs.items():
        valid = {e.dxf.handle.upper() for e in group}
        expected = [h for h in order.get(group.dxf.handle.upper(), []) if h in valid]
        mine = [h.upper() for h in groups[name]]
        if mine != expected:
            fail(case, f"{name}: members {mine} != {expected} (ezdxf's, in the file's order)")
    return doc


def reactor_mismatches(doc):
    """Entities whose reactors do not name exactly the groups holding them."""
    holders = collections.defaultdict(set)
    group_handles = set()
    for _, group in doc.groups:
        if group.dxftype() != "GROUP":
            continue
        group_handles.add(group.dxf.handle)
        for entity in group:
            holders[entity.dxf.handle].add(group.dxf.handle)
    mismatches = {}
    for entity in doc.modelspace():
        named = {h for h in entity.get_reactors() if h in group_handles}
        if named != holders.get(entity.dxf.handle, set()):
            mismatches[entity.dxf.handle] = (sorted(named), sorted(holders.get(entity.dxf.handle, set())))
    return mismatches


def check_reactors(case, doc, before=None):
    """Every member names each group holding it, and no other group; an
    entity the input already left without (ezdxf writes none) may stay so
    when the script did not touch its groups."""
    for handle, (named, holding) in reactor_mismatches(doc).items():
        if before is not None and handle in before:
            continue
        fail(case, f"{handle}: reactors {named} != holders {holding}")


def release_12(path):
    """A drawing without an OBJECTS section, which cannot hold groups."""
    return not any(code == 2 and value.strip() == "OBJECTS" for code, value in plain_tags(path))


def check_release(case, output, doc):
    """The release answered T, and the entity it released is in no group
    of the saved file."""
    answers = [line.split("|") for line in output.splitlines() if line.startswith("R|")]
    if len(answers) != 1 or answers[0][1] != "T":
        fail(case, f"the release did not answer T: {answers}")
        return
    released = answers[0][2].upper()
    for name, group in doc.groups:
        if group.dxftype() == "GROUP" and released in {e.dxf.handle.upper() for e in group}:
            fail(case, f"{released}, released, is still in group {unescape(name)}")


def check_drawing(case, path, changes=True):
    ran.append(case)
    compare(case, path, reported(zqhost(case, "(list-groups)", open_path=path)))
    if release_12(path):
        refused = os.path.join(WORK, case + ".refused.dxf")
        output = zqhost(case + ".refused", "(zq_makeunnamedgrp)", open_path=path, save_path=refused, status=2)
        if "cannot hold groups" not in output or os.path.exists(refused):
            fail(case, "a group in a release-12 drawing was not refused on save: " + output)
        return
    # The changes take three entities of model space.
    if not changes or len(ezdxf_read(path).modelspace()) < 3:
        return
    saved = os.path.join(WORK, case + ".saved.dxf")
    output = zqhost(case + ".changed", CHANGES + "(list-groups)", open_path=path, save_path=saved)
    if not os.path.exists(saved):
        return
    if is_binary(saved) != is_binary(path):
        fail(case + " saved", "not saved in the form the drawing came in")
    after = reported(output)
    touched = {h for line in output.splitlines() if line.startswith("T|") for h in line[2:].split()}
    original = ezdxf_read(path)
    untouched = set(reactor_mismatches(original)) - touched
    before_errors = audit_errors(original)
    doc = compare(case + " saved", saved, after)
    check_release(case + " saved", output, doc)
    check_reactors(case + " saved", doc, untouched)
    if before_errors is None:
        return
    new_errors = audit_errors(doc) - before_errors
    if new_errors:
        fail(case + " saved", f"audit errors the input did not have: {dict(new_errors)}")


def made_drawings():
    """Drawings as ezdxf writes them: named and anonymous groups, shared
    members, an empty group; then the same with a dangling member handle and
    with an entry that is not a group; and a cp932 drawing with a Japanese name."""
    doc = ezdxf.new("R2010")
    msp = doc.modelspace()
    lines = [msp.add_line((i, 0), (i, 5)) for i in range(6)]
    circle = msp.add_circle((3, 3), 1)
    doc.groups.new("Doors").extend(lines[:3])
    doc.groups.new("windows.(2)", description="windows").extend(lines[2:5] + [circle])
    doc.groups.new().extend([lines[5], circle])
    doc.groups.new("EMPTY")
    plain = os.path.join(WORK, "made.dxf")
    doc.saveas(plain)
    yield "made", plain

    with open(plain, encoding="utf-8") as f:
        text = f.read()
    dangling = os.path.join(WORK, "dangling.dxf")
    with open(dangling, "w", encoding="utf-8") as f:
        f.write(text.replace("\n340\n", "\n340\nFFFFF\n340\n", 1))
    yield "dangling", dangling

    doc.rootdict["ACAD_GROUP"].add_xrecord("NOTAGROUP")
    foreign = os.path.join(WORK, "foreign.dxf")
    doc.saveas(foreign)
    yield "foreign", foreign

    doc = ezdxf.new("R2000")
    doc.encoding = "cp932"
    msp = doc.modelspace()
    parts = [msp.add_line((0, i), (5, i)) for i in range(3)]
    doc.groups.new("部品").extend(parts[:2])
    cp932 = os.path.join(WORK, "cp932.dxf")
    doc.saveas(cp932)
    yield "cp932", cp932

    # Binary, as ezdxf writes it: release 12 (one-byte codes), 2000 and 2018.
    for version in ("R12", "R2000", "R2018"):
        doc = ezdxf.new(version)
        msp = doc.modelspace()
        lines = [msp.add_line((i, 0), (i, 5), dxfattribs={"layer": "a^b"}) for i in range(4)]
        msp.add_text("caret ^ and more")
        if version != "R12":
            doc.groups.new("Doors").extend(lines[:2])
            doc.groups.new().extend(lines[1:3])
        binary = os.path.join(WORK, f"binary-{version}.dxf")
        doc.saveas(binary, fmt="bin")
        yield f"binary-{version}", binary


def comparable(path):
    """Whether there is anything to compare: zqhost reads ASCII drawings only
    (a binary one is refused, as the reader's tests show), and a drawing
    ezdxf itself refuses (this version refuses the \\U+ escapes in the
    release 12 sample's layer names) gives nothing to compare with."""
    name = os.path.basename(path)
    with open(path, "rb") as file:
        if file.read(18) == b"AutoCAD Binary DXF":
            print(f"{name}: a binary drawing: not compared")
            return False
    try:
        ezdxf.readfile(path)
        return True
    except ezdxf.DXFError as error:
        print(f"{name}: ezdxf {ezdxf.__version__} cannot read it ({error}): not compared")
        return False


# The drawings beside the project are checked where they are; a checkout
# without them still checks the drawings made here.
if not os.path.isdir(SHARED):
    print(f"{SHARED} is not there: the real drawings not compared")
real = [name for name in (sorted(os.listdir(SHARED)) if os.path.isdir(SHARED) else [])
        if name.endswith(".dxf") and comparable(os.path.join(SHARED, name))]
for name in real:
    check_drawing(name, os.path.join(SHARED, name))


def audit_problems(doc):
    result = doc.audit()
    return collections.Counter(problem.code for problem in result.errors + result.fixes)


# PURGE of everything it finds unused leaves nothing that points to what
# went: ezdxf's audit finds nothing in the saved drawing the input lacked.
for name in real:
    case = name + " purged"
    ran.append(case)
    source, saved = os.path.join(SHARED, name), os.path.join(WORK, name + ".purged.dxf")
    zqhost(case, '(command "-PURGE" "_A" "" "_N")', open_path=source, save_path=saved)
    new_problems = audit_problems(ezdxf_read(saved)) - audit_problems(ezdxf_read(source))
    if new_problems:
        fail(case, f"audit problems the input did not have: {dict(new_problems)}")

for case, path in made_drawings():
    check_drawing(case, path)

# A release-13 group dictionary with no entry and XDATA: the new group's
# entry must be where other readers look for it.
check_drawing("r13 xdata", os.path.join(FIXTURES, "r13_group_dictionary_xdata.dxf"))

# The walk reports an entry that is not a group, once.
ran.append("foreign.walk")
walk = zqhost("foreign.walk", '(zq_grpenamlistfrom (ssget "X"))', open_path=os.path.join(WORK, "foreign.dxf"))
if walk.count("A none AcDbGroup object found in the group dictionary.") != 1:
    fail("foreign.walk", "the walk did not report the entry that is not a group once: " + walk)

# Converted by zqhost either way, a drawing is the one ezdxf reads: the
# same groups, in the form asked for.
for case, source, form in (("made.as-binary", "made.dxf", "binary"),
                           ("binary-R2000.as-ascii", "binary-R2000.dxf", "ascii"),
                           ("binary-R12.as-ascii", "binary-R12.dxf", "ascii")):
    ran.append(case)
    source = os.path.join(WORK, source)
    target = os.path.join(WORK, case + ".dxf")
    mine = reported(zqhost(case, "(list-groups)", open_path=source, save_path=target, save_as=form))
    if is_binary(target) != (form == "binary"):
        fail(case, f"not saved as {form}")
    compare(case, target, mine)
    if [e.dxftype() for e in ezdxf_read(target).modelspace()] != [e.dxftype() for e in ezdxf_read(source).modelspace()]:
        fail(case, "ezdxf reads other entities than the source's")

# The Japanese name is written back as the same bytes.
ran.append("cp932 saved")
with open(os.path.join(WORK, "cp932.saved.dxf"), "rb") as f:
    if "部品".encode("cp932") not in f.read():
        fail("cp932 saved", "the group name's cp932 bytes are gone")

# A drawing the script built, saved as a new file.
ran.append("built")
built = os.path.join(WORK, "built.dxf")
script = r'''
(entmake '((0 . "LINE") (8 . "WALLS") (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))
(setq a (entlast))
(entmake '((0 . "CIRCLE") (8 . "COLUMNS") (10 5.0 4.0 0.0) (40 . 0.5)))
(setq b (entlast))
(entmake '((0 . "TEXT") (8 . "NOTES") (10 1.0 1.0 0.0) (40 . 0.5) (1 . "Room 1")))
(setq c (entlast))
(entmake '((0 . "POINT") (10 2.0 2.0 0.0)))
(setq g1 (zq_makeunnamedgrp) g2 (zq_makeunnamedgrp) g3 (zq_makeunnamedgrp))
(foreach e (list a b c) (zq_regentitytogrp e g1))
(zq_regentitytogrp b g2)
(list-groups)
'''
groups = reported(zqhost("built", script, save_path=built))
doc = compare("built", built, groups)
check_reactors("built", doc)
result = doc.audit()
# ezdxf's audit removes empty groups, which CAD programs keep.
complaints = [e.message for e in result.errors + result.fixes if not e.message.startswith("Removed empty group")]
if complaints:
    fail("built", f"audit: {complaints}")

for failure in failures:
    print("FAIL", failure)
failed_cases = {failure.split(":")[0].replace(" saved", "").replace(".changed", "") for failure in failures}
print(f"ezdxf oracle: {len(ran)} cases checked, {len(failed_cases)} failed, {len(failures)} failures")
sys.exit(1 if failures or not ran else 0)
