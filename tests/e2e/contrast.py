"""Measures the contrast of the grid's text on the kinds' colours.

Usage: contrast.py SCREENSHOT.ppm
Every cell painted in a kind's colour is found as a connected area of that
colour; the pixels of other colours inside it are its text. A cell's
contrast is that of its most contrasting text pixel (the core of a glyph,
not its anti-aliased edge) against the background, by the WCAG formula. For
each kind colour found, prints the lowest cell contrast and the number of
cells; exits non-zero when a kind colour's cells show no text or any cell is
below 4.5:1.
"""
import sys

KIND_COLOURS = {
    "Button": (255, 255, 255),
    "Fader": (224, 224, 255),
    "Encoder": (255, 192, 192),
    "Selector": (255, 160, 160),
    "N/A": (255, 255, 128),
}
MINIMUM = 4.5
# Smaller areas of a kind colour are not grid cells (a radio mark, a corner).
CELL_WIDTH, CELL_HEIGHT = 25, 12


def read_ppm(path):
    with open(path, "rb") as file:
        data = file.read()
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    if fields[0] != b"P6" or fields[3] != b"255":
        sys.exit("not an 8-bit binary PPM: " + path)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1:]
    return width, height, [tuple(pixels[i:i + 3]) for i in range(0, width * height * 3, 3)]


def luminance(colour):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def areas(width, height, pixels, colour):
    """Bounding boxes of the 4-connected areas of exactly `colour`."""
    seen = bytearray(width * height)
    for start in range(width * height):
        if seen[start] or pixels[start] != colour:
            continue
        seen[start] = 1
        stack = [start]
        left, top, right, bottom = width, height, 0, 0
        while stack:
            index = stack.pop()
            x, y = index % width, index // width
            left, top, right, bottom = min(left, x), min(top, y), max(right, x), max(bottom, y)
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < width and 0 <= ny < height:
                    neighbour = ny * width + nx
                    if not seen[neighbour] and pixels[neighbour] == colour:
                        seen[neighbour] = 1
                        stack.append(neighbour)
        yield left, top, right, bottom


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    width, height, pixels = read_ppm(sys.argv[1])
    failed = False
    found = False
    for kind, colour in KIND_COLOURS.items():
        cells = []
        for left, top, right, bottom in areas(width, height, pixels, colour):
            if right - left + 1 < CELL_WIDTH or bottom - top + 1 < CELL_HEIGHT:
                continue
            # The area's border rows and columns are background by
            # construction; text lies within.
            ink = [pixels[y * width + x]
                   for y in range(top + 1, bottom) for x in range(left + 1, right)
                   if pixels[y * width + x] != colour]
            cells.append(max((contrast(colour, p) for p in ink), default=1.0))
        if not cells:
            continue
        found = True
        lowest = min(cells)
        verdict = "ok" if lowest >= MINIMUM else "TOO LOW"
        print("%-8s rgb%s: %d cells, lowest text contrast %.2f:1 %s"
              % (kind, colour, len(cells), lowest, verdict))
        failed = failed or lowest < MINIMUM
    if not found:
        print("no cell in a kind colour was found")
    sys.exit(1 if failed or not found else 0)


if __name__ == "__main__":
    main()
