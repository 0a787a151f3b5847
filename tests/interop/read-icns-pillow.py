#!/usr/bin/env python3
"""What Pillow's own reader makes of a macOS icon file.

Usage: read-icns-pillow.py FILE OUT_DIR

Writes each picture Pillow finds as OUT_DIR/W.png (RGBA) and prints the
sizes, one a line. Exits with 77 when Pillow is missing.
"""
import os
import sys

SKIP = 77

try:
    from PIL import Image
except ImportError as error:
    print(f"Pillow is not installed ({error})", file=sys.stderr)
    sys.exit(SKIP)

path, out = sys.argv[1], sys.argv[2]
sizes = Image.open(path).info["sizes"]
for width, height, scale in sorted(sizes):
    if scale != 1:
        continue
    image = Image.open(path)
    # A three-part size picks the picture; load() then decodes that one.
    image.size = (width, height, scale)
    image.load()
    image.convert("RGBA").save(os.path.join(out, f"{width}.png"))
    print(width)
