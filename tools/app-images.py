#!/usr/bin/env python3
"""Writes the program's pictures for its resource script: the tool-bar
strips (normal and greyed), the syntax-list symbols, the logo and the icon.
They are drawn from simple shapes here, so the repository holds no binary
pictures. Usage: app-images.py OUTPUT_FOLDER"""
import struct
import sys
from pathlib import Path

MAGENTA = (255, 0, 255)  # the transparent colour of the strips


def bmp(width, height, pixel):
    """A 24-bit bottom-up BMP; pixel(x, y) gives (r, g, b), y from the top."""
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(data), 0, 0, 54) + header + data


# One 16 by 16 symbol per tool-bar image index: new, compiler, help, about,
# include paths, plug-ins, options, open, save.
def symbol(index, x, y):
    inside = 2 <= x <= 13 and 2 <= y <= 13
    colours = [(255, 255, 255), (40, 120, 40), (30, 80, 200), (30, 80, 200), (200, 140, 30),
               (140, 40, 160), (90, 90, 90), (230, 190, 60), (40, 60, 140)]
    if index == 0:   # a sheet with a folded corner
        if 3 <= x <= 12 and 1 <= y <= 14 and not (x > 9 and y < 4):
            return (0, 0, 0) if x in (3, 12) or y in (1, 14) else colours[0]
    elif index in (2, 3):  # a round mark
        d = (x - 7.5) ** 2 + (y - 7.5) ** 2
        if d < 42:
            return (255, 255, 255) if (x in (7, 8) and (y in (4, 5) if index == 3 else 4 <= y <= 9)) or \
                (index == 2 and x in (7, 8) and y == 11) else colours[index]
    elif index == 7:  # an open folder
        if 1 <= x <= 14 and 4 <= y <= 13:
            return (0, 0, 0) if y in (4, 13) or x in (1, 14) else colours[7]
    elif index == 8:  # a disk
        if inside:
            return (220, 220, 220) if 4 <= x <= 11 and 3 <= y <= 7 else colours[8]
    elif inside:
        edge = x in (2, 13) or y in (2, 13)
        stripe = (x + y + index) % 4 == 0
        return (0, 0, 0) if edge else (colours[index] if not stripe else (255, 255, 255))
    return MAGENTA


def grey(rgb):
    if rgb == MAGENTA:
        return rgb
    v = 128 + sum(rgb) // 6
    return (v, v, v)


def write(folder):
    folder.mkdir(parents=True, exist_ok=True)
    strip = lambda x, y: symbol(x // 16, x % 16, y)
    (folder / "toolbar.bmp").write_bytes(bmp(16 * 9, 16, strip))
    (folder / "toolbar_grey.bmp").write_bytes(bmp(16 * 9, 16, lambda x, y: grey(strip(x, y))))

    # Syntax list: error (red), warning (yellow), note (blue), 14 by 14 each.
    def list_symbol(x, y):
        i, x = x // 14, x % 14
        if (x - 6.5) ** 2 + (y - 6.5) ** 2 < 36:
            return [(210, 30, 30), (240, 200, 20), (40, 90, 210)][i]
        return MAGENTA
    (folder / "syntax_list.bmp").write_bytes(bmp(14 * 3, 14, list_symbol))

    # The logo, 210 by 50: a blue band with a lighter wedge.
    def logo(x, y):
        if y >= 49:
            return (0, 0, 0)
        if x < 50 and abs(y - 24) < (50 - x) // 2:
            return (120, 170, 240)
        return (20 + x // 3, 50 + y, 140)
    (folder / "logo.bmp").write_bytes(bmp(210, 50, logo))

    # The icon: 32 and 16 pixels, 32-bit with alpha, each a framed "Q".
    images = []
    for size in (32, 16):
        pixels = bytearray()
        for y in range(size - 1, -1, -1):
            for x in range(size):
                c = (size - 1) / 2
                d = ((x - c) ** 2 + (y - c) ** 2) ** 0.5
                ring = size * 0.28 <= d <= size * 0.45
                tail = x > c and y > c and abs((x - c) - (y - c)) < size * 0.08 and d < size * 0.5
                if ring or tail:
                    pixels += bytes((200, 80, 20, 255))
                elif d < size * 0.28:
                    pixels += bytes((255, 255, 255, 255))
                else:
                    pixels += bytes((0, 0, 0, 0))
        mask = b"\0" * (((size + 31) // 32) * 4 * size)
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
        images.append((size, header + bytes(pixels) + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    (folder / "quorvantix.ico").write_bytes(out)


if __name__ == "__main__":
    write(Path(sys.argv[1]))
