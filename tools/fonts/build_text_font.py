#!/usr/bin/python3
"""Builds the code-page-437 style text font runtime/dat/fonts/VGA437.ttf
from the pixel art in tools/fonts/vga437_source.txt.

The accented letters of Latin-1 (U+00C0..U+00FF: À, é, ñ, ö, ç, ø, ...) are not
drawn one by one: each is composed from its base letter in the source and an accent
mark drawn below in ACCENTS (capitals give up one repeated row of their body so the
accent fits above them). A letter drawn in the source itself takes precedence.

Usage: /usr/bin/python3 tools/fonts/build_text_font.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the tools folder free of caches

import pixelfont  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
SOURCE = os.path.join(HERE, "vga437_source.txt")
OUTPUT = os.path.join(REPO, "runtime", "dat", "fonts", "VGA437.ttf")

CELL_WIDTH = 8
CELL_HEIGHT = 16
ASCENT_ROWS = 12  # rows above the baseline; the remaining 4 hold descenders


def read_source(path=SOURCE):
    """Returns {code point: rows} from the text-font source, in file order."""
    glyphs = {}
    current = None
    rows = []

    def finish():
        if current is not None:
            glyphs[current] = pixelfont.parse_rows(rows, CELL_WIDTH, CELL_HEIGHT,
                                                   f"{os.path.basename(path)} U+{current:04X}")

    with open(path, encoding="utf-8") as f:
        for lineno, raw in enumerate(f, 1):
            line = raw.rstrip("\n").rstrip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("@"):
                finish()
                parts = line[1:].split()
                if not parts or not parts[0].upper().startswith("U+"):
                    raise ValueError(f"{path}:{lineno}: expected '@ U+XXXX', got {line!r}")
                current = int(parts[0][2:], 16)
                if current in glyphs:
                    raise ValueError(f"{path}:{lineno}: U+{current:04X} defined twice")
                rows = []
            else:
                if current is None:
                    raise ValueError(f"{path}:{lineno}: pixel row before the first '@' line")
                rows.append(line)
    finish()
    return glyphs


# Accent marks, centred on column 3 of the cell like the letters. Each has a form for
# capitals (two rows, set above the shortened letter) and one for small letters.
ACCENTS = {
    "grave": ([".##.....", "..##...."], [".##.....", "..##...."]),
    "acute": (["....##..", "...##..."], ["....##..", "...##..."]),
    "circumflex": (["..###...", ".##.##.."], ["..###...", ".##.##.."]),
    "tilde": ([".###.##.", "##.###.."], [".###.##.", "##.###.."]),
    "diaeresis": ([".##..##."], [".##..##."]),
    "ring": (["..###...", "..#.#..."], ["..###...", "..#.#...", "..###..."]),
}

# Latin-1 letters: code point -> (base letter, accent). "cedilla" hangs a hook under
# the letter, "slash" strikes it through.
COMPOSED = {}
for base, marks in (("A", "grave acute circumflex tilde diaeresis ring"),
                    ("E", "grave acute circumflex diaeresis"),
                    ("I", "grave acute circumflex diaeresis"),
                    ("O", "grave acute circumflex tilde diaeresis"),
                    ("U", "grave acute circumflex diaeresis")):
    first = {"A": 0xC0, "E": 0xC8, "I": 0xCC, "O": 0xD2, "U": 0xD9}[base]
    for i, mark in enumerate(marks.split()):
        COMPOSED[first + i] = (ord(base), mark)
        COMPOSED[first + i + 0x20] = (ord(base.lower()), mark)
COMPOSED.update({
    0xC7: (ord("C"), "cedilla"), 0xE7: (ord("c"), "cedilla"),
    0xD1: (ord("N"), "tilde"), 0xF1: (ord("n"), "tilde"),
    0xD8: (ord("O"), "slash"), 0xF8: (ord("o"), "slash"),
    0xDD: (ord("Y"), "acute"), 0xFD: (ord("y"), "acute"),
    0xFF: (ord("y"), "diaeresis"),
})


def _top(rows):
    return next((i for i, row in enumerate(rows) if "#" in row), len(rows))


def _bottom(rows, limit):
    """The last lit row above `limit` (the baseline), or -1."""
    return max((i for i, row in enumerate(rows[:limit]) if "#" in row), default=-1)


def _shorten(rows):
    """The letter one row shorter: a row of its body equal to the next one is dropped
    and the letter moves down by one, leaving its top row free. None when no row of
    the body repeats."""
    top, bottom = _top(rows), _bottom(rows, ASCENT_ROWS)
    for r in range(top + 1, bottom - 1):
        if rows[r] == rows[r + 1]:
            return ["." * CELL_WIDTH] + rows[:r] + rows[r + 1:]
    return None


def _overlay(rows, mark, start):
    out = list(rows)
    for i, mark_row in enumerate(mark):
        line = list(out[start + i])
        for c, pixel in enumerate(mark_row):
            if pixel == "#":
                line[c] = "#"
        out[start + i] = "".join(line)
    return out


def compose(code, source):
    """The rows of a composed Latin-1 letter, or None when its base is missing."""
    base_code, mark = COMPOSED[code]
    if base_code not in source:
        return None
    rows = list(source[base_code])
    small = chr(base_code).islower()
    if mark == "cedilla":
        bottom = _bottom(rows, ASCENT_ROWS)
        return _overlay(rows, ["...##...", "....##..", "..##...."], bottom + 1)
    if mark == "slash":
        top, bottom = _top(rows), _bottom(rows, ASCENT_ROWS)
        out = [list(r) for r in rows]
        for r in range(top, bottom + 1):
            c = round(6 * (bottom - r) / max(1, bottom - top))
            out[r][c] = "#"
        return ["".join(r) for r in out]
    if base_code in (ord("i"), ord("j")):
        # The dot gives way to the accent.
        rows = ["." * CELL_WIDTH if i < 5 else row for i, row in enumerate(rows)]
    accent = ACCENTS[mark][1 if small else 0]
    if not small:
        shorter = _shorten(rows)
        if shorter is not None:
            rows = shorter
    start = max(0, _top(rows) - 1 - len(accent))
    return _overlay(rows, accent, start)


def with_composed(source):
    """The source glyphs and the Latin-1 letters composed from them."""
    glyphs = dict(source)
    for code in sorted(COMPOSED):
        if code in glyphs:
            continue
        rows = compose(code, source)
        if rows is not None:
            glyphs[code] = rows
    return glyphs


def build(output=OUTPUT, quiet=False):
    source = with_composed(read_source())
    glyphs = [pixelfont.PixelGlyph(f"uni{cp:04X}", [cp], rows, CELL_WIDTH)
              for cp, rows in sorted(source.items())]
    os.makedirs(os.path.dirname(output), exist_ok=True)
    pixelfont.build_font(output, glyphs, "Vellowmere VGA437", "Regular", "1.0",
                         pixel_rows=CELL_HEIGHT, ascent_rows=ASCENT_ROWS,
                         monospace_advance=CELL_WIDTH,
                         copyright_text="Drawn for Vellowmere.")
    if not quiet:
        print(f"wrote {os.path.relpath(output, REPO)} ({len(glyphs)} characters)")


if __name__ == "__main__":
    build()
