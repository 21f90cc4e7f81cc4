#!/usr/bin/env python3
"""Writes the seed inputs of stream_fuzz into fuzz/corpus/stream/.

Each seed is a small, well-formed run of stream kinds (little-endian,
texts in CP932), so the fuzzer starts from records the readers accept.
"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus", "stream")


def i32(v): return struct.pack("<i", v)
def f64(v): return struct.pack("<d", v)


def string(t):
    b = t.encode("cp932")
    return i32(len(b)) + b


def zstring(t):
    if not t:
        return i32(0)
    b = t.encode("cp932") + b"\0"
    return i32(len(b)) + b


def font(face, size, color, style):
    return zstring("Font") + zstring(face) + i32(size) + i32(color) + bytes([style])


def param():
    img = bytearray(48)
    img[4] = 2                                    # Layer
    img[8:12] = i32(7)                            # Priority
    img[12] = 1                                   # Rocking
    img[13:17] = struct.pack("<I", 0x15)          # ActType
    img[17] = 3                                   # Width
    img[20:24] = i32(4)                           # Grabs
    img[24:28] = i32(0xFF)                        # LineColor
    img[28:32] = i32(0x1FFFFFFF)                  # FaceColor
    img[33] = 1                                   # Coating
    img[40:44] = i32(42)                          # ObjValue
    return zstring("直線") + i32(48) + bytes(img) + string("abc")


def old_param():
    img = bytearray(64)
    img[4:8] = i32(2)
    img[8:12] = i32(7)
    img[20:24] = i32(3)
    img[44:48] = i32(42)
    return string("直線") + i32(64) + bytes(img) + font("ＭＳ ゴシック", 12, 0, 1) + string("abc")


def act():
    img = bytearray(56)
    img[0:2] = struct.pack("<H", 0x0809)
    img[8:16] = f64(1.5)
    img[16:24] = f64(-2.0)
    img[24:32] = f64(90.0)
    img[44:48] = i32(7)
    return i32(56) + bytes(img) + string("次へ")


def points():
    pts = [(10.5, 20.25), (110.5, 20.25), (110.5, 80.0), (10.5, 80.0)]
    return i32(16 * len(pts)) + b"".join(f64(x) + f64(y) for x, y in pts)


def record():
    body = (struct.pack("<f", 2.11) + zstring("直線") + param() + i32(10)
            + struct.pack("<q", 123456789) + string("直線[bFx3kQ1]") + points()
            + i32(4) + bytes([1, 1, 2, 2]) + i32(1))
    return i32(4 + len(body)) + body


seeds = {
    "strings.bin": string("abc") + zstring("abc") + i32(0) + string("①～⑳ 12㎝"),
    "param.bin": param(),
    "param-old.bin": old_param(),
    "act.bin": act() + i32(88) + bytes(88) + string("") + i32(48) + bytes(48) + string(""),
    "font-picture.bin": font("IPAGothic", 9, 0xFF, 3) + i32(0) + string("png")
    + i32(8) + b"\x89PNG\r\n\x1a\n" + string("abc"),
    "record.bin": record(),
}

os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
