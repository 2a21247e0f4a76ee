#!/usr/bin/env python3
"""Writes the farm scene and the field's model templates as data.

    python3 tools/gen_farm_scene.py        (from the repository root)

Outputs (commit them; the game loads these files, not this script):
  resources/Scenes/FarmScene.json          the field: 70 plots in index order
                                           (x * 10 + y) in four block groups,
                                           notice boards, decorations, the dog,
                                           the watering area, camera and ground
  resources/Object/Plant/<model>.json      every growth stage of PlantConfig,
                                           "Seed" and "PlantDead"
  resources/Object/Environment/<id>.json   the weeds "Grass", "Log", "Stone"
  resources/Object/Tools/<id>.json         "Scarecrow", "DogsHouse"
  resources/Object/Decoration/<id>.json    the six decorations
  resources/Object/Effect/DestroyFX.json   the destroy effect
  resources/Sprites/Tile_*.png             the plot ground textures
(The map unlock panel, resources/Template/UnlockMapInterface.json, is
written by hand; the scene only places it.)

Models are pictures standing on the ground (sprite names the picture table
in resources/Sprites/Pictures.json draws); plot grounds are small textures.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
SPACING = 1.25  # world units between plot centres


def plot_position(x, y):
    """Row x runs north to south, column y west to east."""
    return [round((y - 4.5) * SPACING, 3), 0.02, round((3 - x) * SPACING, 3)]


def write_json(rel, data, compact=False):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        if compact:
            json.dump(data, f, separators=(",", ": "))
        else:
            json.dump(data, f, indent=1)
        f.write("\n")


def write_png(rel, pixel, size=64):
    """An RGBA image whose pixel (i, j) -> (r, g, b) comes from the function."""
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    rows = b""
    for j in range(size):
        row = b"\x00"
        for i in range(size):
            row += bytes(max(0, min(255, int(c))) for c in pixel(i, j)) + b"\xff"
        rows += row

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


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


def soil(base, grain):
    """Dry ground: soft clods (perspective views sample textures without smoothing, so no pixel grain)."""
    return lambda i, j: [c * (1 + grain * (0.65 * smooth_noise(i, j, 16, 1) + 0.35 * smooth_noise(i, j, 4, 5)))
                         for c in base]


def furrows(ridge, trough, glint=None):
    """Tilled ground: ridges across the plot with shaded troughs; wet ground glints."""
    def pixel(i, j):
        phase = (j % 16) / 16.0
        k = math.cos(phase * 2 * math.pi) * 0.5 + 0.5  # 1 on a ridge, 0 in a trough
        c = [t + (r - t) * k for r, t in zip(ridge, trough)]
        c = [v * (1 + 0.12 * noise(i, j, 2)) for v in c]
        if glint and k < 0.25 and noise(i // 3, j // 2, 3) > 0.55:
            c = glint
        return c
    return pixel


def picture(name, width, sprite=None, height=None, collider=None, mirror=False):
    """A model: its picture standing on the plot, facing the camera, destroyable."""
    comps = [{"type": "SpriteRenderer", "sortingOrder": 2, "sprite": sprite or name, "billboard": True,
              "size": [width, height or width]}]
    if mirror:
        comps[0]["mirrorFacing"] = True
    if collider:
        comps.append({"type": "BoxCollider", "size": collider, "center": [0, collider[1] / 2, 0]})
    else:
        comps.append({"type": "ObjectControl", "destroyFX": "Object/Effect/DestroyFX"})
    return {"name": name, "components": comps}


def crops():
    with open(os.path.join(ROOT, "resources/Pantrel/PlantConfig.json")) as f:
        config = json.load(f)
    models = {}
    for plant in config["plants"]:
        for k, level in enumerate(plant["level"]):
            # Sprite names are the model names: the picture table draws each stage.
            models[level["plant"]] = picture(level["plant"], [0.6, 0.85, 1.1][k])
    models["Seed"] = picture("Seed", 0.45, sprite="SownSeed")
    models["PlantDead"] = picture("PlantDead", 0.85)
    for name, entry in models.items():
        write_json(f"resources/Object/Plant/{name}.json", entry)


def weeds_tools_decorations():
    write_json("resources/Object/Environment/Grass.json", picture("Grass", 0.95))
    write_json("resources/Object/Environment/Log.json", picture("Log", 0.95))
    write_json("resources/Object/Environment/Stone.json", picture("Stone", 0.9))
    write_json("resources/Object/Tools/Scarecrow.json", picture("Scarecrow", 1.3))
    write_json("resources/Object/Tools/DogsHouse.json", picture("DogsHouse", 1.3))
    decorations = {  # picture width, collider box
        "JardiniereViolet": (1.3, [1.2, 0.5, 0.6]),
        "JardiniereWhite": (1.3, [1.2, 0.5, 0.6]),
        "Hay": (1.4, [1.2, 1.0, 1.2]),
        "Cart": (1.7, [1.6, 0.8, 1.0]),
        "WindMill": (3.0, [1.5, 3.0, 1.5]),
        "WeatherVane": (1.8, [0.4, 2.0, 0.4]),
    }
    for name, (width, size) in decorations.items():
        write_json(f"resources/Object/Decoration/{name}.json", picture(name, width, collider=size))
    write_json("resources/Object/Effect/DestroyFX.json",
               {"name": "DestroyFX", "components": [
                   {"type": "SpriteRenderer", "sortingOrder": 3, "size": [1, 1], "color": [1, 1, 0.8, 0.6]}]})


BLOCKS = [  # (name, rows, first column)
    ("Block1", range(0, 3), 0),
    ("Block2", range(0, 3), 5),
    ("Block3", range(3, 7), 0),
    ("Block4", range(3, 7), 5),
]


def block_of(x, y):
    return (0 if x < 3 else 2) + (0 if y < 5 else 1)


def plot(x, y):
    return {
        # Layer 15: a layer the farmer's tile-select ray sees.
        "name": f"Plot{x}{y}", "tag": "LandTile", "layer": 15, "position": plot_position(x, y),
        "components": [
            {"type": "SpriteRenderer", "sortingOrder": 1, "size": [1.1, 1.1], "enabled": False},
            # The tile kind is left at its default, Farm: an entry's "type" key names the component.
            {"type": "TileControl", "x": x, "y": y,
             "normalTile": "Tile_Normal", "dugTile": "Tile_Dug", "wetTile": "Tile_Wet"},
            {"type": "BoxCollider", "isTrigger": True, "size": [1.1, 0.2, 1.1]},
        ],
    }


# The clock's sound clips, as the house has them.
CLOCK_SOUNDS = {"summerBGM": {"name": "Music/Summer"}, "rainyBGM": {"name": "Music/Rainy"}, "winterBGM": {"name": "Music/Winter"}, "morningSound": {"name": "Effect/Morning"}, "rainySound": {"name": "Effect/Rain"}, "nightEffect": {"name": "Effect/Night"}, "forestNightEffect": {"name": "Effect/ForestNight"}, "forestDayEffect": {"name": "Effect/ForestDay"}}


def scene():
    groups = []
    for name, rows, col in BLOCKS:
        children = [plot(x, y) for x in rows for y in range(col, col + 5)]
        groups.append({"name": name, "children": children})
    tiles = [f"/Field/{BLOCKS[block_of(x, y)][0]}/Plot{x}{y}" for x in range(7) for y in range(10)]

    def notice(feature, block):
        rows, col = BLOCKS[block][1], BLOCKS[block][2]
        cx = sum(plot_position(0, c)[0] for c in range(col, col + 5)) / 5
        cz = sum(plot_position(r, 0)[2] for r in rows) / len(rows)
        return {"name": "NoticeUnlock" + feature, "position": [round(cx, 3), 0, round(cz, 3)],
                "components": [
                    {"type": "SpriteRenderer", "sortingOrder": 3, "sprite": "NoticeUnlock", "billboard": True,
                     "size": [1.8, 1.8]},
                    {"type": "BoxCollider", "size": [1.6, 1.2, 0.4], "center": [0, 0.6, 0]}]}

    def decoration(name, pos):
        return {"name": name, "template": f"Object/Decoration/{name}", "position": pos}

    east = 6 * SPACING + 1.5
    decorations = [
        decoration("JardiniereViolet", [-east, 0, 3.0]), decoration("JardiniereWhite", [-east, 0, 1.5]),
        decoration("Hay", [east, 0, 3.0]), decoration("Cart", [east, 0, 0.5]),
        decoration("WindMill", [-east - 0.5, 0, -3.0]), decoration("WeatherVane", [east, 0, -3.0]),
    ]
    corners = [[-8.5, 0, 5.5], [8.5, 0, 5.5], [8.5, 0, -5.5], [-8.5, 0, -5.5]]
    waypoints = [{"name": f"Waypoint{i}", "position": p} for i, p in enumerate(corners)]
    objects = [
        {"name": "ActionController", "template": "Object/Player/ActionController"},
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        {"name": "BGM_Effect", "components": [{"type": "AudioSource"}]},
        {"name": "TimeManager", "components": [{"type": "TimeManager", **CLOCK_SOUNDS}]},
        {"name": "Canvas", "template": "Template/HUD"},
        {"name": "FarmArea", "position": [0, -0.5, 0],
         "components": [
             {"type": "BoxRenderer", "sortingOrder": 0, "size": [40, 1, 24],
              "material": {"color": [0.42, 0.62, 0.3, 1]}},
             {"type": "BoxCollider", "size": [40, 1, 24]}, {"type": "NavMeshModifier", "walkable": True}]},
        {"name": "FieldSoil", "position": [0, 0.005, 0],
         "components": [{"type": "SpriteRenderer", "sortingOrder": 0, "sprite": "Tile_Field",
                         "size": [10 * SPACING + 0.4, 7 * SPACING + 0.4]}]},
        {"name": "Field", "children": groups},
        {"name": "Notices", "children": [notice("FarmTile2", 1), notice("FarmTile3", 2), notice("FarmTile4", 3)]},
        {"name": "Decorations", "children": decorations},
        {"name": "DogPath", "children": waypoints},
        {"name": "Dog", "active": False, "position": [-23, 0, -23],
         "components": [
             {"type": "SpriteRenderer", "sortingOrder": 3, "sprite": "Dog", "billboard": True,
              "mirrorFacing": True, "size": [0.9, 0.9]},
             {"type": "DogWalking", "speed": 3, "waypoint": [f"/DogPath/Waypoint{i}" for i in range(4)]}]},
        {"name": "WateringArea", "tag": "WateringArea", "active": False, "position": [0, 0, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.0, 0.6, 1.0]},
                        {"type": "Rigidbody", "isKinematic": True, "useGravity": False}]},
        {"name": "UnlockMapInterface", "template": "Template/UnlockMapInterface"},
        {"name": "InteracTile", "layer": 9,
         "components": [{"type": "SpriteRenderer", "enabled": False, "sprite": "InteracTile", "size": [1.2, 1.2],
                         "color": [1, 1, 0.4, 0.6], "sortingOrder": 2}]},
        # Inside X the camera follows the farmer sideways, inside Z forwards and back.
        {"name": "CameraAreaX", "tag": "CameraAreaX", "layer": 10, "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [30, 4, 24]}]},
        {"name": "CameraAreaZ", "tag": "CameraAreaZ", "layer": 10, "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [40, 4, 14]}]},
        # Where the farmer appears, by the scene he came from.
        {"name": "WarpPoint(Village)", "position": [-17, 0, 0], "rotation": [0, 90, 0]},
        {"name": "WarpPoint(Forest)", "position": [17, 0, 0], "rotation": [0, -90, 0]},
        {"name": "WarpPoint(Animal)", "position": [0, 0, 10], "rotation": [0, 180, 0]},
        {"name": "WarpPoint(Park)", "position": [-17, 0, -9], "rotation": [0, 90, 0]},
        {"name": "Point_MiniGameOre", "position": [15, 0, -9], "rotation": [0, -90, 0]},
        {"name": "Point_MiniGameMushRoom", "position": [15, 0, 9], "rotation": [0, -90, 0]},
        {"name": "Farmer", "template": "Object/Player/Farmer", "position": [0, 0, -8]},
        {"name": "CameraRig", "template": "Object/Player/CameraRig"},
        {"name": "FarmManager",
         "components": [{"type": "FarmManager",
                         "tileGroup": ["/Field/Block1", "/Field/Block2", "/Field/Block3", "/Field/Block4"],
                         "noticeFarm": ["/Notices/NoticeUnlockFarmTile2", "/Notices/NoticeUnlockFarmTile3",
                                        "/Notices/NoticeUnlockFarmTile4"],
                         "flowerViolet": "/Decorations/JardiniereViolet",
                         "flowerWhite": "/Decorations/JardiniereWhite",
                         "hay": "/Decorations/Hay", "cart": "/Decorations/Cart",
                         "windMill": "/Decorations/WindMill", "weatherVane": "/Decorations/WeatherVane",
                         "tiles": tiles, "dog": "/Dog"}]},
    ]
    write_json("resources/Scenes/FarmScene.json", {"objects": objects})


def sprites():
    # The plot grounds; the plot tints them to half their brightness when dug or wet.
    write_png("resources/Sprites/Tile_Normal.png", soil((214, 182, 132), 0.08))
    write_png("resources/Sprites/Tile_Dug.png", furrows((206, 150, 96), (120, 78, 44)))
    write_png("resources/Sprites/Tile_Wet.png", furrows((120, 92, 86), (62, 44, 46), glint=(200, 225, 255)))
    write_png("resources/Sprites/Tile_Field.png", soil((176, 146, 100), 0.12))


if __name__ == "__main__":
    crops()
    weeds_tools_decorations()
    scene()
    sprites()
