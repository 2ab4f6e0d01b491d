#!/usr/bin/python3
"""Draws the default skin's pictures and sounds into the skin folder.

The results are committed; run this again after changing a colour or a size.
Strips are 24-bit bitmaps whose bottom-left pixel is the transparent colour
(KEY), drawn without anti-aliasing so that no fringe of that colour remains.
"""
import math
import os
import struct
import wave

from PIL import Image, ImageDraw, ImageFont

SKIN = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

KEY = (255, 0, 255)          # transparent colour of every strip
NAVY = (31, 58, 96)          # header, captions
BLUE = (52, 101, 164)        # buttons, bars
LIGHT = (112, 156, 208)      # hovered
DARK = (24, 52, 92)          # pressed
GRAY = (150, 156, 166)       # disabled
PANEL = (232, 237, 244)      # content background
SIDE = (214, 223, 235)       # left panel
ACCENT = (232, 163, 61)      # current stage, highlights
GREEN = (70, 150, 90)        # done
WHITE = (255, 255, 255)

FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def Draw(img):
    """A drawing context that renders text without anti-aliasing."""
    d = ImageDraw.Draw(img)
    d.fontmode = "1"
    return d


def font(size, bold=False):
    name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
    try:
        return ImageFont.truetype(os.path.join(FONT_DIR, name), size)
    except OSError:
        return ImageFont.load_default()


def save_bmp(img, name):
    img.convert("RGB").save(os.path.join(SKIN, name), "BMP")


def keyed_bottom_left(img):
    """Makes sure the bottom-left pixel carries the transparent colour."""
    img.putpixel((0, img.height - 1), KEY)
    return img


def strip(cells, w, h, draw_cell):
    img = Image.new("RGB", (w * cells, h), KEY)
    d = Draw(img)
    for i in range(cells):
        draw_cell(d, i * w, w, h, i)
    return keyed_bottom_left(img)


# Glyphs drawn on a button face, in a box (x, y, size).
def glyph_arrow(d, x, y, s, c, left):
    m = s // 2
    if left:
        d.polygon([(x + s - 6, y + 4), (x + 5, y + m), (x + s - 6, y + s - 4)], fill=c)
    else:
        d.polygon([(x + 6, y + 4), (x + s - 5, y + m), (x + 6, y + s - 4)], fill=c)


def glyph_cross(d, x, y, s, c):
    d.line([(x + 6, y + 6), (x + s - 7, y + s - 7)], fill=c, width=3)
    d.line([(x + s - 7, y + 6), (x + 6, y + s - 7)], fill=c, width=3)


def glyph_question(d, x, y, s, c):
    f = font(s - 6, bold=True)
    d.text((x + s // 2, y + s // 2), "?", fill=c, font=f, anchor="mm")


def glyph_minus(d, x, y, s, c):
    d.rectangle([x + 6, y + s // 2 - 1, x + s - 7, y + s // 2 + 1], fill=c)


def glyph_plus(d, x, y, s, c):
    glyph_minus(d, x, y, s, c)
    d.rectangle([x + s // 2 - 1, y + 6, x + s // 2 + 1, y + s - 7], fill=c)


def glyph_tray(d, x, y, s, c):
    d.rectangle([x + 6, y + s - 9, x + s - 7, y + s - 7], fill=c)


def glyph_check(d, x, y, s, c):
    d.line([(x + 5, y + s // 2), (x + s // 2 - 1, y + s - 7), (x + s - 5, y + 6)], fill=c, width=3)


def glyph_all(d, x, y, s, c):
    d.rectangle([x + 6, y + 6, x + s - 7, y + s - 7], outline=c, width=2)
    glyph_check(d, x + 2, y + 1, s - 4, c)


def glyph_none(d, x, y, s, c):
    d.rectangle([x + 6, y + 6, x + s - 7, y + s - 7], outline=c, width=2)


def glyph_default(d, x, y, s, c):
    d.ellipse([x + 5, y + 5, x + s - 6, y + s - 6], outline=c, width=2)
    d.ellipse([x + s // 2 - 2, y + s // 2 - 2, x + s // 2 + 2, y + s // 2 + 2], fill=c)


def glyph_digit(n):
    def draw(d, x, y, s, c):
        d.text((x + s // 2, y + s // 2), str(n), fill=c, font=font(s - 9, bold=True), anchor="mm")
    return draw


FACES = [BLUE, LIGHT, DARK, GRAY]  # normal, hovered, pressed, disabled


def button_strip(name, glyph, size=24):
    def cell(d, x, w, h, i):
        off = 1 if i == 2 else 0
        d.ellipse([x + 1, 1, x + w - 2, h - 2], fill=FACES[i], outline=NAVY if i < 3 else GRAY)
        glyph(d, x + off, off, w, WHITE if i < 3 else (225, 225, 225))
    save_bmp(strip(4, size, size, cell), name)


def check_strip(name, size=20):
    """8 cells: checked normal, hovered, pressed, disabled; then unchecked."""
    def cell(d, x, w, h, i):
        state = i % 4
        checked = i < 4
        frame = GRAY if state == 3 else (LIGHT if state == 1 else BLUE)
        fill = (238, 238, 238) if state == 3 else (WHITE if state != 2 else (220, 230, 242))
        d.rectangle([x + 2, 2, x + w - 3, h - 3], fill=fill, outline=frame, width=2)
        if checked:
            glyph_check(d, x + 1, 1, w - 2, GRAY if state == 3 else (ACCENT if state == 1 else NAVY))
    save_bmp(strip(8, size, size, cell), name)


def group_strip(name, size):
    """6 tree pictures of a group: closed, open, blocked and three spare."""
    colours = [BLUE, LIGHT, GRAY, GREEN, ACCENT, NAVY]

    def cell(d, x, w, h, i):
        c = colours[i]
        t = max(2, h // 6)
        d.rectangle([x + 2, t + 1, x + w // 2, t * 2 + 1], fill=c)
        d.rectangle([x + 2, t * 2, x + w - 3, h - 3], fill=c, outline=NAVY)
        if i == 2:
            d.line([(x + 4, h - 5), (x + w - 5, t * 2 + 2)], fill=(190, 40, 40), width=2)
    save_bmp(strip(6, size, size, cell), name)


def state_strip(name, w, h, margin=4):
    """7 state pictures: none, clear, selected, some; fixed clear, selected, some.

    The box is the cell's smaller side less the margin."""
    def cell(d, x, cw, ch, i):
        if i == 0:
            return
        fixed = i >= 4
        kind = (i - 1) % 3
        s = min(cw, ch) - margin
        bx = x + (cw - s) // 2
        by = (ch - s) // 2
        d.rectangle([bx, by, bx + s - 1, by + s - 1], fill=(236, 236, 236) if fixed else WHITE,
                    outline=GRAY if fixed else BLUE, width=2)
        c = GRAY if fixed else NAVY
        if kind == 1:
            # Inside the 2-pixel frame at every size: the button glyph's
            # margins would leave no room for the tick in the small box.
            d.line([(bx + 3, by + s // 2), (bx + s // 2 - 1, by + s - 4), (bx + s - 4, by + 3)], fill=c, width=2)
        elif kind == 2:
            d.rectangle([bx + 4, by + 4, bx + s - 5, by + s - 5], fill=ACCENT if not fixed else GRAY)
    save_bmp(strip(7, w, h, cell), name)


def bar(name, w, h):
    """Two rows: the filled bar above, the empty track below."""
    img = Image.new("RGB", (w, h * 2), KEY)
    d = Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(int(LIGHT[k] * (1 - t) + DARK[k] * t) for k in range(3))
        d.line([(0, y), (w - 1, y)], fill=c)
    d.rectangle([0, h, w - 1, 2 * h - 1], fill=(205, 213, 224), outline=(170, 180, 196))
    save_bmp(keyed_bottom_left(img), name)


def marquee(name, w, h):
    """Row 0 the moving pattern, row 1 an overlay (transparent but its frame)."""
    img = Image.new("RGB", (w, h * 2), KEY)
    d = Draw(img)
    d.rectangle([0, 0, w - 1, h - 1], fill=(205, 213, 224))
    for x in range(-h, w, 16):
        d.polygon([(x, h - 1), (x + 8, 0), (x + 16, 0), (x + 8, h - 1)], fill=BLUE)
    d.rectangle([0, h, w - 1, 2 * h - 1], outline=(170, 180, 196))
    save_bmp(keyed_bottom_left(img), name)


def pulse_strip(name, frames, size):
    """Square frames from dark (at rest) to fully lit."""
    def cell(d, x, w, h, i):
        t = i / (frames - 1)
        c = tuple(int(GRAY[k] * (1 - t) + ACCENT[k] * t) for k in range(3))
        d.ellipse([x + 1, 1, x + w - 2, h - 2], fill=c)
    save_bmp(strip(frames, size, size, cell), name)


def bulb_strip(name, size=16):
    """0 ahead, 1 current, 2 done, 3 unused, 4.. the completion animation."""
    def cell(d, x, w, h, i):
        box = [x + 2, 2, x + w - 3, h - 3]
        if i == 0:
            d.ellipse(box, fill=(200, 206, 216), outline=GRAY)
        elif i == 1:
            d.ellipse(box, fill=ACCENT, outline=(180, 110, 30))
        elif i == 2:
            d.ellipse(box, fill=GREEN, outline=(40, 100, 60))
            glyph_check(d, x, 0, w, WHITE)
        elif i >= 4:
            t = (i - 3) / 4
            r = int(2 + (w / 2 - 3) * t)
            cx, cy = x + w // 2, h // 2
            d.ellipse([x + 2, 2, x + w - 3, h - 3], fill=ACCENT)
            d.ellipse([cx - r, cy - r, cx + r, cy + r], fill=GREEN)
    save_bmp(strip(8, size, size, cell), name)


def hint_tip(name, size=24):
    img = Image.new("RGB", (size, size), KEY)
    d = Draw(img)
    d.ellipse([1, 1, size - 2, size - 2], fill=ACCENT, outline=(180, 110, 30))
    d.text((size // 2, size // 2 + 1), "i", fill=WHITE, font=font(size - 8, bold=True), anchor="mm")
    save_bmp(keyed_bottom_left(img), name)


def logo(name, w, h, title, subtitle, big=False):
    img = Image.new("RGB", (w, h), KEY)
    d = Draw(img)
    mark = min(h, w) - 8 if not big else w // 2
    mx, my = (4, (h - mark) // 2) if not big else ((w - mark) // 2, 8)
    d.ellipse([mx, my, mx + mark, my + mark], fill=BLUE, outline=NAVY, width=2)
    pen = max(3, mark // 10)
    d.line([(mx + mark * 0.3, my + mark * 0.3), (mx + mark * 0.7, my + mark * 0.3),
            (mx + mark * 0.3, my + mark * 0.7), (mx + mark * 0.7, my + mark * 0.7)], fill=WHITE, width=pen)
    if big:
        d.text((w // 2, my + mark + 18), title, fill=NAVY, font=font(22, bold=True), anchor="mm")
        if subtitle:
            d.text((w // 2, my + mark + 42), subtitle, fill=BLUE, font=font(12), anchor="mm")
    else:
        tx = mx + mark + 10
        d.text((tx, h // 2 - (8 if subtitle else 0)), title, fill=NAVY, font=font(int(h * 0.38), bold=True),
               anchor="lm")
        if subtitle:
            d.text((tx, h // 2 + 12), subtitle, fill=BLUE, font=font(int(h * 0.2)), anchor="lm")
    save_bmp(keyed_bottom_left(img), name)


def wizard_side(name, w, h):
    img = Image.new("RGB", (w, h), NAVY)
    d = Draw(img)
    for y in range(h):
        t = y / (h - 1)
        d.line([(0, y), (w, y)], fill=tuple(int(NAVY[k] * (1 - t) + BLUE[k] * t) for k in range(3)))
    for r in range(40, w * 2, 36):
        d.arc([w - r, h - r, w + r, h + r], 180, 270, fill=(80, 120, 175), width=2)
    d.text((w // 2, 40), "Zelvar", fill=WHITE, font=font(22, bold=True), anchor="mm")
    save_bmp(img, name)


def wallpaper(name, w, h, side=200, header=64, footer=56):
    img = Image.new("RGB", (w, h), PANEL)
    d = Draw(img)
    for x in range(side):
        t = x / side
        d.line([(x, 0), (x, h)], fill=tuple(int(SIDE[k] * (1 - t * 0.3) + PANEL[k] * t * 0.3) for k in range(3)))
    d.line([(side, 0), (side, h)], fill=(180, 192, 210))
    for y in range(header):
        t = y / header
        d.line([(side + 1, y), (w, y)], fill=tuple(int(NAVY[k] * (1 - t) + BLUE[k] * t) for k in range(3)))
    d.rectangle([side + 1, h - footer, w, h], fill=(222, 229, 238))
    d.line([(side + 1, h - footer), (w, h - footer)], fill=(180, 192, 210))
    d.line([(0, header - 1), (side, header - 1)], fill=(180, 192, 210))
    img.save(os.path.join(SKIN, name), "JPEG", quality=90)


def tone(name, freqs, ms, volume=0.35):
    rate = 22050
    frames = bytearray()
    n = int(rate * ms / 1000)
    for i in range(n):
        f = freqs[min(len(freqs) - 1, i * len(freqs) // n)]
        env = min(1.0, i / 200) * min(1.0, (n - i) / 400)
        frames += struct.pack("<h", int(32767 * volume * env * math.sin(2 * math.pi * f * i / rate)))
    with wave.open(os.path.join(SKIN, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def main():
    button_strip("left.bmp", lambda d, x, y, s, c: glyph_arrow(d, x, y, s, c, True))
    button_strip("right.bmp", lambda d, x, y, s, c: glyph_arrow(d, x, y, s, c, False))
    button_strip("finish.bmp", glyph_check)
    button_strip("cancel.bmp", glyph_cross)
    button_strip("close.bmp", glyph_cross)
    button_strip("help.bmp", glyph_question)
    button_strip("tray.bmp", glyph_tray)
    button_strip("collapse.bmp", glyph_minus)
    button_strip("expand.bmp", glyph_plus)
    button_strip("checkall.bmp", glyph_all)
    button_strip("checknone.bmp", glyph_none)
    button_strip("checkdef.bmp", glyph_default)
    for n in (1, 2, 3):
        button_strip("user%d.bmp" % n, glyph_digit(n))
    check_strip("checktg.bmp")
    check_strip("liccheck.bmp")
    group_strip("group_big.bmp", 22)
    group_strip("group_small.bmp", 16)
    state_strip("treesel_big.bmp", 25, 20)
    state_strip("treesel_small.bmp", 18, 16, margin=2)
    marquee("loading.bmp", 128, 12)
    bar("progress_all.bmp", 200, 14)
    bar("progress_grp.bmp", 200, 14)
    bar("reboot.bmp", 200, 14)
    pulse_strip("prcheck.bmp", 4, 12)
    bulb_strip("bulb.bmp")
    hint_tip("hint_tip.bmp")
    logo("top_logo.bmp", 180, 48, "Zelvar", "Installer")
    logo("topwiz_logo.bmp", 300, 56, "Zelvar", "Configuration wizard")
    logo("big_logo.bmp", 160, 150, "Zelvar", "Installer", big=True)
    wizard_side("leftwiz_logo.bmp", 164, 314)
    wallpaper("wallpaper.jpg", 800, 600)
    tone("click.wav", [1200], 40)
    tone("over.wav", [900], 25, volume=0.2)
    tone("done.wav", [660, 880, 990], 360)
    tone("break.wav", [440, 330], 260)


if __name__ == "__main__":
    main()
