"""Reader for EID text files, written to behave exactly like the game's reader.

A file is read one section at a time: the header line (whitespace removed) is
NAME{, the section ends at the first line that is just "}", and the lines in
between are joined without separators before they are split into tokens.
"""

# Characters the game's reader treats as whitespace when it compares header
# and closing lines (the C library's isspace set; Python's str.isspace would
# also accept the control characters 0x1c..0x1f, which the game keeps).
WHITESPACE = " \t\n\v\f\r"


def strip_ws(line):
    return "".join(c for c in line if c not in WHITESPACE)


def read_lines(path):
    """Lines of a file split on line feeds only, bytes kept as they are."""
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("latin-1")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def section_text(lines, name):
    """The joined text of section `name`, or None when the file lacks it."""
    opened = False
    parts = []
    for line in lines:
        s = strip_ws(line)
        if not opened:
            if s == name + "{":
                opened = True
            continue
        if s == "}":
            return "".join(parts)
        if line.endswith("\r"):
            line = line[:-1]
        parts.append(line)
    # A section that is never closed runs to the end of the file.
    return "".join(parts) if opened else None


def tokenize(text):
    tokens = []
    cur = []
    in_quote = False
    in_list = False
    for c in text:
        if in_quote:
            if c == '"':
                tokens.append("".join(cur))
                cur = []
                in_quote = False
            else:
                cur.append(c)
        elif in_list:
            if c == "]":
                tokens.append("".join(cur))
                cur = []
                in_list = False
            elif c in " \t\n":
                pass
            else:
                cur.append(c)
        else:
            if c in " \t:;":
                if cur:
                    tokens.append("".join(cur))
                    cur = []
            elif c == '"':
                in_quote = True
            elif c == "[":
                in_list = True
            else:
                cur.append(c)
    tokens.append("".join(cur))
    return tokens


def parse_values(text):
    tokens = tokenize(text)
    values = {}
    if len(tokens) > 1:
        for i in range(0, len(tokens) - 1, 2):
            values[tokens[i]] = tokens[i + 1]
    return values


def split_list(raw):
    items = []
    cur = []
    for i, c in enumerate(raw):
        if c == "," and i != 0 and raw[i - 1] != "\\" and cur:
            items.append("".join(cur))
            cur = []
        elif c != "\\":
            cur.append(c)
    if cur:
        items.append("".join(cur))
    return items


def get_int(raw):
    """Leading base-10 integer as strtol reads it; None when there is none."""
    s = raw.lstrip(WHITESPACE)
    i = 0
    if i < len(s) and s[i] in "+-":
        i += 1
    j = i
    while j < len(s) and s[j].isdigit():
        j += 1
    if j == i:
        return None
    v = int(s[:j])
    if v < -(2 ** 31) or v >= 2 ** 31:
        return None
    return v


def get_float(raw):
    """Leading decimal number as strtof reads it (no hex or inf); None when absent."""
    import re
    m = re.match(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?", raw.lstrip(WHITESPACE))
    return float(m.group(0)) if m else None


def to_bool(raw):
    if raw in ("true", "1"):
        return True
    if raw in ("false", "0"):
        return False
    raise ValueError("Error: to_bool requires the string input to be either 'true' or 'false'.")


class EidFile:
    """One file on disk, read section by section like the game does."""

    def __init__(self, path):
        self.path = path
        self.lines = read_lines(path)

    def section(self, name):
        """Dict of raw values, or None when the section is absent."""
        text = section_text(self.lines, name)
        if text is None:
            return None
        return parse_values(text)

    def section_names(self):
        """Every line that opens a section, in file order (for unused-section checks)."""
        names = []
        opened = None
        for line in self.lines:
            s = strip_ws(line)
            if opened is None:
                if s.endswith("{") and len(s) > 1 and not s.endswith("}{"):
                    opened = s[:-1]
                    names.append(opened)
            elif s == "}":
                opened = None
        return names
