#!/usr/bin/python3
"""Draws the demo's program icons and screenshots (run from any folder).

The pictures are committed; run this again after changing the list below.
"""
import os
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))

# program folder, icon name, letter, colour, screenshot name or None
PROGRAMS = [
    ("Archiver", "archiver", "A", (200, 120, 30), "archiver.png"),
    ("Notepad", "notepad", "N", (40, 110, 200), "notepad.png"),
    ("Viewer64", "viewer64", "V", (60, 160, 80), "viewer64.png"),
    ("Player", "player", "P", (170, 50, 160), "player.png"),
    ("Codecs", "codecs", "C", (110, 110, 110), None),
    ("Framework", "framework", "F", (190, 40, 40), None),
]


def font(size):
    for name in ("DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"):
        try:
            return ImageFont.truetype(name, size)
        except OSError:
            pass
    return ImageFont.load_default()


def icon(letter, colour, size):
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    r = max(2, size // 6)
    d.rounded_rectangle((0, 0, size - 1, size - 1), radius=r, fill=colour + (255,),
                        outline=(30, 30, 30, 255))
    f = font(int(size * 0.7))
    w, h = d.textbbox((0, 0), letter, font=f)[2:]
    d.text(((size - w) / 2, (size - h) / 2 - size * 0.08), letter, font=f, fill=(255, 255, 255, 255))
    return img


def save_ico(images, path):
    """ICO with 32-bit DIB images (not PNG), which every icon reader takes."""
    import struct
    entries, blobs = [], []
    for img in images:
        w, h = img.size
        rows = []
        for y in range(h - 1, -1, -1):  # DIB rows bottom-up
            for x in range(w):
                r, g, b, a = img.getpixel((x, y))
                rows.append(struct.pack("BBBB", b, g, r, a))
        mask_row = ((w + 31) // 32) * 4
        mask = bytearray()
        for y in range(h - 1, -1, -1):
            row = bytearray(mask_row)
            for x in range(w):
                if img.getpixel((x, y))[3] < 128:
                    row[x // 8] |= 0x80 >> (x % 8)
            mask += row
        header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
        blobs.append(header + b"".join(rows) + bytes(mask))
        entries.append((w, h))
    offset = 6 + 16 * len(images)
    out = struct.pack("<HHH", 0, 1, len(images))
    for (w, h), blob in zip(entries, blobs):
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(blobs))


def screenshot(title, colour, path):
    img = Image.new("RGB", (320, 240), (236, 236, 236))
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, 319, 22), fill=colour)
    d.text((8, 4), title, font=font(13), fill=(255, 255, 255))
    d.rectangle((10, 34, 309, 229), fill=(255, 255, 255), outline=(160, 160, 160))
    for i, y in enumerate(range(46, 220, 18)):
        d.rectangle((22, y, 22 + 40 + (i * 37) % 230, y + 8), fill=tuple(c // 2 + 100 for c in colour))
    img.save(path)


def main():
    shots = os.path.join(HERE, "Shots")
    os.makedirs(shots, exist_ok=True)
    for folder, name, letter, colour, shot in PROGRAMS:
        save_ico([icon(letter, colour, 32), icon(letter, colour, 16)],
                 os.path.join(HERE, "Programs", folder, name + ".ico"))
        if shot:
            screenshot("Demo " + folder, colour, os.path.join(shots, shot))
    screenshot("Preparing the computer", (80, 80, 80), os.path.join(shots, "preinstall.png"))


if __name__ == "__main__":
    main()
