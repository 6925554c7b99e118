"""The cat search's room: what lies behind the cats, between them and in front."""
from svgkit import *  # noqa: F401,F403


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
