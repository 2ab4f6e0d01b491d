#!/usr/bin/python3
"""Draws the installer's built-in pictures (program icon, tray icon frames,
tray menu pictures, the menu's left band and the About logo).

Plain Python, no imaging library. The results are committed; run this again
after changing a colour or a shape. Bitmaps are 32-bit with alpha, bottom-up.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

NAVY = (31, 58, 96)
BLUE = (52, 101, 164)
LIGHT = (112, 156, 208)
ACCENT = (232, 163, 61)
GREEN = (70, 150, 90)
RED = (190, 60, 50)
WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0, 0, 0, 0)] * w for _ in range(h)]

    def put(self, x, y, c, a=255):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = (c[0], c[1], c[2], a)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def disc(self, cx, cy, r, c):
        # Edge pixels get partial alpha, so the round shape has no jagged rim.
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d <= r - 0.5:
                    self.put(x, y, c)
                elif d < r + 0.5:
                    old = self.px[y][x]
                    a = int(255 * (r + 0.5 - d))
                    if old[3] == 0:
                        self.put(x, y, c, a)
                    else:
                        mix = tuple((c[i] * a + old[i] * (255 - a)) // 255 for i in range(3))
                        self.put(x, y, mix, 255)

    def ring_segment(self, cx, cy, r0, r1, a0, a1, c):
        for y in range(self.h):
            for x in range(self.w):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy)
                ang = (math.degrees(math.atan2(dy, dx)) + 360) % 360
                if r0 <= d <= r1 and a0 <= ang < a1:
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for oy in range(-(width // 2), width - width // 2):
                for ox in range(-(width // 2), width - width // 2):
                    self.put(int(round(x)) + ox, int(round(y)) + oy, c)

    def blit(self, src, dx, dy):
        for y in range(src.h):
            for x in range(src.w):
                p = src.px[y][x]
                if p[3]:
                    self.put(dx + x, dy + y, p[:3], p[3])

    def bgra_rows_bottom_up(self):
        out = bytearray()
        for y in range(self.h - 1, -1, -1):
            for x in range(self.w):
                r, g, b, a = self.px[y][x]
                out += bytes((b, g, r, a))
        return bytes(out)


def bmp32(canvas):
    header = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, 32, 0, 0, 2835, 2835, 0, 0)
    pixels = canvas.bgra_rows_bottom_up()
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return file_header + header + pixels


def ico(canvases):
    images = []
    for c in canvases:
        header = struct.pack("<IiiHHIIiiII", 40, c.w, c.h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        mask_stride = ((c.w + 31) // 32) * 4
        mask = bytearray()
        for y in range(c.h - 1, -1, -1):
            row = bytearray(mask_stride)
            for x in range(c.w):
                if c.px[y][x][3] == 0:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += row
        images.append(header + c.bgra_rows_bottom_up() + bytes(mask))
    out = struct.pack("<HHH", 0, 1, len(canvases))
    offset = 6 + 16 * len(canvases)
    for c, data in zip(canvases, images):
        out += struct.pack("<BBBBHHII", c.w % 256, c.h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    return out


def box_glyph(size):
    """The program's mark: a box with a down arrow into it."""
    c = Canvas(size, size)
    s = size / 32.0
    c.disc(size / 2, size / 2, 15.5 * s, NAVY)
    c.disc(size / 2, size / 2, 13.5 * s, BLUE)
    c.rect(int(8 * s), int(17 * s), int(24 * s), int(25 * s), WHITE)
    c.rect(int(9 * s), int(18 * s), int(23 * s), int(24 * s), LIGHT)
    c.rect(int(14 * s), int(5 * s), int(18 * s), int(15 * s), ACCENT)
    # The arrow's head: widest at the shaft's end, narrowing down to its point.
    for i in range(int(6 * s) + 1):
        half = int(6 * s) - i
        c.rect(int(16 * s) - half, int(13 * s) + i, int(16 * s) + half + 1, int(13 * s) + i + 1, ACCENT)
    return c


def tray_frame(step):
    """Frame 0: the idle mark; frames 1..4: a quarter ring turning around it."""
    c = box_glyph(16)
    if step:
        a0 = (step - 1) * 90
        c.ring_segment(8, 8, 6.0, 8.0, a0, a0 + 90, ACCENT)
    return c


def menu_picture(kind):
    c = Canvas(24, 24)
    if kind == "restore":
        c.rect(4, 5, 20, 19, NAVY)
        c.rect(5, 8, 19, 18, WHITE)
        c.rect(5, 6, 19, 8, LIGHT)
    elif kind == "skip":
        for i in range(8):
            c.rect(4 + i, 5 + i, 5 + i, 19 - i, BLUE)
            c.rect(11 + i, 5 + i, 12 + i, 19 - i, BLUE)
        c.rect(19, 5, 21, 19, NAVY)
    elif kind == "about":
        c.disc(12, 12, 9, BLUE)
        c.rect(11, 10, 14, 18, WHITE)
        c.rect(11, 6, 14, 9, WHITE)
    elif kind == "help":
        c.disc(12, 12, 9, GREEN)
        c.ring_segment(12, 10, 2.5, 5, 180, 360, WHITE)
        c.ring_segment(12, 10, 2.5, 5, 0, 90, WHITE)
        c.rect(11, 14, 14, 16, WHITE)
        c.rect(11, 17, 14, 19, WHITE)
    elif kind == "exit":
        c.disc(12, 12, 9, RED)
        c.line(8, 8, 16, 16, WHITE, 3)
        c.line(16, 8, 8, 16, WHITE, 3)
    return c


def strip(cells):
    out = Canvas(sum(c.w for c in cells), max(c.h for c in cells))
    x = 0
    for c in cells:
        out.blit(c, x, 0)
        x += c.w
    return out


def left_band():
    """The tray menu's left band: a vertical gradient, the product mark at its top."""
    w, h = 22, 220
    c = Canvas(w, h)
    for y in range(h):
        t = y / (h - 1)
        col = tuple(int(NAVY[i] * (1 - t) + BLUE[i] * t) for i in range(3))
        c.rect(0, y, w, y + 1, col)
    c.blit(box_glyph(16), 3, 4)
    return c


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    write("zelvar.ico", ico([box_glyph(32), box_glyph(16)]))
    write("tray_frames.bmp", bmp32(strip([tray_frame(i) for i in range(5)])))
    write("tray_menu.bmp", bmp32(strip([menu_picture(k) for k in ("restore", "skip", "about", "help", "exit")])))
    write("left_margin.bmp", bmp32(left_band()))
    write("about_logo.bmp", bmp32(box_glyph(90)))


if __name__ == "__main__":
    main()
