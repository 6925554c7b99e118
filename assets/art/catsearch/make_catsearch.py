#!/usr/bin/env python3
"""Makes the cat search's art (assets/art/catsearch/*.svg) and its scene file
(assets/scenes/catsearch.json): the room, the things the cats hide behind, the
cats in their coats and the screen's controls. Run from anywhere:
    python3 assets/art/catsearch/make_catsearch.py
The 54 hiding places are the spots() list below: change a spot there, run again.
svgkit.py holds the drawing pieces and the cats, room.py the room."""
import json
import math
import os
import sys

sys.dont_write_bytecode = True  # nothing but art is left in the art folder

from room import *  # noqa: E402,F401,F403
from svgkit import *  # noqa: E402,F401,F403

SCENE = os.path.join(HERE, "..", "..", "scenes", "catsearch.json")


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
