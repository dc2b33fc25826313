"""Reading printed pages back for the printing tests: 1-bit PBM pictures (pdftoppm -mono) and
kelvoran-prn's 1-bit PNG pages as rows of ink bits, and the box their ink fills."""
import struct
import zlib


def ink_box(rows, width):
    """(left, top, right, bottom) of the ink, right and bottom one past it; None if blank."""
    ys = [y for y, row in enumerate(rows) if any(row)]
    xs = [x for x in range(width) if any(row[x // 8] >> (7 - x % 8) & 1 for row in rows)]
    return (xs[0], ys[0], xs[-1] + 1, ys[-1] + 1) if ys else None


def pbm(path):
    """Width, height and rows (ink is a set bit) of a binary PBM file."""
    data = open(path, "rb").read()
    magic, size, body = data.split(b"\n", 2)
    w, h = map(int, size.split())
    rb = (w + 7) // 8
    return w, h, [body[y * rb:(y + 1) * rb] for y in range(h)]


def png(path):
    """Width, height and rows (ink is a set bit) of a 1-bit grey PNG without filters."""
    data, i, idat = open(path, "rb").read(), 8, b""
    while i < len(data):
        n, kind = struct.unpack(">I", data[i:i + 4])[0], data[i + 4:i + 8]
        if kind == b"IHDR":
            w, h = struct.unpack(">II", data[i + 8:i + 16])
        if kind == b"IDAT":
            idat += data[i + 8:i + 8 + n]
        i += 12 + n
    raw, rb = zlib.decompress(idat), (w + 7) // 8
    return w, h, [bytes(255 - b for b in raw[y * (rb + 1) + 1:(y + 1) * (rb + 1)]) for y in range(h)]
