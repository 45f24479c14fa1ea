#!/usr/bin/env python3
"""Plays an asciicast v2 recording's output into a terminal model (pyte) and checks the screen
at the times given (an event at a time counts as played by then): the text and the 256-colour foreground and background of every cell (the model
keeps no blinking).

usage: cast_screen.py CAST EXPECTED.json
EXPECTED is a list of {"time": seconds, "rows": [25 texts], "fg": [[80 colour numbers] x 25],
"bg": [...]}, in time order."""
import json
import sys

import pyte
from pyte.graphics import FG_BG_256


def main(cast_path, expected_path):
    problems = []
    with open(cast_path, encoding="utf-8") as cast:
        header = json.loads(cast.readline())
        events = [json.loads(line) for line in cast if line.strip()]
    if (header.get("version"), header.get("width"), header.get("height")) != (2, 80, 25):
        problems.append(f"header is {header}")
    times = [event[0] for event in events]
    if times != sorted(times) or any(event[1] not in ("o", "m") for event in events):
        problems.append("events are not output events and markers in time order")
    events = [event for event in events if event[1] == "o"]
    with open(expected_path, encoding="utf-8") as expected_file:
        expected = json.load(expected_file)

    screen = pyte.Screen(80, 25)
    stream = pyte.Stream(screen)
    played = 0
    for check in expected:
        while played < len(events) and events[played][0] <= check["time"]:
            stream.feed(events[played][2])
            played += 1
        for row in range(25):
            cells = [screen.buffer[row][column] for column in range(80)]
            text = "".join(cell.data for cell in cells)
            where = f"at {check['time']:.3f} s, row {row + 1}"
            if text != check["rows"][row]:
                problems.append(f"{where}: shows {text!r}, not {check['rows'][row]!r}")
                continue
            for column, cell in enumerate(cells):
                fg = FG_BG_256[check["fg"][row][column]]
                bg = FG_BG_256[check["bg"][row][column]]
                if (cell.fg, cell.bg) != (fg, bg):
                    problems.append(f"{where}, column {column + 1}: colours "
                                    f"{cell.fg} on {cell.bg}, not {fg} on {bg}")
                    break
    for problem in problems[:20]:
        print(problem)
    print(f"{len(expected)} screens checked, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
