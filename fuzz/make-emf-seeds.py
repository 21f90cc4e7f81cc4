#!/usr/bin/env python3
"""Writes the seed inputs of emf_fuzz into fuzz/corpus/emf/.

Each seed is a small, well-formed enhanced metafile (little-endian records
after a header), so the fuzzer starts from records the player accepts:
shapes and pens, paths and clipping, mapping modes and transforms, bitmaps,
and text.
"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus", "emf")

STOCK = 0x80000000
NULL_PEN = STOCK + 8
SRCCOPY = 0x00CC0020


def words(*values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


def f32(*values):
    return b"".join(struct.pack("<f", v) for v in values)


def pts16(*points):
    return b"".join(struct.pack("<hh", x, y) for x, y in points)


def rgb(r, g, b):
    return r | g << 8 | b << 16


def rec(kind, body=b""):
    body += b"\0" * (-len(body) % 4)
    return words(kind, 8 + len(body)) + body


def emf(records):
    """A picture 100 x 100 device pixels, its frame 25 mm square on a
    reference device of 4 pixels per millimetre."""
    body = b"".join(records) + words(14, 20, 0, 16, 20)
    header = words(1, 88, 0, 0, 99, 99, 0, 0, 2500, 2500, 0x464D4520, 0x10000,
                   88 + len(body), len(records) + 2, 16, 0, 0, 0, 1000, 1000, 250, 250)
    return header + body


def brush(index, color):
    return rec(39, words(index, 0, color, 0))


def pen(index, style, width, color):
    return rec(38, words(index, style, width, 0, color))


def dib(bpp, width, height, palette, rows):
    """An info header, its palette and rows given bottom-up as bytes."""
    info = words(40, width, height) + struct.pack("<HH", 1, bpp) + words(0, 0, 0, 0, len(palette), 0)
    info += b"".join(words(c) for c in palette)
    return info, b"".join(rows)


def stretch_dib(x, y, w, h, info, bits):
    return rec(81, words(x, y, x + w, y + h, x, y, 0, 0, w_src(info), h_src(info), 80, len(info),
                         80 + len(info), len(bits), 0, SRCCOPY, w, h) + info + bits)


def w_src(info):
    return struct.unpack_from("<i", info, 4)[0]


def h_src(info):
    return abs(struct.unpack_from("<i", info, 8)[0])


def shapes():
    return emf([
        brush(1, rgb(255, 0, 0)), rec(37, words(1)),
        pen(2, 0, 3, rgb(0, 0, 255)), rec(37, words(2)),
        rec(43, words(5, 5, 45, 45)),
        rec(44, words(55, 5, 95, 45, 10, 10)),
        rec(42, words(5, 55, 45, 95)),
        rec(47, words(55, 55, 95, 95, 95, 75, 75, 55)),
        rec(45, words(10, 10, 40, 40, 40, 25, 25, 10)),
        rec(46, words(60, 60, 90, 90, 90, 75, 75, 60)),
        rec(95, words(3, 0, 0, 0, 0, 0x10000 | 7 | 0x200 | 0x2000, 2, 0, rgb(0, 128, 0), 0, 2, 6, 3)),
        rec(37, words(3)),
        rec(27, words(5, 50)), rec(54, words(95, 50)),
        rec(86, words(0, 0, 0, 0, 3) + pts16((50, 5), (60, 20), (40, 20))),
        rec(85, words(0, 0, 0, 0, 4) + pts16((5, 95), (30, 60), (70, 60), (95, 95))),
        rec(91, words(0, 0, 0, 0, 2, 6, 3, 3) + pts16((10, 60), (20, 60), (10, 70), (80, 60), (90, 60), (80, 70))),
        rec(90, words(0, 0, 0, 0, 1, 2, 2) + pts16((0, 99), (99, 99))),
        rec(88, words(0, 0, 0, 0, 3) + pts16((20, 30), (30, 40), (40, 30))),
        rec(89, words(0, 0, 0, 0, 2) + pts16((50, 30), (60, 40))),
        rec(92, words(0, 0, 0, 0, 4) + pts16((10, 10), (20, 20), (30, 10), (40, 20)) + bytes([6, 4, 4, 5])),
        rec(41, words(50, 50, 10) + f32(45, 180)),
        rec(15, words(1, 1, rgb(0, 0, 0))),
        rec(40, words(1)), rec(37, words(STOCK + 4)), rec(37, words(STOCK + 7)),
    ])


def paths():
    return emf([
        brush(1, rgb(0, 255, 0)), rec(37, words(1)),
        pen(2, 0, 4, rgb(0, 0, 0)), rec(37, words(2)),
        rec(19, words(2)),
        rec(59),
        rec(27, words(10, 10)), rec(54, words(90, 10)),
        rec(6, words(0, 0, 0, 0, 2, 90, 90, 10, 90)),
        rec(61),
        rec(42, words(30, 30, 70, 70)),
        rec(60),
        rec(63, words(0, 0, 0, 0)),
        rec(33),
        rec(59), rec(43, words(0, 0, 50, 100)), rec(60), rec(67, words(5)),
        rec(30, words(0, 20, 100, 80)),
        rec(29, words(20, 40, 30, 50)),
        brush(3, rgb(255, 0, 255)), rec(37, words(3)),
        rec(43, words(0, 0, 100, 100)),
        rec(34, words(0xFFFFFFFF)),
        rec(75, words(48, 1, 32, 1, 1, 16, 50, 50, 100, 100, 50, 50, 100, 100)),
        rec(43, words(0, 0, 100, 100)),
        rec(75, words(0, 5)),
        rec(59), rec(27, words(5, 95)), rec(55, words(40, 60, 95, 95, 95, 80, 70, 60)), rec(60),
        rec(64, words(0, 0, 0, 0)),
        rec(71, words(0, 0, 10, 10, 48, 1) + words(32, 1, 1, 16, 0, 0, 10, 10, 0, 0, 10, 10)),
    ])


def mapping():
    xform = lambda m11, m12, m21, m22, dx, dy: f32(m11, m12, m21, m22, dx, dy)
    return emf([
        brush(1, rgb(0, 0, 255)), rec(37, words(1)), rec(37, words(NULL_PEN)),
        rec(17, words(8)),
        rec(9, words(1000, 1000)), rec(11, words(100, -100)), rec(12, words(0, 100)),
        rec(43, words(0, 0, 500, 500)),
        rec(33),
        rec(17, words(7)), rec(9, words(1000, 500)), rec(11, words(100, 100)), rec(12, words(0, 0)),
        rec(31, words(3, 2, 3, 2)),
        rec(43, words(600, 0, 1000, 200)),
        rec(34, words(1)),
        rec(17, words(2)), rec(12, words(0, 100)),
        rec(43, words(100, 100, 200, 200)),
        rec(17, words(1)), rec(12, words(0, 0)),
        rec(35, xform(0.7, 0.7, -0.7, 0.7, 50, 0)),
        rec(36, xform(2, 0, 0, 1, 0, 0) + words(2)),
        rec(43, words(0, 0, 20, 20)),
        rec(36, xform(1, 0, 0, 1, 0, 0) + words(1)),
        rec(10, words(-10, -10)),
        rec(43, words(0, 0, 20, 20)),
    ])


def bitmaps():
    info24, bits24 = dib(24, 2, 2, [], [bytes([0, 0, 255, 0, 255, 0, 0, 0]), bytes([255, 0, 0, 255, 255, 255, 0, 0])])
    info8, bits8 = dib(8, 3, 2, [rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255)], [bytes([0, 1, 2, 0]), bytes([2, 1, 0, 0])])
    info1, bits1 = dib(1, 8, 8, [0, 0xFFFFFF], [bytes([0xAA, 0, 0, 0]), bytes([0x55, 0, 0, 0])] * 4)
    info32, bits32 = dib(32, 2, 1, [], [bytes([255, 0, 0, 128, 0, 255, 0, 255])])
    blt_body = lambda rop, stretch, info, bits: (
        words(0, 0, 0, 0, 60, 60, 30, 30, rop, 0, 0) + f32(1, 0, 0, 1, 0, 0)
        + words(0, 0, 108 if stretch else 100, len(info), (108 if stretch else 100) + len(info), len(bits))
        + (words(w_src(info), h_src(info)) if stretch else b"") + info + bits)
    return emf([
        stretch_dib(0, 0, 50, 50, info24, bits24),
        stretch_dib(50, 0, 50, 50, info8, bits8),
        rec(94, words(1, 0, 32, len(info1), 32 + len(info1), len(bits1)) + info1 + bits1),
        rec(37, words(1)),
        rec(43, words(0, 50, 50, 100)),
        rec(76, blt_body(SRCCOPY, False, info24, bits24)),
        rec(77, blt_body(0x008800C6, True, info8, bits8)),
        rec(114, blt_body(0x01FF0000, True, info32, bits32)),
        rec(116, blt_body(rgb(255, 0, 0), True, info24, bits24)),
        rec(76, words(0, 0, 0, 0, 80, 80, 10, 10, 0x00F00021, 0, 0) + f32(1, 0, 0, 1, 0, 0) + words(0, 0, 0, 0, 0, 0)),
        rec(118, words(0, 0, 0, 0, 2, 1, 1, 0, 90, 0xFF00, 0, 100, 100, 0, 0xFF00, 0, 1)),
    ])


def text():
    face = "DejaVu Sans".encode("utf-16-le").ljust(64, b"\0")
    font = lambda index, height, charset: rec(82, words(index, height, 0, 0, 0, 700) + bytes([1, 1, 0, charset, 0, 0, 0, 0]) + face)
    s = "Aあ1".encode("utf-16-le")
    wtext = (words(0, 0, 0, 0, 1) + f32(1, 1)
             + words(10, 50, 3, 76, 0x4 | 0x2, 0, 30, 90, 60, 76 + 8) + s + b"\0\0" + words(20, 20, 20))
    atext = (words(0, 0, 0, 0, 1) + f32(1, 1)
             + words(10, 90, 3, 76, 0, 0, 0, 0, 0, 0) + "あa".encode("cp932") + b"\0")
    return emf([
        font(1, -24, 0), rec(37, words(1)),
        rec(24, words(rgb(0, 0, 128))), rec(25, words(rgb(255, 255, 0))),
        rec(22, words(24)),
        rec(84, wtext),
        rec(18, words(1)),
        rec(22, words(6 | 8)),
        font(2, 20, 128), rec(37, words(2)),
        rec(83, atext),
        rec(22, words(1)),
        rec(27, words(5, 20)),
        rec(84, wtext),
    ])


def main():
    os.makedirs(out, exist_ok=True)
    for name, data in [("shapes.emf", shapes()), ("paths.emf", paths()), ("mapping.emf", mapping()),
                       ("bitmaps.emf", bitmaps()), ("text.emf", text())]:
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
