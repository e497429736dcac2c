#!/usr/bin/env python3
"""Writes the key pictures of the mode panels (assets/ui/keys_*.svg): each player's keys as
chunky keycaps in the player's colour with the letters as stroked paths (nanosvg draws no
text), and a game pad below them. Run it again after changing the keys in toolkit/KeyFocus.h."""
import os

INK = "#2D2A32"
BLUE, RED = "#1E88E5", "#E53935"
KEY, GAP, SHADOW = 44, 6, 4

# Letters on a 10 x 14 box, as stroked paths.
GLYPHS = {
    "A": "M0 14 L5 0 L10 14 M2.2 8.5 H7.8",
    "S": "M9 2.5 C7.5 0 2 0 1.5 3.2 C1 6.5 9 6.5 9 10.5 C9 14.5 2 14.5 0.8 11.5",
    "D": "M1 0 V14 H4 C11 14 11 0 4 0 Z",
    "F": "M9 0 H1 V14 M1 6.5 H7",
    "J": "M8.5 0 V9.5 C8.5 14.5 1.5 14.5 1 10",
    "K": "M1.5 0 V14 M9 0 L1.5 8 M4.3 5 L9.5 14",
    "L": "M1.5 0 V14 H9",
    "W": "M0 0 L2.5 14 L5 5 L7.5 14 L10 0",
    "up": "M5 14 V1 M1 5 L5 1 L9 5",
    "down": "M5 0 V13 M1 9 L5 13 L9 9",
    "left": "M10 7 H1 M5 2.5 L0.5 7 L5 11.5",
    "right": "M0 7 H9 M5 2.5 L9.5 7 L5 11.5",
    "enter": "M9 1 V8.5 H1 M4.5 5 L1 8.5 L4.5 12",
}


def rounded(x, y, w, h, r):
    return (f"M{x + r} {y} H{x + w - r} A{r} {r} 0 0 1 {x + w} {y + r} V{y + h - r} "
            f"A{r} {r} 0 0 1 {x + w - r} {y + h} H{x + r} A{r} {r} 0 0 1 {x} {y + h - r} "
            f"V{y + r} A{r} {r} 0 0 1 {x + r} {y} Z")


def keycap(x, y, glyph, colour):
    body = rounded(x, y, KEY, KEY, 10)
    out = [f'<path d="{body}" fill="{INK}" fill-opacity="0.25" transform="translate(0 {SHADOW})"/>',
           f'<path d="{body}" fill="{colour}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>',
           f'<path d="{rounded(x + 8, y + 4, KEY - 16, 5, 2.5)}" fill="#FFFFFF" fill-opacity="0.3"/>']
    # The glyph box, 10 x 14, scaled to about half the key and centred on it.
    s = 1.6
    gx, gy = x + (KEY - 10 * s) / 2, y + (KEY - 14 * s) / 2 + 1
    t = f'transform="translate({gx:.1f} {gy:.1f}) scale({s})"'
    for width, colour2 in ((9 / s, INK), (4.6 / s, "#FFFFFF")):
        out.append(f'<path d="{GLYPHS[glyph]}" fill="none" stroke="{colour2}" '
                   f'stroke-width="{width:.2f}" stroke-linecap="round" stroke-linejoin="round" {t}/>')
    return out


def pad(cx, y, colour):
    w, h = 96, 50
    x = cx - w / 2
    body = rounded(x, y, w, h, 24)
    out = [f'<path d="{body}" fill="{INK}" fill-opacity="0.25" transform="translate(0 {SHADOW})"/>',
           f'<path d="{body}" fill="{colour}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>']
    # The d-pad on the left, four buttons on the right.
    dx, dy = x + 26, y + h / 2
    out.append(f'<path d="M{dx - 4} {dy - 13} H{dx + 4} V{dy - 4} H{dx + 13} V{dy + 4} H{dx + 4} '
               f'V{dy + 13} H{dx - 4} V{dy + 4} H{dx - 13} V{dy - 4} H{dx - 4} Z" fill="#FFFFFF" '
               f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    bx = x + w - 26
    for ox, oy in ((0, -10), (-10, 0), (10, 0), (0, 10)):
        out.append(f'<circle cx="{bx + ox}" cy="{dy + oy}" r="5.5" fill="#FFFFFF" '
                   f'stroke="{INK}" stroke-width="3"/>')
    return out


def group(x0, colour, layout):
    """One player's keys at x0: `picks` three pick keys and the press key in a row; `move` the
    four move keys as an inverted T and the press key. The pad below. Returns (parts, w, h)."""
    parts = []
    step = KEY + GAP
    if layout[0] == "row":
        keys = layout[1]
        x = x0
        for i, g in enumerate(keys):
            if i == len(keys) - 1:
                x += 10  # the press key stands apart
            parts += keycap(x, 4, g, colour)
            x += step
        top = 4 + KEY + SHADOW + 10
    else:
        up, row, press = layout[1], layout[2], layout[3]
        parts += keycap(x0 + step, 4, up, colour)
        for i, g in enumerate(row):
            parts += keycap(x0 + i * step, 4 + step, g, colour)
        parts += keycap(x0 + 3 * step + 10, 4 + step, press, colour)
        top = 4 + step + KEY + SHADOW + 10
    width = 4 * step - GAP + 10
    parts += pad(x0 + width / 2, top, colour)
    return parts, width, top + 50 + SHADOW + 4


PLAYER1_PICKS = ("row", ["A", "S", "D", "F"])
PLAYER2_PICKS = ("row", ["J", "K", "L", "enter"])
PLAYER1_MOVES = ("t", "W", ["A", "S", "D"], "F")
PLAYER2_MOVES = ("t", "up", ["left", "down", "right"], "enter")


def picture(name, comment, groups):
    parts, x, height = [], 4, 0
    for colour, layout in groups:
        p, w, h = group(x, colour, layout)
        parts += p
        x += w + 36
        height = max(height, h)
    width = x - 36 + 4
    svg = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:.0f}" height="{height:.0f}" '
           f'viewBox="0 0 {width:.0f} {height:.0f}">', f"<!-- {comment} -->"] + parts + ["</svg>"]
    path = os.path.join(os.path.dirname(__file__), "..", "assets", "ui", name)
    with open(path, "w") as f:
        f.write("\n".join(svg) + "\n")


picture("keys_picks_one.svg", "Player 1's keys: A S D pick, F presses; or a pad",
        [(BLUE, PLAYER1_PICKS)])
picture("keys_picks_two.svg", "Player 1: A S D and F; player 2: J K L and Enter; or a pad each",
        [(BLUE, PLAYER1_PICKS), (RED, PLAYER2_PICKS)])
picture("keys_moves_one.svg", "Player 1's keys: W A S D move, F presses; or a pad",
        [(BLUE, PLAYER1_MOVES)])
picture("keys_moves_two.svg", "Player 1: W A S D and F; player 2: the arrows and Enter; or a pad each",
        [(BLUE, PLAYER1_MOVES), (RED, PLAYER2_MOVES)])
