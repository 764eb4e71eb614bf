#!/usr/bin/env python3
"""Draws the sprite sheets of the three effects (Dash, Attack, AltDash) as PNG files.

Each sheet is a grid of frames, read left to right and top to bottom, frame 0 at the top left.
The drawing is deterministic, so running it again gives the same bytes; `--check` compares the
committed files with what it would write.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "content" / "images" / "effects"
FRAME = 64


def png(width, height, rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def sheet(frames, columns, shade):
    rows_of_frames = (frames + columns - 1) // columns
    width, height = columns * FRAME, rows_of_frames * FRAME
    pixels = [[0] * (width * 4) for _ in range(height)]
    for f in range(frames):
        t = f / max(1, frames - 1)
        ox, oy = (f % columns) * FRAME, (f // columns) * FRAME
        for y in range(FRAME):
            for x in range(FRAME):
                rgba = shade(t, (x + 0.5) / FRAME * 2 - 1, (y + 0.5) / FRAME * 2 - 1)
                if rgba:
                    row = pixels[oy + y]
                    row[(ox + x) * 4:(ox + x) * 4 + 4] = [max(0, min(255, int(c))) for c in rgba]
    return png(width, height, pixels)


def dash(t, x, y):
    # A white-blue ring that widens and fades.
    r = math.hypot(x, y)
    radius, width = 0.2 + 0.7 * t, 0.12 * (1 - t) + 0.03
    a = max(0.0, 1 - abs(r - radius) / width) * (1 - t)
    return (200, 230, 255, 255 * a) if a > 0 else None


def attack(t, x, y):
    # A red slash sweeping across, brightest in the middle frames.
    d = abs(x + y - (2 * t - 1) * 1.2) / math.sqrt(2)
    a = max(0.0, 1 - d / 0.12) * math.sin(math.pi * min(1.0, t * 1.1 + 0.05))
    return (255, 70 + 120 * a, 60, 255 * a) if a > 0 else None


def altdash(t, x, y):
    # A purple puff of three blobs drifting apart.
    a = 0.0
    for k in range(3):
        angle = k * 2 * math.pi / 3 + 0.5
        cx, cy = math.cos(angle) * 0.5 * t, math.sin(angle) * 0.5 * t
        a = max(a, 1 - math.hypot(x - cx, y - cy) / (0.35 + 0.2 * t))
    a = max(0.0, a) * (1 - t * 0.9)
    return (170, 80, 230, 255 * a) if a > 0 else None


SHEETS = {"Dash": (8, 4, dash), "Attack": (4, 4, attack), "AltDash": (6, 3, altdash)}


def main():
    check = "--check" in sys.argv[1:]
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, (frames, columns, shade) in SHEETS.items():
        data = sheet(frames, columns, shade)
        path = OUT / f"{name}.png"
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path.name)
        else:
            path.write_bytes(data)
    if stale:
        print("stale sprite sheets: " + ", ".join(stale) + " (run tools/spritegen/spritegen.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
