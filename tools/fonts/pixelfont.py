"""Turns pixel-art bitmaps into a TrueType font.

Every glyph is a grid of on/off pixels. The outline of the lit area is traced
along pixel edges, so each pixel maps to a square of whole font units and the
font renders crisply whenever the pixel size is a whole multiple of the grid.

Metrics are chosen so that ascent - descent == units per em: FreeType (which
sizes by the em) and stb_truetype as used by Dear ImGui (which sizes by
ascent - descent) then agree on the scale, and one font pixel is one screen
pixel at `rows` px.
"""

from fontTools.fontBuilder import FontBuilder
from fontTools.misc.timeTools import timestampFromString
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1024


class PixelGlyph:
    """One glyph: its PostScript name, code points, pixel rows and advance in pixels."""

    def __init__(self, name, codepoints, rows, advance):
        self.name = name
        self.codepoints = list(codepoints)
        self.rows = rows  # list of strings; '#' is a lit pixel, anything else is off
        self.advance = advance


def parse_rows(lines, width, height, where):
    """Checks a block of pixel rows ('.' off, '#' on) and returns it as a list of strings."""
    if len(lines) != height:
        raise ValueError(f"{where}: expected {height} pixel rows, found {len(lines)}")
    for i, line in enumerate(lines):
        if len(line) != width or any(c not in ".#" for c in line):
            raise ValueError(f"{where}: pixel row {i} must be {width} characters of '.' and '#': {line!r}")
    return list(lines)


def trace_outline(rows):
    """Returns the closed contours (lists of (x, y) pixel corners, y growing downward)
    bounding the lit pixels. Outer contours run clockwise on screen, holes counter-clockwise."""
    lit = set()
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c == "#":
                lit.add((x, y))
    # Each lit pixel contributes its four edges clockwise (on screen, y down);
    # an edge shared by two lit pixels appears in both directions and cancels.
    edges = set()
    for x, y in lit:
        for a, b in (((x, y), (x + 1, y)), ((x + 1, y), (x + 1, y + 1)),
                     ((x + 1, y + 1), (x, y + 1)), ((x, y + 1), (x, y))):
            if (b, a) in edges:
                edges.remove((b, a))
            else:
                edges.add((a, b))
    outgoing = {}
    for a, b in edges:
        outgoing.setdefault(a, []).append(b)

    def turn_order(prev, cur, nxt):
        # Prefer the right-most turn at a corner where two pixels touch diagonally,
        # so such pixels become separate contours instead of a figure eight.
        dx1, dy1 = cur[0] - prev[0], cur[1] - prev[1]
        dx2, dy2 = nxt[0] - cur[0], nxt[1] - cur[1]
        cross = dx1 * dy2 - dy1 * dx2  # > 0: right turn on screen (y down)
        return -cross

    contours = []
    while outgoing:
        start = min(outgoing)
        path = [start]
        prev, cur = None, start
        while True:
            options = outgoing[cur]
            if prev is None or len(options) == 1:
                nxt = options[0]
            else:
                nxt = min(options, key=lambda n: turn_order(prev, cur, n))
            options.remove(nxt)
            if not options:
                del outgoing[cur]
            prev, cur = cur, nxt
            if cur == start:
                break
            path.append(cur)
        contours.append(_drop_collinear(path))
    return contours


def _drop_collinear(path):
    out = []
    n = len(path)
    for i in range(n):
        a, b, c = path[i - 1], path[i], path[(i + 1) % n]
        if (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]) != 0:
            out.append(b)
    return out


def build_font(path, glyphs, family, style, version, pixel_rows, ascent_rows,
               pixel_units=None, monospace_advance=None, copyright_text=""):
    """Writes a TrueType font to `path`.

    glyphs: PixelGlyph list (a '.notdef' glyph is added first when absent).
    pixel_rows: height of the pixel grid; ascent_rows: rows above the baseline.
    """
    unit = pixel_units or UNITS_PER_EM // pixel_rows
    if unit * pixel_rows != UNITS_PER_EM:
        raise ValueError("pixel rows must divide the em so pixels are whole units")
    ascent = ascent_rows * unit
    descent = ascent - UNITS_PER_EM  # negative

    if not glyphs or glyphs[0].name != ".notdef":
        width = monospace_advance or 8
        box = ["#" * width] + ["#" + "." * (width - 2) + "#"] * (pixel_rows - 2) + ["#" * width]
        glyphs = [PixelGlyph(".notdef", [], box, width)] + list(glyphs)

    names = [g.name for g in glyphs]
    if len(set(names)) != len(names):
        raise ValueError("duplicate glyph names")
    cmap = {}
    for g in glyphs:
        for cp in g.codepoints:
            if cp in cmap:
                raise ValueError(f"code point U+{cp:04X} mapped twice ({cmap[cp]}, {g.name})")
            cmap[cp] = g.name

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap(cmap)

    outlines = {}
    metrics = {}
    for g in glyphs:
        pen = TTGlyphPen(None)
        xs = []
        for contour in trace_outline(g.rows):
            # The trace runs clockwise as seen on screen; mapping rows to font
            # units (y up) keeps the picture and so the clockwise turn that
            # TrueType expects for filled areas.
            pts = [(x * unit, ascent - y * unit) for x, y in contour]
            pen.moveTo(pts[0])
            for p in pts[1:]:
                pen.lineTo(p)
            pen.closePath()
            xs.extend(p[0] for p in pts)
        outlines[g.name] = pen.glyph()
        metrics[g.name] = (g.advance * unit, min(xs) if xs else 0)
    fb.setupGlyf(outlines)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ascent, descent=descent, lineGap=0)
    fb.setupNameTable({
        "familyName": family,
        "styleName": style,
        "uniqueFontIdentifier": f"{family} {style} {version}",
        "fullName": f"{family} {style}",
        "psName": f"{family.replace(' ', '')}-{style.replace(' ', '')}",
        "version": f"Version {version}",
        "copyright": copyright_text,
    })
    advances = [g.advance * unit for g in glyphs]
    os2 = dict(
        sTypoAscender=ascent, sTypoDescender=descent, sTypoLineGap=0,
        usWinAscent=ascent, usWinDescent=-descent,
        sxHeight=0, sCapHeight=0,
        xAvgCharWidth=int(sum(advances) / len(advances)),
        fsType=0,
        version=4,
        fsSelection=0x40 | 0x80,  # REGULAR, USE_TYPO_METRICS
    )
    if monospace_advance:
        os2["panose"] = _monospace_panose()
    fb.setupOS2(**os2)
    fb.setupPost(isFixedPitch=1 if monospace_advance else 0)
    # Fixed timestamps keep regenerated fonts byte-identical when nothing changed.
    stamp = timestampFromString("Mon Dec 15 00:00:00 2025")
    fb.updateHead(created=stamp, modified=stamp)
    fb.font.recalcTimestamp = False
    fb.save(path)
    return fb.font


def _monospace_panose():
    from fontTools.ttLib.tables.O_S_2f_2 import Panose
    p = Panose()
    for field in ("bFamilyType", "bSerifStyle", "bWeight", "bProportion", "bContrast",
                  "bStrokeVariation", "bArmStyle", "bLetterForm", "bMidline", "bXHeight"):
        setattr(p, field, 0)
    p.bFamilyType = 2
    p.bProportion = 9  # monospaced
    return p
