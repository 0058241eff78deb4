#!/usr/bin/env python3
"""Makes the 16- and 256-colour bitmaps (.bmp) and icons (.ico) that the resource scripts name.

    qxpic.py SOURCE.pic OUTPUT        a picture drawn as text (below)

A picture that is easier to compute than to draw is a Python script instead; it imports this
module and calls write_bmp or write_ico with its rows (see write_bmp).

A .pic file:

    # comment
    bmp 4                     kind and bits per pixel: bmp 4, bmp 8, ico 4, ico 8
    colour . c0c0c0           a character and its colour (RRGGBB); palette order as listed
    colour - none             icons only: transparent (masked) pixels
    image 16 16               width and height, then one text row per pixel row, top down
    ................
    ...

A bitmap has one image, an icon one or more (each of its own size).
"""
import struct
import sys

NONE = None  # the transparent colour of an icon


def _layout(palette):
    """The palette as written (opaque colours only) and each pixel value's index into it."""
    written, index = [], []
    for c in palette:
        # A masked pixel shows what lies underneath when its colour is black.
        c = (0, 0, 0) if c is NONE else c
        if c not in written:
            written.append(c)
        index.append(written.index(c))
    return written, index


def _check(images, bits, palette, icon):
    if bits not in (4, 8):
        raise ValueError('bits per pixel must be 4 or 8, not %r' % bits)
    if len(_layout(palette)[0]) > (1 << bits):
        raise ValueError('%d colours do not fit %d bits per pixel' % (len(palette), bits))
    if NONE in palette and not icon:
        raise ValueError('only an icon has transparent pixels')
    for rows in images:
        if not rows or not rows[0] or any(len(r) != len(rows[0]) for r in rows):
            raise ValueError('an image is empty or its rows differ in length')
        if len(rows) > 256 or len(rows[0]) > 256:
            raise ValueError('an image is larger than 256 pixels')
        for r in rows:
            for p in r:
                if not 0 <= p < len(palette):
                    raise ValueError('pixel %r outside the palette' % p)


def _dib(rows, bits, written, index, height_factor):
    h, w = len(rows), len(rows[0])
    header = struct.pack('<IiiHHIIiiII', 40, w, h * height_factor, 1, bits, 0, 0, 0, 0, 0, 0)
    pal = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in written)
    pal += b'\0' * (4 * (1 << bits) - len(pal))
    stride = (w * bits + 31) // 32 * 4
    data = bytearray()
    for r in reversed(rows):  # bottom-up
        line = bytearray()
        if bits == 8:
            line.extend(index[p] for p in r)
        else:
            for x in range(0, w, 2):
                hi = index[r[x]]
                lo = index[r[x + 1]] if x + 1 < w else 0
                line.append(hi << 4 | lo)
        line.extend(b'\0' * (stride - len(line)))
        data.extend(line)
    return header + pal + bytes(data)


def bmp_bytes(rows, palette, bits):
    """rows: lists of palette indexes, top row first; palette: (r, g, b) tuples."""
    _check([rows], bits, palette, False)
    written, index = _layout(palette)
    dib = _dib(rows, bits, written, index, 1)
    offset = 14 + 40 + 4 * (1 << bits)
    return struct.pack('<2sIHHI', b'BM', 14 + len(dib), 0, 0, offset) + dib


def ico_bytes(images, palette, bits):
    """images: one rows list per size (see bmp_bytes); NONE in the palette is transparent."""
    _check(images, bits, palette, True)
    written, index = _layout(palette)
    blobs = []
    for rows in images:
        h, w = len(rows), len(rows[0])
        xor = _dib(rows, bits, written, index, 2)
        stride = (w + 31) // 32 * 4
        mask = bytearray()
        for r in reversed(rows):
            line = bytearray(stride)
            for x, p in enumerate(r):
                if palette[p] is NONE:
                    line[x // 8] |= 0x80 >> (x % 8)
            mask.extend(line)
        blobs.append((w, h, xor + bytes(mask)))
    out = struct.pack('<HHH', 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for w, h, blob in blobs:
        colours = 16 if bits == 4 else 0
        out += struct.pack('<BBBBHHII', w % 256, h % 256, colours, 0, 1, bits, len(blob), offset)
        offset += len(blob)
    return out + b''.join(blob for _, _, blob in blobs)


def write_bmp(path, rows, palette, bits):
    with open(path, 'wb') as f:
        f.write(bmp_bytes(rows, palette, bits))


def write_ico(path, images, palette, bits):
    with open(path, 'wb') as f:
        f.write(ico_bytes(images, palette, bits))


def parse_pic(text, name='<pic>'):
    """(kind, bits, palette, images) of a .pic text."""
    kind = bits = None
    chars, palette, images = {}, [], []
    pending = None  # (width, height, rows) of the image being read
    for n, raw in enumerate(text.splitlines(), 1):
        line = raw.rstrip()
        where = '%s:%d: ' % (name, n)
        if pending is not None:
            w, h, rows = pending
            if len(line) != w:
                raise ValueError(where + 'a row of %d pixels, not %d' % (w, len(line)))
            try:
                rows.append([chars[c] for c in line])
            except KeyError as e:
                raise ValueError(where + 'no colour for %s' % e) from None
            if len(rows) == h:
                images.append(rows)
                pending = None
            continue
        if not line or line.lstrip().startswith('#'):
            continue
        word = line.split()
        if word[0] in ('bmp', 'ico') and len(word) == 2:
            kind, bits = word[0], int(word[1])
        elif word[0] == 'colour' and len(word) == 3 and len(word[1]) == 1:
            if word[1] in chars:
                raise ValueError(where + 'colour %r twice' % word[1])
            chars[word[1]] = len(palette)
            if word[2] == 'none':
                palette.append(NONE)
            else:
                v = int(word[2], 16)
                palette.append((v >> 16 & 255, v >> 8 & 255, v & 255))
        elif word[0] == 'image' and len(word) == 3:
            pending = (int(word[1]), int(word[2]), [])
        else:
            raise ValueError(where + 'cannot read %r' % line)
    if pending is not None:
        raise ValueError('%s: the last image is short of rows' % name)
    if kind is None or not images:
        raise ValueError('%s: no kind line or no image' % name)
    if kind == 'bmp' and len(images) != 1:
        raise ValueError('%s: a bitmap has exactly one image' % name)
    return kind, bits, palette, images


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source, output = argv[1], argv[2]
    with open(source, encoding='utf-8') as f:
        kind, bits, palette, images = parse_pic(f.read(), source)
    data = bmp_bytes(images[0], palette, bits) if kind == 'bmp' else ico_bytes(images, palette, bits)
    with open(output, 'wb') as f:
        f.write(data)
    return 0


if __name__ == '__main__':
    try:
        sys.exit(main(sys.argv))
    except ValueError as e:
        sys.stderr.write('qxpic: %s\n' % e)
        sys.exit(1)
