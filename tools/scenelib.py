"""What the scene generators share: where the checkout is, how a file is written, and the pieces every
scene is made of (rect transforms, labels, images, buttons, panels, sprites, colliders).

tools/gen_scenes.py and its scenes_*.py modules import this module; it imports none of them.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))


# ---- files ----

def write_json(rel, data, compact=False):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if compact:
            json.dump(data, f, separators=(",", ": "))
        else:
            json.dump(data, f, indent=1)
        f.write("\n")


def write_text_file(rel, texts):
    def esc(s):
        return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<!-- Written by tools/gen_scenes.py: edit the script, not this file. -->",
             "<LocalizeData>", "  <List>"]
    for key, (en, th) in texts.items():
        lines.append(f'    <Text ID="{key}"><EN>{esc(en)}</EN><TH>{esc(th)}</TH></Text>')
    lines += ["  </List>", "</LocalizeData>", ""]
    with open(os.path.join(ROOT, rel), "w") as f:
        f.write("\n".join(lines))


def write_png(rel, pixel, size=64):
    """An RGBA image whose pixel (i, j) -> (r, g, b) comes from the function, or None for a transparent one."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    rows = b""
    for j in range(size):
        row = b"\x00"
        for i in range(size):
            c = pixel(i, j)
            row += bytes([0, 0, 0, 0]) if c is None else bytes(max(0, min(255, int(v))) for v in c) + b"\xff"
        rows += row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def load_config(name):
    with open(os.path.join(ROOT, f"resources/Pantrel/{name}.json")) as f:
        return json.load(f)


# ---- the world: sprites, colliders, grain ----

def billboard(sprite, width, height=None, order=3, **extra):
    c = {"type": "SpriteRenderer", "sortingOrder": order, "sprite": sprite, "billboard": True,
         "size": [width, height or width]}
    c.update(extra)
    return c


def flat(sprite, w, d, order=0, color=None):
    c = {"type": "SpriteRenderer", "sortingOrder": order, "sprite": sprite, "size": [w, d]}
    if color:
        c["color"] = color
    return c


def box_collider(size, trigger=False):
    c = {"type": "BoxCollider", "size": size, "center": [0, size[1] / 2, 0]}
    if trigger:
        c["isTrigger"] = True
    return c


def obstacle():
    return {"type": "NavMeshModifier", "walkable": False}


def yaw_towards(frm, to):
    """The turn about the vertical axis that faces from one place to another (0 is +z)."""
    return round(math.degrees(math.atan2(to[0] - frm[0], to[2] - frm[2])), 1)


def noise(i, j, seed):
    """A repeatable grain in -1..1 for a pixel."""
    h = (i * 73856093) ^ (j * 19349663) ^ (seed * 83492791)
    h = (h ^ (h >> 13)) * 1274126177 & 0xFFFFFFFF
    return ((h >> 8) % 2001) / 1000.0 - 1.0


def smooth_noise(i, j, cell, seed):
    """Value noise: the grain of cells of that many pixels, blended between corners (tiles seamlessly at 64)."""
    x, y = i / cell, j / cell
    x0, y0 = int(x), int(y)
    fx, fy = x - x0, y - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    n = 64 // cell
    corner = lambda a, b: noise(a % n, b % n, seed)
    top = corner(x0, y0) * (1 - fx) + corner(x0 + 1, y0) * fx
    bottom = corner(x0, y0 + 1) * (1 - fx) + corner(x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bottom * fy


# ---- screens ----

def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    c = {"type": "RectTransform", "anchorMin": [anchor[0], anchor[1]], "anchorMax": [anchor[0], anchor[1]],
         "pivot": list(pivot or (0.5, 0.5)), "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if stretch:
        c.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "pivot": [0.5, 0.5]})
    return c


def label(name, key, pos=(0, 0), size=(400, 60), font=28, anchor=(0.5, 0.5), color=None, align="MiddleCenter"):
    t = {"type": "Text", "text": "", "fontSize": font, "alignment": align, "raycastTarget": False}
    if color:
        t["color"] = color
    return {"name": name, "components": [rect(anchor, pos, size), t, {"type": "AutoLocalization", "descriptionName": key}]}


def plain_label(name, pos=(0, 0), size=(400, 60), font=28, anchor=(0.5, 0.5), color=(0.25, 0.15, 0.05, 1),
                align="MiddleLeft"):
    """A label whose text the code sets (no AutoLocalization)."""
    return {"name": name, "components": [rect(anchor, pos, size),
                                         {"type": "Text", "text": "", "fontSize": font, "alignment": align,
                                          "raycastTarget": False, "color": list(color)}]}


def image(name, sprite, pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), color=None, raycast=False, stretch=False,
          active=True):
    i = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    if color:
        i["color"] = color
    entry = {"name": name, "components": [rect(anchor, pos, size, stretch=stretch), i]}
    if not active:
        entry["active"] = False
    return entry


def button(name, target, method, key=None, sprite="BTTitle", pos=(0, 0), size=(300, 76), anchor=(0.5, 0.5), font=28):
    entry = {"name": name, "components": [rect(anchor, pos, size), {"type": "Image", "sprite": sprite},
                                          {"type": "Button", "onClick": [{"target": target, "method": method}]}]}
    if key:
        entry["children"] = [label("Label", key, size=(size[0] - 16, size[1] - 8), font=font)]
    return entry


def slide_panel(name, children, shown=(0, 0), hidden=(0, -900), size=(760, 460), sprite="PanelBG", extra=None):
    comps = [rect((0.5, 0.5), hidden, size), {"type": "Image", "sprite": sprite, "raycastTarget": True},
             {"type": "Animator", "controller": "Animators/UIPanel"},
             {"type": "UISlidePositions", "shown": [shown[0], shown[1], 0], "hidden": [hidden[0], hidden[1], 0]}]
    if extra:
        comps += extra
    return {"name": name, "components": comps, "children": children}


def ui_camera():
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
            "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 6,
                            "backgroundColor": [0.62, 0.82, 0.95, 1]}, {"type": "AudioListener"}]}


def canvas(children, name="Canvas", order=0):
    return {"name": name, "components": [{"type": "Canvas", "sortingOrder": order, "referenceResolution": [1280, 720],
                                           "matchWidthOrHeight": 0.5}],
            "children": children}
