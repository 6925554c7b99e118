#!/usr/bin/env python3
"""Makes the cat search's art (assets/art/catsearch/*.svg) and its scene file
(assets/scenes/catsearch.json): the room, the things the cats hide behind, the
cats in their colours and the screen's controls. Run from anywhere:
    python3 assets/art/catsearch/make_catsearch.py
The 54 hiding places are the SPOTS list below: change a spot there, run again."""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = os.path.join(HERE, "..", "..", "scenes", "catsearch.json")
ART = "catsearch/"
W, H = 960, 540
OUT = "#3b2a20"  # outline of cats and things


def svg(w, h, body, vb=None):
    vb = vb or f"0 0 {w} {h}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{vb}">\n'
            + body + "\n</svg>\n")


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        f.write(text)


def rect(x, y, w, h, fill, rx=0, stroke=None, sw=2, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    r = f' rx="{rx}"' if rx else ""
    return f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}"{r} fill="{fill}"{s}{extra}/>'


def ell(cx, cy, rx, ry, fill, stroke=None, sw=2, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}"' if stroke else ""
    return f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{fill}"{s}{extra}/>'


def path(d, fill="none", stroke=None, sw=2, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round"' if stroke else ""
    return f'<path d="{d}" fill="{fill}"{s}{extra}/>'


def poly(points, fill, stroke=None, sw=2):
    pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"' if stroke else ""
    return f'<polygon points="{pts}" fill="{fill}"{s}/>'


# ---------------------------------------------------------------- cats
COATS = {
    "orange": dict(fur="#f5a142", dark="#d4691c", light="#ffe6c2", eye="#6cc24a", ear="#f7b9a8"),
    "grey": dict(fur="#9aa7b5", dark="#67727f", light="#e6ebf0", eye="#f2c12e", ear="#f2b6c0"),
    "black": dict(fur="#34323d", dark="#1f1d25", light="#f4f1ea", eye="#a6e35d", ear="#b77b86"),
    "white": dict(fur="#fdfaf4", dark="#d9d1c3", light="#ffffff", eye="#4aa3e0", ear="#f5b5c2"),
    "calico": dict(fur="#fdf7ee", dark="#f09a3e", light="#ffffff", eye="#e6b422", ear="#f5b5c2", patch="#3b3640"),
    "tabby": dict(fur="#b98457", dark="#7a5233", light="#efd6b6", eye="#7cc44a", ear="#e9a99a"),
    "siamese": dict(fur="#f4e7d0", dark="#6b4a3a", light="#fff8ec", eye="#4b9fe8", ear="#6b4a3a"),
}


def eyes(cx1, cx2, cy, c):
    out = []
    for cx in (cx1, cx2):
        out.append(ell(cx, cy, 6.5, 7.5, c["eye"], OUT, 1.6))
        out.append(ell(cx, cy + 0.5, 2.4, 5.6, "#1a1414"))
        out.append(ell(cx + 2, cy - 3, 1.7, 1.7, "#ffffff"))
    return out


def face(cy, c, head_rx):
    """Eyes, nose, mouth and whiskers around a head centred at x 50."""
    out = eyes(38, 62, cy - 2, c)
    out.append(ell(50, cy + 11, 13, 8, c["light"]))
    out.append(path(f"M46.5 {cy+7.5} L53.5 {cy+7.5} L50 {cy+11.5} Z", "#f08a9b", OUT, 1.2))
    out.append(path(f"M50 {cy+11.5} Q47 {cy+16} 43.5 {cy+13.5} M50 {cy+11.5} Q53 {cy+16} 56.5 {cy+13.5}",
                    stroke=OUT, sw=1.5))
    for dy in (-1.5, 2.5):
        out.append(path(f"M38 {cy+12+dy} L{50-head_rx-4} {cy+9+dy*2.2}", stroke=OUT, sw=1.1))
        out.append(path(f"M62 {cy+12+dy} L{50+head_rx+4} {cy+9+dy*2.2}", stroke=OUT, sw=1.1))
    return out


def head_marks(coat, c, cy, rx, ry):
    out = []
    if coat in ("orange", "grey", "tabby"):
        for dx, l in ((-8, 9), (0, 11), (8, 9)):
            out.append(path(f"M{50+dx} {cy-ry+3} L{50+dx*0.8} {cy-ry+3+l}", stroke=c["dark"], sw=3.2))
        out.append(path(f"M{50-rx+3} {cy+2} L{50-rx+11} {cy+4} M{50+rx-3} {cy+2} L{50+rx-11} {cy+4}",
                        stroke=c["dark"], sw=2.6))
    elif coat == "calico":
        out.append(ell(36, cy - 9, 10, 8, c["dark"]))
        out.append(ell(65, cy - 11, 8, 6.5, c["patch"]))
    elif coat == "siamese":
        out.append(ell(50, cy + 6, 17, 12, "#a07a60"))
    elif coat == "black":
        pass
    return out


def ears(c, ys, coat):
    l = [(18, ys + 30), (23, ys), (43, ys + 15)]
    r = [(82, ys + 30), (77, ys), (57, ys + 15)]
    lf = rf = c["fur"]
    if coat == "calico":
        lf, rf = c["dark"], c["patch"]
    if coat == "siamese":
        lf = rf = c["dark"]
    out = [poly(l, lf, OUT, 2.4), poly(r, rf, OUT, 2.4)]
    inner = "#f4a3b4" if coat != "siamese" else "#8a6350"
    out.append(poly([(22, ys + 25), (25, ys + 7), (37, ys + 16)], inner))
    out.append(poly([(78, ys + 25), (75, ys + 7), (63, ys + 16)], inner))
    return out


def cat_sit(coat, mirror, glow=False):
    c = COATS[coat]
    fur = "#ffd23f" if glow else c["fur"]
    body = []
    tail = "M68 102 C94 104 99 80 89 62"
    if glow:
        body.append(path(tail, stroke=fur, sw=9))
        body.append(ell(50, 82, 27, 26, fur))
        body.append(ell(40, 104, 9, 5.5, fur))
        body.append(ell(60, 104, 9, 5.5, fur))
        body.append(poly([(18, 30), (23, 0), (43, 15)], fur))
        body.append(poly([(82, 30), (77, 0), (57, 15)], fur))
        body.append(ell(50, 40, 30, 25, fur))
        body.append(ell(50, 44, 18, 14, "#fff3a6"))
        body.append(path("M50 70 L53 80 L63 82 L53 85 L50 95 L47 85 L37 82 L47 80 Z", "#ffffff"))
    else:
        body.append(path(tail, stroke=OUT, sw=12.5))
        body.append(path(tail, stroke=c["dark"] if coat in ("siamese", "calico") else fur, sw=8.5))
        body.append(ell(50, 82, 27, 26, fur, OUT, 2.4))
        body.append(ell(50, 84, 13, 18, c["light"]))
        if coat in ("orange", "grey", "tabby"):
            body.append(path("M27 76 L36 79 M25 86 L35 88 M73 76 L64 79 M75 86 L65 88", stroke=c["dark"], sw=3))
        if coat == "calico":
            body.append(ell(64, 76, 9, 11, c["patch"]))
            body.append(ell(36, 92, 8, 8, c["dark"]))
        body.append(ell(40, 104, 9, 5.5, c["light"], OUT, 2))
        body.append(ell(60, 104, 9, 5.5, c["light"], OUT, 2))
        body += ears(c, 0, coat)
        body.append(ell(50, 40, 30, 25, fur, OUT, 2.4))
        body += head_marks(coat, c, 40, 30, 25)
        body += face(40, c, 30)
    g = "\n".join(body)
    if mirror:
        g = f'<g transform="translate(100,0) scale(-1,1)">\n{g}\n</g>'
    return svg(100, 110, g)


def cat_peek(coat, glow=False):
    c = COATS[coat]
    fur = "#ffd23f" if glow else c["fur"]
    body = []
    if glow:
        body.append(poly([(16, 38), (22, 4), (44, 22)], fur))
        body.append(poly([(84, 38), (78, 4), (56, 22)], fur))
        body.append(ell(50, 44, 33, 27, fur))
        body.append(ell(28, 72, 12, 7, fur))
        body.append(ell(72, 72, 12, 7, fur))
        body.append(ell(50, 48, 19, 14, "#fff3a6"))
        body.append(path("M50 30 L53 40 L63 42 L53 45 L50 55 L47 45 L37 42 L47 40 Z", "#ffffff"))
    else:
        body += ears(c, 4, coat)
        body.append(ell(50, 44, 33, 27, fur, OUT, 2.4))
        body += head_marks(coat, c, 44, 33, 27)
        body += face(44, c, 33)
        body.append(ell(28, 72, 12, 7, c["light"], OUT, 2))
        body.append(ell(72, 72, 12, 7, c["light"], OUT, 2))
        body.append(path("M24 70 L24 76 M29 69 L29 76 M68 70 L68 76 M73 69 L73 76", stroke=OUT, sw=1.2))
    return svg(100, 80, "\n".join(body))


def make_cats(used):
    """Writes the cat pictures that the scene uses, and takes away the others."""
    pictures = {"glow_sit_l.svg": cat_sit("orange", False, True), "glow_sit_r.svg": cat_sit("orange", True, True),
                "glow_peek.svg": cat_peek("orange", True)}
    for coat in COATS:
        pictures[f"cat_sit_{coat}_l.svg"] = cat_sit(coat, False)
        pictures[f"cat_sit_{coat}_r.svg"] = cat_sit(coat, True)
        pictures[f"cat_peek_{coat}.svg"] = cat_peek(coat)
    for name, text_ in pictures.items():
        if ART + name in used:
            write(name, text_)
        elif os.path.exists(os.path.join(HERE, name)):
            os.remove(os.path.join(HERE, name))


# ---------------------------------------------------------------- the room (behind the cats)
WOOD = "#8b5a36"
WOOD_DARK = "#6b4128"
WOOD_LIGHT = "#a8744a"
BOARD_TOPS = [146, 208, 270, 330]  # bookshelf boards: where the books and cats stand
SHELF_X0, SHELF_X1 = 30, 196


def room():
    b = []
    b.append(rect(0, 0, W, 360, "#fbe4c6"))
    for x in range(0, W, 48):
        b.append(rect(x + 14, 0, 20, 300, "#f7d9b5"))
    for x in range(0, W, 48):
        for y in range(84, 300, 64):
            b.append(ell(x + 38, y, 3, 3, "#efc89c"))
    b.append(rect(0, 300, W, 48, "#f3cfa6"))
    b.append(rect(0, 296, W, 7, "#dcae80"))
    b.append(rect(0, 346, W, 16, "#b5774a"))
    b.append(rect(0, 346, W, 3, "#c98c5c"))
    # floor boards
    b.append(rect(0, 362, W, 178, "#cf9462"))
    for i, y in enumerate(range(362, 540, 30)):
        b.append(rect(0, y, W, 2, "#b57b4c"))
        off = 0 if i % 2 == 0 else 90
        for x in range(off, W, 180):
            b.append(rect(x, y, 2, 30, "#b57b4c"))
    # rug
    b.append(ell(470, 482, 236, 54, "#4f8db3"))
    b.append(ell(470, 482, 220, 46, "#7fb7d8"))
    b.append(ell(470, 482, 190, 36, "#f2c76b"))
    b.append(ell(470, 482, 160, 28, "#e36b5d"))
    b.append(ell(470, 482, 120, 18, "#7fb7d8"))
    # window: the view outside
    b.append(rect(404, 86, 152, 174, "#a9dcf7"))
    b.append(rect(404, 86, 152, 60, "#c9ebff"))
    b.append(ell(428, 108, 14, 14, "#ffe27a"))
    b.append(ell(470, 112, 24, 8, "#ffffff"))
    b.append(ell(488, 108, 16, 7, "#ffffff"))
    b.append(path("M404 230 Q450 196 500 222 Q530 206 556 214 L556 260 L404 260 Z", "#8fd16f"))
    b.append(path("M404 244 Q470 226 556 240 L556 260 L404 260 Z", "#6fbf55"))
    b.append(rect(470, 160, 12, 80, "#8a5a3b"))
    b.append(path("M476 190 L446 160 M476 176 L516 150", stroke="#8a5a3b", sw=6))
    b.append(ell(476, 150, 44, 34, "#5fae4a"))
    b.append(ell(450, 170, 26, 22, "#57a343"))
    b.append(ell(512, 178, 30, 24, "#57a343"))
    b.append(rect(388, 262, 184, 12, "#fffdf8", stroke=OUT, sw=1.5))
    b.append(rect(392, 274, 176, 4, "#e6d9c6"))
    # bookshelf frame and boards
    b.append(rect(20, 80, 186, 272, WOOD, stroke=OUT, sw=2))
    b.append(rect(SHELF_X0, 90, SHELF_X1 - SHELF_X0, 240, WOOD_DARK))
    for y in BOARD_TOPS:
        b.append(rect(SHELF_X0, y, SHELF_X1 - SHELF_X0, 8, WOOD_LIGHT, stroke=OUT, sw=1))
    b.append(rect(20, 80, 186, 10, WOOD_LIGHT, stroke=OUT, sw=1))
    # painting
    b.append(rect(226, 94, 84, 70, "#d9a441", stroke=OUT, sw=2))
    b.append(rect(234, 102, 68, 54, "#bfe6ff"))
    b.append(path("M234 146 Q252 122 270 140 Q286 126 302 138 L302 156 L234 156 Z", "#7cc36b"))
    b.append(ell(288, 114, 7, 7, "#ffcf4a"))
    # small wall shelf (left) and the big one over the sofa
    b.append(rect(226, 226, 116, 8, WOOD_LIGHT, stroke=OUT, sw=1.5))
    b.append(path("M236 234 L236 246 L248 234 M330 234 L330 246 L318 234", WOOD, OUT, 1.2))
    b.append(rect(636, 168, 228, 8, WOOD_LIGHT, stroke=OUT, sw=1.5))
    b.append(path("M650 176 L650 190 L664 176 M850 176 L850 190 L836 176", WOOD, OUT, 1.2))
    # frames over the sofa shelf, a clock, the ropes of the hanging plants
    b.append(rect(672, 86, 50, 62, "#ffffff", stroke=OUT, sw=2))
    b.append(rect(678, 92, 38, 50, "#f6a6b2"))
    b.append(ell(697, 112, 9, 9, "#ffe27a"))
    b.append(rect(746, 96, 70, 50, "#ffffff", stroke=OUT, sw=2))
    b.append(rect(752, 102, 58, 38, "#9fd3a8"))
    b.append(path("M752 140 L772 116 L788 132 L798 122 L810 140 Z", "#5e9e6a"))
    b.append(ell(858, 106, 22, 22, "#ffffff", OUT, 3))
    b.append(path("M858 106 L858 92 M858 106 L868 112", stroke=OUT, sw=2.5))
    b.append(path("M336 56 L326 100 M336 56 L346 100 M920 56 L910 104 M920 56 L930 104", stroke="#8a6a4a", sw=1.5))
    # cabinet (left of the table) behind its open drawer
    b.append(rect(210, 300, 90, 62, "#d98b5f", stroke=OUT, sw=2))
    b.append(rect(206, 296, 98, 8, "#b86f47", stroke=OUT, sw=1.5))
    b.append(rect(220, 314, 70, 18, "#5a3a24"))
    # inside of the little cat house on the wall
    b.append(rect(892, 190, 56, 46, "#5a3a24"))
    # inside of the big box, behind the cats in it
    b.append(poly([(20, 424), (152, 424), (146, 446), (26, 446)], "#8a5f36"))
    return svg(W, H, "\n".join(b))


# ---------------------------------------------------------------- things in front of the cats
def tall_book(x, bottom, w, h, colour):
    return [rect(x, bottom - h, w, h, colour, stroke=OUT, sw=1),
            rect(x + 1.5, bottom - h + 6, w - 3, 3, "#ffffff", extra=' fill-opacity="0.55"'),
            rect(x + 1.5, bottom - 10, w - 3, 2, "#ffffff", extra=' fill-opacity="0.4"')]


def low_stack(x, bottom, w, colours):
    out = []
    for i, c in enumerate(colours):
        inset = (i % 2) * 3
        out.append(rect(x + inset, bottom - 6 * (i + 1), w - 3 - inset, 6, c, stroke=OUT, sw=1))
        out.append(rect(x + inset + w - 9, bottom - 6 * (i + 1) + 1.5, 3, 3, "#ffffff", extra=' fill-opacity="0.5"'))
    return out


BOOK_COLOURS = ["#d9534f", "#3a7bd5", "#5cb85c", "#f0ad4e", "#8e6bbf", "#2bb3a3", "#e86a9a", "#f2d04b"]
# Each bookshelf compartment: tall books ("T", width, height) and low stacks ("L", width).
SHELVES = [
    [("T", 9, 44), ("T", 9, 40), ("L", 38), ("T", 12, 46), ("L", 38), ("T", 10, 42), ("T", 10, 38), ("L", 38)],
    [("L", 38), ("T", 8, 42), ("T", 8, 40), ("L", 38), ("T", 11, 44), ("T", 11, 38), ("L", 38), ("T", 14, 44)],
    [("T", 14, 42), ("L", 38), ("T", 10, 44), ("T", 10, 40), ("L", 38), ("T", 16, 42), ("L", 38)],
    [("L", 38), ("T", 11, 44), ("T", 11, 40), ("L", 38), ("T", 12, 44), ("L", 38), ("T", 9, 40), ("T", 9, 36)],
]


def bookshelf_books():
    """Books in front, and the x of every low stack (a cat peeks over each)."""
    out, stacks = [], []
    k = 0
    for shelf, bottom in zip(SHELVES, BOARD_TOPS):
        x = SHELF_X0
        for item in shelf:
            if item[0] == "T":
                out += tall_book(x, bottom, item[1], item[2], BOOK_COLOURS[k % len(BOOK_COLOURS)])
                x += item[1]
            else:
                cs = [BOOK_COLOURS[(k + 3) % 8], BOOK_COLOURS[(k + 5) % 8]]
                out += low_stack(x, bottom, item[1], cs)
                stacks.append((x, item[1], bottom))
                x += item[1]
            k += 1
        assert x <= SHELF_X1 + 0.5, (x, shelf)
    return out, stacks


def pot_plant(x, bottom, w, h, leaf_h, pot="#d9734e", leaf="#4fa84a"):
    out = []
    cx = x + w / 2
    for i, (dx, rot, l) in enumerate(((-0.35, -35, 0.9), (0.0, 0, 1.0), (0.35, 35, 0.9), (-0.2, -15, 0.8),
                                      (0.2, 15, 0.8))):
        lx, ly = cx + dx * w, bottom - h - leaf_h * l / 2
        out.append(ell(lx, ly, w * 0.16, leaf_h * l / 2, leaf if i % 2 == 0 else "#3f9440", OUT, 1,
                       f' transform="rotate({rot} {lx:.1f} {bottom - h:.1f})"'))
    out.append(poly([(x, bottom - h), (x + w, bottom - h), (x + w * 0.86, bottom), (x + w * 0.14, bottom)], pot, OUT,
                    1.5))
    out.append(rect(x - 2, bottom - h, w + 4, 6, "#e88a62", stroke=OUT, sw=1.2))
    return out


def curtain(points, folds):
    out = [poly(points, "#e4574f", OUT, 2)]
    for d in folds:
        out.append(path(d, stroke="#c2423b", sw=4))
    return out


def window_middle():
    """The tree's near leaves, the window's frame and the curtains: in front of
    the cats at the window, behind the cats on the table."""
    out = []
    for cx, cy, rx, ry in ((451, 158, 30, 11), (430, 150, 12, 10), (472, 152, 12, 9),
                           (517, 212, 32, 11), (496, 206, 12, 9), (540, 206, 12, 9)):
        out.append(ell(cx, cy, rx, ry, "#4c9a3d"))
        out.append(ell(cx - rx * 0.3, cy - 2, rx * 0.4, ry * 0.6, "#66b552"))
    for x, y, w, h in ((396, 78, 168, 8), (396, 78, 8, 184), (556, 78, 8, 184), (478, 86, 4, 176), (404, 170, 152, 4)):
        out.append(rect(x, y, w, h, "#fffdf8", stroke=OUT, sw=1))
    out += curtain([(346, 70), (416, 70), (410, 150), (402, 240), (414, 356), (344, 356)],
                   ["M366 76 L362 350", "M388 76 L384 350"])
    out += curtain([(614, 70), (544, 70), (550, 150), (558, 240), (546, 356), (616, 356)],
                   ["M594 76 L598 350", "M572 76 L576 350"])
    out.append(rect(336, 64, 288, 8, "#8a5a3b", rx=4, stroke=OUT, sw=1.5))
    out.append(ell(336, 68, 8, 8, "#d9a441", OUT, 1.5))
    out.append(ell(624, 68, 8, 8, "#d9a441", OUT, 1.5))
    # radiator under the sill
    out.append(rect(424, 300, 112, 46, "#f4f4f4", rx=4, stroke=OUT, sw=1.5))
    for x in range(432, 530, 12):
        out.append(rect(x, 304, 6, 38, "#dcdcdc", rx=2))
    return out


def window_front():
    return pot_plant(462, 264, 34, 22, 26, pot="#5b8fd9", leaf="#e85a7a")


def hanging_pot(x, y, w):
    out = []
    for i in range(4):
        lx = x + 4 + i * (w - 8) / 3
        out.append(path(f"M{lx:.1f} {y + 20} q{-6 + i * 4} 20 {2 - i} 40", stroke="#3f9440", sw=4))
        out.append(ell(lx + 2 - i, y + 44 + (i % 2) * 8, 5, 7, "#4fa84a", OUT, 0.8))
    out.append(poly([(x, y), (x + w, y), (x + w - 5, y + 26), (x + 5, y + 26)], "#e07b54", OUT, 1.5))
    out.append(rect(x - 2, y, w + 4, 6, "#f0956c", stroke=OUT, sw=1.2))
    return out


def low_item(kind, x, bottom, w, h):
    """A low thing on a shelf or a table that a cat can peek over."""
    if kind == "bowl":
        return [ell(x + w * 0.3, bottom - h + 4, w * 0.18, 6, "#e74c3c", OUT, 1),
                ell(x + w * 0.55, bottom - h + 3, w * 0.17, 6, "#f1c40f", OUT, 1),
                ell(x + w * 0.75, bottom - h + 5, w * 0.15, 5, "#7dc242", OUT, 1),
                path(f"M{x} {bottom - h + 6} L{x + w} {bottom - h + 6} Q{x + w * 0.9} {bottom} {x + w / 2} {bottom} "
                     f"Q{x + w * 0.1} {bottom} {x} {bottom - h + 6} Z", "#5fb3d9", OUT, 1.5)]
    if kind == "tin":
        return [rect(x, bottom - h, w, h, "#d94f6c", rx=3, stroke=OUT, sw=1.5),
                rect(x - 2, bottom - h, w + 4, 5, "#f28aa0", rx=2, stroke=OUT, sw=1),
                ell(x + w / 2, bottom - h / 2 + 2, w * 0.22, h * 0.25, "#ffd9e1")]
    if kind == "basket":
        out = [rect(x, bottom - h, w, h, "#c8934f", rx=4, stroke=OUT, sw=1.5)]
        for i in range(1, 4):
            out.append(rect(x + 2, bottom - h + i * h / 4, w - 4, 1.5, "#a8743a"))
        return out
    if kind == "books":
        return low_stack(x, bottom, w, ["#3a7bd5", "#f0ad4e", "#5cb85c"][: max(1, int(h // 6))])
    if kind == "jars":
        out = []
        for i, c in enumerate(("#f2d04b", "#e86a5a", "#7cc38b")):
            jx = x + i * w / 3
            out.append(rect(jx + 1, bottom - h, w / 3 - 2, h, c, rx=3, stroke=OUT, sw=1.2))
            out.append(rect(jx, bottom - h, w / 3, 5, "#ffffff", rx=2, stroke=OUT, sw=1))
        return out
    raise ValueError(kind)


def wall_shelves_front():
    out = []
    # over the sofa: low things with tall ones between
    out += low_item("bowl", 650, 168, 44, 18)
    out += [rect(702, 120, 16, 48, "#8e6bbf", rx=6, stroke=OUT, sw=1.5), ell(710, 116, 10, 8, "#f7a1c4", OUT, 1)]
    out += low_item("tin", 730, 168, 42, 18)
    out += [rect(782, 132, 8, 36, "#fff3c4", stroke=OUT, sw=1), ell(786, 128, 3, 5, "#ffb02e")]
    out += low_item("books", 800, 168, 46, 18)
    out += low_item("jars", 850, 168, 12, 12)
    # the small one on the left
    out += low_item("basket", 228, 226, 34, 17)
    out += low_item("jars", 266, 226, 36, 16)
    out += low_item("tin", 306, 226, 34, 17)
    return out


def cabinet_front():
    out = [rect(216, 328, 58, 22, "#e09a6e", rx=2, stroke=OUT, sw=1.5), ell(245, 339, 4, 3, "#8a5a3b", OUT, 1)]
    # a lamp on the cabinet and a few books
    out += [poly([(214, 252), (238, 252), (246, 276), (206, 276)], "#ffd36b", OUT, 1.5),
            rect(224, 276, 4, 16, "#8a5a3b"), ell(226, 294, 12, 3, "#8a5a3b", OUT, 1)]
    out += low_stack(250, 296, 28, ["#2bb3a3", "#e86a9a"])
    return out


def middle():
    """Between the two groups of cats: what the cats at the window and behind
    the sofa hide behind, and what the cats on the seat and the table sit before."""
    return svg(W, H, "\n".join(window_middle() + [
        rect(640, 236, 260, 96, "#5b9bcc", rx=18, stroke=OUT, sw=2),
        rect(652, 244, 236, 10, "#7db3dc", rx=5),
    ]))


def sofa_front():
    out = []
    for x0, w, c in ((652, 72, "#f2c14e"), (744, 68, "#e86a5a"), (832, 58, "#7cc38b")):
        out.append(rect(x0, 266, w, 70, c, rx=12, stroke=OUT, sw=1.5))
        out.append(ell(x0 + w / 2, 301, 5, 5, "#ffffff", extra=' fill-opacity="0.6"'))
    out.append(rect(640, 322, 260, 50, "#4a86b5", rx=8, stroke=OUT, sw=1.5))
    out.append(rect(640, 366, 260, 54, "#3f78a3", rx=6, stroke=OUT, sw=1.5))
    for x in (650, 880):
        out.append(rect(x, 420, 10, 14, "#5a3a24"))
    for x in (618, 876):
        out.append(rect(x, 286, 46, 134, "#4780ad", rx=16, stroke=OUT, sw=2))
        out.append(rect(x + 6, 292, 34, 8, "#6aa0c9", rx=4))
    # a blanket heaped on the left arm
    out.append(path("M612 300 Q616 272 640 276 Q662 270 670 292 L668 318 Q640 326 612 316 Z", "#c86bb0", OUT, 1.5))
    out.append(path("M620 290 L662 286 M618 304 L664 300", stroke="#f3b6e3", sw=3))
    return out


def table_front():
    out = []
    out.append(rect(278, 450, 10, 56, WOOD, stroke=OUT, sw=1))
    out.append(rect(436, 450, 10, 56, WOOD, stroke=OUT, sw=1))
    pts = f"M254 358 L470 358 L462 452 " + " ".join(
        f"Q{462 - i * 20 - 10} 462 {462 - (i + 1) * 20} 452" for i in range(10)) + " Z"
    out.append(path(pts, "#fff6e6", OUT, 1.5))
    out.append(path("M266 440 " + " ".join(f"Q{266 + i * 19 + 9.5} 450 {266 + (i + 1) * 19} 440" for i in range(10)),
                    stroke="#e4574f", sw=3))
    out.append(rect(254, 356, 216, 6, "#f3e3c9", stroke=OUT, sw=1))
    # teapot, fruit bowl and a vase of flowers on the cloth
    out += [ell(312, 344, 24, 16, "#6cc0c9", OUT, 1.5), ell(312, 328, 9, 4, "#8fd6dd", OUT, 1),
            path("M334 340 Q348 332 346 322", stroke=OUT, sw=5), path("M334 340 Q348 332 346 322", stroke="#6cc0c9", sw=3),
            path("M289 338 Q278 344 288 352", stroke="#6cc0c9", sw=4)]
    out += low_item("bowl", 368, 358, 50, 22)
    out += [rect(436, 322, 16, 36, "#f2d04b", rx=6, stroke=OUT, sw=1.5)]
    for dx, dy, c in ((-8, -6, "#e86a9a"), (0, -14, "#ffffff"), (8, -6, "#8e6bbf"), (0, -2, "#e74c3c")):
        out.append(path(f"M444 322 L{444 + dx} {310 + dy}", stroke="#3f9440", sw=2))
        out.append(ell(444 + dx, 308 + dy, 5, 5, c, OUT, 1))
    return out


def floor_front():
    out = []
    # the big open box, the small box, books and a backpack
    out.append(poly([(20, 424), (-2, 398), (30, 402), (40, 424)], "#d9a66a", OUT, 1.5))
    out.append(poly([(152, 424), (172, 400), (142, 404), (134, 424)], "#d9a66a", OUT, 1.5))
    out.append(rect(16, 440, 140, 98, "#c9955b", stroke=OUT, sw=2))
    out.append(rect(16, 432, 140, 10, "#d9a66a", stroke=OUT, sw=1.5))
    out.append(rect(76, 442, 20, 96, "#e8c48f"))
    out.append(rect(162, 474, 66, 64, "#b98449", stroke=OUT, sw=2))
    out.append(rect(162, 474, 66, 8, "#caa06a", stroke=OUT, sw=1))
    out += low_stack(232, 538, 42, ["#8e6bbf", "#f2d04b", "#3a7bd5", "#e86a5a", "#5cb85c", "#f0ad4e"])
    out.append(path("M172 446 L172 410 Q172 392 196 392 Q220 392 220 410 L220 446 Z", "#3fae7a", OUT, 1.5))
    out.append(rect(180, 418, 32, 20, "#2f8d62", rx=4, stroke=OUT, sw=1))
    # magazines and a plant on the floor, the basket with yarn
    for i, c in enumerate(("#e4574f", "#ffffff", "#5b8fd9", "#f2d04b", "#7cc38b")):
        out.append(rect(478 + (i % 2) * 3, 440 - i * 6, 40, 6, c, stroke=OUT, sw=1))
    out += pot_plant(516, 450, 40, 30, 44)
    out.append(path("M474 464 L564 464 L556 520 L482 520 Z", "#c8934f", OUT, 2))
    for y in (476, 490, 504):
        out.append(path(f"M478 {y} L560 {y}", stroke="#a8743a", sw=2))
    out.append(ell(578, 526, 12, 12, "#e86a9a", OUT, 1.5))
    out.append(path("M569 519 Q578 528 587 521 M568 528 Q578 535 588 530", stroke="#f6b3cc", sw=1.5))
    # a cat bed by the poufs
    out.append(path("M596 536 L596 512 Q596 500 610 500 L648 500 Q662 500 662 512 L662 536 Z", "#e4574f", OUT, 1.5))
    out.append(rect(602, 506, 54, 6, "#f39088", rx=3))
    # poufs, a watering can and the tall plant
    out.append(ell(685, 500, 46, 30, "#f0ad4e", OUT, 2))
    out.append(ell(685, 490, 40, 14, "#f6c46f"))
    out.append(ell(810, 508, 40, 26, "#8e6bbf", OUT, 2))
    out.append(ell(810, 498, 34, 11, "#a98ad1"))
    out.append(path("M866 496 L904 496 L900 530 L870 530 Z", "#5cb85c", OUT, 1.5))
    out.append(path("M904 504 L930 486", stroke=OUT, sw=5))
    out.append(path("M904 504 L930 486", stroke="#5cb85c", sw=3))
    out.append(path("M868 500 Q852 490 866 480", stroke="#5cb85c", sw=3))
    out += pot_plant(918, 532, 40, 48, 110, pot="#c0563a", leaf="#3f9a45")
    return out


def wall_house():
    """A little house on the wall; its round door shows a cat's face."""
    return [path("M890 190 L950 190 L950 236 L890 236 Z M935 214 A15 15 0 1 0 905 214 A15 15 0 1 0 935 214 Z",
                 "#f2c14e", OUT, 2, ' fill-rule="evenodd"'),
            poly([(882, 192), (920, 162), (958, 192)], "#e4574f", OUT, 2),
            ell(920, 214, 16, 16, "none", OUT, 2), rect(902, 232, 36, 4, "#8a5a3b")]


def front():
    books, _ = bookshelf_books()
    body = books + window_front() + hanging_pot(318, 98, 36) + hanging_pot(902, 102, 36)
    body += wall_shelves_front() + wall_house() + cabinet_front() + sofa_front() + table_front() + floor_front()
    return svg(W, H, "\n".join(b for b in body if b))


# ---------------------------------------------------------------- the 54 hiding places
# (x, y, width, pose, coat, facing, layer): the cat's box in the picture. Layer 1
# cats sit behind the middle art (curtains, window frame, the sofa's back); layer 2
# cats sit in front of it, on the seat and on the table.
def spots():
    out = []
    _, stacks = bookshelf_books()
    coats = ["orange", "white", "grey", "calico", "siamese", "tabby", "orange", "white", "calico", "grey", "siamese",
             "tabby"]
    for (x, w, bottom), coat in zip(stacks, coats):
        out.append((x + (w - 38) / 2, bottom - 30.4, 38, "peek", coat, "l", 1))
    out += [
        (434, 134, 34, "peek", "orange", "l", 1),   # in the tree outside
        (500, 188, 34, "peek", "black", "l", 1),
        (392, 220.2, 38, "sit", "grey", "r", 1),    # on the sill, behind a curtain
        (530, 220.2, 38, "sit", "tabby", "l", 1),
        (484, 225, 34, "sit", "black", "l", 1),     # behind the flower pot on the sill
        (440, 282, 38, "peek", "calico", "l", 1),   # behind the radiator
        (490, 282, 38, "peek", "orange", "l", 1),
        (322, 82, 32, "peek", "grey", "l", 1),      # in the hanging pots
        (904, 86, 32, "peek", "black", "l", 1),
        (654, 128.4, 36, "sit", "grey", "l", 1),    # on the shelf over the sofa
        (733, 128.4, 36, "sit", "black", "r", 1),
        (805, 128.4, 36, "sit", "orange", "l", 1),
        (229, 190.8, 32, "sit", "black", "r", 1),   # on the small shelf
        (268, 190.8, 32, "sit", "orange", "l", 1),
        (307, 190.8, 32, "sit", "tabby", "l", 1),
        (227, 308, 36, "peek", "white", "l", 1),    # in the cabinet's drawer
        (242, 261, 32, "sit", "grey", "l", 1),      # on the cabinet, by the lamp
        (670, 212, 46, "peek", "orange", "l", 1),   # behind the sofa's back
        (760, 214, 44, "peek", "white", "l", 1),
        (842, 214, 44, "peek", "calico", "l", 1),
        (590, 372, 44, "sit", "white", "l", 1),     # behind the sofa's arm
        (294, 452, 38, "peek", "orange", "l", 1),   # under the tablecloth
        (386, 452, 38, "peek", "white", "l", 1),
        (28, 404, 46, "peek", "white", "l", 1),     # in the big box
        (98, 404, 46, "peek", "grey", "l", 1),
        (186, 446, 40, "sit", "siamese", "l", 1),   # behind the small box
        (234, 484, 36, "peek", "black", "l", 1),    # behind the books on the floor
        (196, 382, 40, "sit", "orange", "l", 1),    # behind the backpack
        (481, 398, 36, "peek", "grey", "l", 1),     # behind the magazines
        (548, 394, 36, "sit", "calico", "l", 1),    # behind the floor plant
        (497, 440, 44, "peek", "orange", "l", 1),   # in the basket
        (680, 446, 44, "sit", "white", "l", 1),     # behind the poufs
        (789, 460, 42, "peek", "black", "l", 1),
        (872, 466, 40, "sit", "grey", "l", 1),      # behind the watering can
        (900, 196, 40, "peek", "orange", "l", 1),   # in the little house on the wall
        (607, 474, 44, "peek", "calico", "l", 1),   # in the cat bed
        (320, 318.4, 36, "sit", "black", "r", 2),   # on the table, behind the teapot
        (373, 318, 40, "peek", "grey", "l", 2),     # behind the fruit
        (414, 321, 34, "sit", "orange", "l", 2),    # behind the vase
        (716, 296, 36, "sit", "black", "l", 2),     # between the sofa's cushions
        (804, 296, 36, "sit", "grey", "r", 2),
        (622, 256, 40, "peek", "tabby", "l", 2),    # behind the blanket on the arm
    ]
    assert len(out) == 54, len(out)
    return out


def place_node(number, spot):
    x, y, w, pose, coat, facing, _ = spot
    h = round(w * (1.1 if pose == "sit" else 0.8), 2)
    cat = f"{ART}cat_{pose}_{coat}_{facing}.svg" if pose == "sit" else f"{ART}cat_peek_{coat}.svg"
    glow = f"{ART}glow_{pose}_{facing}.svg" if pose == "sit" else f"{ART}glow_peek.svg"
    return {"name": f"q{number}", "x": round(x, 2), "y": round(y, 2), "children": [
        # Under the cat: the golden outline the "Show cat" hint uncovers as the cat fades.
        {"name": "glow", "w": w, "h": h, "art": glow, "hit": False},
        {"name": "qq", "w": w, "h": h, "art": cat},
    ]}


# ---------------------------------------------------------------- controls and panels
def button_svg(w, h, colour, dark):
    r = h * 0.42
    return svg(w, h, "\n".join([
        rect(1, 3, w - 2, h - 4, dark, rx=r),
        rect(1, 1, w - 2, h - 6, colour, rx=r, stroke=OUT, sw=1.5),
        rect(r * 0.6, 4, w - r * 1.2, (h - 6) * 0.32, "#ffffff", rx=(h - 6) * 0.16, extra=' fill-opacity="0.3"'),
    ]))


BUTTONS = {
    "orange": ("#f28c28", "#b95f12"), "blue": ("#3a8fd9", "#23609a"), "green": ("#4cb84c", "#2f7f2f"),
    "teal": ("#2bb3a3", "#1b7a6f"), "red": ("#e0533f", "#a3321f"), "yellow": ("#f7c948", "#c3931a"),
    "grey": ("#9aa7b5", "#67727f"),
}


def panel_svg(w, h, fill="#fff7e8", border="#f28c28"):
    return svg(w, h, "\n".join([
        rect(4, 8, w - 8, h - 10, "#000000", rx=24, extra=' fill-opacity="0.18"'),
        rect(3, 3, w - 6, h - 10, fill, rx=22, stroke=border, sw=5),
        rect(14, 14, w - 28, h - 32, "none", rx=16, stroke="#f6d9a8", sw=2),
    ]))


def bar_svg():
    b = [rect(0, 0, W, 56, "#6b3f2a"), rect(0, 0, W, 6, "#8a5538"), rect(0, 50, W, 6, "#4e2c1d")]
    for x in (58, 176, 294):
        b.append(rect(x, 5, 110, 46, "#4e2c1d", rx=12))
        b.append(rect(x + 2, 7, 106, 42, "#7d4b33", rx=11))
    for i in range(0, W, 24):
        b.append(rect(i, 53, 12, 3, "#3f2317"))
    return svg(W, 56, "\n".join(b))


def bulb_svg():
    return svg(40, 40, "\n".join([
        ell(20, 16, 12, 12, "#ffe066", OUT, 2),
        rect(14, 26, 12, 8, "#b0b8c4", rx=2, stroke=OUT, sw=1.5),
        path("M16 30 L24 30", stroke=OUT, sw=1),
        path("M20 1 L20 -2 M5 6 L3 4 M35 6 L37 4", stroke="#ffe066", sw=2),
        ell(16, 12, 3, 4, "#ffffff", extra=' fill-opacity="0.7"'),
    ]))


def loupe_svg():
    return svg(40, 40, "\n".join([
        path("M26 26 L37 37", stroke=OUT, sw=6), path("M26 26 L37 37", stroke="#8a5a3b", sw=4),
        ell(17, 17, 12, 12, "#c9ebff", OUT, 3), ell(13, 13, 4, 4, "#ffffff", extra=' fill-opacity="0.8"'),
    ]))


def eye_svg():
    return svg(40, 40, "\n".join([
        path("M2 20 Q20 2 38 20 Q20 38 2 20 Z", "#ffffff", OUT, 2),
        ell(20, 20, 8, 8, "#6cc24a", OUT, 1.5), ell(20, 20, 3, 5, "#1a1414"),
    ]))


def ribbon_svg():
    return svg(300, 64, "\n".join([
        poly([(0, 14), (30, 14), (30, 58), (0, 58), (12, 36)], "#c2423b", OUT, 1.5),
        poly([(300, 14), (270, 14), (270, 58), (300, 58), (288, 36)], "#c2423b", OUT, 1.5),
        rect(20, 4, 260, 48, "#e4574f", rx=10, stroke=OUT, sw=2),
        path("M40 10 L260 10", stroke="#f39088", sw=3),
        path("M30 20 l4 -8 l4 8 l-8 -5 l8 0 Z M262 20 l4 -8 l4 8 l-8 -5 l8 0 Z", "#ffe066"),
    ]))


def miss_svg():
    return svg(90, 60, "\n".join([
        ell(45, 30, 42, 26, "#ffffff", OUT, 2),
        ell(22, 22, 14, 12, "#ffffff"), ell(66, 20, 16, 13, "#ffffff"),
        path("M32 16 L58 44 M58 16 L32 44", stroke="#e0533f", sw=8),
    ]))


def badge_svg():
    c = COATS["orange"]
    body = ears(c, 2, "orange") + [ell(50, 50, 34, 30, c["fur"], OUT, 3)] + head_marks("orange", c, 50, 34, 30) \
        + face(50, c, 34)
    return svg(100, 90, "\n".join(body))


def sleeping_cat_svg():
    c = COATS["grey"]
    return svg(140, 80, "\n".join([
        ell(70, 56, 56, 22, c["fur"], OUT, 2.5),
        path("M118 60 Q138 40 118 30", stroke=OUT, sw=11), path("M118 60 Q138 40 118 30", stroke=c["fur"], sw=7),
        poly([(24, 40), (30, 16), (46, 32)], c["fur"], OUT, 2), poly([(58, 36), (56, 14), (40, 28)], c["fur"], OUT, 2),
        ell(40, 46, 24, 20, c["fur"], OUT, 2.5),
        path("M28 46 Q32 50 36 46 M44 46 Q48 50 52 46", stroke=OUT, sw=2),
        path("M38 54 L42 54 L40 57 Z", "#f08a9b"),
        path("M84 10 L96 10 L84 22 L96 22 M100 0 L108 0 L100 8 L108 8", stroke="#3a8fd9", sw=2.5),
    ]))


def stars_svg():
    b = []
    for x, y, s, col in ((36, 40, 12, "#ffd23f"), (464, 44, 14, "#ffd23f"), (70, 340, 10, "#e86a9a"),
                         (440, 330, 11, "#3a8fd9"), (250, 106, 9, "#5cb85c"), (34, 190, 8, "#e86a9a"),
                         (466, 190, 9, "#5cb85c")):
        pts = []
        for k in range(10):
            r = s if k % 2 == 0 else s * 0.45
            a = math.pi / 2 + k * math.pi / 5
            pts.append((x + r * math.cos(a), y - r * math.sin(a)))
        b.append(poly(pts, col, OUT, 1))
    return svg(500, 400, "\n".join(b))


def make_ui_art():
    write("bar.svg", bar_svg())
    write("bulb.svg", bulb_svg())
    write("loupe.svg", loupe_svg())
    write("eye.svg", eye_svg())
    write("ribbon.svg", ribbon_svg())
    write("miss.svg", miss_svg())
    write("badge.svg", badge_svg())
    write("sleeping_cat.svg", sleeping_cat_svg())
    write("stars.svg", stars_svg())


# ---------------------------------------------------------------- the scene
def text(name, x, y, w, h, words, size, color="#ffffff", bold=True, align="center", **kw):
    d = {"name": name, "kind": "text", "x": x, "y": y, "w": w, "h": h, "text": words, "size": size,
         "color": color, "bold": bold, "align": align, "hit": False}
    d.update(kw)
    return d


def label(name, w, h, words, size, color="#ffffff"):
    return text(name, 0, round((h - size * 1.2) / 2, 1), w, h, words, size, color)


# Pictures keep their proportions when drawn into a box, so each button and
# panel size has its own picture; these are written after the scene is made.
SIZED_ART = {}


def button_art(colour, w, h):
    name = f"button_{colour}_{w}x{h}.svg"
    SIZED_ART[name] = button_svg(w, h, *BUTTONS[colour])
    return ART + name


def panel_art(w, h, border="#f28c28"):
    name = f"panel_{w}x{h}.svg"
    SIZED_ART[name] = panel_svg(w, h, border=border)
    return ART + name


def button(name, x, y, w, h, colour, label_name, words, size, extra=None, **kw):
    d = {"name": name, "x": x, "y": y, "w": w, "h": h, "art": button_art(colour, w, h),
         "children": [label(label_name, w, h, words, size)] + (extra or [])}
    d.update(kw)
    return d


def icon(name, x, y, w, h, art):
    return {"name": name, "x": x, "y": y, "w": w, "h": h, "art": ART + art, "hit": False}


def scene():
    places = [place_node(i + 1, s) for i, s in enumerate(spots())]
    behind = [p for p, s in zip(places, spots()) if s[6] == 1]
    on_seat = [p for p, s in zip(places, spots()) if s[6] == 2]
    # q1..q54 keep the order of their numbers: the front group's cats are the last ones.
    assert [p["name"] for p in behind + on_seat] == [f"q{i}" for i in range(1, 55)]
    qwer = {"name": "qwer", "w": W, "h": H, "art": ART + "room.svg", "children":
            behind + [{"name": "middle", "w": W, "h": H, "art": ART + "middle.svg", "hit": False}] + on_seat
            + [{"name": "front", "w": W, "h": H, "art": ART + "front.svg", "hit": False}]}

    intro = {"name": "intro", "x": 250, "y": 52, "w": 460, "h": 300, "art": panel_art(460, 300), "hit": False,
             "children": [
                 text("title", 20, 26, 420, 44, "Найди всех котиков!", 34, "#c2423b"),
                 text("titleEn", 20, 70, 420, 28, "Find all the cats!", 20, "#8a5a3b"),
                 icon("cat", 60, 108, 90, 99, "cat_sit_orange_l.svg"),
                 icon("cat2", 318, 128, 86, 69, "cat_peek_grey.svg"),
                 text("hint", 150, 118, 170, 120, "54 котика спрятались в комнате. Найди их быстрее всех!", 17,
                      "#5a3a24", bold=False),
                 text("hintEn", 40, 232, 380, 44, "54 cats are hiding in the room. Tap each one you spot!", 15,
                      "#8a5a3b", bold=False),
             ]}
    neve = {"name": "neve", "x": 480, "y": 104, "frames": 16, "loop": False, "hit": False,
            "keys": [{"frame": 1, "scaleX": 0.4, "scaleY": 0.4, "alpha": 1},
                     {"frame": 4, "scaleX": 1.15, "scaleY": 1.15, "alpha": 1},
                     {"frame": 7, "scaleX": 1, "scaleY": 1, "alpha": 1},
                     {"frame": 11, "scaleX": 1, "scaleY": 1, "alpha": 1},
                     {"frame": 15, "scaleX": 0.9, "scaleY": 0.9, "alpha": 0},
                     {"frame": 16, "scaleX": 1, "scaleY": 1, "alpha": 1}],
            "children": [dict(icon("mark", -45, -30, 90, 60, "miss.svg"), show=[2, 15])]}
    pl_w, pl_h = 300, 102
    pl = {"name": "pl", "x": 330, "y": 15.3, "w": pl_w, "h": pl_h, "art": button_art("green", pl_w, pl_h),
          "scaleX": 100 / pl_w, "scaleY": 34.15 / pl_h, "visible": False,
          # Drawn at its pause size, shrunk to its normal one, so the big button stays sharp.
          "children": [label("pau", pl_w, pl_h, "Старт", 44)]}
    mep = {"name": "mep", "x": 600, "y": 60, "w": 350, "h": 310, "art": panel_art(350, 310, "#3a8fd9"), "visible": False,
           "children": [
               icon("bulb", 22, 18, 40, 40, "bulb.svg"),
               text("baks", 66, 16, 90, 44, "3", 32, "#3a2618", align="left"),
               button("marker", 20, 72, 310, 52, "orange", "pokaz", "Показать кота", 20,
                      [icon("eye", 12, 6, 40, 40, "eye.svg"), text("cost", 250, 14, 50, 26, "−3", 20)]),
               button("lupa", 20, 132, 310, 52, "teal", "lupa11", "Лупа", 20,
                      [icon("glass", 12, 6, 40, 40, "loupe.svg"), text("cost", 250, 14, 50, 26, "−1", 20)]),
               text("al2", 20, 188, 310, 32, "Мало подсказок для «Показать кота»\nNot enough hints for «Show cat»",
                    12, "#c2423b"),
               text("al1", 20, 220, 310, 22, "Подсказки закончились · No hints left", 13, "#c2423b"),
               button("so", 20, 248, 150, 44, "blue", "ssi", "Сообщество", 16),
               button("nazz", 180, 248, 150, 44, "red", "label", "Выход · Exit", 16),
           ]}
    paus = {"name": "paus", "x": 250, "y": 100, "w": 460, "h": 290, "art": panel_art(460, 290), "visible": False,
            "children": [
                text("ov", 20, 26, 420, 70, "Отдохни и возвращайся!\nКотики ждут тебя!", 24, "#5a3a24"),
                icon("sleeper", 160, 104, 140, 80, "sleeping_cat.svg"),
                button("si", 100, 206, 260, 48, "blue", "si", "игры сообщества", 17),
            ]}
    pob = {"name": "pob", "x": 230, "y": 66, "w": 500, "h": 400, "art": panel_art(500, 400, "#e4574f"), "visible": False,
           "children": [
               icon("stars", 0, 0, 500, 400, "stars.svg"),
               text("ud", 56, 30, 388, 64, "Вот это удача! Ты нашёл всех котиков!", 22, "#c2423b"),
               text("rez", 40, 108, 420, 176, "", 26, "#3a2618", wrap=False),
               button("zao", 165, 310, 170, 56, "orange", "zao", "Меню", 24),
           ]}
    children = [
        {"name": "bg", "w": W, "h": H, "fill": "#f6c98f", "hit": False},
        {"name": "bgRoom", "w": W, "h": H, "art": ART + "room.svg", "alpha": 0.45, "hit": False},
        intro,
        button("zzz", 290, 378, 180, 66, "orange", "label", "Играть", 28),
        button("zzzz", 490, 378, 180, 66, "blue", "label", "English", 26),
        qwer,
        {"name": "neve1", "frames": 26, "actions": {"26": "stop"}, "hit": False},
        {"name": "ch", "w": W, "h": 56, "art": ART + "bar.svg", "hit": False},
        icon("okok", 6, 6, 50, 45, "badge.svg"),
        text("tna", 60, 6, 106, 18, "Найдено", 14, "#ffe2b8", bold=False),
        text("na", 60, 22, 106, 30, "0", 24),
        text("kl", 178, 6, 106, 18, "Клики", 14, "#ffe2b8", bold=False),
        text("ww", 178, 22, 106, 30, "0", 24),
        text("tvr", 296, 6, 106, 18, "Время", 14, "#ffe2b8", bold=False),
        text("vr", 296, 22, 106, 30, "0", 24),
        text("secc", 420, 8, 44, 40, "7", 26, bg="#2bb3a3", visible=False),
        button("pa", 690, 8, 124, 40, "green", "pau", "Пауза", 18),
        button("men", 826, 8, 124, 40, "yellow", "label", "", 18, [icon("bulb", 42, 0, 40, 40, "bulb.svg")]),
        button("men1", 826, 8, 124, 40, "grey", "label", "✕", 22, visible=False),
        mep,
        dict(icon("vi", 330, 62, 300, 64, "ribbon.svg"), children=[text("qs", 20, 10, 260, 40, "Молодец!", 28)]),
        neve,
        paus,
        pl,
        pob,
    ]
    return {"frameRate": 30, "width": W, "height": H, "children": children}


def main():
    make_ui_art()
    write("room.svg", room())
    write("middle.svg", middle())
    write("front.svg", front())
    doc = scene()
    for name, text_ in SIZED_ART.items():
        write(name, text_)
    scene_text = json.dumps(doc, ensure_ascii=False, indent=1) + "\n"
    make_cats(scene_text)
    with open(SCENE, "w", encoding="utf-8") as f:
        f.write(scene_text)


if __name__ == "__main__":
    main()
