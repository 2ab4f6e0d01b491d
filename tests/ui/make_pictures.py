#!/usr/bin/python3
"""Writes the small test pictures of tests/ui/data (run once; the files are committed).

Every picture of size W x H holds pixel (x, y) = (x * 40, y * 40, 200) unless
said otherwise, so the tests can compute what they expect.
"""
import io
import os
import struct

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
W, H = 5, 3  # odd width: BMP rows need padding


def rgb(x, y):
    return (x * 40, y * 40, 200)


def save(name, data):
    with open(os.path.join(DATA, name), "wb") as f:
        f.write(data)


def bmp(width, height, bpp, rows, palette=b"", header_size=40, masks=b"", compression=0):
    """A BMP file; rows are bottom-up byte strings already padded."""
    bits = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bpp, compression, len(bits), 2835, 2835,
                       len(palette) // 4, 0)
    info += masks
    info += b"\0" * (header_size - len(info))
    off = 14 + len(info) + len(palette)
    head = struct.pack("<2sIHHI", b"BM", off + len(bits), 0, 0, off)
    return head + info + palette + bits


def pad(row):
    return row + b"\0" * ((4 - len(row) % 4) % 4)


def make_bmps():
    # 8 bits: palette entry i = (i * 15, 255 - i * 15, 7); pixel index = y * W + x.
    palette = b"".join(struct.pack("<BBBB", 7, 255 - i * 15, i * 15, 0) for i in range(W * H))
    rows = [pad(bytes(y * W + x for x in range(W))) for y in reversed(range(H))]
    save("bmp8.bmp", bmp(W, H, 8, rows, palette))
    rows = [pad(b"".join(bytes((rgb(x, y)[2], rgb(x, y)[1], rgb(x, y)[0])) for x in range(W)))
            for y in reversed(range(H))]
    save("bmp24.bmp", bmp(W, H, 24, rows))
    # 32 bits with alpha (BITMAPV4 header with masks): alpha = x * 60.
    rows = [b"".join(bytes((rgb(x, y)[2], rgb(x, y)[1], rgb(x, y)[0], x * 60)) for x in range(W))
            for y in reversed(range(H))]
    masks = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    save("bmp32.bmp", bmp(W, H, 32, rows, header_size=108, masks=masks, compression=3))
    # 32 bits whose fourth byte is all zero: an opaque picture.
    rows = [b"".join(bytes((rgb(x, y)[2], rgb(x, y)[1], rgb(x, y)[0], 0)) for x in range(W))
            for y in reversed(range(H))]
    save("bmp32noalpha.bmp", bmp(W, H, 32, rows))


def pil_image(mode="RGB"):
    img = Image.new("RGB", (W, H))
    for y in range(H):
        for x in range(W):
            img.putpixel((x, y), rgb(x, y))
    return img if mode == "RGB" else img.convert(mode)


def png(img, **kw):
    out = io.BytesIO()
    img.save(out, "PNG", **kw)
    return out.getvalue()


def make_pngs():
    save("rgb.png", png(pil_image()))
    rgba = pil_image().convert("RGBA")
    for y in range(H):
        for x in range(W):
            r, g, b, _ = rgba.getpixel((x, y))
            rgba.putpixel((x, y), (r, g, b, x * 60))
    save("rgba.png", png(rgba))
    gray = Image.new("L", (W, H))
    for y in range(H):
        for x in range(W):
            gray.putpixel((x, y), x * 50)
    save("gray.png", png(gray))
    la = Image.new("LA", (W, H))
    for y in range(H):
        for x in range(W):
            la.putpixel((x, y), (x * 50, 255 - x * 50))
    save("grayalpha.png", png(la))
    gray16 = Image.new("I;16", (W, H))
    for y in range(H):
        for x in range(W):
            gray16.putpixel((x, y), x * 50 * 257)
    save("gray16.png", png(gray16))
    bw = Image.new("1", (W, H))
    for y in range(H):
        for x in range(W):
            bw.putpixel((x, y), 255 if (x + y) % 2 else 0)
    save("gray1.png", png(bw))
    pal = pil_image().quantize(colors=16)
    save("palette.png", png(pal))
    # Palette with a transparent entry: index of pixel (0, 0) is transparent.
    save("palettetrns.png", png(pal, transparency=pal.getpixel((0, 0))))


def make_jpegs():
    # Flat 16x16 blocks survive JPEG well: left half red, right half blue.
    img = Image.new("RGB", (32, 16), (255, 0, 0))
    img.paste((0, 0, 255), (16, 0, 32, 16))
    out = io.BytesIO()
    img.save(out, "JPEG", quality=95)
    save("baseline.jpg", out.getvalue())
    out = io.BytesIO()
    img.save(out, "JPEG", quality=95, progressive=True)
    save("progressive.jpg", out.getvalue())


def icon_dib(size, bpp):
    """An icon image: the colour bits (bottom-up) and the AND mask."""
    if bpp == 32:
        rows = [b"".join(bytes((200, y * 10, x * 10, 255 if x < size // 2 else 0)) for x in range(size))
                for y in reversed(range(size))]
    else:
        rows = [pad(b"".join(bytes((200, y * 10, x * 10)) for x in range(size))) for y in reversed(range(size))]
    # AND mask: 1 (transparent) on the right half.
    mask_row = pad(bytes(0xFF if b * 8 >= size // 2 else 0 for b in range((size + 7) // 8)))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bpp, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + mask_row * size


def make_ico():
    images = [(16, 24, icon_dib(16, 24)), (16, 32, icon_dib(16, 32))]
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = b"", b""
    for size, bpp, blob in images:
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, bpp, len(blob), offset + len(blobs))
        blobs += blob
    save("icon.ico", head + entries + blobs)


def make_slice():
    """30 x 30: every pixel distinct ((x * 8, y * 8, 100 + (x + y) % 2 * 100)), for the nine-slice tests."""
    img = Image.new("RGB", (30, 30))
    for y in range(30):
        for x in range(30):
            img.putpixel((x, y), (x * 8, y * 8, 100 + (x + y) % 2 * 100))
    rows = [pad(b"".join(bytes(reversed(img.getpixel((x, y)))) for x in range(30))) for y in reversed(range(30))]
    save("slice.bmp", bmp(30, 30, 24, rows))
    save("slice.png", png(img))


if __name__ == "__main__":
    os.makedirs(DATA, exist_ok=True)
    make_bmps()
    make_pngs()
    make_jpegs()
    make_ico()
    make_slice()
    save("notapicture.png", b"This is a text file with a picture's name.\r\n")
