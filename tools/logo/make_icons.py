#!/usr/bin/python3
"""Draws the desktop icons, packaging/icons/hicolor/<n>x<n>/apps/vellowmere.png, from
the logo's round badge (the night lake with pines and the moon), on a transparent
square.

Where a whole number of screen pixels per badge cell fits (32, 64, 128 and 256), the
badge is drawn cell by cell, so the icon is as crisp as the logo; the smaller sizes
(16, 24, 48) are the 256 icon scaled down smoothly, where single cells would be too
coarse or too small to read.

Usage: make_icons.py            write the icons
       make_icons.py --check    exit 1 when a committed icon differs from what this draws
"""

import io
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_logo import BADGE_CELLS, draw_badge  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 128, 256)
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
OUT = os.path.join(ROOT, "packaging", "icons", "hicolor")


def crisp_unit(size):
    """Screen pixels per badge cell when the badge fills most of the square at a whole
    number of pixels per cell; 0 when it does not."""
    unit = size // BADGE_CELLS
    return unit if unit >= 1 and size - unit * BADGE_CELLS <= size // 8 else 0


def icon(size):
    unit = crisp_unit(size)
    if unit == 0:
        large = icon(256)
        inner = round(size * BADGE_CELLS * 8 / 256)
        badge = large.crop((12, 12, 244, 244)).resize((inner, inner), Image.LANCZOS)
        img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
        img.alpha_composite(badge, ((size - inner) // 2, (size - inner) // 2))
        return img
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    top = (size - unit * BADGE_CELLS) // 2
    draw_badge(img, size // 2, top, unit)
    return img


def path(size):
    return os.path.join(OUT, "%dx%d" % (size, size), "apps", "vellowmere.png")


def main():
    check = "--check" in sys.argv[1:]
    differ = []
    for size in SIZES:
        img = icon(size)
        if check:
            try:
                with Image.open(path(size)) as old:
                    same = old.size == img.size and old.convert("RGBA").tobytes() == img.tobytes()
            except OSError:
                same = False
            if not same:
                differ.append(path(size))
            continue
        os.makedirs(os.path.dirname(path(size)), exist_ok=True)
        buffer = io.BytesIO()
        img.save(buffer, format="PNG", optimize=True)
        with open(path(size), "wb") as f:
            f.write(buffer.getvalue())
        print("make_icons: wrote", os.path.relpath(path(size), ROOT))
    for name in differ:
        print("make_icons: differs from the logo's badge:", os.path.relpath(name, ROOT))
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
