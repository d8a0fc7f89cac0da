"""Computes the candidate-line table: every distinct ordering of each line type, in type order and then text
order, with the rows one slide of one block can make of it and the candidates that clear at once under it.

Usage: lines.py OUTPUT. The output is the same on every run.
"""
import itertools
import sys

LINE_TYPES = ["430", "4210", "4200", "41110", "41100", "3310", "3300", "3220", "32110", "32100", "41000",
              "311110", "32000", "22210", "311000", "22200", "311100", "221110", "221100", "2111110", "2111100"]
DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_"
CELLS = 8


def two_digits(value):
    return DIGITS[value // 64] + DIGITS[value % 64]


def blocks(text):
    """(start, width) of each block of a line text."""
    out, cell = [], 0
    for c in text:
        width = int(c)
        if width == 0:
            cell += 1
        else:
            out.append((cell, width))
            cell += width
    return out


def text_of(block_list):
    """Line text of blocks given as (start, width)."""
    occupied = {start: width for start, width in block_list}
    out, cell = "", 0
    while cell < CELLS:
        if cell in occupied:
            out += str(occupied[cell])
            cell += occupied[cell]
        else:
            out += "0"
            cell += 1
    return out


def slides(text):
    """Texts reachable by one slide of one block by at least one cell, within its free span."""
    found = set()
    row = blocks(text)
    for i, (start, width) in enumerate(row):
        left_edge = row[i - 1][0] + row[i - 1][1] if i > 0 else 0
        right_edge = row[i + 1][0] if i + 1 < len(row) else CELLS
        for new_start in range(left_edge, right_edge - width + 1):
            if new_start != start:
                moved = list(row)
                moved[i] = (new_start, width)
                found.add(text_of(moved))
    return found


def can_crash(row_text, candidate_text):
    """The candidate, with the row's blocks that sit wholly over its empty cells fallen in, fills the row."""
    candidate = [False] * CELLS
    for start, width in blocks(candidate_text):
        for c in range(start, start + width):
            candidate[c] = True
    filled = list(candidate)
    for start, width in blocks(row_text):
        if not any(candidate[start:start + width]):
            for c in range(start, start + width):
                filled[c] = True
    return all(filled)


def records():
    out = []
    for line_type in LINE_TYPES:
        for text in sorted(set("".join(p) for p in itertools.permutations(line_type))):
            out.append((text, line_type))
    return out


def main():
    table = records()
    number = {text: i for i, (text, _) in enumerate(table)}
    lines = []
    for text, line_type in table:
        first = sorted(number[t] for t in slides(text) if t in number)
        second = [i for i, (other, _) in enumerate(table) if can_crash(text, other)]
        lines.append("|".join([text, line_type, "00", "".join(map(two_digits, first)),
                               "".join(map(two_digits, second))]))
    with open(sys.argv[1], "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
