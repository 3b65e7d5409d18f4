#!/usr/bin/env python3
"""Writes the small solid-colour 24-bit bitmaps that the framework tests load as resources.
Run from this folder; the outputs are committed."""
import struct

COLOURS = {
    "up.bmp": (255, 0, 0),
    "sel.bmp": (0, 255, 0),
    "focus.bmp": (0, 0, 255),
    "disabled.bmp": (255, 255, 0),
}
WIDTH, HEIGHT = 8, 6


def bmp(rgb):
    r, g, b = rgb
    row = bytes([b, g, r]) * WIDTH
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * HEIGHT
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + pixels


for name, colour in COLOURS.items():
    with open(name, "wb") as f:
        f.write(bmp(colour))
