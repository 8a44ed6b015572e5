#!/usr/bin/env bash
# tools/screenshots.sh [BUILD]: the README's screenshots, taken from the real program on the demo folder
# under Xvfb. The keyed tests that key the game to its top menu and into a round keep the frames they
# check; this writes two of them as PNG files into docs/screenshots/. BUILD is a built build folder
# (default build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
out=$root/docs/screenshots
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
PELMO_TEST_DUMP="$frames/" SDL_AUDIODRIVER=dummy \
  ctest --test-dir "$build" -R '^(QuitFromMenu|AimingPanesRound)\.' --output-on-failure
mkdir -p "$out"
# The window's frames as kept (PPM) into PNG files, each row filtered the way that leaves the least to pack.
python3 - "$frames" "$out" <<'EOF'
import struct, sys, zlib

def read_ppm(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", path
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + 3 * width * height]

def filtered(row, above):
    sub = bytes((row[i] - (row[i - 3] if i >= 3 else 0)) & 0xFF for i in range(len(row)))
    up = bytes((row[i] - above[i]) & 0xFF for i in range(len(row)))
    def cost(b):
        return sum(v if v < 128 else 256 - v for v in b)
    return min(((0, row), (1, sub), (2, up)), key=lambda f: cost(f[1]))

def write_png(path, width, height, rgb):
    stride, above, raw = 3 * width, bytes(3 * width), bytearray()
    for y in range(height):
        row = rgb[y * stride:(y + 1) * stride]
        kind, bytes_ = filtered(row, above)
        raw += bytes([kind]) + bytes_
        above = row
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))

frames, out = sys.argv[1], sys.argv[2]
for kept, name in (("top-menu", "top-menu"), ("aiming", "round")):
    write_png(f"{out}/{name}.png", *read_ppm(f"{frames}/{kept}.ppm"))
    print(f"{out}/{name}.png")
EOF
