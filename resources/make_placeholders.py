#!/usr/bin/env python3
"""Writes placeholder reference pictures into pictures/<id>.bmp.

Each placeholder has the exact size the screen reading searches for and a
rough likeness of what it stands for (base colour, one accent, a little
id-seeded noise so that pictures of the same size differ). They stand in
until real captures replace them; run with --force to overwrite existing
files, otherwise only missing pictures are written.
"""

import argparse
import os
import struct

# id: (width, height, base colour, accent colour, accent shape)
PICTURES = {
    176: (500, 400, (40, 110, 60), (34, 96, 52), "grain"),
    181: (500, 400, (128, 84, 44), (52, 110, 64), "drawer"),
    184: (21, 97, (40, 110, 60), (20, 30, 20), "corner"),
    179: (5, 5, (255, 255, 255), (255, 255, 255), "solid"),
    994: (23, 23, (55, 140, 230), (255, 255, 255), "corner"),
    192: (19, 19, (120, 80, 40), (255, 255, 255), "diagonal"),
    157: (19, 19, (70, 42, 20), (50, 30, 14), "grain"),
    171: (17, 17, (60, 60, 60), (20, 20, 20), "corner"),
    186: (17, 17, (90, 90, 90), (35, 35, 35), "corner"),
    173: (12, 27, (255, 220, 0), (255, 150, 0), "border"),
    174: (12, 27, (250, 210, 0), (255, 150, 0), "border"),
    996: (7, 25, (255, 220, 0), (255, 150, 0), "border"),
    997: (6, 25, (255, 215, 0), (255, 150, 0), "border"),
    998: (7, 23, (250, 225, 10), (255, 150, 0), "border"),
    995: (33, 28, (255, 220, 0), (255, 150, 0), "border"),
    166: (46, 5, (214, 176, 120), (150, 110, 60), "bevel"),
    172: (72, 5, (214, 176, 120), (150, 110, 60), "bevel"),
    175: (72, 5, (220, 184, 128), (156, 116, 66), "bevel"),
    189: (38, 6, (214, 176, 120), (150, 110, 60), "bevel"),
    190: (28, 6, (214, 176, 120), (150, 110, 60), "bevel"),
    191: (28, 6, (220, 184, 128), (156, 116, 66), "bevel"),
    195: (73, 4, (214, 176, 120), (150, 110, 60), "bevel"),
    196: (73, 4, (220, 184, 128), (156, 116, 66), "bevel"),
    200: (36, 5, (214, 176, 120), (150, 110, 60), "bevel"),
    193: (6, 24, (214, 176, 120), (150, 110, 60), "vbevel"),
    194: (6, 24, (220, 184, 128), (156, 116, 66), "vbevel"),
    201: (6, 20, (214, 176, 120), (150, 110, 60), "vbevel"),
    197: (44, 8, (70, 42, 20), (50, 30, 14), "grain"),
    198: (21, 12, (66, 40, 18), (46, 28, 12), "grain"),
    177: (14, 5, (255, 255, 255), (240, 150, 190), "dots"),
    178: (14, 5, (250, 250, 250), (230, 140, 180), "dots"),
    180: (11, 11, (120, 84, 44), (200, 160, 60), "disc"),
    182: (14, 6, (210, 170, 90), (180, 140, 70), "grain"),
    183: (14, 6, (150, 110, 50), (120, 85, 35), "grain"),
    185: (20, 19, (0, 51, 102), (150, 200, 255), "line"),
    187: (17, 17, (0, 0, 0), (190, 110, 50), "icon"),
    188: (17, 17, (40, 40, 40), (200, 120, 60), "icon"),
    199: (14, 13, (128, 128, 128), (0, 0, 0), "icon"),
}


def accent_at(shape, x, y, w, h):
    if shape == "solid":
        return False
    if shape == "corner":
        return x >= w * 2 // 3 and y >= h * 2 // 3
    if shape == "diagonal":
        return abs(x - y) <= 2
    if shape == "grain":
        return (y * 7 + (x // 5) * 3) % 5 == 0
    if shape == "drawer":
        if y >= h - 40:
            return True  # felt strip at the bottom
        return abs(x - w // 2) <= 40 and abs(y - h // 2) <= 8  # handle
    if shape == "border":
        return x == 0 or y == 0 or y == h - 1 or x == 1
    if shape == "bevel":
        return y == h - 1
    if shape == "vbevel":
        return x == w - 1
    if shape == "dots":
        return (x + 2 * y) % 4 == 0
    if shape == "disc":
        return (x - w // 2) ** 2 + (y - h // 2) ** 2 <= (w // 2 - 1) ** 2
    if shape == "line":
        return y == h // 2
    if shape == "icon":
        return 3 <= x < w - 3 and 3 <= y < h - 3 and (x + y) % 3 != 0
    raise ValueError(shape)


def picture(pid, w, h, base, accent, shape):
    seed = pid * 2654435761 & 0xFFFFFFFF
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            colour = accent if accent_at(shape, x, y, w, h) else base
            if shape != "solid":
                seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                jitter = (seed >> 16) % 9 - 4
                colour = tuple(min(255, max(0, c + jitter)) for c in colour)
            r, g, b = colour
            row += bytes((b, g, r))
        row += b"\0" * ((4 - len(row) % 4) % 4)
        rows.append(bytes(row))
    pixels = b"".join(reversed(rows))  # bottom row first
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    return header + info + pixels


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--force", action="store_true", help="overwrite existing pictures")
    args = parser.parse_args()
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")
    os.makedirs(folder, exist_ok=True)
    for pid, (w, h, base, accent, shape) in sorted(PICTURES.items()):
        path = os.path.join(folder, f"{pid}.bmp")
        if os.path.exists(path) and not args.force:
            continue
        with open(path, "wb") as out:
            out.write(picture(pid, w, h, base, accent, shape))


if __name__ == "__main__":
    main()
