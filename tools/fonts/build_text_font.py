#!/usr/bin/python3
"""Builds the code-page-437 style text font runtime/dat/fonts/VGA437.ttf
from the pixel art in tools/fonts/vga437_source.txt.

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


def build(output=OUTPUT, quiet=False):
    source = read_source()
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
