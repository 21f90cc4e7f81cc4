#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_model_records into fuzz/model/corpus/.

Each seed is one mode byte (bit 0: lesson mode, bit 1: a book's page
section) followed by a child list of object records, or by a page section,
as the model writes them (little-endian, texts in CP932): leaves with handles
and options, a group with children, an unknown class, pages.
"""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus")


def i32(v): return struct.pack("<i", v)
def i64(v): return struct.pack("<q", v)
def f32(v): return struct.pack("<f", v)
def f64(v): return struct.pack("<d", v)
def u16(v): return struct.pack("<H", v)


def string(t):
    b = t.encode("cp932")
    return i32(len(b)) + b


def zstring(t):
    if not t:
        return i32(0)
    b = t.encode("cp932") + b"\0"
    return i32(len(b)) + b


def param(name, layer=0, priority=0, text=""):
    image = bytearray(48)
    image[4] = layer
    image[8:12] = i32(priority)
    image[13:17] = struct.pack("<I", 0x2)  # atShow
    image[17] = 1                          # width
    image[20:24] = i32(4)                  # handles
    image[28:32] = i32(0x1FFFFFFF)         # no face colour
    return zstring(name) + i32(48) + bytes(image) + string(text)


def points(pts):
    return i32(16 * len(pts)) + b"".join(f64(x) + f64(y) for x, y in pts)


def grabs(n):
    return f32(1.0) + i32(n) + bytes([1] * n) + i32(n) + b"".join(u16(0x120) + u16(0) for _ in range(n)) \
        + f64(10.0) + f64(20.0)


def record(name, oid, body, layer=0, priority=0):
    rest = f32(2.11) + param(name, layer, priority) + i32(10) + i64(oid) + string("%s[%d]" % (name, oid)) + body
    return i32(len(rest)) + rest


def leaf(oid, x, y, caption="①～", layer=0, priority=0):
    pts = [(x, y), (x + 40, y), (x + 40, y + 30), (x, y + 30)]
    return record("テスト図形", oid, points(pts) + grabs(4) + i64(0) + string(caption), layer, priority)


def group(oid, children):
    return record("グループ", oid, points([])) + i32(len(children)) + b"".join(children)


def unknown(oid):
    return record("未知", oid, points([(1, 2), (3, 4)]) + b"\x01\x02\x03\x04")


def child_list(records, count=None):
    return i32(len(records) if count is None else count) + b"".join(records)


def page(oid, children, common=""):
    rest = f32(2.11) + param("ミルタス頁", text=common) + i32(10) + i64(oid) + string("ミルタス頁[%d]" % oid) \
        + points([])
    sys_rest = f32(2.11) + param("SysObjesホルダ") + i32(10) + i64(oid + 1000) + string("") + points([])
    return i32(len(rest)) + rest + child_list(children) + i32(len(sys_rest)) + sys_rest + i32(0)


def page_section(pages):
    book_rest = f32(2.11) + param("ミルタスブック") + i32(10) + i64(99) + string("ミルタスブック[99]") + points([])
    head = i32(len(pages))
    table_at = len(head)
    body = i32(len(book_rest)) + book_rest + i32(len(pages))
    start = table_at + 4 * len(pages) + len(body)
    offsets = b""
    for p in pages:
        offsets += i32(start)
        start += len(p)
    return head + offsets + body + b"".join(pages)


seeds = {
    "two-leaves": b"\0" + child_list([leaf(1, 10, 20), leaf(2, 50, 60, "", 1, 3)]),
    "group": b"\0" + child_list([group(3, [leaf(4, 0, 0), group(5, [leaf(6, 5, 5)])]), leaf(7, 9, 9)]),
    "unknown-between": b"\1" + child_list([leaf(8, 1, 1), unknown(9), leaf(10, 2, 2)]),
    "short-list": b"\0" + child_list([leaf(11, 0, 0), leaf(12, 1, 1)], 3),
    "empty-record": b"\1" + child_list([i32(0), leaf(13, 3, 3)]),
    "book": b"\2" + page_section([page(20, [leaf(21, 0, 0)]), page(22, [group(23, [leaf(24, 1, 1)])], "20")]),
    "book-lesson": b"\3" + page_section([page(30, []), page(31, [unknown(32), leaf(33, 4, 4)], "30")]),
}

os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
