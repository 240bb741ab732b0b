#!/usr/bin/python3
"""Builds the glyph font and the glyph catalogue from tools/fonts/glyph_source.txt.

Writes, all from the one source so they never disagree:
  runtime/dat/fonts/vellowmere_glyphs.ttf   one private-use character per glyph
  runtime/dat/eid/glyphs.eid                one section per glyph section, name : [column,row];
  runtime/dat/eid/glyph_sections.eid        section SECTIONS, the sections in load order
  docs/glyph_sheet.png                      labelled preview of the whole sheet

Usage:
  /usr/bin/python3 tools/fonts/build_glyph_font.py            build everything
  /usr/bin/python3 tools/fonts/build_glyph_font.py --check    build nothing; report glyph
      names used by the content (runtime/dat/eid, game/, app/) that the sheet lacks, and
      generated files that are out of date. Exit status 1 when anything is wrong.
  --names FILE   also require every name listed in FILE ("name: description" lines)
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the tools folder free of caches

import build_text_font  # noqa: E402
import pixelfont  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
SOURCE = os.path.join(HERE, "glyph_source.txt")
FONT_OUT = os.path.join(REPO, "runtime", "dat", "fonts", "vellowmere_glyphs.ttf")
EID_DIR = os.path.join(REPO, "runtime", "dat", "eid")
GLYPHS_EID = os.path.join(EID_DIR, "glyphs.eid")
SECTIONS_EID = os.path.join(EID_DIR, "glyph_sections.eid")
SHEET_OUT = os.path.join(REPO, "docs", "glyph_sheet.png")

CELL = 16          # glyph cells are 16 x 16 pixels
ASCENT_ROWS = 12   # same baseline as the text font, so both share a 16 px line
COLUMNS = 44       # glyph cells per sheet row
FIRST_CODEPOINT = 0xE000
LAST_CODEPOINT = 0xF8FF
ERROR_NAME = "error"
NAME_RE = re.compile(r"^[a-z0-9_]+$")
USED_NAME_RE = re.compile(r"^(?:ent|tile|vfx|item)_[a-z0-9_]+$")


class Glyph:
    def __init__(self, name, column, row, section, rows, line):
        self.name = name
        self.column = column
        self.row = row
        self.section = section
        self.rows = rows
        self.line = line
        self.derive = None

    @property
    def codepoint(self):
        return FIRST_CODEPOINT + self.column + (self.row - 1) * COLUMNS


def char_cell(text_rows, mode):
    """Places an 8 x 16 text-font character into a 16 x 16 cell.
    '' centres it, 'wide' doubles every pixel horizontally, 'tile' repeats it twice."""
    if mode == "":
        return ["...." + r + "...." for r in text_rows]
    if mode == "wide":
        return ["".join(c * 2 for c in r) for r in text_rows]
    if mode == "tile":
        return [r + r for r in text_rows]
    raise ValueError(f"unknown character placement {mode!r} (use wide or tile)")


def read_source(path=SOURCE):
    """Parses the glyph source. Returns (section names in order, glyphs in file order)."""
    text_font = None
    sections = []
    glyphs = []
    section = None
    pending = None  # (name, column, row, line) of a drawn glyph waiting for its rows
    rows = []
    errors = []

    def finish():
        nonlocal pending
        if pending is None:
            return
        name, column, row, line = pending
        try:
            cells = pixelfont.parse_rows(rows, CELL, CELL, f"{os.path.basename(path)}:{line} {name}")
            glyphs.append(Glyph(name, column, row, section, cells, line))
        except ValueError as e:
            errors.append(str(e))
        pending = None

    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\n").rstrip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("["):
                finish()
                m = re.fullmatch(r"\[([A-Z0-9_]+)\]", line)
                if not m:
                    errors.append(f"{path}:{lineno}: bad section line {line!r}")
                    continue
                section = m.group(1)
                if section in sections:
                    errors.append(f"{path}:{lineno}: section {section} appears twice")
                sections.append(section)
            elif line.startswith("@"):
                finish()
                m = re.fullmatch(r"@\s+(\S+)\s+(\d+)\s*,\s*(\d+)"
                                 r"(?:\s*=\s*(?:char\s+(\S)(?:\s+(\w+))?|(copy|mirror)\s+(\S+)))?", line)
                if not m:
                    errors.append(f"{path}:{lineno}: expected '@ name column,row', '@ name column,row"
                                  f" = char X [wide|tile]' or '= copy|mirror NAME', got {line!r}")
                    continue
                if section is None:
                    errors.append(f"{path}:{lineno}: glyph before the first [SECTION] line")
                    continue
                name, column, row = m.group(1), int(m.group(2)), int(m.group(3))
                if m.group(4) is not None:
                    if text_font is None:
                        text_font = build_text_font.read_source()
                    cp = ord(m.group(4))
                    if cp not in text_font:
                        errors.append(f"{path}:{lineno}: the text font has no character U+{cp:04X}")
                        continue
                    try:
                        cells = char_cell(text_font[cp], m.group(5) or "")
                    except ValueError as e:
                        errors.append(f"{path}:{lineno}: {e}")
                        continue
                    glyphs.append(Glyph(name, column, row, section, cells, lineno))
                elif m.group(6) is not None:
                    # resolved once every drawn glyph is known
                    g = Glyph(name, column, row, section, None, lineno)
                    g.derive = (m.group(6), m.group(7))
                    glyphs.append(g)
                else:
                    pending = (name, column, row, lineno)
                    rows = []
            else:
                if pending is None:
                    errors.append(f"{path}:{lineno}: pixel row outside a drawn glyph: {line!r}")
                    continue
                rows.append(line)
    finish()
    by_name = {g.name: g for g in glyphs}
    for g in glyphs:
        if g.rows is None:
            how, other = g.derive
            base = by_name.get(other)
            if base is None or base.rows is None:
                errors.append(f"{path}:{g.line}: {g.name} {how} needs a drawn glyph named {other!r}")
                g.rows = ["." * CELL] * CELL
            else:
                g.rows = list(base.rows) if how == "copy" else [r[::-1] for r in base.rows]
    errors.extend(validate(glyphs))
    if errors:
        raise SystemExit("glyph source errors:\n  " + "\n  ".join(errors))
    return sections, glyphs


def validate(glyphs):
    errors = []
    by_name = {}
    by_cell = {}
    for g in glyphs:
        where = f"line {g.line} {g.name}"
        if not NAME_RE.match(g.name):
            errors.append(f"{where}: glyph names are lower case letters, digits and '_'")
        if g.name in by_name:
            errors.append(f"{where}: name already used on line {by_name[g.name].line}")
        by_name[g.name] = g
        if not 0 <= g.column < COLUMNS or g.row < 1:
            errors.append(f"{where}: column must be 0..{COLUMNS - 1} and row 1 or more")
        elif g.codepoint > LAST_CODEPOINT:
            errors.append(f"{where}: cell lies past the private-use block")
        cell = (g.column, g.row)
        if cell in by_cell:
            errors.append(f"{where}: cell {g.column},{g.row} already holds {by_cell[cell].name}")
        by_cell[cell] = g
    if ERROR_NAME not in by_name:
        errors.append(f"the sheet needs a glyph named {ERROR_NAME!r} (shown for unknown names)")
    return errors


def glyphs_eid_text(sections, glyphs):
    out = ["Glyph catalogue of Vellowmere: each entry is a glyph name and its cell in the",
           f"glyph sheet, [column,row]; its character is U+E000 + column + (row - 1) * {COLUMNS}",
           "in the glyph font. Generated by tools/fonts/build_glyph_font.py from",
           "tools/fonts/glyph_source.txt; edit the source, not this file.", ""]
    for s in sections:
        out.append(f"{s} {{")
        for g in sorted((g for g in glyphs if g.section == s), key=lambda g: (g.row, g.column)):
            out.append(f"    {g.name} : [{g.column},{g.row}];")
        out.append("}")
        out.append("")
    return "\n".join(out)


def sections_eid_text(sections):
    return "\n".join([
        "Glyph sections in load order; each names a section of glyphs.eid.",
        "Generated by tools/fonts/build_glyph_font.py; edit tools/fonts/glyph_source.txt.",
        "",
        "SECTIONS {",
        f"    sections : [{','.join(sections)}];",
        "}",
        "",
    ])


def font_glyphs(glyphs):
    """Glyph-font characters: every sheet glyph at its private-use code point, U+FFFD drawn
    as the error glyph, and the printable ASCII of the text font centred in a square cell
    (the map draws a plain '!' with this font for cells it cannot show)."""
    out = []
    error = None
    for g in sorted(glyphs, key=lambda g: g.codepoint):
        out.append(pixelfont.PixelGlyph(g.name, [g.codepoint], g.rows, CELL))
        if g.name == ERROR_NAME:
            error = g
    out.append(pixelfont.PixelGlyph("uniFFFD", [0xFFFD], error.rows, CELL))
    text = build_text_font.read_source()
    for cp in range(0x20, 0x7F):
        if cp in text:
            out.append(pixelfont.PixelGlyph(f"uni{cp:04X}", [cp], char_cell(text[cp], ""), CELL))
    return out


def write_sheet(path, sections, glyphs):
    from PIL import Image, ImageDraw, ImageFont
    scale = 4
    per_row = 8
    box_w, box_h = 200, 16 * scale + 58
    title_h = 40
    ordered = []
    for s in sections:
        part = sorted((g for g in glyphs if g.section == s), key=lambda g: (g.row, g.column))
        ordered.append((s, part))
    height = 16
    for s, part in ordered:
        height += title_h + ((len(part) + per_row - 1) // per_row) * box_h
    width = per_row * box_w + 16
    img = Image.new("RGB", (width, height), (24, 24, 32))
    draw = ImageDraw.Draw(img)
    label = ImageFont.truetype(build_text_font.OUTPUT, 16)
    big = ImageFont.truetype(FONT_OUT, 16 * scale)
    small = ImageFont.truetype(FONT_OUT, 16)
    y = 8
    for s, part in ordered:
        draw.text((8, y + 12), f"[{s}]", font=label, fill=(255, 210, 120))
        y += title_h
        for i, g in enumerate(part):
            x0 = 8 + (i % per_row) * box_w
            y0 = y + (i // per_row) * box_h
            ch = chr(g.codepoint)
            draw.rectangle((x0 + 4, y0, x0 + 4 + 16 * scale - 1, y0 + 16 * scale - 1), fill=(44, 44, 58))
            draw.text((x0 + 4, y0), ch, font=big, fill=(235, 235, 220))
            # the glyph at its real size, and a 3 x 3 patch to show how it tiles
            sx = x0 + 16 * scale + 16
            draw.text((sx, y0), ch, font=small, fill=(235, 235, 220))
            for ty in range(3):
                for tx in range(3):
                    draw.text((sx + 24 + tx * 16, y0 + 16 + ty * 16), ch, font=small, fill=(150, 200, 150))
            draw.text((x0 + 4, y0 + 16 * scale + 4), g.name, font=label, fill=(220, 220, 220))
            draw.text((x0 + 4, y0 + 16 * scale + 22), f"[{g.column},{g.row}] U+{g.codepoint:04X}",
                      font=label, fill=(140, 140, 160))
        y += ((len(part) + per_row - 1) // per_row) * box_h
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def write_glyph_font(path, glyphs):
    pixelfont.build_font(path, font_glyphs(glyphs), "Vellowmere Glyphs", "Regular", "1.0",
                         pixel_rows=CELL, ascent_rows=ASCENT_ROWS, monospace_advance=CELL,
                         copyright_text="Drawn for Vellowmere.")


def build():
    sections, glyphs = read_source()
    os.makedirs(os.path.dirname(FONT_OUT), exist_ok=True)
    write_glyph_font(FONT_OUT, glyphs)
    with open(GLYPHS_EID, "w", encoding="utf-8") as f:
        f.write(glyphs_eid_text(sections, glyphs))
    with open(SECTIONS_EID, "w", encoding="utf-8") as f:
        f.write(sections_eid_text(sections))
    write_sheet(SHEET_OUT, sections, glyphs)
    for p in (FONT_OUT, GLYPHS_EID, SECTIONS_EID, SHEET_OUT):
        print("wrote", os.path.relpath(p, REPO))
    print(f"{len(glyphs)} glyphs in {len(sections)} sections")


# --- check mode -------------------------------------------------------------

def eid_values(path):
    """Yields (section, value) for every value in an EID file, list items one by one,
    following the game's reader: section lines, joined entry text, tokens in key/value pairs."""
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    section, body = None, []
    for line in lines:
        stripped = re.sub(r"\s", "", line)
        if section is None:
            if stripped.endswith("{") and len(stripped) > 1 and "{" not in stripped[:-1]:
                section, body = stripped[:-1], []
        elif stripped == "}":
            tokens = eid_tokens("".join(body))
            for i in range(1, len(tokens), 2):
                for item in re.split(r"(?<!\\),", tokens[i]):
                    yield section, item.replace("\\", "")
            section = None
        else:
            body.append(line[:-1] if line.endswith("\r") else line)


def eid_tokens(text):
    tokens, cur, in_quote, in_list = [], "", False, False
    for c in text:
        if in_quote:
            if c == '"':
                tokens.append(cur)
                cur, in_quote = "", False
            else:
                cur += c
        elif in_list:
            if c == "]":
                tokens.append(cur)
                cur, in_list = "", False
            elif c not in " \t\n":
                cur += c
        elif c in " \t:;":
            if cur:
                tokens.append(cur)
            cur = ""
        elif c == '"':
            in_quote = True
        elif c == "[":
            in_list = True
        else:
            cur += c
    tokens.append(cur)
    return tokens


def used_names(names_file=None):
    """Returns {glyph name: [where it is used]} from the content files, the C++ sources
    and an optional "name: description" list."""
    used = {}
    skip = {os.path.abspath(GLYPHS_EID), os.path.abspath(SECTIONS_EID)}
    for root, _, files in os.walk(EID_DIR):
        for fn in sorted(files):
            path = os.path.join(root, fn)
            if not fn.endswith(".eid") or os.path.abspath(path) in skip:
                continue
            for section, value in eid_values(path):
                if USED_NAME_RE.match(value):
                    used.setdefault(value, []).append(f"{os.path.relpath(path, REPO)} [{section}]")
    literal = re.compile(r'"((?:ent|tile|vfx|item)_[a-z0-9_]+)"')
    for top in ("game", "app", "engine"):
        for root, _, files in os.walk(os.path.join(REPO, top)):
            for fn in sorted(files):
                if not fn.endswith((".cpp", ".h", ".hpp")):
                    continue
                path = os.path.join(root, fn)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for n, line in enumerate(f, 1):
                        for m in literal.finditer(line):
                            used.setdefault(m.group(1), []).append(f"{os.path.relpath(path, REPO)}:{n}")
    if names_file:
        with open(names_file, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                name = line.split(":", 1)[0].strip()
                if name:
                    used.setdefault(name, []).append(f"{names_file}:{n}")
    return used


def check(names_file=None):
    from fontTools.ttLib import TTFont
    sections, glyphs = read_source()
    problems = 0
    have = {g.name for g in glyphs}
    used = used_names(names_file)
    missing = sorted(n for n in used if n not in have)
    if missing:
        print("glyph names used but missing from the sheet:")
        for n in missing:
            print(f"  {n}    ({', '.join(used[n][:3])}{' ...' if len(used[n]) > 3 else ''})")
        problems += len(missing)
    else:
        print(f"all {len(used)} glyph names used by the content are on the sheet")

    for path, expected in ((GLYPHS_EID, glyphs_eid_text(sections, glyphs)),
                           (SECTIONS_EID, sections_eid_text(sections))):
        try:
            with open(path, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != expected:
            print(f"{os.path.relpath(path, REPO)} is out of date: rerun the build")
            problems += 1
    # The builds are deterministic, so a fresh build must match the committed fonts byte
    # for byte; a difference means someone edited a source without rebuilding.
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        fresh_glyphs = os.path.join(tmp, "glyphs.ttf")
        fresh_text = os.path.join(tmp, "text.ttf")
        write_glyph_font(fresh_glyphs, glyphs)
        build_text_font.build(fresh_text, quiet=True)
        for committed, fresh, how in ((FONT_OUT, fresh_glyphs, "tools/fonts/build_glyph_font.py"),
                                      (build_text_font.OUTPUT, fresh_text, "tools/fonts/build_text_font.py")):
            if not os.path.exists(committed):
                print(f"{os.path.relpath(committed, REPO)} is missing: run {how}")
                problems += 1
            elif open(committed, "rb").read() != open(fresh, "rb").read():
                print(f"{os.path.relpath(committed, REPO)} is out of date: run {how}")
                problems += 1
    if os.path.exists(FONT_OUT):
        # every catalogue entry must reach a drawn character of the font
        font = TTFont(FONT_OUT)
        cmap = font.getBestCmap()
        glyf = font["glyf"]
        for g in glyphs:
            name = cmap.get(g.codepoint)
            if name != g.name:
                print(f"font lacks {g.name} at U+{g.codepoint:04X}")
                problems += 1
            elif any("#" in r for r in g.rows) and glyf[name].numberOfContours <= 0:
                print(f"font glyph {g.name} is empty but its source has pixels")
                problems += 1
    print("check failed" if problems else "check passed")
    return 1 if problems else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="report missing glyphs and stale files; build nothing")
    ap.add_argument("--names", metavar="FILE", help='also require the names in FILE ("name: description" lines)')
    args = ap.parse_args()
    if args.check:
        sys.exit(check(args.names))
    build()
    if args.names:
        sys.exit(check(args.names))


if __name__ == "__main__":
    main()
