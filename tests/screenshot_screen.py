#!/usr/bin/env python3
"""Reads a terminal's screen back from a screenshot and compares it cell by cell with a golden
screen: the glyph's shape against the image tool's picture of the same screen (the terminal is
set to the picture's font, Unifont, at its 8 x 16 pixels), and the colours against the golden
screen's. A blinking cell may show either phase. The text area is found in the shot by its
edges, whatever the terminal puts around it (menus, padding, a scrollbar).

Colours: with --palette 256 each colour must be the xterm 256-colour entry the program sends for
the PC's colour (the terminals' cube and grey ramp are the same everywhere); with --palette 16 the
terminal shows its own palette, so each of the PC's colours must be shown as one colour of its
own, distinct from every other colour on the screen (a bright colour shown as bold, or not at
all, shares its dim twin's colour).

Glyph shapes catch bold (wider strokes) and double lines fused into one bar; one cell may differ
by a bar across its lowest rows, the terminal's underline cursor, and the line says where it
stands. A block cursor makes its cell differ in full.

usage: screenshot_screen.py compare SHOT.rgb WIDTH HEIGHT PICTURE.rgb GOLDEN.txt LINES FIRST_ROW
           [--palette 256|16] [--skip LINE ...] [--no-shapes] [--at LEFT,TOP]
       screenshot_screen.py line STRIP.rgb ALPHABET.rgb
       screenshot_screen.py alphabet SOURCE.txt
       screenshot_screen.py phases FIRST.rgb SECOND.rgb WIDTH HEIGHT
compare: SHOT.rgb is WIDTH x HEIGHT pixels of RGB (ffmpeg's rawvideo rgb24), PICTURE.rgb the
image tool's 640 x 400 picture of GOLDEN.txt. LINES terminal lines are compared, the first
showing the PC's row FIRST_ROW; the skipped LINEs (1-based) hold notes of the front end; --no-shapes
compares the colours alone, for a terminal that smooths the font's pixels; --at gives the first
line's place in the shot (else it is found by the edges of the glyphs). Prints
where the text area is, where the underline cursor was seen, and each difference; exits 1 when
there is one, 0 when every cell agrees.
line: prints the text of one terminal line (STRIP.rgb, the line's 640 x 16 pixels with two more
on every side) read glyph by glyph
against ALPHABET.rgb, the image tool's picture of a screen whose first two rows hold the codes
32..126 and the middle dot; alphabet writes that screen's source for the image tool.
phases: prints how two looks at one cell differ: "same", "underline" (only in its lowest quarter,
as a cursor blinking there) or "other"."""
import argparse
import sys

# The golden screens' reader and the PC colours' xterm entries, as the printed screen's check
# has them.
from printed_screen import XTERM_256, golden_screen

CELL_W, CELL_H = 8, 16
COLUMNS = 80

CUBE_LEVELS = [0, 95, 135, 175, 215, 255]
# The image tool's palette (console/cga_palette.hpp).
CGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
       (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
       (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def xterm_rgb(entry):
    if entry >= 232:
        grey = 8 + 10 * (entry - 232)
        return (grey, grey, grey)
    entry -= 16
    return (CUBE_LEVELS[entry // 36], CUBE_LEVELS[entry // 6 % 6], CUBE_LEVELS[entry % 6])


class Picture:
    def __init__(self, path, width, height):
        with open(path, "rb") as data:
            self.bytes = data.read()
        if len(self.bytes) != width * height * 3:
            raise SystemExit(f"{path}: {len(self.bytes)} bytes, not {width} x {height} RGB")
        self.width, self.height = width, height

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.bytes[at:at + 3])

    def edges(self):
        """Per pixel column and per pixel row, how many neighbours differ in colour."""
        columns = [0] * self.width
        rows = [0] * self.height
        b = self.bytes
        stride = self.width * 3
        for y in range(self.height):
            line = b[y * stride:(y + 1) * stride]
            count = 0
            for x in range(1, self.width):
                if line[3 * x:3 * x + 3] != line[3 * x - 3:3 * x]:
                    columns[x] += 1
                    count += 1
            rows[y] = count
        return columns, rows


def best_offset(reference, shot, span):
    """Where the reference profile lies in the shot's (by correlation)."""
    best, best_score = 0, -1
    for offset in range(0, len(shot) - span + 1):
        score = sum(reference[i] * shot[offset + i] for i in range(span))
        if score > best_score:
            best, best_score = offset, score
    return best


SHADES = "░▒▓"


def between(colour, a, b):
    return all(min(a[i], b[i]) - 8 <= colour[i] <= max(a[i], b[i]) + 8 for i in range(3))


def edge_map(picture, x0, y0, width, height):
    """Per pixel of the area, whether it differs from its left neighbour."""
    return [[picture.pixel(x0 + x, y0 + y) != picture.pixel(x0 + x - 1, y0 + y)
             for x in range(1, width)] for y in range(height)]


def refine(picture, shot, top, span, left, upper):
    """The text area's place within two pixels of the profiles' guess, where the edges of the
    picture's busiest lines agree best with the shot's."""
    lines = sorted(range(span // CELL_H), key=lambda line: -sum(
        sum(row) for row in edge_map(picture, 1, top + line * CELL_H, COLUMNS * CELL_W - 1,
                                     CELL_H)))[:3]
    best, best_cost = (left, upper), None
    for dy in range(-2, 3):
        for dx in range(-2, 3):
            x, y = left + dx, upper + dy
            if x < 1 or y < 0 or x + COLUMNS * CELL_W > shot.width or y + span > shot.height:
                continue
            cost = 0
            for line in lines:
                wanted = edge_map(picture, 1, top + line * CELL_H, COLUMNS * CELL_W - 1, CELL_H)
                seen = edge_map(shot, x + 1, y + line * CELL_H, COLUMNS * CELL_W - 1, CELL_H)
                cost += sum(a != b for wr, sr in zip(wanted, seen) for a, b in zip(wr, sr))
            if best_cost is None or cost < best_cost:
                best, best_cost = (x, y), cost
    return best


def distance(a, b):
    return max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2]))


def cell_pixels(picture, x0, y0):
    return [[picture.pixel(x0 + x, y0 + y) for x in range(CELL_W)] for y in range(CELL_H)]


def inked(pixels, background):
    """The pixels that differ from the background by more than a blend's error."""
    return [[distance(colour, background) > 48 for colour in row] for row in pixels]


def commonest(colours):
    counts = {}
    for colour in colours:
        counts[colour] = counts.get(colour, 0) + 1
    return max(counts.items(), key=lambda item: item[1])[0] if counts else None


def read_cell(pixels, wanted):
    """The shot's cell read where the picture has the shape `wanted`: its background (the
    commonest colour where the picture has none of the glyph, None for a cell all glyph), its
    foreground and its shape."""
    background = commonest([pixels[y][x] for y in range(CELL_H) for x in range(CELL_W)
                            if not wanted[y][x]])
    if background is None:
        foreground = commonest([colour for row in pixels for colour in row])
        return None, foreground, [[distance(c, foreground) <= 48 for c in row] for row in pixels]
    shape = inked(pixels, background)
    # The ink farthest from the background: a terminal that smooths its glyphs blends their
    # edges, never their cores.
    ink = [pixels[y][x] for y in range(CELL_H) for x in range(CELL_W) if shape[y][x]]
    foreground = max(ink, key=lambda colour: distance(colour, background)) if ink else None
    return background, foreground, shape


def mismatch(a, b, dx=0, dy=0):
    count = 0
    for y in range(CELL_H):
        for x in range(CELL_W):
            yy, xx = y + dy, x + dx
            other = b[yy][xx] if 0 <= yy < CELL_H and 0 <= xx < CELL_W else False
            if a[y][x] != other:
                count += 1
    return count


def shape_differs(seen, wanted):
    """Whether the shapes differ by more than a terminal's own drawing of a line glyph (a pixel
    row or column off): allowed are a shift of one pixel and a few stray pixels, but not the
    third more ink of a bold stroke."""
    if sum(map(sum, seen)) > sum(map(sum, wanted)) * 4 // 3 + 2:
        return True
    inked = sum(map(sum, seen)) + sum(map(sum, wanted))
    allowed = max(3, inked // 8)
    return min(mismatch(seen, wanted, dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)) > allowed


def underline(seen, wanted):
    """Whether the cell shows a bar across its lowest rows that its glyph does not have."""
    return any(sum(seen[y]) >= CELL_W - 1 and sum(wanted[y]) < CELL_W - 2
               for y in range(CELL_H * 3 // 4, CELL_H))


ALPHABET = [chr(code) for code in range(32, 127)] + ["·"]


def bits(shape):
    value = 0
    for row in shape:
        for pixel in row:
            value = value << 1 | pixel
    return value


def write_alphabet(args):
    rows = ["".join(ALPHABET[:COLUMNS]), "".join(ALPHABET[COLUMNS:]).ljust(COLUMNS)]
    rows += [" " * COLUMNS] * 23
    lines = ["image alphabet.bsv", "legend", "  b = 7 on 1", "glyphs"]
    lines += [f"|{row}|" for row in rows] + ["colours"] + [f"|{'b' * COLUMNS}|"] * 25
    with open(args.source, "w", encoding="utf-8") as source:
        source.write("\n".join(lines) + "\n")
    return 0


def read_line(args):
    # Two pixels to spare on each side (fewer on the left at the shot's edge): a terminal may set
    # its glyphs a pixel off its cells.
    strip = Picture(args.strip, COLUMNS * CELL_W + 4, CELL_H + 4)
    alphabet = Picture(args.alphabet, COLUMNS * CELL_W, 25 * CELL_H)
    glyphs = []
    for index, glyph in enumerate(ALPHABET):
        row, column = divmod(index, COLUMNS)
        pixels = cell_pixels(alphabet, column * CELL_W, row * CELL_H)
        glyphs.append((glyph, bits(inked(pixels, CGA[1]))))
    # The line's background: its commonest colour.
    background = commonest([strip.pixel(x, y) for y in range(2, CELL_H + 2)
                            for x in range(0, COLUMNS * CELL_W, 3)])
    # Ink is what stands out by half the line's contrast: a smoothed glyph's blended edges are
    # left out, as its pixels in the picture would be.
    contrast = max(distance(strip.pixel(x, y), background)
                   for y in range(strip.height) for x in range(strip.width))
    threshold = max(48, contrast // 2)
    text = ""
    for column in range(COLUMNS):
        # Each glyph where it fits the cell best, within two pixels.
        shapes = [bits([[distance(c, background) > threshold for c in row]
                        for row in cell_pixels(strip, dx + column * CELL_W, dy)])
                  for dy in range(1, 4) for dx in range(0, 5)]
        text += min(glyphs, key=lambda entry: min(bin(entry[1] ^ shape).count("1")
                                                  for shape in shapes))[0]
    print(text.rstrip())
    return 0


def cell_phases(args):
    """Whether two looks at one cell (raw RGB, WIDTH x HEIGHT each) differ, and whether only by a
    bar across its lowest quarter: exits 0 and prints "same", "underline" or "other"."""
    first = Picture(args.first, args.width, args.height)
    second = Picture(args.second, args.width, args.height)
    rows = [y for y in range(args.height)
            if any(first.pixel(x, y) != second.pixel(x, y) for x in range(args.width))]
    if not rows:
        print("same")
    elif min(rows) >= args.height * 3 // 4:
        print("underline")
    else:
        print("other")
    return 0


def compare(args):
    shot = Picture(args.shot, args.width, args.height)
    picture = Picture(args.picture, COLUMNS * CELL_W, 25 * CELL_H)
    glyphs, colours = golden_screen(args.golden)
    lines = [line for line in range(1, args.lines + 1)
             if line not in args.skip and args.first_row + line - 1 <= 25]

    # The reference: the picture's rows as the terminal shows them.
    top = (args.first_row - 1) * CELL_H
    span_y = min(25 * CELL_H - top, args.lines * CELL_H)
    if not args.at:
        ref_columns, ref_rows = picture.edges()
        ref_rows = ref_rows[top:top + span_y]
        shot_columns, shot_rows = shot.edges()
    if shot.width < COLUMNS * CELL_W or shot.height < span_y:
        print(f"the shot ({shot.width} x {shot.height}) is smaller than the screen")
        return 1
    if args.at:
        left, upper = (int(n) for n in args.at.split(","))
    else:
        left = best_offset(ref_columns, shot_columns, COLUMNS * CELL_W)
        upper = best_offset(ref_rows, shot_rows, span_y)
        left, upper = refine(picture, shot, top, span_y, left, upper)

    problems = []
    cursor = None
    phases = set()  # of the blinking cells
    seen_colours = {}  # the PC's colour -> the colours shown for it
    for line in lines:
        row = args.first_row + line - 1
        for column in range(1, COLUMNS + 1):
            where = f"row {row} column {column}"
            fg, bg, blink = colours[row - 1][column - 1]
            wanted = inked(cell_pixels(picture, (column - 1) * CELL_W, (row - 1) * CELL_H),
                           CGA[bg])
            pixels = cell_pixels(shot, left + (column - 1) * CELL_W, upper + (line - 1) * CELL_H)
            seen_bg, seen_fg, seen = read_cell(pixels, wanted)
            ink = sum(map(sum, wanted))
            # A blinking cell in its hidden phase: all background.
            hidden = blink and commonest([c for r in pixels for c in r]) is not None and all(
                distance(c, pixels[0][0]) <= 48 for r in pixels for c in r)
            # Shades some terminals draw as the blend of their colours, all of one colour.
            blended = glyphs[row - 1][column - 1] in SHADES and all(
                distance(c, pixels[0][0]) <= 24 for r in pixels for c in r)
            cursor_here = args.shapes and underline(seen, wanted)
            if cursor_here:
                if cursor is not None:
                    problems.append(f"{where}: a second underline cursor (the first at {cursor})")
                cursor = where
                # Above the cursor the cell is still its glyph; its ink may be the cursor's.
                seen = seen[:CELL_H * 3 // 4] + wanted[CELL_H * 3 // 4:]
            if blink and ink:
                phases.add("hidden" if hidden else "shown")
            if hidden:
                seen_bg, seen_fg = pixels[0][0], None
            elif blended:
                if args.palette == "256" and not between(
                        pixels[0][0], xterm_rgb(XTERM_256[fg]), xterm_rgb(XTERM_256[bg])):
                    problems.append(f"{where}: the shade {pixels[0][0]} is no blend of colours "
                                    f"{fg} and {bg}")
                continue
            elif args.shapes and shape_differs(seen, wanted):
                problems.append(f"{where}: the glyph {glyphs[row - 1][column - 1]!r} "
                                "is drawn in another shape")
                continue
            sightings = []
            if seen_bg is not None and ink < CELL_W * CELL_H:
                sightings.append(("background", bg, seen_bg))
            if seen_fg is not None and ink > 0 and not cursor_here:
                sightings.append(("foreground", fg, seen_fg))
            for what, colour, rgb in sightings:
                seen_colours.setdefault(colour, []).append((rgb, where))
                if args.palette == "256":
                    want = xterm_rgb(XTERM_256[colour])
                    # A glyph's few pixels may be blended at their edges.
                    if distance(rgb, want) > (8 if what == "background" else 24):
                        problems.append(f"{where}: {what} {rgb}, not {want} (colour {colour})")
    if args.palette == "16":
        shown = {}
        for colour, sightings in seen_colours.items():
            first = sightings[0][0]
            for seen_colour, where in sightings:
                if distance(seen_colour, first) > 24:
                    problems.append(f"{where}: colour {colour} shown as {seen_colour} here and as "
                                    f"{first} at {sightings[0][1]}")
                    break
            shown[colour] = first
        for colour, rgb in shown.items():
            for other, other_rgb in shown.items():
                if other > colour and distance(rgb, other_rgb) <= 24:
                    problems.append(f"colours {colour} and {other} are both shown as {rgb}")
    print(f"text area at {left},{upper}; cursor: "
          f"{'an underline at ' + cursor if cursor else 'none seen'}; blinking cells: "
          f"{' and '.join(sorted(phases)) or 'none'}")
    for problem in problems[:20]:
        print(problem)
    if len(problems) > 20:
        print(f"... and {len(problems) - 20} more")
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    modes = parser.add_subparsers(dest="mode", required=True)
    line = modes.add_parser("line")
    line.add_argument("strip")
    line.add_argument("alphabet")
    phases = modes.add_parser("phases")
    for name in ("first", "second"):
        phases.add_argument(name)
    for name in ("width", "height"):
        phases.add_argument(name, type=int)
    alphabet = modes.add_parser("alphabet")
    alphabet.add_argument("source")
    screen = modes.add_parser("compare")
    screen.add_argument("shot")
    screen.add_argument("width", type=int)
    screen.add_argument("height", type=int)
    screen.add_argument("picture")
    screen.add_argument("golden")
    screen.add_argument("lines", type=int)
    screen.add_argument("first_row", type=int)
    screen.add_argument("--palette", choices=["256", "16"], default="256")
    screen.add_argument("--skip", type=int, nargs="*", default=[])
    # Where the terminal's first line is in the shot, as found before ("LEFT,TOP").
    screen.add_argument("--at")
    # For a terminal that smooths the font's pixels: the colours alone.
    screen.add_argument("--no-shapes", dest="shapes", action="store_false")
    args = parser.parse_args()
    return {"line": read_line, "alphabet": write_alphabet, "phases": cell_phases,
            "compare": compare}[args.mode](args)


if __name__ == "__main__":
    sys.exit(main())
