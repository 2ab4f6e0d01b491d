#!/usr/bin/env python3
"""Writes the editor's tree picture strips as 24-bit BMP files, magenta
standing for the transparent parts:
  select_tree.bmp  4 cells of 16 x 20: closed, open and fixed group, program
  big_tree.bmp     1 cell of 32 x 32: program
  state_tree.bmp   13 cells of 21 x 17: none, then for normal, fixed, hidden
                   and hidden fixed programs: off, on, partly on
"""
import struct
import sys

MAGENTA = (255, 0, 255)


class Strip:
    def __init__(self, w, h, cells):
        self.cw, self.h, self.w = w, h, w * cells
        self.px = [[MAGENTA] * self.w for _ in range(h)]

    def rect(self, cell, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                if 0 <= x < self.cw and 0 <= y < self.h:
                    self.px[y][cell * self.cw + x] = c

    def frame(self, cell, x0, y0, x1, y1, c, dashed=False):
        for x in range(x0, x1):
            if not dashed or x % 2 == 0:
                self.rect(cell, x, y0, x + 1, y0 + 1, c)
                self.rect(cell, x, y1 - 1, x + 1, y1, c)
        for y in range(y0, y1):
            if not dashed or y % 2 == 0:
                self.rect(cell, x0, y, x0 + 1, y + 1, c)
                self.rect(cell, x1 - 1, y, x1, y + 1, c)

    def save(self, name):
        stride = (self.w * 3 + 3) & ~3
        data = bytearray()
        for row in reversed(self.px):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            line += b"\0" * (stride - len(line))
            data += line
        head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
        info = struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        with open(name, "wb") as f:
            f.write(head + info + data)


def folder(s, cell, open_, body):
    dark = (128, 96, 0)
    s.rect(cell, 1, 4, 7, 6, body)
    s.frame(cell, 1, 4, 7, 7, dark)
    s.rect(cell, 1, 6, 15, 16, body)
    s.frame(cell, 1, 6, 15, 16, dark)
    if open_:
        s.rect(cell, 3, 9, 16, 16, (255, 236, 140))
        s.frame(cell, 3, 9, 16, 16, dark)


def program(s, cell, x, y, size):
    s.rect(cell, x, y, x + size, y + size, (255, 255, 255))
    s.frame(cell, x, y, x + size, y + size, (0, 0, 128))
    s.rect(cell, x, y, x + size, y + max(2, size // 5), (0, 64, 192))


def main(out):
    small = Strip(16, 20, 4)
    folder(small, 0, False, (240, 200, 64))
    folder(small, 1, True, (240, 200, 64))
    folder(small, 2, False, (176, 176, 176))
    small.rect(2, 9, 11, 14, 16, (96, 96, 96))  # lock
    small.frame(2, 10, 8, 13, 12, (96, 96, 96))
    program(small, 3, 2, 4, 12)
    small.save(out + "/select_tree.bmp")

    big = Strip(32, 32, 1)
    program(big, 0, 3, 3, 26)
    big.save(out + "/big_tree.bmp")

    state = Strip(21, 17, 13)
    for kind in range(4):
        fixed, hidden = kind in (1, 3), kind >= 2
        for mark in range(3):
            cell = 1 + kind * 3 + mark
            back = (212, 208, 200) if fixed else (255, 255, 255)
            state.rect(cell, 4, 2, 17, 15, back)
            state.frame(cell, 4, 2, 17, 15, (64, 64, 64), dashed=hidden)
            tick = (0, 0, 0) if mark == 1 else (128, 128, 128)
            if mark == 1:
                for i, (x, y) in enumerate([(7, 8), (8, 9), (9, 10), (10, 9), (11, 8), (12, 7), (13, 6)]):
                    state.rect(cell, x, y, x + 1, y + 3, tick)
            elif mark == 2:
                state.rect(cell, 7, 5, 14, 12, tick)
    state.save(out + "/state_tree.bmp")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
