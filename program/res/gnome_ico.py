#!/usr/bin/env python3
"""Writes gnome.ico: a garden gnome, 32x32 and 16x16, 256 colours (8 bits per pixel)."""
import struct

PALETTE = [
    (0, 0, 0),        # 0 transparent area (masked)
    (200, 30, 30),    # 1 hat
    (250, 210, 170),  # 2 face
    (240, 240, 240),  # 3 beard
    (40, 90, 200),    # 4 coat
    (90, 50, 20),     # 5 boots
    (20, 20, 20),     # 6 eyes
    (230, 120, 100),  # 7 nose
]

def draw(n):
    """The gnome on an n x n grid, as palette indexes (rows top-down); 0 is transparent."""
    px = [[0] * n for _ in range(n)]
    s = n / 32.0
    def fill(x0, y0, x1, y1, c):
        for y in range(int(y0 * s), max(int(y0 * s) + 1, int(y1 * s))):
            for x in range(int(x0 * s), max(int(x0 * s) + 1, int(x1 * s))):
                if 0 <= x < n and 0 <= y < n:
                    px[y][x] = c
    for i in range(12):  # pointed hat
        fill(16 - i, 1 + i, 16 + i + 1, 2 + i, 1)
    fill(9, 13, 23, 19, 2)     # face
    fill(12, 15, 14, 16, 6)    # eyes
    fill(18, 15, 20, 16, 6)
    fill(15, 16, 17, 18, 7)    # nose
    for i in range(7):         # beard
        fill(9 + i, 18 + i, 23 - i, 19 + i, 3)
    fill(7, 20, 9, 28, 4)      # coat beside the beard
    fill(23, 20, 25, 28, 4)
    fill(9, 25, 23, 28, 4)
    fill(8, 28, 15, 31, 5)     # boots
    fill(17, 28, 24, 31, 5)
    return px

def image(n):
    px = draw(n)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 8, 0, 0, 0, 0, 256, 0)
    pal = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    pal += b'\0' * (1024 - len(pal))
    xor = b''.join(bytes(px[y]) + b'\0' * ((4 - n % 4) % 4) for y in reversed(range(n)))
    row = (n + 31) // 32 * 4
    mask = b''
    for y in reversed(range(n)):
        bits = 0
        for x in range(n):
            if px[y][x] == 0:
                bits |= 1 << (row * 8 - 1 - x)
        mask += bits.to_bytes(row, 'big')
    return header + pal + xor + mask

images = [(32, image(32)), (16, image(16))]
out = struct.pack('<HHH', 0, 1, len(images))
offset = 6 + 16 * len(images)
for n, data in images:
    out += struct.pack('<BBBBHHII', n, n, 0, 0, 1, 8, len(data), offset)
    offset += len(data)
for _, data in images:
    out += data
open(__file__.rsplit('/', 1)[0] + '/gnome.ico' if '/' in __file__ else 'gnome.ico', 'wb').write(out)
