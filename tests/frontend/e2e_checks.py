#!/usr/bin/env python3
"""Checks for the front end's end-to-end scripts: the scores file, the settings file,
the state dumps, shots, and where the keys of the name-entry keyboard lie.

Run as `python3 e2e_checks.py COMMAND ARGS...`; every command exits non-zero with a
message when its check fails.
"""
import hashlib
import json
import os
import re
import struct
import sys
import zlib

SCRAMBLE_KEY = 0x5B  # the first byte of the scores file's text scramble
UNSET = 2147483647


def fail(message):
    print("check failed: " + message, file=sys.stderr)
    sys.exit(1)


# --- Digest trailer -----------------------------------------------------------

def trailer(body):
    text = hashlib.md5(body).hexdigest().encode()
    return bytes(255 - text[31 - i] for i in range(32))


def sealed(data):
    return len(data) > 32 and trailer(data[:-32]) == data[-32:]


# --- Scores file --------------------------------------------------------------

def scramble(text):
    raw = text.encode("latin-1") + b"\0"
    return bytes((c + SCRAMBLE_KEY + k) & 255 for k, c in enumerate(raw))


def make_scores(entries, size=30):
    """A sealed scores file: entries are (id, name, score) or (id, name, score, mode) tuples,
    the mode kept as the entry's text 1; the rest is empty."""
    out = bytearray(b"KGLS" + struct.pack("<I", 77) + b"\x01" + scramble("ZENTILE1") + b"\x01KHSB\x00")
    out += struct.pack("<II", size, 0)
    for i in range(size):
        ident, name, score, mode = (tuple(entries[i]) + ("",))[:4] if i < len(entries) else (UNSET, "", UNSET, "")
        values = [score] + [UNSET] * 4 if ident == UNSET else [score, 1, 2, 3, 4]
        out += struct.pack("<ii", ident, 0) + scramble("ZeNtIlE" if ident != UNSET else "") + b"\x05"
        out += scramble(name) + scramble(mode) + scramble("") * 3 + b"\x05" + struct.pack("<5i", *values)
        out += b"\x01" + struct.pack("<II", 0, 0)
    out += b"BING" + bytes(16) + b"BONG"
    return bytes(out) + trailer(bytes(out))


def read_scores(path):
    """The entries of a scores file, after checking its trailer and its layout."""
    data = open(path, "rb").read()
    if not sealed(data):
        fail(path + ": the digest trailer does not match")
    pos = 0

    def take(n):
        nonlocal pos
        if pos + n > len(data) - 32:
            fail(path + ": runs out at byte %d" % pos)
        pos += n
        return data[pos - n:pos]

    def u32():
        return struct.unpack("<i", take(4))[0]

    def text():
        chars = []
        for k in range(100000):
            c = (take(1)[0] - SCRAMBLE_KEY - k) & 255
            if c == 0:
                return bytes(chars).decode("latin-1")
            chars.append(c)

    if take(4) != b"KGLS":
        fail(path + ": no KGLS magic")
    take(4)
    if take(1) != b"\x01" or text() != "ZENTILE1" or take(1) != b"\x01" or take(4) != b"KHSB" or take(1) != b"\x00":
        fail(path + ": header differs")
    count = u32()
    take(u32())
    entries = []
    for _ in range(count):
        e = {"id": u32(), "reserved": u32(), "tag": text()}
        e["texts"] = [text() for _ in range(take(1)[0])]
        e["values"] = [u32() for _ in range(take(1)[0])]
        if take(1) != b"\x01":
            fail(path + ": entry marker")
        take(u32())
        take(u32())
        entries.append(e)
    if take(4) != b"BING":
        fail(path + ": no BING")
    take(16)
    if take(4) != b"BONG" or pos != len(data) - 32:
        fail(path + ": tail differs")
    return entries


# --- Settings file ------------------------------------------------------------

def read_config(path):
    text = open(path, "rb").read().decode("latin-1")
    if not text.startswith('<?xml version="1.0" encoding="UTF-8" ?>\n<KorvexXML>\n'):
        fail(path + ": header differs")
    return dict(re.findall(r"\t<([^>]*)>([^<]*)</\1>\n", text))


# --- Dumps and shots ----------------------------------------------------------

def read_dump(path):
    with open(path) as f:
        return json.load(f)


def dump_loader(folder):
    """A function that reads the dump NAME.json of a folder by its NAME."""
    return lambda name: read_dump(f"{folder}/{name}.json")


def check(ok, what):
    """Stops the script with "FAIL: WHAT" unless ok holds."""
    if not ok:
        sys.exit(f"FAIL: {what}")


def read_png_rgb(path):
    """Width, height and rows of RGB tuples of an 8-bit RGB PNG as the runner writes it."""
    data = open(path, "rb").read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 2:
                fail(path + ": not an 8-bit RGB PNG")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * 3:x * 3 + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def write_png_rgb(path, width, height, rows):
    """Writes rows of RGB tuples as an 8-bit RGB PNG (no filtering)."""
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def scale_png(source, target, factor):
    """Writes SOURCE enlarged FACTOR times, each pixel a FACTOR by FACTOR square."""
    width, height, rows = read_png_rgb(source)
    big = [[p for p in row for _ in range(factor)] for row in rows for _ in range(factor)]
    write_png_rgb(target, width * factor, height * factor, big)


def read_xwd(path):
    """Width, height and rows of RGB tuples of a true-colour X window dump (xwd), as Xvfb gives it."""
    data = open(path, "rb").read()
    if len(data) < 100:
        fail(path + ": too short for a window dump")
    fields = struct.unpack(">25I", data[:100])
    (header_size, version, pixmap_format, depth, width, height, _xoffset, byte_order, _unit, _bit_order,
     _pad, bits_per_pixel, bytes_per_line, visual_class, red_mask, green_mask, blue_mask, _bits_per_rgb,
     _entries, ncolours) = fields[:20]
    if version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32) or visual_class not in (4, 5):
        fail(path + ": not a true-colour ZPixmap dump (version %d, format %d, %d bits per pixel, class %d)"
             % (version, pixmap_format, bits_per_pixel, visual_class))
    start = header_size + 12 * ncolours
    if len(data) < start + bytes_per_line * height:
        fail(path + ": the pixels are cut short")
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"

    def channel(mask):
        shift = (mask & -mask).bit_length() - 1
        return shift, mask >> shift

    masks = [channel(m) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        row = []
        for x in range(width):
            v = int.from_bytes(line[x * step:x * step + step], order)
            row.append(tuple(((v >> shift) & top) * 255 // top for shift, top in masks))
        rows.append(row)
    return width, height, rows


# --- The name-entry keyboard --------------------------------------------------

LAYOUT = "1234567890-=<~qwertyuiop()'~asdfghjkl;.@~~_zxcvbnm /~~~~"
KEY = (128, 0, 168)


def pack565(r, g, b):
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def font_advances(data_dir):
    """Advance of each character 33..126 of the game's font, trimmed as start-up cuts it."""
    data = open(os.path.join(data_dir, "font-pda.kvp"), "rb").read()
    width, height, bits, compression, size = struct.unpack(">HHBBI", data[6:16])
    pixels = data[16:16 + size]
    bpp = bits // 8
    if compression and (bits == 16 or compression & 1):
        pixels = zlib.decompress(pixels)
    key = pack565(*KEY)

    def is_key(x, y):
        i = (y * width + x) * bpp
        if bpp == 2:
            return (pixels[i] | pixels[i + 1] << 8) == key
        return pack565(pixels[i], pixels[i + 1], pixels[i + 2]) == key

    advances = {}
    for ch in range(33, 127):
        k = ch - 33
        left, top, w, h = 14 * (k % 18), 16 * (k // 18), 14, 16
        row_empty = lambda y: all(is_key(x, y) for x in range(left, left + w))
        col_empty = lambda x: all(is_key(x, y) for y in range(top, top + h))
        while h > 1 and row_empty(top):
            top, h = top + 1, h - 1
        while w > 1 and col_empty(left):
            left, w = left + 1, w - 1
        r = next((r for r in range(h - 1, 0, -1) if not row_empty(top + r)), 1)
        if r < h - 1:
            h = r + 1
        c = next((c for c in range(w - 1, 0, -1) if not col_empty(left + c)), 1)
        if c < w - 1:
            w = c + 1
        advances[chr(ch)] = w + 1
    return advances


def key_centres(data_dir, shift):
    """Centre of every key for the given shift state, keyed by the layout character."""
    adv = font_advances(data_dir)

    def label(c):
        if c in "<@_ ":
            return {"<": "<<", "@": "OK", "_": "Sh", " ": ""}[c]
        return c.upper() if shift else c.lower()

    def text_width(s):
        return sum(adv.get(ch, adv["A"] // 2) for ch in s)

    centres = {}
    for r in range(4):
        row = [c for c in LAYOUT[14 * r:14 * r + 14] if c != "~"]
        widths = [39 if c == " " else min(39, max(15, text_width(label(c)) + 6)) for c in row]
        x = (240 - sum(w + 1 for w in widths)) // 2
        top = 230 + 19 * r
        for c, w in zip(row, widths):
            centres[c] = (x + w // 2, top + 8)
            x += w + 1
    return centres


def type_name(data_dir, start_ms, step_ms, text, finish=True):
    """Script lines that tap text on the keyboard (then "OK"), tracking shift as the game does.
    '=' in text taps the '=' key, which deletes."""
    shift, t, lines = True, start_ms, []
    for ch in list(text) + (["@"] if finish else []):
        c = ch.lower()
        if ch.isalpha() and ch.isupper() != shift:
            x, y = key_centres(data_dir, shift)["_"]
            lines.append("%d tap %d %d" % (t, x, y))
            shift, t = not shift, t + step_ms
        x, y = key_centres(data_dir, shift)[c]
        lines.append("%d tap %d %d" % (t, x, y))
        t += step_ms
        shift = c in " @" or (c == "_" and not shift)
    return lines, t


# --- Commands -----------------------------------------------------------------

def main(argv):
    cmd, args = argv[1], argv[2:]
    if cmd == "make-scores":  # PATH [ID:NAME:SCORE[:MODE] ...]
        entries = []
        for item in args[1:]:
            ident, name, score, *mode = item.split(":")
            entries.append((int(ident), name, int(score), mode[0] if mode else ""))
        open(args[0], "wb").write(make_scores(entries))
    elif cmd == "type-name":  # DATA_DIR START STEP TEXT: script lines, then the end time on stderr
        lines, end = type_name(args[0], int(args[1]), int(args[2]), args[3])
        print("\n".join(lines))
        print(end, file=sys.stderr)
    elif cmd == "config":  # PATH KEY: the value, or nothing when absent
        print(read_config(args[0]).get(args[1], ""))
    elif cmd == "check-invented":  # PATH: 30 invented entries, multiples of 10 from 250 to 600, best first
        entries = read_scores(args[0])
        if len(entries) != 30:
            fail("%d entries, wanted 30" % len(entries))
        scores = [e["values"][0] for e in entries]
        if scores != sorted(scores, reverse=True):
            fail("not sorted: %s" % scores)
        for e in entries:
            s0 = e["values"][0]
            if s0 % 10 or not 250 <= s0 <= 600 or e["id"] != 0 or not e["texts"][0] or e["values"][1:] != [UNSET] * 4:
                fail("not an invented entry: %s" % e)
    elif cmd == "entries":  # PATH: one line per entry: id, name and the five values
        for e in read_scores(args[0]):
            print("|".join([str(e["id"]), e["texts"][0]] + [str(v) for v in e["values"]]))
    elif cmd == "brightness":  # PNG X Y: the sum of red, green and blue of one pixel
        width, height, rows = read_png_rgb(args[0])
        x, y = int(args[1]), int(args[2])
        check(0 <= x < width and 0 <= y < height, f"({x}, {y}) lies in the {width} by {height} shot")
        print(sum(rows[y][x]))
    elif cmd == "entry":  # PATH INDEX: id, name and the five values, separated by '|'
        e = read_scores(args[0])[int(args[1])]
        print("|".join([str(e["id"]), e["texts"][0]] + [str(v) for v in e["values"]]))
    elif cmd == "scale-png":  # SOURCE TARGET FACTOR: the shot enlarged, for the README
        scale_png(args[0], args[1], int(args[2]))
    else:
        fail("unknown command " + cmd)


if __name__ == "__main__":
    main(sys.argv)
