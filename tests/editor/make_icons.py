#!/usr/bin/python3
"""Writes the icons of tests/editor/data (run once; the files are committed).

iconN.ico holds one icon of two images (16 and 32 pixels), a plain square in
colour N of COLORS; icons5.rc puts the five into a module, as an icon
library holds them. five_images.ico holds five images in one icon.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
COLORS = [(200, 0, 0), (0, 160, 0), (0, 0, 200), (200, 200, 0), (0, 200, 200)]


def image(px, rgb):
    header = struct.pack("<IiiHHIIiiII", 40, px, 2 * px, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytes([rgb[2], rgb[1], rgb[0], 255]) * (px * px)
    mask = bytes(((px + 31) // 32) * 4 * px)
    return header + pixels + mask


def ico(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for px, data in images:
        out += struct.pack("<BBBBHHII", px, px, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


def save(name, data):
    with open(os.path.join(DATA, name), "wb") as f:
        f.write(data)


for i, rgb in enumerate(COLORS, 1):
    save("icon%d.ico" % i, ico([(16, image(16, rgb)), (32, image(32, rgb))]))
save("five_images.ico", ico([(px, image(px, rgb)) for px, rgb in zip([16, 24, 32, 48, 20], COLORS)]))
