"""Small SVG pieces for the cat search's art, and the cats in their coats."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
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
