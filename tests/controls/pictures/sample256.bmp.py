#!/usr/bin/env python3
"""256 colours: a 20 x 10 gradient of 200 colours, a bitmap computed by a script."""
import sys

import qxpic

W, H = 20, 10
palette = [(x * 12, y * 25, 77) for y in range(H) for x in range(W)]
rows = [[y * W + x for x in range(W)] for y in range(H)]
qxpic.write_bmp(sys.argv[1], rows, palette, 8)
