#!/usr/bin/env python3
"""Writes the citizens' speech bubble, content/sprites/world/help_bubble.png: a white rounded
bubble with a dark rim and a tail at the bottom, and "HELP!" in red block letters.

Only the standard library: the letters come from the small pixel font below, the PNG is packed
with zlib. Run it again after changing the text or the colours:

    scripts/make_bubble.py                    # writes the file in the repository
    scripts/make_bubble.py --out /tmp/b.png   # somewhere else
"""

import argparse
import pathlib
import struct
import zlib

WIDTH, HEIGHT = 192, 112
TEXT = "HELP!"
PIXEL = 5  # screen pixels per font pixel
TAIL = 22  # height of the tail under the bubble

RIM = (40, 36, 44, 255)
FILL = (255, 255, 255, 255)
INK = (214, 32, 28, 255)
CLEAR = (0, 0, 0, 0)

# 5 x 7 letters, top row first.
FONT = {
    "H": ["X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "E": ["XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"],
    "L": ["X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"],
    "P": ["XXXX.", "X...X", "X...X", "XXXX.", "X....", "X....", "X...."],
    "!": ["..X..", "..X..", "..X..", "..X..", "..X..", ".....", "..X.."],
}


def inside_rounded(x, y, left, top, right, bottom, radius):
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def inside_tail(x, y, tip_x, top, bottom, half_width):
    if y < top or y > bottom:
        return False
    # A triangle narrowing from the bubble's edge down to its tip.
    half = half_width * (bottom - y) / (bottom - top)
    return abs(x - tip_x) <= half


def bubble_pixels():
    body_bottom = HEIGHT - TAIL - 1
    pixels = [[CLEAR] * WIDTH for _ in range(HEIGHT)]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            outer = inside_rounded(x, y, 0, 0, WIDTH - 1, body_bottom, 26) or inside_tail(
                x, y, WIDTH // 2, body_bottom - 4, HEIGHT - 1, 16)
            inner = inside_rounded(x, y, 5, 5, WIDTH - 6, body_bottom - 5, 21) or inside_tail(
                x, y, WIDTH // 2, body_bottom - 9, HEIGHT - 9, 10)
            if inner:
                pixels[y][x] = FILL
            elif outer:
                pixels[y][x] = RIM
    text_width = (len(TEXT) * 6 - 1) * PIXEL
    left = (WIDTH - text_width) // 2
    top = (body_bottom - 7 * PIXEL) // 2
    for i, letter in enumerate(TEXT):
        for row, bits in enumerate(FONT[letter]):
            for col, bit in enumerate(bits):
                if bit != "X":
                    continue
                for dy in range(PIXEL):
                    for dx in range(PIXEL):
                        pixels[top + row * PIXEL + dy][left + (i * 6 + col) * PIXEL + dx] = INK
    return pixels


def png_bytes(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    rows = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in pixels)
    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def main():
    repo = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=pathlib.Path, default=repo / "content/sprites/world/help_bubble.png")
    args = parser.parse_args()
    args.out.parent.mkdir(parents=True, exist_ok=True)
    args.out.write_bytes(png_bytes(bubble_pixels()))
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
