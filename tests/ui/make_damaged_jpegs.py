#!/usr/bin/python3
"""Writes the small JPEG files of tests/ui/data that the library decodes with
complaints (run once, after make_pictures.py; the files are committed), and
two sound files beside them.

The files are grey pictures of flat 8 x 8 blocks, coded here by hand so that
each fault stands alone: block (bx, by) has the value of BLOCKS[by][bx].
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
BLOCKS = [[32, 32, 224, 224], [32, 32, 224, 224]]  # dark left half, light right half

# DC table: categories 0..11, all with 4-bit codes 0000..1011. AC table: one
# symbol, end of block, with the 1-bit code 0: every block is flat.
DC_CODES = {cat: (cat, 4) for cat in range(12)}
EOB = (0, 1)


def segment(marker, body):
    return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body


def headers(width, height, sof=0xC0, restart=0):
    dqt = segment(0xDB, b"\x00" + b"\x01" * 64)  # table 0, all ones: coefficients as they are
    sof = segment(sof, struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\x00")
    dht_dc = segment(0xC4, b"\x00" + bytes([0, 0, 0, 12] + [0] * 12) + bytes(range(12)))
    dht_ac = segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    dri = segment(0xDD, struct.pack(">H", restart)) if restart else b""
    sos = segment(0xDA, b"\x01\x01\x00\x00\x3f\x00")
    return b"\xff\xd8" + dqt + sof + dht_dc + dht_ac + dri + sos


class Bits:
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, length):
        for i in reversed(range(length)):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)  # stuffed zero
                self.acc, self.n = 0, 0

    def flush(self):
        while self.n:
            self.put(1, 1)  # pad with ones
        data, self.out = bytes(self.out), bytearray()
        return data


def intervals(values, restart):
    """The entropy data of the flat blocks, one byte string per restart interval."""
    bits, pred, parts = Bits(), 0, []
    for i, v in enumerate(values):
        if restart and i and i % restart == 0:
            parts.append(bits.flush())
            pred = 0
        dc = (v - 128) * 8  # a flat block's DC coefficient
        diff, pred = dc - pred, dc
        cat = abs(diff).bit_length()
        bits.put(*DC_CODES[cat])
        bits.put(diff if diff >= 0 else diff + (1 << cat) - 1, cat)
        bits.put(*EOB)
    parts.append(bits.flush())
    return parts


def save(name, data):
    with open(os.path.join(DATA, name), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    values = [v for row in BLOCKS for v in row]
    w, h = 8 * len(BLOCKS[0]), 8 * len(BLOCKS)
    eoi = b"\xff\xd9"
    parts = intervals(values, 1)
    rst = b"".join(p + (bytes([0xFF, 0xD0 + i % 8]) if i + 1 < len(parts) else b"") for i, p in enumerate(parts))
    save("restarts.jpg", headers(w, h, restart=1) + rst + eoi)
    # The same restart interval, the markers left out.
    save("restartsmissing.jpg", headers(w, h, restart=1) + b"".join(parts) + eoi)
    plain = b"".join(intervals(values, 0))
    save("plain.jpg", headers(w, h) + plain + eoi)
    # Huffman-coded data under the frame marker of arithmetic coding: the
    # photo-like baseline.jpg, as the flat blocks above read as sound
    # arithmetic data that merely ends early.
    with open(os.path.join(DATA, "baseline.jpg"), "rb") as f:
        jpeg = f.read()
    sof = jpeg.index(b"\xff\xc0")
    save("arithmarker.jpg", jpeg[:sof] + b"\xff\xc9" + jpeg[sof + 2:])
    # A frame of 16384 x 4096 whose data covers eight blocks.
    save("hugeheader.jpg", headers(16384, 4096) + plain + eoi)
