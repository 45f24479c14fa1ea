#!/usr/bin/env python3
"""Reads the screen xterm prints with its attributes (printAttributes: 2, one SGR sequence before
each cell) and compares it cell by cell with a golden screen (tests/golden/*.txt): the glyph, and
the foreground and background as the 256-colour entries the terminal front end sends for the
PC's colours. A blinking cell may show either phase (its foreground, or its background over the
glyph). Bold anywhere is a fault: a bright colour has a colour of its own.

usage: printed_screen.py PRINT GOLDEN FIRST_ROW [SKIPPED_LINE ...]
FIRST_ROW is the PC's row shown on the terminal's first line (1, or 2 with 24 lines); the
SKIPPED_LINEs (1-based terminal lines) are not compared, as where a note of the front end stands.
Prints each difference and exits 1 when there is one; exits 0 when every cell agrees."""
import re
import sys

# The CGA colours' nearest xterm 256-colour entries (terminal_colours_test.cpp holds the table).
XTERM_256 = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def printed_lines(path):
    """The printed screen: per line a list of cells (glyph, foreground, background, bold)."""
    with open(path, encoding="utf-8", errors="replace") as printed:
        text = printed.read()
    lines = []
    for line in text.split("\r\n"):
        line = line.replace("\x1b#5", "")
        cells = []
        fg = bg = None
        bold = False
        at = 0
        while at < len(line):
            match = SGR.match(line, at)
            if match:
                fg, bg, bold = apply_sgr(match.group(1), fg, bg, bold)
                at = match.end()
                continue
            cells.append((line[at], fg, bg, bold))
            at += 1
        lines.append(cells)
    while lines and not lines[-1]:
        lines.pop()
    return lines


def apply_sgr(parameters, fg, bg, bold):
    numbers = [part for part in re.split(r"[;]", parameters) if part != ""] or ["0"]
    i = 0
    while i < len(numbers):
        item = numbers[i]
        if ":" in item:  # 38:5:N
            fields = item.split(":")
            if fields[0] in ("38", "48") and fields[1] == "5":
                if fields[0] == "38":
                    fg = int(fields[2])
                else:
                    bg = int(fields[2])
        elif item == "0":
            fg = bg = None
            bold = False
        elif item == "1":
            bold = True
        elif item in ("38", "48") and i + 2 < len(numbers) and numbers[i + 1] == "5":
            if item == "38":
                fg = int(numbers[i + 2])
            else:
                bg = int(numbers[i + 2])
            i += 2
        i += 1
    return fg, bg, bold


def golden_screen(path):
    """The golden screen's 25 rows of glyphs and of (foreground, background, blink)."""
    with open(path, encoding="utf-8") as golden:
        lines = golden.read().split("\n")
    legend = {}
    at = lines.index("legend") + 1
    while at < len(lines) and lines[at].startswith("  "):
        match = re.match(r"  (\S) = (\d+) on (\d+)( blink)?", lines[at])
        legend[match.group(1)] = (int(match.group(2)), int(match.group(3)), bool(match.group(4)))
        at += 1
    glyphs_at = lines.index("glyphs") + 1
    colours_at = lines.index("colours") + 1
    glyphs = [line[1:-1] for line in lines[glyphs_at:glyphs_at + 25]]
    colours = [[legend[key] for key in line[1:-1]] for line in lines[colours_at:colours_at + 25]]
    return glyphs, colours


def main(printed_path, golden_path, first_row, skipped):
    printed = printed_lines(printed_path)
    glyphs, colours = golden_screen(golden_path)
    problems = []
    if any(cell[3] for line in printed for cell in line):
        problems.append("bold is used")
    for line_number, cells in enumerate(printed, start=1):
        row = first_row + line_number - 1
        if line_number in skipped or row > 25:
            continue
        for column in range(80):
            want_glyph = glyphs[row - 1][column]
            foreground, background, blink = colours[row - 1][column]
            # A cell past the last one printed is a blank the printout left off.
            glyph, fg, bg, _ = cells[column] if column < len(cells) else (" ", None, None, False)
            where = f"row {row} column {column + 1}"
            if glyph != want_glyph:
                problems.append(f"{where}: {glyph!r}, not {want_glyph!r}")
                continue
            if column >= len(cells):
                continue
            wanted_fg = {XTERM_256[foreground]} | ({XTERM_256[background]} if blink else set())
            if fg not in wanted_fg or bg != XTERM_256[background]:
                problems.append(f"{where}: colours {fg} on {bg}, not {foreground} on {background}"
                                f"{' blink' if blink else ''}")
    for problem in problems[:20]:
        print(problem)
    if len(problems) > 20:
        print(f"... and {len(problems) - 20} more")
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], int(sys.argv[3]), {int(n) for n in sys.argv[4:]}))
