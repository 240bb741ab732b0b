#!/usr/bin/python3
"""Draws the game logo, runtime/res/logo.png (512 x 256, RGBA, transparent).

A round pixel-art badge (night sky, crescent moon, pines on the shore of a
lake with the moon's reflection) sits above the title VELLOWMERE, set in a
chunky 5 x 7 pixel font with a dark outline, a drop shadow and banded gold
shading, and a small wave rule under it. Everything is drawn on coarse pixel
grids, so the image stays crisp when the game scales it by whole factors.

Usage: make_logo.py [OUTPUT]        (default: runtime/res/logo.png)
"""

import math
import os
import sys

from PIL import Image, ImageDraw

WIDTH, HEIGHT = 512, 256

# palette
GOLD_BANDS = [(255, 236, 140), (255, 222, 102), (250, 204, 72), (240, 184, 52),
              (228, 164, 40), (212, 142, 32), (190, 120, 28)]
OUTLINE = (46, 28, 14)
SHADOW = (20, 14, 30, 170)
SKY_TOP = (16, 20, 44)
SKY_LOW = (38, 52, 96)
STAR = (220, 226, 255)
MOON = (246, 236, 180)
PINE = (30, 86, 52)
PINE_LIGHT = (58, 128, 74)
TRUNK = (92, 60, 34)
SHORE = (26, 48, 34)
WATER = [(28, 58, 104), (36, 74, 128), (30, 64, 112)]
GLINT = (230, 220, 160)
RIM = (228, 164, 40)
RIM_DARK = (46, 28, 14)
WAVE = (70, 140, 200)

# 5 x 7 letters; '#' is a filled cell
FONT = {
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "W": ["#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
}


def block(img, x, y, size, colour):
    """Fills one square grid cell."""
    ImageDraw.Draw(img).rectangle([x, y, x + size - 1, y + size - 1], fill=colour)


def draw_title(img, text, top, cell):
    """The title: letters on a grid of `cell`-pixel squares, centred, with a
    one-third-cell outline, a one-cell drop shadow and one gold band per row."""
    cols = len(text) * 6 - 1
    left = (WIDTH - cols * cell) // 2
    cells = set()
    for i, ch in enumerate(text):
        for r, row in enumerate(FONT[ch]):
            for c, v in enumerate(row):
                if v == "#":
                    cells.add((i * 6 + c, r))
    edge = max(2, cell // 3)
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    # drop shadow, then outline, then the gold fill on top
    for c, r in cells:
        x, y = left + c * cell, top + r * cell
        block(layer, x + cell // 2 + edge, y + cell // 2 + edge, cell, SHADOW)
    for c, r in cells:
        x, y = left + c * cell, top + r * cell
        ImageDraw.Draw(layer).rectangle(
            [x - edge, y - edge, x + cell - 1 + edge, y + cell - 1 + edge], fill=OUTLINE)
    for c, r in cells:
        x, y = left + c * cell, top + r * cell
        block(layer, x, y, cell, GOLD_BANDS[r])
        # a bright pixel ridge along the top edge of each stroke
        if (c, r - 1) not in cells:
            ImageDraw.Draw(layer).rectangle([x, y, x + cell - 1, y + edge - 1],
                                            fill=(255, 248, 200))
    img.alpha_composite(layer)
    return left, left + cols * cell


def badge_cell(i, j, n):
    """Colour of cell (column i, row j) of the n x n badge, or None outside."""
    c = (n - 1) / 2
    d = math.hypot(i - c, j - c)
    if d > c + 0.5:
        return None
    if d > c - 0.5:
        return RIM_DARK
    if d > c - 1.5:
        return RIM
    horizon = int(n * 0.62)
    if j < horizon:
        # night sky, darker towards the top, in three flat bands
        t = j / horizon
        k = 0 if t < 0.4 else (1 if t < 0.75 else 2)
        sky = [SKY_TOP, tuple((a + b) // 2 for a, b in zip(SKY_TOP, SKY_LOW)), SKY_LOW][k]
        pine = pine_cell(i, j, horizon)
        if pine:
            return pine
        if j == horizon - 1 and i < n * 0.6:
            return SHORE
        # crescent moon: a disc with a shifted disc cut away
        mx, my, mr = n * 0.66, n * 0.27, n * 0.15
        if math.hypot(i - mx, j - my) <= mr and math.hypot(i - mx + mr * 0.55, j - my + mr * 0.2) > mr * 0.85:
            return MOON
        if (i * 7 + j * 13) % 29 == 0 and j < horizon - 4:
            return STAR
        return sky
    # the lake: banded water with the moon's broken reflection
    row = j - horizon
    if abs(i - n * 0.66) < max(1, 3 - row * 0.35) and row % 2 == 0:
        return GLINT
    pine = pine_cell(i, horizon - 1 - row, horizon)
    if pine and row < 4 and (i + row) % 2 == 0:
        return WATER[2]  # dark mirrored pines near the shore
    return WATER[row % 2]


# pine sprites, bottom row on the horizon; '#' needles, '|' trunk
TALL_PINE = ["...#...", "..###..", ".#####.", "..###..", ".#####.", "#######",
             "..###..", ".#####.", "#######", "...|...", "...|..."]
SMALL_PINE = ["..#..", ".###.", "#####", ".###.", "#####", "..|.."]
PINES = [(5, SMALL_PINE), (9, TALL_PINE), (13, SMALL_PINE)]  # (centre column, sprite)


def pine_cell(i, j, horizon):
    """Pine silhouettes standing on the horizon line, lit from the left."""
    for cx, sprite in PINES:
        r = j - (horizon - len(sprite))
        c = i - cx + len(sprite[0]) // 2
        if 0 <= r < len(sprite) and 0 <= c < len(sprite[0]):
            v = sprite[r][c]
            if v == "|":
                return TRUNK
            if v == "#":
                return PINE_LIGHT if i < cx else PINE
    return None


BADGE_CELLS = 29


def draw_badge(img, cx, top, unit):
    n = BADGE_CELLS
    left = cx - n * unit // 2
    for j in range(n):
        for i in range(n):
            col = badge_cell(i, j, n)
            if col:
                block(img, left + i * unit, top + j * unit, unit, col + (255,))


def draw_wave(img, x0, x1, y, unit):
    """A row of pixel ripples under the title."""
    steps = (x1 - x0) // unit
    for k in range(steps):
        dy = [0, -1, -1, 0, 1, 1][k % 6]
        fade = min(k, steps - 1 - k)
        if fade < 2:
            continue
        block(img, x0 + k * unit, y + dy * unit, unit, WAVE + (255 if fade > 6 else 150,))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "runtime",
                                                             "res", "logo.png")
    img = Image.new("RGBA", (WIDTH, HEIGHT), (0, 0, 0, 0))
    draw_badge(img, WIDTH // 2, 6, 4)
    left, right = draw_title(img, "VELLOWMERE", 138, 8)
    draw_wave(img, left, right, 222, 4)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    img.save(out, optimize=True)
    print("make_logo: wrote", out)


if __name__ == "__main__":
    main()
