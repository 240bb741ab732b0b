#!/usr/bin/python3
"""Turn the structure drawings in tools/content/structures/ into the game's
structure files (runtime/dat/eid/structures/*.eid).

A drawing file holds free description lines, the header lines "file:" (the
output file under structures/) and "section:" (the structure's name), a line
"---", and then the grid, one character per cell. legend.txt maps drawing
characters to tile names; the tile ids come from the tile files, and each
cell is written as the character whose code is its tile's id.

    structures.py           rewrite the structure files
    structures.py --check   exit 1 when a structure file differs from the drawings
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import eid  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
EID_DIR = os.path.join(ROOT, "runtime", "dat", "eid")
DRAWINGS = os.path.join(ROOT, "tools", "content", "structures")

# Characters a cell may not be written as. Line feed and carriage return would
# break the line-based reader, a double quote would end the string, and the
# game's whitespace, ":", ";" and "[" separate tokens. "+" and "~" have their
# own meaning in a structure, 0 ends a C string, and the world writes a tile id
# as a signed byte, so ids above 127 cannot be named.
FORBIDDEN = {0, 9, 10, 11, 12, 13, 32, ord('"'), ord(":"), ord(";"), ord("["), ord("+"), ord("~")}


class DrawingError(Exception):
    pass


def tile_ids():
    """Tile name -> id, read the way the game reads the tile lists."""
    lists = eid.EidFile(os.path.join(EID_DIR, "tiles", "tile_lists.eid")).section("LISTS") or {}
    ids = {}
    for key in lists:
        name = key[1:] if key.startswith("\r") else key
        f = eid.EidFile(os.path.join(EID_DIR, "tiles", name))
        for tile in eid.split_list((f.section("SECTIONS") or {}).get("sections", "")):
            values = f.section(tile) or {}
            tid = eid.get_int(values.get("id", ""))
            ids[tile] = -1 if tid is None else tid
    return ids


def read_legend(ids):
    legend = {}
    with open(os.path.join(DRAWINGS, "legend.txt"), encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("//"):
                continue
            if len(line) < 3 or line[1] != " ":
                raise DrawingError(f"legend.txt:{n}: expected '<char> <TILE_NAME>'")
            ch, name = line[0], line[2:].strip()
            if ch in legend:
                raise DrawingError(f"legend.txt:{n}: '{ch}' is defined twice")
            if ch == "~" or ch == "+":
                legend[ch] = ch
                continue
            if name not in ids:
                raise DrawingError(f"legend.txt:{n}: unknown tile {name}")
            tid = ids[name]
            if not 1 <= tid <= 127 or tid in FORBIDDEN:
                raise DrawingError(f"legend.txt:{n}: tile {name} has id {tid}, which a structure cannot name")
            legend[ch] = chr(tid)
    return legend


def read_drawing(path, legend):
    """(output file, section, width, height, tiles text) of one drawing."""
    rel = os.path.basename(path)
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    try:
        sep = lines.index("---")
    except ValueError:
        raise DrawingError(f"{rel}: no '---' line before the grid")
    header = {}
    for line in lines[:sep]:
        key, colon, value = line.partition(":")
        if colon and key.strip() in ("file", "section"):
            header[key.strip()] = value.strip()
    for key in ("file", "section"):
        if not header.get(key):
            raise DrawingError(f"{rel}: missing '{key}:' line")
    rows = lines[sep + 1:]
    while rows and rows[-1] == "":
        rows.pop()
    if not rows:
        raise DrawingError(f"{rel}: empty grid")
    width = len(rows[0])
    text = []
    for r, row in enumerate(rows):
        if len(row) != width:
            raise DrawingError(f"{rel}: row {r} is {len(row)} cells wide, expected {width}")
        for k, ch in enumerate(row):
            if ch not in legend:
                raise DrawingError(f"{rel}: row {r} column {k}: '{ch}' is not in the legend")
            text.append(legend[ch])
    return header["file"], header["section"], width, len(rows), "".join(text)


def build():
    """Output file name -> file text."""
    legend = read_legend(tile_ids())
    outputs = {}
    seen = set()
    for name in sorted(os.listdir(DRAWINGS)):
        if not name.endswith(".txt") or name == "legend.txt":
            continue
        out, section, w, h, tiles = read_drawing(os.path.join(DRAWINGS, name), legend)
        if (out, section) in seen:
            raise DrawingError(f"{name}: {section} is drawn twice for {out}")
        seen.add((out, section))
        outputs.setdefault(out, []).append((section, w, h, tiles, name))
    texts = {}
    for out, sections in outputs.items():
        parts = ["Structures generated by tools/content/structures.py from the drawings in",
                 "tools/content/structures/. Edit the drawings, not this file: each cell of",
                 "\"tiles\" is the character whose code is the tile's id.", ""]
        for section, w, h, tiles, src in sections:
            parts += [f"{section} {{", f"width : {w};", f"height : {h};",
                      f"tiles : \"{tiles}\";", "}", ""]
        texts[out] = "\n".join(parts)
    return texts, outputs


def verify_round_trip(path, sections):
    """Read a written file back with the game's reader rules."""
    f = eid.EidFile(path)
    for section, w, h, tiles, src in sections:
        v = f.section(section) or {}
        if (v.get("tiles"), eid.get_int(v.get("width", "")), eid.get_int(v.get("height", ""))) != (tiles, w, h):
            raise DrawingError(f"{src}: {section} does not read back unchanged")


def main(argv):
    check = "--check" in argv[1:]
    try:
        texts, outputs = build()
        stale = []
        for out, text in sorted(texts.items()):
            path = os.path.join(EID_DIR, "structures", out)
            data = text.encode("latin-1")
            if check:
                old = open(path, "rb").read() if os.path.exists(path) else None
                if old != data:
                    stale.append(out)
                    continue
            else:
                with open(path, "wb") as f:
                    f.write(data)
            verify_round_trip(path, outputs[out])
    except DrawingError as e:
        print("error:", e, file=sys.stderr)
        return 1
    if stale:
        print("out of date (run tools/content/structures.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    if not check:
        print("wrote " + ", ".join(sorted(texts)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
