#!/usr/bin/env python3
"""What GdkPixbuf's own reader makes of an animated cursor.

Usage: read-ani-gdkpixbuf.py FILE STEPS

Prints "animated W H" (or "static W H"), then one line for each of the first
STEPS steps: its delay in milliseconds and the RGBA bytes of the middle
pixel. Exits with 77 when GdkPixbuf for Python or its ANI reader is missing.
"""
import sys

SKIP = 77

try:
    import gi
    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf, GLib
except (ImportError, ValueError) as error:
    print(f"GdkPixbuf for Python is not installed ({error})", file=sys.stderr)
    sys.exit(SKIP)

if not any(f.get_name() == "ani" for f in GdkPixbuf.Pixbuf.get_formats()):
    print("GdkPixbuf has no ANI reader here", file=sys.stderr)
    sys.exit(SKIP)

path, steps = sys.argv[1], int(sys.argv[2])
animation = GdkPixbuf.PixbufAnimation.new_from_file(path)
kind = "static" if animation.is_static_image() else "animated"
print(kind, animation.get_width(), animation.get_height())

time = GLib.TimeVal()
iterator = animation.get_iter(time)
for _ in range(steps):
    pixbuf = iterator.get_pixbuf()
    delay = iterator.get_delay_time()
    at = (pixbuf.get_height() // 2) * pixbuf.get_rowstride() + (pixbuf.get_width() // 2) * pixbuf.get_n_channels()
    print(delay, *pixbuf.get_pixels()[at:at + pixbuf.get_n_channels()])
    time.add(delay * 1000)
    iterator.advance(time)
