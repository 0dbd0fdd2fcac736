#!/usr/bin/env python3
"""Seeds for entry_stream_fuzz, into the folder given: worksheet-like texts and a few others
deflated at several levels and strategies (dynamic, fixed and stored blocks), each behind the
four bytes that declare the entry (flags, then its size in 24 bits; every other seed asks
for the size the stream truly inflates to instead)."""
import os
import random
import sys
import zlib

folder = sys.argv[1]
rng = random.Random(1)
texts = [
    b"",
    b"<v>1</v>",
    b"".join(b'<row r="%d"><c r="A%d" t="s"><v>%d</v></c></row>' % (r, r, rng.randrange(500)) for r in range(1, 800)),
    bytes(rng.randrange(256) for _ in range(3000)),
    b"<row/>" * 5000,
    "<t>中文文本 &amp; _x000D_</t>".encode() * 200,
]
count = 0
for text in texts:
    for level, strategy in [(1, zlib.Z_DEFAULT_STRATEGY), (6, zlib.Z_DEFAULT_STRATEGY), (9, zlib.Z_FIXED), (0, zlib.Z_DEFAULT_STRATEGY)]:
        packer = zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy)
        packed = packer.compress(text) + packer.flush()
        size = len(text)
        head = bytes([4 if count % 2 else 0, size & 0xFF, (size >> 8) & 0xFF, (size >> 16) & 0xFF])
        with open(os.path.join(folder, "stream%02d" % count), "wb") as out:
            out.write(head + packed)
        count += 1
with open(os.path.join(folder, "stored"), "wb") as out:
    out.write(bytes([2, 0, 0, 0]) + b"stored bytes")
