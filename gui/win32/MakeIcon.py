#!/usr/bin/env python3
"""Wraps a 24-bit BMP picture into a one-image ICO file (the picture as the
icon's colours, an all-opaque mask), so that the resource compiler can take
the application icon from the same picture the other platforms use."""
import struct
import sys


def main(source, target):
    data = open(source, "rb").read()
    if data[:2] != b"BM":
        sys.exit(f"{source}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    header_size, width, height, planes, bits = struct.unpack_from("<IiiHH", data, 14)
    if bits != 24 or height <= 0 or width <= 0 or width > 256 or height > 256:
        sys.exit(f"{source}: needs a bottom-up 24-bit picture of at most 256x256")
    row = (width * 3 + 3) & ~3
    pixels = data[offset:offset + row * height]
    mask_row = ((width + 31) // 32) * 4
    mask = bytes(mask_row * height)
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 24, 0,
                       len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 24, len(image), 6 + 16)
    with open(target, "wb") as out:
        out.write(directory + entry + image)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
