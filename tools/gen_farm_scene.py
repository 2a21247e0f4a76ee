#!/usr/bin/env python3
"""Writes the farm scene and the field's model templates as data.

    python3 tools/gen_farm_scene.py        (from the repository root)

Outputs (commit them; the game loads these files, not this script):
  resources/Scenes/FarmScene.json          the field: 70 plots in index order
                                           (x * 10 + y) in four block groups,
                                           notice boards, decorations, the dog,
                                           the watering area, camera and ground,
                                           the well and the warehouse
  resources/Scenes/AnimalScene.json        the grain scene, as small as it can be:
                                           HUD, clock, hub, farmer, camera and
                                           the grain field (its stables, gates
                                           and warps come with the scenes' own
                                           generator)
  resources/Template/GrainField.json       the grain field: its ground
                                           "GrainArea", 50 plots in index order
                                           and the GrainFarmManager
  resources/Object/Building/<id>.json      "Well", "Warehouse" (its stand point
                                           and its highlight)
  resources/Object/Effect/<id>.json        the manure and water-splash effects
  resources/Object/Plant/<model>.json      every growth stage of PlantConfig,
                                           "Seed", "PlantDead" and the ripe
                                           grain "GrainPlant"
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
    models["GrainPlant"] = picture("GrainPlant", 1.0)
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


# The plot layer (player/Layers.h): only the tile-select ray sees it, so taps
# and a finger held on a plot reach the ground beneath.
PLOT_LAYER = 11
FARM_TILE, GRAIN_TILE = 0, 1


def plot(x, y, name=None, tag="LandTile", kind=FARM_TILE, position=None):
    tile = {"type": "TileControl", "x": x, "y": y,
            "normalTile": "Tile_Normal", "dugTile": "Tile_Dug", "wetTile": "Tile_Wet"}
    if kind != FARM_TILE:
        # An entry's "type" key names the component; its own field goes under "fields".
        tile["fields"] = {"type": kind}
    return {
        "name": name or f"Plot{x}{y}", "tag": tag, "layer": PLOT_LAYER,
        "position": position or plot_position(x, y),
        "components": [
            {"type": "SpriteRenderer", "sortingOrder": 1, "size": [1.1, 1.1], "enabled": False},
            tile,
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
        {"name": "Well", "template": "Object/Building/Well", "position": [4.5, 0, -7.5]},
        {"name": "Warehouse", "template": "Object/Building/Warehouse", "position": [-8.5, 0, -9.5]},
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


def buildings():
    """The well (faced with a can, it refills it) and the warehouse (its screen opens at the door)."""
    def highlight(name, size):
        # Shown while the farmer walks there after a tap.
        return {"name": name + "Active", "tag": "BuildingActive", "layer": 9, "position": [0, 0.03, 0],
                "components": [{"type": "SpriteRenderer", "enabled": False, "sprite": "BuildingHighlight",
                                "size": [size, size], "color": [1, 0.95, 0.45, 0.9], "sortingOrder": 1}]}

    # Layer 12, as a building: a tap walks the farmer to its stand point, facing it.
    write_json("resources/Object/Building/Well.json", {
        "name": "Well", "layer": 12,
        "components": [
            {"type": "SpriteRenderer", "sortingOrder": 3, "sprite": "Well", "billboard": True, "size": [1.6, 1.6]},
            {"type": "BoxCollider", "size": [1.2, 1.2, 1.2], "center": [0, 0.6, 0]},
            {"type": "NavMeshModifier", "walkable": False}],
        "children": [{"name": "WellStandPoint", "position": [0, 0, 1.6], "rotation": [0, 180, 0]},
                     highlight("Well", 2.0)]})
    write_json("resources/Object/Building/Warehouse.json", {
        # Layer 12: a tapped building.
        "name": "Warehouse", "layer": 12,
        "components": [
            {"type": "SpriteRenderer", "sortingOrder": 3, "sprite": "Warehouse", "billboard": True,
             "size": [3.4, 3.4]},
            {"type": "BoxCollider", "size": [3.0, 3.0, 2.4], "center": [0, 1.5, 0]},
            {"type": "NavMeshModifier", "walkable": False}],
        "children": [
            # In front of the door, facing it.
            {"name": "WarehouseStandPoint", "position": [0, 0, 2.4], "rotation": [0, 180, 0]},
            highlight("Warehouse", 3.8)]})


def effects():
    write_json("resources/Object/Effect/ManureFX.json", {
        "name": "ManureFX", "components": [
            {"type": "SpriteRenderer", "sortingOrder": 4, "sprite": "ManureFX", "billboard": True, "size": [1.0, 1.0]}]})
    # Played backwards from its end by the big can.
    write_json("resources/Object/Effect/WaterSplash.json", {
        "name": "WaterSplash", "components": [
            {"type": "SpriteRenderer", "sortingOrder": 4, "sprite": "WaterSplash", "billboard": True,
             "size": [1.2, 1.2]},
            {"type": "Animation", "clip": "WaterSplashFX", "playAutomatically": False,
             "clips": [{"name": "WaterSplashFX", "length": 1.0}]}]})


GRAIN_ROWS, GRAIN_COLUMNS = 5, 10


def grain_position(x, y):
    """Grain plots in the grain field's own space: row x north to south, column y west to east."""
    return [round((y - 4.5) * SPACING, 3), 0.02, round((2 - x) * SPACING, 3)]


def grain_field():
    plots = [plot(x, y, name=f"GrainPlot{x}{y}", tag="GrainTile", kind=GRAIN_TILE, position=grain_position(x, y))
             for x in range(GRAIN_ROWS) for y in range(GRAIN_COLUMNS)]
    width, depth = GRAIN_COLUMNS * SPACING + 1.0, GRAIN_ROWS * SPACING + 1.0
    write_json("resources/Template/GrainField.json", {
        "name": "GrainField",
        "components": [{"type": "GrainFarmManager", "tiles": [p["name"] for p in plots]}],
        "children": [
            # Its top stands a hair above the scene's ground, so a finger on it names it.
            {"name": "GrainArea", "position": [0, -0.49, 0],
             "components": [
                 {"type": "BoxRenderer", "sortingOrder": -1, "size": [width, 1, depth],
                  "material": {"color": [0.62, 0.55, 0.32, 1]}},
                 {"type": "BoxCollider", "size": [width, 1, depth]}, {"type": "NavMeshModifier", "walkable": True}]},
            {"name": "GrainSoil", "position": [0, 0.015, 0],
             "components": [{"type": "SpriteRenderer", "sortingOrder": 0, "sprite": "Tile_Field",
                             "size": [GRAIN_COLUMNS * SPACING + 0.4, GRAIN_ROWS * SPACING + 0.4]}]},
            # What grows here, at the field's south-west corner.
            {"name": "GrainFieldSign", "position": [round(-width / 2 - 0.6, 3), 0, round(-depth / 2 + 0.6, 3)],
             "components": [{"type": "SpriteRenderer", "sortingOrder": 3, "sprite": "GrainFieldSign",
                             "billboard": True, "size": [1.6, 1.6]}]},
            *plots]}, compact=False)


def animal_scene():
    objects = [
        {"name": "ActionController", "template": "Object/Player/ActionController"},
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        {"name": "BGM_Effect", "components": [{"type": "AudioSource"}]},
        {"name": "TimeManager", "components": [{"type": "TimeManager", **CLOCK_SOUNDS}]},
        {"name": "Canvas", "template": "Template/HUD"},
        # Drawn under the grain field's own ground.
        {"name": "Ground", "position": [0, -0.5, 0],
         "components": [
             {"type": "BoxRenderer", "sortingOrder": -2, "size": [40, 1, 24],
              "material": {"color": [0.45, 0.64, 0.32, 1]}},
             {"type": "BoxCollider", "size": [40, 1, 24]}, {"type": "NavMeshModifier", "walkable": True}]},
        {"name": "GrainField", "template": "Template/GrainField", "position": [0, 0, 0]},
        {"name": "InteracTile", "layer": 9,
         "components": [{"type": "SpriteRenderer", "enabled": False, "sprite": "InteracTile", "size": [1.2, 1.2],
                         "color": [1, 1, 0.4, 0.6], "sortingOrder": 2}]},
        {"name": "CameraAreaX", "tag": "CameraAreaX", "layer": 10, "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [30, 4, 24]}]},
        {"name": "CameraAreaZ", "tag": "CameraAreaZ", "layer": 10, "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [40, 4, 14]}]},
        # Where the farmer appears when he comes from the farm.
        {"name": "WarpPoint(Farm)", "position": [0, 0, -5], "rotation": [0, 0, 0]},
        {"name": "Farmer", "template": "Object/Player/Farmer", "position": [0, 0, -5]},
        {"name": "CameraRig", "template": "Object/Player/CameraRig"},
    ]
    write_json("resources/Scenes/AnimalScene.json", {"objects": objects})


def sprites():
    # The plot grounds; the plot tints them to half their brightness when dug or wet.
    write_png("resources/Sprites/Tile_Normal.png", soil((214, 182, 132), 0.08))
    write_png("resources/Sprites/Tile_Dug.png", furrows((206, 150, 96), (120, 78, 44)))
    write_png("resources/Sprites/Tile_Wet.png", furrows((120, 92, 86), (62, 44, 46), glint=(200, 225, 255)))
    write_png("resources/Sprites/Tile_Field.png", soil((176, 146, 100), 0.12))


if __name__ == "__main__":
    crops()
    weeds_tools_decorations()
    buildings()
    effects()
    scene()
    grain_field()
    animal_scene()
    sprites()
