#!/usr/bin/env python3
"""Draws the pages of the two story comics, and the balloons and clouds laid over them, as SVG.

Each page is a 1080 x 1920 portrait sheet of inked panels on cream paper: the new hire Rollie (the
paper roll in the blue cap), the plant's tower, its machines and the altered employees. The words
are not in the pictures: the screens lay their balloons and captions over them as labels. The
pictures use only what the game's SVG reader takes (paths of M, L, C and Z, circles, ellipses,
rounded rectangles and polygons, fills, and strokes from class rules), so every figure is drawn
from shapes placed by this script. The output is deterministic; `--check` compares the committed
files with what it would write.
"""
import math
import sys
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "content" / "images" / "story"
W, H = 1080, 1920

INK = "#1b1622"
PAPER = "#f6efe0"
CREAM = "#eee6d6"
ROLL_TOP = "#f8f3e9"
BLUE = "#3f7ef2"
BLUE_DARK = "#2a5bc4"
BAND = "#59b3ff"
CHEEK = "#ff8c99"
ALT = "#2d2438"
ALT_LIGHT = "#463a56"
ALT_EYE = "#ff3355"
NIGHT = "#1d2340"
DUSK = "#f08a5d"
SKY = "#8fd3ff"
WINDOW_ON = "#ffd95a"
WINDOW_OFF = "#3a4160"
STEEL = "#a9b4c6"
STEEL_DARK = "#6f7b90"
OIL = "#f2a531"
GREEN = "#3fbf6a"

STYLE = (
    "<style>.ink { stroke: #1b1622; stroke-width: 8 } .thin { stroke: #1b1622; stroke-width: 4 }"
    " .frame { stroke: #1b1622; stroke-width: 12 } .line { stroke: #1b1622; stroke-width: 5 }</style>"
)


def n(v):
    text = f"{v:.1f}"
    return text[:-2] if text.endswith(".0") else text


class Svg:
    def __init__(self, width=W, height=H, note=""):
        self.width, self.height, self.note, self.parts = width, height, note, []

    def add(self, text):
        self.parts.append(text)

    def text(self):
        head = f"<!-- {self.note} -->\n" if self.note else ""
        body = "\n".join("  " + p for p in self.parts)
        return (
            f'{head}<svg xmlns="http://www.w3.org/2000/svg" width="{self.width}" height="{self.height}" '
            f'viewBox="0 0 {self.width} {self.height}">\n  {STYLE}\n{body}\n</svg>\n'
        )


class Pen:
    """Draws into an Svg in a local frame: a point (x, y) lands at (ox + s x, oy + s y), mirrored
    about the origin when `flip`."""

    def __init__(self, svg, ox=0.0, oy=0.0, s=1.0, flip=False):
        self.svg, self.ox, self.oy, self.s, self.flip = svg, ox, oy, s, flip

    def p(self, x, y):
        return (self.ox + self.s * (-x if self.flip else x), self.oy + self.s * y)

    @staticmethod
    def cls(kind):
        return f' class="{kind}"' if kind else ""

    def rect(self, x, y, w, h, fill, r=0, kind=""):
        x0, y0 = self.p(x, y)
        x1, y1 = self.p(x + w, y + h)
        rx = f' rx="{n(r * self.s)}"' if r else ""
        self.svg.add(
            f'<rect{self.cls(kind)} x="{n(min(x0, x1))}" y="{n(min(y0, y1))}" width="{n(abs(x1 - x0))}" '
            f'height="{n(abs(y1 - y0))}"{rx} fill="{fill}"/>'
        )

    def circle(self, x, y, r, fill, kind=""):
        cx, cy = self.p(x, y)
        self.svg.add(f'<circle{self.cls(kind)} cx="{n(cx)}" cy="{n(cy)}" r="{n(r * self.s)}" fill="{fill}"/>')

    def ellipse(self, x, y, rx, ry, fill, kind=""):
        cx, cy = self.p(x, y)
        self.svg.add(
            f'<ellipse{self.cls(kind)} cx="{n(cx)}" cy="{n(cy)}" rx="{n(rx * self.s)}" ry="{n(ry * self.s)}" '
            f'fill="{fill}"/>'
        )

    def poly(self, points, fill, kind=""):
        pts = " ".join(f"{n(a)},{n(b)}" for a, b in (self.p(x, y) for x, y in points))
        self.svg.add(f'<polygon{self.cls(kind)} points="{pts}" fill="{fill}"/>')

    def path(self, commands, fill, kind=""):
        """`commands`: ("M", x, y), ("L", x, y), ("C", x1, y1, x2, y2, x, y) or ("Z",)."""
        out = []
        for c in commands:
            if c[0] == "Z":
                out.append("Z")
                continue
            coords = []
            for i in range(1, len(c), 2):
                a, b = self.p(c[i], c[i + 1])
                coords.append(f"{n(a)} {n(b)}")
            out.append(c[0] + " " + " ".join(coords))
        self.svg.add(f'<path{self.cls(kind)} d="{" ".join(out)}" fill="{fill}"/>')

    def limb(self, x0, y0, x1, y1, width, fill, kind="thin"):
        dx, dy = x1 - x0, y1 - y0
        length = (dx * dx + dy * dy) ** 0.5 or 1
        ux, uy = -dy / length * width / 2, dx / length * width / 2
        self.poly([(x0 + ux, y0 + uy), (x1 + ux, y1 + uy), (x1 - ux, y1 - uy), (x0 - ux, y0 - uy)], fill, kind)


# --- figures, each about 100 units tall, standing on y = 100 -------------------------------------


def rollie(svg, x, y, s, mood="happy", arms="down", flip=False):
    """The new hire: a paper roll with a round face, a blue band, a blue cap and blue shoes."""
    p = Pen(svg, x, y, s, flip)
    for side in (-1, 1):
        p.limb(side * 12, 78, side * 13, 95, 6, CREAM)
        p.ellipse(side * 14, 97, 11, 6, BLUE, "thin")
    poses = {
        "down": [(-26, 50, -36, 74), (26, 50, 36, 74)],
        "wave": [(-26, 50, -36, 74), (26, 48, 44, 22)],
        "up": [(-26, 48, -44, 22), (26, 48, 44, 22)],
        "hold": [(-26, 50, -10, 66), (26, 50, 10, 66)],
    }[arms]
    body_first = arms == "hold"
    if not body_first:
        for x0, y0, x1, y1 in poses:
            p.limb(x0, y0, x1, y1, 6, CREAM)
            p.circle(x1, y1, 5, CREAM, "thin")
    p.rect(-26, 20, 52, 62, CREAM, 8, "ink")
    p.rect(-26, 54, 52, 7, BAND)
    p.ellipse(0, 20, 26, 7, ROLL_TOP, "thin")
    p.ellipse(0, 20, 8, 2.5, "#9e8061")
    # The cap sits over the roll's hole, its brim to the front.
    p.path([("M", -23, 19), ("C", -23, -3, 23, -3, 23, 19), ("Z",)], BLUE, "thin")
    p.ellipse(14, 18, 17, 4, BLUE_DARK, "thin")
    p.circle(0, 3, 3, "#ffffff")
    eyes_y = 37
    if mood == "astonished":
        for side in (-1, 1):
            p.ellipse(side * 9, eyes_y, 5, 6.5, "#ffffff", "thin")
            p.circle(side * 9, eyes_y, 2.4, INK)
            p.limb(side * 5, eyes_y - 11, side * 13, eyes_y - 13, 2.5, INK, "")
        p.ellipse(0, 48, 4, 5, INK)
    elif mood == "worried":
        for side in (-1, 1):
            p.ellipse(side * 9, eyes_y, 3.2, 4.5, INK)
            p.limb(side * 4, eyes_y - 8, side * 13, eyes_y - 6, 2.5, INK, "")
        p.path([("M", -6, 49), ("C", -2, 45, 2, 45, 6, 49), ("C", 2, 47, -2, 47, -6, 49), ("Z",)], INK)
    else:
        for side in (-1, 1):
            p.ellipse(side * 9, eyes_y, 3.2, 4.5, INK)
            p.circle(side * 8, eyes_y - 1.6, 1.1, "#ffffff")
        p.path([("M", -7, 44), ("C", -3, 51, 3, 51, 7, 44), ("C", 3, 47, -3, 47, -7, 44), ("Z",)], INK)
    for side in (-1, 1):
        p.circle(side * 16, 45, 3.5, CHEEK)
    if body_first:
        for x0, y0, x1, y1 in poses:
            p.limb(x0, y0, x1, y1, 6, CREAM)
            p.circle(x1, y1, 5, CREAM, "thin")


def altered(svg, x, y, s, flip=False, reach=False):
    """An altered employee: a hunched office worker gone dark, with a torn tie, glowing eyes, teeth
    and long clawed arms."""
    p = Pen(svg, x, y, s, flip)
    for side in (-1, 1):
        p.limb(side * 10, 70, side * 14, 96, 9, ALT)
        p.poly([(side * 8, 96), (side * 24, 96), (side * 22, 100), (side * 8, 100)], INK)
    p.path(
        [("M", -24, 74), ("C", -30, 44, -20, 22, 2, 20), ("C", 24, 20, 32, 44, 24, 74), ("C", 10, 80, -10, 80, -24, 74), ("Z",)],
        ALT,
        "ink",
    )
    p.poly([(-4, 26), (4, 26), (6, 56), (0, 62), (-6, 56)], "#8a1c2b", "thin")
    p.poly([(-14, 24), (0, 34), (14, 24), (0, 28)], "#d9d2e0")
    p.path([("M", -16, 22), ("C", -20, 4, -8, -6, 6, -4), ("C", 20, -2, 24, 10, 16, 22), ("Z",)], ALT_LIGHT, "ink")
    for side in (-1, 1):
        p.poly([(side * 3, 6), (side * 13, 2), (side * 12, 9)], ALT_EYE)
    p.path([("M", -9, 14), ("C", -4, 20, 6, 20, 11, 13), ("L", 9, 17), ("C", 4, 21, -4, 21, -8, 17), ("Z",)], INK)
    for i in range(4):
        tx = -7 + i * 5
        p.poly([(tx, 14.5 + (0.5 if i in (1, 2) else 0)), (tx + 4, 15), (tx + 2, 19)], "#ffffff")
    arm_to = [(-44, 40), (44, 36)] if reach else [(-34, 78), (34, 80)]
    for side, (ax, ay) in zip((-1, 1), arm_to):
        p.limb(side * 20, 32, ax, ay, 8, ALT)
        for k in (-1, 0, 1):
            p.poly([(ax - 2, ay), (ax + 2, ay), (ax + k * 6 + side * 3, ay + 9)], INK)


def tower(p, x, y, w, h, lit=0.7, seed=3):
    """The plant's office tower: its block, windows in rows (`lit` of them on), the sign and the
    chimneys on the roof."""
    p.rect(x + w * 0.15, y - h * 0.08, w * 0.1, h * 0.1, STEEL_DARK, 0, "thin")
    p.rect(x + w * 0.72, y - h * 0.12, w * 0.08, h * 0.14, STEEL_DARK, 0, "thin")
    p.rect(x, y, w, h, "#5b6b8c", 6, "ink")
    p.rect(x + w * 0.2, y + h * 0.03, w * 0.6, h * 0.07, "#e85d4a", 4, "thin")
    cols, rows = 5, 9
    state = seed
    for r in range(rows):
        for c in range(cols):
            state = (state * 1103515245 + 12345) % 2147483648
            on = (state % 1000) / 1000 < lit
            wx = x + w * (0.1 + c * 0.17)
            wy = y + h * (0.15 + r * 0.085)
            p.rect(wx, wy, w * 0.11, h * 0.05, WINDOW_ON if on else WINDOW_OFF, 2)
    p.rect(x + w * 0.38, y + h * 0.9, w * 0.24, h * 0.1, "#2b3350", 3, "thin")


def machine(p, x, y, s, fill=0.6):
    """An oil machine: its cabinet, the glass tank with oil, the valve wheel and the chimney."""
    q = Pen(p.svg, *p.p(x, y), p.s * s, p.flip)
    q.rect(30, -40, 14, 40, STEEL_DARK, 0, "thin")
    q.rect(-50, 0, 100, 110, STEEL, 10, "ink")
    q.rect(-36, 14, 40, 70, "#d8f1ff", 6, "thin")
    q.rect(-36, 14 + 70 * (1 - fill), 40, 70 * fill, OIL, 6)
    q.circle(28, 40, 14, "#e85d4a", "thin")
    q.circle(28, 40, 5, INK)
    q.rect(16, 66, 24, 10, GREEN, 3, "thin")


def cloud(p, x, y, s, fill="#ffffff"):
    for cx, cy, r in ((0, 0, 30), (32, -12, 36), (68, 0, 28), (34, 12, 30)):
        p.circle(x + cx * s, y + cy * s, r * s, fill)


def flower(p, x, y, s):
    p.limb(x, y, x, y - 60 * s, 5 * s, "#3a9d4f", "")
    p.ellipse(x + 14 * s, y - 28 * s, 12 * s, 5 * s, "#3a9d4f")
    for k in range(6):
        a = k * math.pi / 3
        p.circle(x + math.cos(a) * 14 * s, y - 60 * s + math.sin(a) * 14 * s, 10 * s, "#ff6fae", "thin")
    p.circle(x, y - 60 * s, 9 * s, "#ffd95a", "thin")


def elevator(p, x, y, w, h, open_=0.0):
    """The lift at the end of the prologue: its steel frame, the two doors (`open_` 0 shut, 1 wide),
    the floor lamp above."""
    p.rect(x - 16, y - 50, w + 32, h + 50, STEEL_DARK, 8, "ink")
    p.rect(x, y, w, h, "#2b3350", 4)
    gap = w / 2 * open_
    p.rect(x, y, w / 2 - gap, h, STEEL, 2, "thin")
    p.rect(x + w / 2 + gap, y, w / 2 - gap, h, STEEL, 2, "thin")
    p.circle(x + w / 2, y - 26, 14, "#ffd95a", "thin")


def paper(svg):
    Pen(svg).rect(0, 0, W, H, PAPER)


def panel(svg, x, y, w, h, fill):
    Pen(svg).rect(x, y, w, h, fill, 0, "frame")


# --- the pages ------------------------------------------------------------------------------------


def intro_0():
    svg = Svg(note="Intro, page 0: the first morning. The tower against the sky; Rollie at its door.")
    paper(svg)
    p = Pen(svg)
    panel(svg, 40, 40, 1000, 900, SKY)
    p.circle(860, 200, 70, "#fff2a8")
    cloud(p, 110, 190, 1.6)
    cloud(p, 560, 120, 1.1)
    p.rect(40, 780, 1000, 160, "#8ccf7e")
    tower(p, 330, 260, 420, 560, lit=0.25)
    panel(svg, 40, 980, 1000, 900, "#ffe3b8")
    p.rect(40, 1640, 1000, 240, "#d9b98c")
    p.rect(90, 1040, 300, 560, "#5b6b8c", 6, "ink")
    p.rect(140, 1180, 200, 420, "#2b3350", 4, "thin")
    p.rect(130, 1080, 220, 60, "#e85d4a", 4, "thin")
    rollie(svg, 800, 1230, 4.2, "happy", "wave")
    return svg


def intro_1():
    svg = Svg(note="Intro, page 1 (no words): the tower as the day goes, the clouds drifting over.")
    paper(svg)
    p = Pen(svg)
    panel(svg, 40, 40, 1000, 1840, DUSK)
    p.rect(40, 40, 1000, 500, "#ffb36b")
    p.circle(540, 1180, 160, "#ffd27a")
    p.rect(40, 1500, 1000, 380, "#4f6b52")
    tower(p, 250, 700, 580, 820, lit=0.9, seed=11)
    return svg


def intro_2():
    svg = Svg(note="Intro, page 2 (no words): the night of the storm; lightning strikes the tower and "
              "the workers in its windows turn.")
    paper(svg)
    p = Pen(svg)
    panel(svg, 40, 40, 1000, 1100, NIGHT)
    for sx, sy in ((120, 120), (300, 80), (930, 150), (760, 90), (180, 330)):
        p.circle(sx, sy, 5, "#ffffff")
    tower(p, 300, 420, 480, 700, lit=0.35, seed=7)
    p.poly([(640, 40), (700, 40), (650, 220), (720, 220), (560, 470), (600, 280), (530, 280)], "#fff06a", "thin")
    panel(svg, 40, 1180, 480, 700, "#3a2f4e")
    p.rect(80, 1240, 400, 420, "#ffd95a", 6, "ink")
    altered(svg, 280, 1330, 3.0, reach=True)
    panel(svg, 560, 1180, 480, 700, "#3a2f4e")
    p.rect(600, 1240, 400, 420, "#ffd95a", 6, "ink")
    altered(svg, 800, 1330, 3.0, flip=True)
    return svg


def intro_3():
    svg = Svg(note="Intro, page 3: the next morning in the hall; Rollie worried, an altered employee "
              "behind the glass.")
    paper(svg)
    p = Pen(svg)
    panel(svg, 40, 40, 1000, 1840, "#c9d6e8")
    p.rect(40, 1420, 1000, 460, "#9aa6b8")
    p.rect(560, 260, 420, 1000, "#e9f5ff", 8, "ink")
    p.rect(560, 740, 420, 14, STEEL_DARK)
    altered(svg, 770, 780, 4.2, flip=True, reach=True)
    # Glare across the glass the altered employee stands behind.
    for gx in (600, 700, 880):
        p.poly([(gx, 300), (gx + 40, 300), (gx - 20, 420), (gx - 60, 420)], "#ffffff")
    p.rect(560, 260, 420, 30, STEEL_DARK, 0, "thin")
    machine(p, 170, 1180, 1.9, fill=0.2)
    rollie(svg, 360, 1060, 4.4, "worried", "hold")
    return svg


def intro_4():
    svg = Svg(note="Intro, page 4: a flower grows out of the oil machine; Rollie astonished.")
    paper(svg)
    p = Pen(svg)
    panel(svg, 40, 40, 1000, 1120, "#dff2d8")
    p.rect(40, 900, 1000, 260, "#b7d3a8")
    machine(p, 540, 560, 3.0, fill=0.9)
    flower(p, 480, 560, 3.4)
    panel(svg, 40, 1200, 1000, 680, "#ffe3b8")
    rollie(svg, 540, 1260, 5.6, "astonished", "up")
    return svg


def finish_0():
    svg = Svg(note="Prologue finish, page 0: safe in the lift, the doors shut on the altered employee.")
    paper(svg)
    p = Pen(svg)
    panel(svg, 40, 40, 1000, 1000, "#cfd8e6")
    elevator(p, 300, 260, 480, 700, open_=0.08)
    altered(svg, 880, 700, 3.0, flip=True, reach=True)
    panel(svg, 40, 1080, 1000, 800, "#ffe9c2")
    p.rect(40, 1700, 1000, 180, STEEL)
    rollie(svg, 540, 1270, 4.2, "worried", "hold")
    return svg


def finish_1():
    svg = Svg(note="Prologue finish, page 1: the lift rides down; Rollie's badge.")
    paper(svg)
    p = Pen(svg)
    panel(svg, 40, 40, 1000, 1840, "#2b3350")
    for k in range(9):
        p.rect(60, 80 + k * 200, 960, 18, "#3a4668")
    rollie(svg, 540, 1180, 5.0, "happy", "down")
    return svg


def finish_2():
    svg = Svg(note="Prologue finish, page 2: the lamp of the next floor; what is down there?")
    paper(svg)
    p = Pen(svg)
    panel(svg, 40, 40, 480, 860, "#2b3350")
    for k in range(5):
        p.circle(280, 160 + k * 150, 52, INK)
        p.circle(280, 160 + k * 150, 46, WINDOW_ON if k == 4 else WINDOW_OFF)
    panel(svg, 560, 40, 480, 860, "#cfd8e6")
    rollie(svg, 800, 380, 3.4, "worried", "down")
    panel(svg, 40, 940, 1000, 940, "#3a2f4e")
    for i, (ax, ay, f) in enumerate(((230, 1300, False), (540, 1240, True), (850, 1300, True))):
        altered(svg, ax, ay, 2.6, flip=f, reach=i == 1)
    return svg


def finish_3():
    svg = Svg(note="Prologue finish, page 3: the doors open on the first floor; Rollie steps out, ready.")
    paper(svg)
    p = Pen(svg)
    panel(svg, 40, 40, 1000, 1840, "#ffe3b8")
    p.rect(40, 1480, 1000, 400, "#d9b98c")
    elevator(p, 180, 420, 720, 1060, open_=0.9)
    machine(p, 900, 1320, 1.6, fill=0.3)
    rollie(svg, 540, 960, 5.0, "happy", "wave")
    return svg


def balloon(tail):
    """A speech balloon 900 x 420: a rounded body and its tail at the bottom, toward `tail`."""
    svg = Svg(900, 420, note=f"A speech balloon, its tail at the bottom {tail}.")
    p = Pen(svg)
    x = {"left": 170, "right": 650, "middle": 420}[tail]
    p.poly([(x, 300), (x + 90, 300), (x - 40, 412)], "#ffffff", "line")
    p.rect(8, 8, 884, 320, "#ffffff", 150, "line")
    p.poly([(x + 6, 296), (x + 84, 296), (x - 30, 398)], "#ffffff")
    return svg


def caption():
    svg = Svg(900, 200, note="A narration box.")
    Pen(svg).rect(6, 6, 888, 188, "#ffd95a", 18, "line")
    return svg


def clouds(front):
    svg = Svg(1400, 700, note="The near clouds of the intro's page 1." if front else "The far clouds.")
    p = Pen(svg)
    if front:
        for cx, cy, s in ((80, 520, 2.6), (560, 600, 3.2), (1040, 500, 2.4)):
            cloud(p, cx, cy, s, "#fff4ec")
    else:
        for cx, cy, s in ((60, 160, 1.6), (520, 90, 1.2), (900, 220, 1.8)):
            cloud(p, cx, cy, s, "#ffd9c4")
    return svg


def badge():
    svg = Svg(520, 700, note="Rollie's staff badge: the clip, the photo and the name bar.")
    p = Pen(svg)
    p.rect(200, 0, 120, 90, STEEL_DARK, 20, "line")
    p.rect(20, 60, 480, 620, "#ffffff", 40, "line")
    p.rect(20, 60, 480, 120, "#e85d4a", 40)
    p.rect(20, 130, 480, 50, "#e85d4a")
    p.rect(110, 220, 300, 300, "#bfe3ff", 20, "thin")
    rollie(svg, 260, 250, 2.5, "happy", "down")
    p.rect(70, 560, 380, 80, "#2b3350", 14)
    return svg


def attack(kind):
    """A hit flash of the prologue display, 720 x 1280 over the view: red at the edges, with claw
    marks, a splat or a crack across the middle."""
    svg = Svg(720, 1280, note=f"A hit flash of the prologue: {kind}.")
    p = Pen(svg)
    for x, y, w, h in ((0, 0, 720, 70), (0, 1210, 720, 70), (0, 0, 60, 1280), (660, 0, 60, 1280)):
        p.rect(x, y, w, h, "#e53935")
    if kind == "claws":
        for k in range(3):
            x = 200 + k * 120
            p.poly([(x, 380), (x + 40, 360), (x + 150, 900), (x + 120, 930)], "#b71c1c", "thin")
    elif kind == "splat":
        for cx, cy, r in ((360, 640, 150), (230, 520, 60), (500, 790, 70), (520, 500, 45), (210, 790, 40)):
            p.circle(cx, cy, r, "#c62828")
    else:
        p.poly([(360, 300), (400, 520), (300, 640), (420, 800), (340, 1000), (450, 790), (340, 640), (440, 520)],
               "#b71c1c", "thin")
    return svg


FILES = {
    "intro-0.svg": intro_0,
    "intro-1.svg": intro_1,
    "intro-2.svg": intro_2,
    "intro-3.svg": intro_3,
    "intro-4.svg": intro_4,
    "finish-0.svg": finish_0,
    "finish-1.svg": finish_1,
    "finish-2.svg": finish_2,
    "finish-3.svg": finish_3,
    "balloon-left.svg": lambda: balloon("left"),
    "balloon-right.svg": lambda: balloon("right"),
    "balloon-middle.svg": lambda: balloon("middle"),
    "caption.svg": caption,
    "clouds-back.svg": lambda: clouds(False),
    "clouds-front.svg": lambda: clouds(True),
    "badge.svg": badge,
    "attack-claws.svg": lambda: attack("claws"),
    "attack-splat.svg": lambda: attack("splat"),
    "attack-crack.svg": lambda: attack("crack"),
}


def main():
    check = "--check" in sys.argv[1:]
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, draw in FILES.items():
        text = draw().text()
        path = OUT / name
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(name)
        else:
            path.write_text(text)
    if stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
