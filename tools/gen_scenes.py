#!/usr/bin/env python3
"""Writes the world's scenes and the field's model templates as data.

    python3 tools/gen_scenes.py        (from the repository root)

Outputs (commit them; the game loads these files, not this script):
  resources/Scenes/FarmScene.json          the field: 70 plots in index order
                                           (x * 10 + y) in four block groups,
                                           notice boards, decorations, the dog,
                                           the watering area, camera and ground;
                                           the house, mail box, chest, fish pond
                                           and the gates
  resources/Scenes/<Scene>.json            every other gameplay scene (house,
                                           villages, forests, barn), the title
                                           menu, the loading scene, the
                                           tutorials, the mini-games and the
                                           park's lobby
  resources/Cheer.json                     the title's cheer popup
  resources/Animators/UIPanel.json         the slide panels' state machine
  resources/Animators/TitleGreeting.json   the title decoration's
  resources/Text/Scenes.xml                the signs' and gates' texts
  resources/Object/Plant/<model>.json      every growth stage of PlantConfig,
                                           "Seed", "PlantDead" and the ripe
                                           grain "GrainPlant"
  resources/Object/Environment/<id>.json   the weeds "Grass", "Log", "Stone"
  resources/Object/Tools/<id>.json         "Scarecrow", "DogsHouse"
  resources/Object/Decoration/<id>.json    the six decorations
  resources/Object/Effect/<id>.json        the destroy, manure and water-splash
                                           effects
  resources/Object/Building/<id>.json      the farm's "Well" and "Warehouse"
  resources/Template/GrainField.json       the grain field beside the barn's
                                           stables: its ground "GrainArea", 50
                                           plots in index order, its manager
  resources/Sprites/Tile_*.png             the plot ground textures
(The map unlock panel, resources/Template/UnlockMapInterface.json, the farm's
mailbox Template/MailBox.json, the bed's Object/Home/House.json and
Template/SkipDayDialog.json are written by hand; the scenes only place them.
The day cycle's screens come with the HUD template; the story scenes are
written by tools/gen_story_scenes.py.)

Models are pictures standing on the ground (sprite names the picture table
in resources/Sprites/Pictures.json draws); plot grounds are small textures.
"""
import json
import math
import os

import scenes_bonus
import scenes_events
import scenes_home
import scenes_minigames
import scenes_park
import scenes_park_boss
import scenes_park_ghosts
import scenes_park_halloween
import scenes_park_newyear
import scenes_park_xmas
import scenes_santa
import scenes_social
import scenes_village
from scenelib import (ROOT, billboard, box_collider, button, canvas, flat, image, label, load_config, noise,
                      obstacle, plain_label, rect, slide_panel, smooth_noise, ui_camera, write_json, write_png,
                      write_text_file)

SPACING = 1.25  # world units between plot centres


def plot_position(x, y):
    """Row x runs north to south, column y west to east."""
    return [round((y - 4.5) * SPACING, 3), 0.02, round((3 - x) * SPACING, 3)]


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


def farm_scene():
    groups = []
    for name, rows, col in BLOCKS:
        children = [plot(x, y) for x in rows for y in range(col, col + 5)]
        groups.append({"name": name, "children": children})
    tiles = [f"/Field/{BLOCKS[block_of(x, y)][0]}/Plot{x}{y}" for x in range(7) for y in range(10)]

    # A board beside its block, off the straight walks between the farm's doors,
    # gates and blocks: the farmer's front probe (6 m) takes up a notice he
    # faces and ends his walk there, so a board on such a line stops him short.
    def notice(feature, x, z):
        return {"name": "NoticeUnlock" + feature, "position": [x, 0, z],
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
             {"type": "BoxCollider", "size": [40, 1, 24]}, {"type": "NavMeshModifier", "walkable": True},
             *TERRAIN]},
        {"name": "FieldSoil", "position": [0, 0.005, 0],
         "components": [{"type": "SpriteRenderer", "sortingOrder": 0, "sprite": "Tile_Field",
                         "size": [10 * SPACING + 0.4, 7 * SPACING + 0.4]}]},
        {"name": "Field", "children": groups},
        {"name": "Notices", "children": [notice("FarmTile2", 7.0, 4.75), notice("FarmTile3", -6.25, -3.5),
                                      notice("FarmTile4", 3.5, -2.5)]},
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
        unlock_screen(),
        {"template": "Template/MailBox"},
        *scenes_bonus.farm_objects(),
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
        camera_rig("FarmScene"),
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
    objects += farm_world()
    write_json("resources/Scenes/FarmScene.json", {"objects": objects})



# ---------------------------------------------------------------------------
# The world: every gameplay scene beside the field, and the screens around them.
#
# Conventions the game reads (names, tags and layers are the scenes' vocabulary):
#   - a gate is a trigger tagged "WarpPoint" (a plain scene change) or
#     "WarpPointMiniGame", on layer 10 (no ray sees it), with a WarpPoint
#     component naming its target and a child "Point" the farmer walks to;
#   - a spawn object is named by the scene the farmer comes from (the spawn
#     table of PlayerStartScenePosition) and stands outside every gate;
#   - a building is on layer 12 with "<name>StandPoint" (where the farmer
#     stands to use it) and "<name>Active" (its highlight, tagged
#     "BuildingActive", off);
#   - a villager is "NPC_<id>", tag "NPC", layer 16, with "NPC_<id>Active"
#     (tag "NpcActive", off), in each scene NpcConfig's stand points name;
#   - a sign is tagged "Sign"; its text is the key scene + "_" + its name;
#   - fishing water is "FishingArea" (tag "FishingArea", a trigger above one
#     unit) in each scene of FishingConfig, with stand points "FishingSpot<n>"
#     on its shore and the scene's "FishingManager";
#   - outdoor grounds carry the terrain settings (Terrain, TerrainQuality).
# Other issues add their scene content as one-line template references; put
# it in the scene's list here so that a rerun keeps it. "Reserved" holds empty
# anchors where later content goes (plots, rocks, forest and dig spots, logs,
# the wood shed, rooms, kitchen and gym).
# ---------------------------------------------------------------------------

TERRAIN = [{"type": "Terrain"}, {"type": "TerrainQuality"}]
GATE_LAYER = 10
# Fishing water's trigger: the farmer's front ray meets it, taps and a finger on the ground see through it.
WATER_LAYER = 14

# The texts this generator's scenes show: key -> (English, Thai). Written to
# resources/Text/Scenes.xml.
TEXTS = {}


def text(key, en, th):
    TEXTS[key] = (en, th)
    return key


def surroundings(w, d, color):
    """The land around the walkable ground, so that no view ends in the void (looks only)."""
    dark = [round(c * 0.82, 3) for c in color[:3]] + [1]
    return {"name": "Surroundings", "position": [0, -0.52, 0],
            "components": [{"type": "BoxRenderer", "sortingOrder": -1, "size": [w + 60, 1, d + 40],
                            "material": {"color": dark}}]}


def border_trees(w, d, step=3.0, sprite_a="Tree", sprite_b="TreePine", gaps=()):
    """A row of trees just outside the walkable ground's edges, but where a gate opens (looks only)."""
    out = []
    hx, hz = w / 2 + 1.2, d / 2 + 1.0
    spots = []
    x = -hx
    while x <= hx:
        spots += [(x, hz), (x, -hz - 1.5)]
        x += step
    z = -hz
    while z <= hz:
        spots += [(-hx, z), (hx, z)]
        z += step
    for i, (x, z) in enumerate(spots):
        if any(abs(x - gx) < 3.5 and abs(z - gz) < 3.5 for gx, gz in gaps):
            continue
        out.append({"name": f"Edge{i}", "position": [round(x, 2), 0, round(z, 2)],
                    "components": [billboard(sprite_a if i % 3 else sprite_b, 2.6, order=2)]})
    return [{"name": "Edges", "children": out}]


def ground(name, w, d, color, outdoor=True, sprite=None, order=0):
    comps = [{"type": "BoxRenderer", "sortingOrder": order, "size": [w, 1, d], "material": {"color": color}},
             {"type": "BoxCollider", "size": [w, 1, d]}, {"type": "NavMeshModifier", "walkable": True}]
    if outdoor:
        comps += TERRAIN
    return {"name": name, "position": [0, -0.5, 0], "components": comps}


def patch(name, sprite, pos, w, d, order=0):
    """A flat picture on the ground (a path, a yard): looks only."""
    return {"name": name, "position": [pos[0], 0.004 + 0.001 * order, pos[2]], "components": [flat(sprite, w, d, order)]}


def building(name, pos, sprite=None, width=3.0, size=(3.0, 2.5, 2.0), stand=2.2, layer=12, tag=None, label=None,
             north=False):
    """A building the farmer walks up to: its picture, its solid body, its stand point in front (south, or north
    for a building south of the street) and its highlight."""
    x, _, z = pos
    entry = {"name": name, "layer": layer, "position": [x, 0, z],
             "components": [billboard(sprite or name, width), box_collider(list(size)), obstacle()]}
    if tag:
        entry["tag"] = tag
    stand_at = [x, 0, round(z + size[2] / 2 + stand, 3)] if north else [x, 0, round(z - size[2] / 2 - stand, 3)]
    return [
        entry,
        {"name": name + "StandPoint", "position": stand_at, "rotation": [0, 180 if north else 0, 0]},
        {"name": name + "Active", "tag": "BuildingActive", "active": False, "position": [x, 0.02, z],
         "components": [flat("TouchMarker", size[0] + 1.2, size[2] + 1.2, 1, color=[1, 0.9, 0.3, 0.9])]},
    ]


def sign(scene_name, name, pos, en, th):
    text(f"{scene_name}_{name}", en, th)
    return {"name": name, "tag": "Sign", "position": pos,
            "components": [billboard("Sign", 1.1), box_collider([0.8, 1.2, 0.3]), obstacle()]}


# A gate's signpost: wide and tall enough that its caption reads at 14 pixels
# or more from the camera's usual distance.
GATE_SIGN = (3.6, 1.9)


def gate(target, pos, size, tag="WarpPoint", level=0, name=None, sprite=None, post=None):
    """A gate into another scene: the trigger, its point and the signpost beside it (looks only)."""
    name = name or f"Gate({target})"
    entry = {"name": name, "tag": tag, "layer": GATE_LAYER, "position": pos,
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": size, "center": [0, 1, 0]},
                            {"type": "WarpPoint", "scene": target, "levelRequire": level}],
             "children": [{"name": "Point", "position": [0, 0, 0]}]}
    objects = [entry]
    if post is not False:
        px, pz = post if post else (pos[0], pos[2])
        objects.append({"name": name + "Sign", "position": [px, 0, pz],
                        "components": [billboard(sprite or f"Gate_{target}", GATE_SIGN[0], GATE_SIGN[1], order=4)]})
    return objects


def spawn(name, pos, facing):
    return {"name": name, "position": pos, "rotation": [0, facing, 0]}


def villagers(scene_name, places):
    """The villagers whose stand points name this scene, at the given places in order."""
    ids = []
    for npc in load_config("NpcConfig")["npcs"]:
        if any(p.get("scene") == scene_name for p in npc.get("npcStandPoints", [])):
            ids.append(npc["id"])
    out = []
    for i, vid in enumerate(ids):
        x, z = places[i % len(places)]
        if i >= len(places):
            x += 1.5 * (i // len(places))
        out.append(scenes_village.villager(scene_name, vid, x, z))
    return out


def fishing_water(scene_name, pos, w, d, spots=2):
    """Water the farmer can fish in, where FishingConfig has the scene: its bed keeps the walk mesh off, its
    "FishingArea" trigger rises above the farmer's front ray (one unit up), and "FishingSpot1", ... stand on the
    north shore facing it. The scene's "FishingManager" keeps the catch list."""
    scenes = [s["id"] for s in load_config("FishingConfig")["scenes"]]
    if scene_name not in scenes:
        return []
    x, _, z = pos
    shore = round(z + d / 2 + 0.7, 3)
    stands = [{"name": f"FishingSpot{i + 1}", "position": [round(x - w / 2 + w * (i + 0.5) / spots, 3), 0, shore],
               "rotation": [0, 180, 0]} for i in range(spots)]
    return [{"name": "FishingArea", "tag": "FishingArea", "layer": WATER_LAYER, "position": [x, 0, z],
             "components": [flat("PondWater", w, d, 1),
                            {"type": "BoxCollider", "isTrigger": True, "size": [w, 2.0, d], "center": [0, 1.0, 0]}],
             "children": [{"name": "WaterBed", "components": [box_collider([w, 0.6, d]), obstacle()]}]},
            *stands,
            {"name": "FishingManager", "components": [{"type": "FishingManager"}]}]


def reserved(names):
    """Empty anchors for what later issues add, at their places."""
    return [{"name": "Reserved", "children": [{"name": n, "position": p} for n, p in names]}]


def gameplay(name, ground_entry, extent, objects, farmer_at, outdoor=True, camera_areas=None, music=True):
    """The parts every gameplay scene has, around its own objects."""
    w, d = extent
    areas = camera_areas or [[w - 10, 4, d], [w, 4, d - 10]]
    head = [
        {"name": "ActionController", "template": "Object/Player/ActionController"},
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        {"name": "BGM_Effect", "components": [{"type": "AudioSource"}]},
        {"name": "TimeManager", "components": [{"type": "TimeManager", **CLOCK_SOUNDS}]},
        {"name": "Canvas", "template": "Template/HUD"},
        ground_entry,
        {"name": "InteracTile", "layer": 9,
         "components": [{"type": "SpriteRenderer", "enabled": False, "sprite": "InteracTile", "size": [1.2, 1.2],
                         "color": [1, 1, 0.4, 0.6], "sortingOrder": 2}]},
    ]
    if outdoor:
        head += [
            {"name": "CameraAreaX", "tag": "CameraAreaX", "layer": 10, "position": [0, 1, 0],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": areas[0]}]},
            {"name": "CameraAreaZ", "tag": "CameraAreaZ", "layer": 10, "position": [0, 1, 0],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": areas[1]}]},
        ]
    tail = [{"name": "Farmer", "template": "Object/Player/Farmer", "position": farmer_at}]
    if outdoor:
        color = ground_entry["components"][0]["material"]["color"]
        head.insert(head.index(ground_entry), surroundings(w, d, color))
        tail.append(camera_rig(name))
    write_json(f"resources/Scenes/{name}.json", {"objects": head + objects + tail})


# The camera's framing per outdoor scene, where it differs from the rig's own
# (resources/Object/Player/CameraRig.json): the camera's height over the rig,
# how far before the farmer's feet the middle of the picture falls, and the
# camera's pitch, so that what the farmer comes to reach stands clear of the
# HUD's bars at the camera's rest.
FRAMING = {"FarmScene": (16, 1, 78), "VillageScene": (17, 0, 64), "VillageScene2": (17, 2, 67),
           "ForestScene": (18, -2, 69), "ForestScene2": (18, -2.5, 73), "AnimalScene": (17, 0, 64)}


def camera_rig(scene):
    if scene not in FRAMING:
        return {"name": "CameraRig", "template": "Object/Player/CameraRig"}
    height, ahead, pitch = FRAMING[scene]
    with open(os.path.join(ROOT, "resources/Object/Player/CameraRig.json")) as f:
        rig = json.load(f)
    camera = next(c for c in rig["children"] if c["name"] == "Main Camera")
    back = height / math.tan(math.radians(pitch)) - ahead
    camera["position"] = [0, height, -round(back, 3)]
    camera["rotation"] = [pitch, 0, 0]
    return rig


# ---- the land beyond the field: rocks, dig spots, forests, logs, the wood shed, the sky ----
#
# Rocks, dig spots, forest spots and logs lie on the plot layer with a
# TileControl (a ForestTileControl for forest spots), so the tile-select ray
# takes them; the farmer's sensing reads their tags ("MineTile",
# "HiddenObjectTile", "ForestTile", "FirewoodTile"). What stands on a rock or
# a dig spot while it is whole is its child "Whole".

def rock_patch(center):
    """The 16 ore rocks on their own ground "MineArea", in index order x * 4 + y, and their MineManager."""
    cx, _, cz = center
    rocks = []
    for x in range(4):
        for y in range(4):
            rocks.append({
                "name": f"Rock{x}{y}", "tag": "MineTile", "layer": PLOT_LAYER,
                "position": [round((y - 1.5) * SPACING, 3), 0.52, round((1.5 - x) * SPACING, 3)],
                "components": [
                    {"type": "SpriteRenderer", "sortingOrder": 1, "size": [1.1, 1.1], "enabled": False},
                    {"type": "TileControl", "x": x, "y": y, "normalTile": "Tile_Normal", "dugTile": "RockRubble",
                     "wetTile": "RockRubble"},
                    {"type": "BoxCollider", "isTrigger": True, "size": [1.1, 0.2, 1.1]}],
                "children": [{"name": "Whole", "components": [billboard("OreRock", 1.0, order=3)]}]})
    size = 4 * SPACING + 1.0
    return [{"name": "MineArea", "position": [cx, -0.49, cz],
             "components": [
                 {"type": "BoxRenderer", "sortingOrder": 0, "size": [size, 1, size],
                  "material": {"color": [0.55, 0.52, 0.48, 1]}},
                 {"type": "BoxCollider", "size": [size, 1, size]}, {"type": "NavMeshModifier", "walkable": True}],
             "children": [{"name": "Rocks", "children": rocks}]},
            {"name": "MineManager", "components": [
                {"type": "MineManager", "tiles": [f"/MineArea/Rocks/Rock{x}{y}" for x in range(4) for y in range(4)]}]}]


def dig_spots(places):
    """Dig spots "HiddenObjects/HiddenObject<nn>" (their ids: scene + "_" + name) and the scene's manager."""
    spots = []
    for i, (x, z) in enumerate(places):
        spots.append({
            "name": f"HiddenObject{i + 1:02d}", "tag": "HiddenObjectTile", "layer": PLOT_LAYER,
            "position": [x, 0.02, z],
            "components": [
                {"type": "SpriteRenderer", "sortingOrder": 1, "size": [1.0, 1.0], "enabled": False},
                {"type": "TileControl", "normalTile": "Tile_Normal", "dugTile": "DigHole", "wetTile": "DigHole"},
                {"type": "BoxCollider", "isTrigger": True, "size": [1.0, 0.2, 1.0]}],
            "children": [{"name": "Whole", "components": [flat("DigSpot", 0.8, 0.8, 1)]}]})
    return [{"name": "HiddenObjects", "children": spots},
            {"name": "HiddenObjectManager", "components": [{"type": "HiddenObjectManager"}]}]


def forest_spots(center, columns):
    """A forest's product spots "ForestSpots/Spot<x><y>" (index x * 3 + y) under its ForestManager."""
    cx, _, cz = center
    spots, paths = [], []
    for x in range(columns):
        for y in range(3):
            name = f"Spot{x}{y}"
            spots.append({"name": name, "tag": "ForestTile", "layer": PLOT_LAYER,
                          "position": [round(cx + (x - (columns - 1) / 2) * 1.8, 3), 0.02, round(cz + (1 - y) * 1.6, 3)],
                          "components": [{"type": "ForestTileControl", "x": x, "y": y},
                                         {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1.0, 1.2],
                                          "center": [0, 0.5, 0]}]})
            paths.append(f"/ForestSpots/{name}")
    return [{"name": "ForestSpots", "children": spots},
            {"name": "ForestManager", "components": [{"type": "ForestManager", "tiles": paths}]},
            {"name": "InteracForestTile", "layer": 9,
             "components": [{"type": "SpriteRenderer", "enabled": False, "sprite": "InteracTile", "size": [1.4, 1.4],
                             "color": [0.6, 1, 0.5, 0.6], "sortingOrder": 2}]}]


def firewood(scene_name, places):
    """The logs "Firewood/Firewood<nn>" (ids scene + "_" + name) and the scene's SelectTileController."""
    logs = []
    for i, (x, z) in enumerate(places):
        name = f"Firewood{i + 1:02d}"
        logs.append({"name": name, "tag": "FirewoodTile", "layer": PLOT_LAYER, "position": [x, 0.02, z],
                     "components": [
                         {"type": "FirewoodScript", "id": f"{scene_name}_{name}"},
                         {"type": "TileControl", "normalTile": "Tile_Normal", "dugTile": "Tile_Dug",
                          "wetTile": "Tile_Wet"},
                         {"type": "BoxCollider", "isTrigger": True, "size": [1.3, 0.6, 1.0]}],
                     "children": [{"name": "Log", "components": [billboard("Firewood", 1.2, order=3),
                                                                 {"type": "Animator",
                                                                  "controller": "Animators/Firewood"}]}]})
    return [{"name": "Firewood", "children": logs},
            {"name": "SelectTileController", "components": [{"type": "SelectTileController"}]}]


def wood_shed(pos):
    """The wood shed: a building the farmer walks up to; facing it, the action button shows the stock."""
    objects = building("WoodShedShow", pos, sprite="WoodShed", width=2.6, size=(2.4, 2.0, 1.6), stand=1.2)
    objects[0]["components"].append({"type": "WoodShedController"})
    return objects


# Tints of the sky over the day (red, green, blue, alpha over the world).
SKY = {"earlyMorning": [1.0, 0.8, 0.6, 0.18], "lateMorning": [1.0, 0.95, 0.85, 0.08],
       "beforenoon": [1.0, 1.0, 1.0, 0.0], "afternoon": [1.0, 0.93, 0.75, 0.08],
       "evening": [1.0, 0.55, 0.3, 0.25], "atNight": [0.12, 0.18, 0.45, 0.38], "lateNight": [0.04, 0.06, 0.22, 0.52]}


def sky_color():
    """The outdoor scenes' tint over the world, laid out for a screen 320 pixels wide.

    A plain colour without a picture: a picture's shape has a rim, which drawn
    over the whole screen left a lighter frame along its edges."""
    return {"name": "SkyColor", "components": [
        {"type": "ScreenPicture", "pixelInset": [0, 0, 320, 320],
         "color": SKY["beforenoon"]},
        {"type": "SkyColorControl", **SKY}]}


def leaves(pos):
    """Leaves drifting down in the forest; they keep drifting while a panel pauses the game."""
    return {"name": "FallingLeaves", "position": pos, "components": [
        {"type": "ParticleSystem", "sprite": "Leaf", "rate": 6, "lifetime": 6, "size": 0.45,
         "velocity": [0.3, -0.8, 0], "spread": [40, 0, 22], "maxParticles": 40, "sortingOrder": 6},
        {"type": "UnscaledTimeParticle"}]}


def land_models():
    for row in load_config("ForestProductConfig")["products"]:
        write_json(f"resources/Object/Plant/{row['item']}.json", picture(row["item"], 0.9))
    write_json("resources/Animators/Firewood.json", {
        "name": "Firewood",
        "parameters": [{"name": "chop", "type": "Trigger"}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "length": 1.0, "loop": True}, {"name": "Chop", "length": 0.5}],
                    "transitions": [{"from": "Any", "to": "Chop", "conditions": [{"parameter": "chop", "mode": "If"}]},
                                    {"from": "Chop", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}]})


def farm_world():
    """What the farm scene has beside its field: the house, the mail box, the chest, the fish pond and the gates."""
    house = [
        {"name": "FarmHouse", "position": [0, 0, -11.3],
         "components": [billboard("House", 3.4), box_collider([3.6, 2.5, 1.2]), obstacle()]},
        *gate("HomeScene", [0, 0, -10.2], [1.8, 2, 0.8], post=False),
    ]
    mail = building("MailBox", [3.2, 0, -10.0], width=1.3, size=(0.8, 1.2, 0.6), stand=1.0)
    mail[0]["children"] = scenes_bonus.mail_mark()
    chest = [{"name": "Chest", "tag": "CHEST", "layer": 25, "position": [-3.2, 0, -10.0],
              "components": [billboard("Chest", 1.2), box_collider([1.0, 0.8, 0.7]), obstacle()],
              "children": [{"name": "ChestActive", "active": False, "position": [0, 0.02, 0],
                            "components": [flat("TouchMarker", 1.6, 1.4, 1, color=[1, 0.9, 0.3, 0.9])]}]}]
    chest[0] = scenes_bonus.farm_chest(chest[0])
    # The pond and its board open with the notice; their group is the notice's warp point.
    pond = [
        {"name": "WarpPoint(FishPond)", "position": [13.5, 0, -7.5],
         "children": [
             # Both are buildings: a tap walks the farmer to their stand point, where his front ray meets them.
             {"name": "FishPond", "layer": 12, "position": [0, 0, 0],
              "components": [billboard("FishPond", 1.4, order=3), box_collider([4.5, 1.6, 3.0]), obstacle()],
              # One renderer an object: the water lies flat under the fish.
              "children": [{"name": "Water", "position": [0, 0.01, 0], "components": [flat("PondWater", 4.5, 3.0, 1)]}]},
             {"name": "FishPondStandPoint", "position": [0, 0, 2.2], "rotation": [0, 180, 0]},
             {"name": "FishPondActive", "tag": "BuildingActive", "active": False, "position": [0, 0.02, 0],
              "components": [flat("TouchMarker", 5.4, 3.9, 1, color=[1, 0.9, 0.3, 0.9])]},
             {"name": "FishBoard", "layer": 12, "position": [-3.2, 0, 0.8],
              "components": [billboard("FishBoard", 1.2), box_collider([0.8, 1.2, 0.3]), obstacle()]},
             {"name": "FishBoardStandPoint", "position": [-3.2, 0, -0.2], "rotation": [0, 0, 0]},
             {"name": "FishBoardActive", "tag": "BuildingActive", "active": False, "position": [-3.2, 0.02, 0.8],
              "components": [flat("TouchMarker", 1.6, 1.1, 1, color=[1, 0.9, 0.3, 0.9])]}]},
        *notice_board("FishPond", [10.5, 0, -6.0], warp="/WarpPoint(FishPond)"),
    ]
    barn = [
        *gate("AnimalScene", [0, 0, 11.2], [4.0, 2, 0.8], name="Gate(AnimalScene)"),
        *notice_board("AnimalScene", [2.8, 0, 9.6], warp="/Gate(AnimalScene)", level=3),
    ]
    sides = [
        *gate("VillageScene", [-19.0, 0, 0], [1.0, 2, 4.0], post=(-18.6, 2.6)),
        *gate("ForestScene", [19.0, 0, 0], [1.0, 2, 4.0], post=(18.6, 2.6)),
        patch("PathVillage", "Path", [-15.5, 0, 0], 7.0, 2.4),
        patch("PathForest", "Path", [15.5, 0, 0], 7.0, 2.4),
        patch("PathBarn", "Path", [0, 0, 9.8], 2.4, 3.0),
        patch("PathHouse", "Path", [0, 0, -9.0], 2.4, 1.6),
    ]
    npcs = villagers("FarmScene", [(-11.0, -6.0)])
    land = [surroundings(40, 24, [0.42, 0.62, 0.3, 1]),
            *border_trees(40, 24, gaps=[(-20, 0), (20, 0), (0, 12), (0, -12)])]
    room = [*wood_shed([-13.0, 0, 8.0]), *firewood("FarmScene", [(-14.5, -8.0), (-12.8, -9.2)]),
            *dig_spots([(-12.5, 2.0), (12.0, 2.5), (-15.5, -3.5), (5.5, 7.0), (15.5, 5.0)]), sky_color()]
    # Tapped, each walks the farmer to its stand point: the well refills a can, the warehouse's door opens its screen.
    yard = [{"name": "Well", "template": "Object/Building/Well", "position": [-7.0, 0, -8.0]},
            {"name": "Warehouse", "template": "Object/Building/Warehouse", "position": [-6.0, 0, 8.8]}]
    helps = [help_zone("HelpZoneFieldBlock1", "Help_FieldBlock", [-3.125, 0, 2.5], [6.6, 2, 4.1],
                       "Dig a plot with the hoe, sow a seed in it and water it every day until the crop is ripe. "
                       "Then take it with an empty hand.",
                       "ใช้จอบขุดแปลง หว่านเมล็ด แล้วรดน้ำทุกวันจนพืชสุก จากนั้นใช้มือเปล่าเก็บเกี่ยว"),
             help_zone("HelpZoneWell", "Help_Well", [-7.0, 0, -9.2], [3.0, 2, 2.4],
                       "Stand at the well with the watering can in hand and press the action button to fill it.",
                       "ยืนที่บ่อน้ำโดยถือบัวรดน้ำ แล้วกดปุ่มแอ็กชันเพื่อเติมน้ำ"),
             fish_pond_help()]
    return house + mail + chest + pond + barn + sides + npcs + room + yard + helps + land


def unlock_screen():
    """The panel a notice board opens: every scene with a notice board places it."""
    return {"name": "UnlockMapInterface", "template": "Template/UnlockMapInterface"}


def notice_board(feature, pos, warp=None, level=0):
    """The notice board of a locked area: a building to walk up to, which keeps the area's gate off."""
    name = "NoticeUnlock" + feature
    objects = building(name, pos, sprite="NoticeUnlock", width=1.8, size=(1.4, 1.2, 0.4), stand=0.9)
    comp = {"type": "NoticeWarpPoint", "id": feature, "levelRequire": level, "effect": "Object/Effect/DestroyFX"}
    if warp:
        comp["warpPoint"] = warp
    objects[0]["components"].append(comp)
    return objects


def open_sign(shop, pos):
    """The shop's open sign beside its front: off while the shop is closed."""
    return {"name": shop + "OpenSign", "position": pos,
            "components": [billboard("OpenSign", 0.8, order=4), {"type": "ShowHideShopByTimeScript", "shopId": shop}]}


def row_of_shops(names, z, x0, step, north=False):
    out = []
    for i, n in enumerate(names):
        out += building(n, [x0 + i * step, 0, z], stand=1.3, north=north)
        out.append(open_sign(n, [x0 + i * step + 1.9, 0, round(z + (1.4 if north else -1.4), 2)]))
    return out


def home_scene():
    rooms = load_config("HomeConfig")["roomList"]
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 7.5,
                         "backgroundColor": [0.35, 0.27, 0.2, 1]}, {"type": "AudioListener"}]},
        {"name": "Bed", "position": [-5, 0.1, 2.5], "components": [flat("Home_Bed", 3, 4)]},
        # The bed as the farmer faces it ("House": the action button offers sleep) and its question.
        {"template": "Object/Home/House"},
        {"template": "Template/SkipDayDialog"},
        {"name": "Door", "position": [2, 0.05, -4.85], "components": [flat("Door", 1.6, 0.6, 1)]},
        # The door to the farm: the farmer stops at it (no walk out of the house).
        *gate("FarmScene", [2, 0, -4.7], [1.6, 2, 1.0], post=False),
        spawn("WarpPoint(Farm)", [2, 0, -3.2], 0),
    ]
    # The rooms that renovation builds: walled off until bought, walled and under
    # construction until finished, then open with their places.
    places = {"r_gym01": "Gym", "r_kitchen01": "Kitchen"}
    room_objects = []
    for i, room in enumerate(rooms):
        side = -1 if i % 2 == 0 else 1
        x = side * 10.5

        def wall():
            return {"name": "Wall", "position": [-side * 2.6, 0, 0],
                    "components": [flat("Home_Wall", 0.4, 10, 1), box_collider([0.4, 2.5, 10]),
                                   {"type": "NavMeshObstacle", "carving": True, "size": [0.4, 2.5, 10]}]}
        room_objects.append({"name": room["Id"], "position": [x, 0, 0],
                             "components": [{"type": "RoomManager", "_roomId": room["Id"], "_disabledObj": "Disabled",
                                             "_constructionObj": "Construction", "_activeObj": "Active"}],
                             "children": [
            {"name": "Floor", "components": [flat("Home_Floor", 5, 10),
                                             {"type": "BoxCollider", "size": [5, 0.1, 10]},
                                             {"type": "NavMeshModifier", "walkable": True}]},
            {"name": "Disabled", "children": [wall()]},
            {"name": "Construction", "active": False, "children": [
                wall(), {"name": "Scaffold", "position": [0, 0, 1.0], "components": [billboard("UnderConstruction", 2.4)]}]},
            {"name": "Active", "active": False, "children": [
                {"name": places.get(room["Id"], "Place"), "position": [0, 0, 0],
                 "children": scenes_home.room_content(room["Id"])},
                {"name": "RoomSign", "position": [0, 0, 3.5], "components": [billboard(room["Id"], 1.4)]}]}]})
    objects.append({"name": "Rooms", "children": room_objects})
    objects += scenes_home.rest_area([-5, 0, -2])
    # The arrow to the door after the first tutorial.
    objects.append({"name": "HomeArrow", "position": [2, 0, -3.8],
                    "components": [{"type": "HomeArrowScript", "homeArrowObj": "Arrow"}],
                    "children": [{"name": "Arrow", "active": False, "position": [0, 0.05, 0], "rotation": [0, 180, 0],
                                  "components": [flat("HomeArrow", 1.0, 1.0, 2)]}]})
    floor = {"name": "Floor", "components": [flat("Home_Floor", 16, 10), {"type": "BoxCollider", "size": [16, 0.1, 10]},
                                              {"type": "NavMeshModifier", "walkable": True}]}
    gameplay("HomeScene", floor, (16, 10), objects, [0, 0, -2], outdoor=False)


def village_scene():
    name = "VillageScene"
    objects = [
        patch("MainStreet", "Path", [0, 0, 0], 40, 3.0),
        *row_of_shops(["ShopTools", "ShopSeeds", "FoodShop", "Market", "BankShop", "ShopGifts"], 4.5, -15.0, 6.0),
        *scenes_village.factory_bilboard(row_of_shops(["ShopAnimal", "ShopMedicine", "ShopCooperative", "ShopFactory"],
                                                      -5.0, -15.0, 6.0, north=True)),
        # The mushroom house: its door is the mini-game's gate.
        {"name": "MushroomHouse", "position": [11.0, 0, -5.0],
         "components": [billboard("MiniGameMushroom", 2.6), box_collider([2.6, 2.2, 1.6]), obstacle()]},
        *gate("MiniGameMushroom", [11.0, 0, -3.6], [1.6, 2, 0.8], tag="WarpPointMiniGame", level=3,
              name="Gate(MiniGameMushroom)", post=(7.8, -3.4)),
        spawn("Point_MiniGameMushRoom", [11.0, 0, -1.0], 0),
        *gate("FarmScene", [20.5, 0, 0], [1.0, 2, 4.0], post=(20.1, 2.6)),
        spawn("WarpPoint(Farm)", [18.0, 0, 0], -90),
        *gate("VillageScene2", [-20.5, 0, 0], [1.0, 2, 4.0], post=(-20.1, -2.6)),
        *notice_board("VillageScene2", [-18.5, 0, 2.6], warp="/Gate(VillageScene2)"),
        *scenes_village.unlock_figure("VillageScene2", -17.5, -2.8),
        unlock_screen(),
        spawn("WarpPoint(Village2)", [-18.0, 0, 0], 90),
        sign(name, "SignWelcome", [0.0, 0, 2.4], "Welcome to the village!", "ยินดีต้อนรับสู่หมู่บ้าน!"),
        sign(name, "SignShops", [-12.0, 0, -2.4], "Shops open from morning to evening.",
             "ร้านค้าเปิดตั้งแต่เช้าถึงเย็น"),
        *fishing_water(name, [16.0, 0, -8.0], 6.0, 2.4),
        *scenes_santa.village_santa(villagers(name, [(-6.0, 2.4), (6.0, 2.4), (-6.0, -2.6), (7.0, -2.6), (12.0, 2.4)])),
        *dig_spots([(-12.0, -9.0), (-6.0, -9.5), (0.0, -8.5), (6.0, -9.0), (-18.0, -8.0)]),
        sky_color(),
        *border_trees(44, 22, gaps=[(-22, 0), (22, 0)]),
    ]
    gameplay(name, ground(name + "Area", 44, 22, [0.5, 0.68, 0.36, 1]), (44, 22), objects, [18.0, 0, 0])


def village2_scene():
    name = "VillageScene2"
    objects = [
        patch("MainStreet", "Path", [0, 0, 0], 36, 3.0),
        *row_of_shops(["ShopMiniGame", "ShopHouseOfLuck", "SpecialItemsShop"], 4.5, -8.0, 8.0),
        {"name": "UnderDevelopmentSign", "position": [6.0, 0, -3.5],
         "components": [billboard("UnderDevelopmentSign", 1.6), box_collider([1.2, 1.4, 0.4]), obstacle()]},
        *scenes_village.building_site(6.0, -5.2, GATE_LAYER),
        # The park's gate: the park's lobby, with a network.
        {"name": "ParkEntrance", "position": [-8.0, 0, -6.0],
         "components": [billboard("ParkEntrance", 3.0), box_collider([3.0, 2.4, 1.0]), obstacle()]},
        *gate("PrepareToDownloadParkScene", [-8.0, 0, -4.9], [2.0, 2, 0.8], name="Gate(Park)", post=False),
        spawn("WarpPoint(Park)", [-8.0, 0, -2.6], 0),
        *gate("VillageScene", [18.5, 0, 0], [1.0, 2, 4.0], post=(18.1, 2.6)),
        spawn("WarpPoint(Village)", [16.0, 0, 0], -90),
        sign(name, "SignPark", [-4.5, 0, -3.5], "The park: meet other farmers!", "สวนสาธารณะ: พบปะชาวไร่คนอื่น ๆ!"),
        *fishing_water(name, [12.0, 0, -7.0], 5.0, 2.4),
        *villagers(name, [(-4.0, 2.4), (4.0, 2.4), (12.0, 2.4), (-14.0, -3.0)]),
        sky_color(),
        *border_trees(40, 22, gaps=[(20, 0)]),
    ]
    gameplay(name, ground(name + "Area", 40, 22, [0.52, 0.7, 0.4, 1]), (40, 22), objects, [16.0, 0, 0])


def trees(positions):
    return [{"name": f"Tree{i}", "position": [x, 0, z],
             "components": [billboard("Tree" if i % 3 else "TreePine", 2.4), box_collider([0.8, 2.0, 0.8]), obstacle()]}
            for i, (x, z) in enumerate(positions)]


def forest_scene():
    name = "ForestScene"
    objects = [
        patch("Trail", "Path", [0, 0, 0], 40, 2.6),
        *trees([(-14, 6), (-3, 7.5), (13, 8), (-12, -6), (-4, -7.5), (8, -7), (15, -5), (-17, -8), (16, 5)]),
        # The ore mini-game's keeper: entered with the action button.
        {"name": "NPCWarp(MiniGameOre)", "position": [-8.0, 0, 3.5],
         "components": [billboard("MiniGameOre", 1.8), box_collider([1.2, 1.6, 0.8]), obstacle(),
                        {"type": "WarpPoint", "scene": "MiniGameOre", "levelRequire": 5}]},
        spawn("Point_MiniGameOre", [-8.0, 0, 1.6], 180),
        # The active mine: its mouth is a mini-game gate; its shop beside it.
        {"name": "ActiveMine", "position": [4.0, 0, 5.0],
         "components": [billboard("ActiveMineScene", 3.0), box_collider([3.0, 2.4, 1.4]), obstacle()]},
        *gate("ActiveMineScene", [4.0, 0, 3.8], [1.8, 2, 0.8], tag="WarpPointMiniGame", level=0,
              name="Gate(ActiveMineScene)", post=False),
        *building("ActiveMineShop", [9.5, 0, 4.5], width=2.4, size=(2.2, 2.0, 1.4), stand=1.6),
        open_sign("ActiveMineShop", [11.1, 0, 3.6]),
        *gate("FarmScene", [-20.5, 0, 0], [1.0, 2, 4.0], post=(-20.1, 2.6)),
        spawn("WarpPoint(Farm)", [-18.0, 0, 0], 90),
        *gate("ForestScene2", [20.5, 0, 0], [1.0, 2, 4.0], post=(20.1, -2.6)),
        *notice_board("ForestScene2", [18.5, 0, 2.6], warp="/Gate(ForestScene2)"),
        *scenes_village.unlock_figure("ForestScene2", 17.5, -2.8),
        unlock_screen(),
        spawn("WarpPoint(Forest2)", [18.0, 0, 0], -90),
        sign(name, "SignMine", [1.0, 0, 2.6], "The mine: mind your step.", "เหมือง: ระวังทางเดิน"),
        *fishing_water(name, [2.0, 0, -6.0], 6.0, 2.6),
        *villagers(name, [(-2.0, 2.4), (12.0, -3.0)]),
        *forest_spots([-9.0, 0, -3.5], 3),
        *dig_spots([(10.0, -3.0), (12.5, -2.5), (7.0, -3.5), (11.0, -9.5), (5.5, -9.0)]),
        *rock_patch([-14.0, 0, 3.0]),
        *firewood(name, [(14.5, -8.5), (16.5, -8.0)]),
        sky_color(), leaves([0, 5, 0]),
        *border_trees(44, 24, step=2.5, gaps=[(-22, 0), (22, 0)]),
    ]
    gameplay(name, ground(name + "Area", 44, 24, [0.34, 0.55, 0.3, 1]), (44, 24), objects, [-18.0, 0, 0])


def forest2_scene():
    name = "ForestScene2"
    objects = [
        patch("Trail", "Path", [0, 0, 0], 34, 2.6),
        *trees([(-10, 6), (-3, 7), (4, 6.5), (11, 7), (-11, -6), (-2, -7), (4, -6.5), (13, -5), (9, 3)]),
        *gate("ForestScene", [-18.5, 0, 0], [1.0, 2, 4.0], post=(-18.1, 2.6)),
        spawn("WarpPoint(Forest)", [-16.0, 0, 0], 90),
        sign(name, "SignDeepForest", [-13.0, 0, 2.2], "The deep forest.", "ป่าลึก"),
        *fishing_water(name, [8.0, 0, -3.5], 5.0, 2.4),
        *villagers(name, [(2.0, 2.4), (-5.0, -3.0)]),
        *forest_spots([-8.0, 0, -4.0], 2),
        *dig_spots([(5.5, 4.0), (7.5, 4.5), (2.5, 4.5)]),
        sky_color(), leaves([0, 5, 0]),
        *border_trees(40, 22, step=2.5, gaps=[(-20, 0)]),
    ]
    gameplay(name, ground(name + "Area", 40, 22, [0.3, 0.5, 0.28, 1]), (40, 22), objects, [-16.0, 0, 0])


ANIMAL_MODELS = {"Chicken": ["Object/Animal/Chick", "Object/Animal/Hen"],
                 "Cow": ["Object/Animal/Calf", "Object/Animal/Heifer", "Object/Animal/Cow"]}


def animal_template(path, sprite, size, collider):
    """An animal of the barn: its picture with the "walk" and "eat" clips, its body the action ray meets."""
    name = path.split("/")[-1]
    write_json(f"resources/{path}.json", {
        "name": name, "tag": "Animal",
        "components": [{"type": "AnimalControl", "speed": 3.0, "character": "Model", "normalTexture": sprite,
                        "sickTexture": sprite + "Sick", "cureEffect": "Object/Effect/CureFX",
                        "sickEffect": "Object/Effect/SickFX", "sickFxPoint": "SickFxPoint"},
                       box_collider(collider), {"type": "AudioSource"}],
        "children": [{"name": "Model", "components": [
                          billboard(sprite, size, order=5, mirrorFacing=True),
                          {"type": "Animation", "clip": "eat", "playAutomatically": False,
                           "clips": [{"name": "walk", "length": 0.8, "loop": True},
                                     {"name": "eat", "length": 1.2, "loop": True}]}]},
                     {"name": "SickFxPoint", "position": [0, size + 0.2, 0]}]})


def barn_objects():
    """The barn's animals, their products, the feed in the trays and the sick and cure effects."""
    for path, sprite, size in (("Object/Animal/Chick", "Chick", 0.7), ("Object/Animal/Hen", "Hen", 0.95),
                               ("Object/Animal/Calf", "Calf", 1.1), ("Object/Animal/Heifer", "Heifer", 1.35),
                               ("Object/Animal/Cow", "Cow", 1.6)):
        animal_template(path, sprite, size, [0.8, 1.4, 0.8])
    items = set()
    for animal in load_config("AnimalConfig")["animals"]:
        items |= {p["item"] for p in animal["products"] if p["item"] != "none"}
    for item in sorted(items):
        write_json(f"resources/Object/AnimalProduct/{item}.json", {
            "name": item, "tag": "AnimalProduct",
            "components": [billboard(item, 0.6, order=6), box_collider([0.6, 1.2, 0.6])]})
    for feed in ("Grain", "PremiumGrain"):
        write_json(f"resources/Object/Product/{feed}Feed.json", {
            "name": feed + "Feed", "components": [billboard(feed, 0.6, order=6)]})
    write_json("resources/Object/Effect/SickFX.json", {"name": "SickFX", "components": [billboard("SickFX", 0.5, order=7)]})
    write_json("resources/Object/Effect/CureFX.json", {"name": "CureFX", "components": [billboard("CureFX", 1.0, order=7)]})


def barn_panels():
    """The animal panel (what it says, its hearts, close and sell) and the sale confirmation, hidden far above."""
    text("AnimalPanel_Close", "Bye!", "ไปก่อนนะ")
    text("AnimalPanel_Sell", "Sell", "ขาย")
    text("AnimalPanel_Yes", "Yes, sell", "ขายเลย")
    text("AnimalPanel_No", "Keep it", "เก็บไว้")

    def said(name, pos, size):
        return {"name": name, "components": [rect((0.5, 0.5), pos, size),
                                             {"type": "Text", "text": "", "fontSize": 28, "alignment": "MiddleCenter",
                                              "raycastTarget": False, "color": [0.25, 0.15, 0.05, 1]}]}
    dialog = "/AnimalCanvas/AnimalDialog"
    sell = "/AnimalCanvas/SellAnimal"
    return canvas([
        {"name": "AnimalDialog",
         "components": [rect(stretch=True), {"type": "AnimalDialogInterfaceManager",
                                             "panelAnimalDialog": "PanelAnimalDialog",
                                             "dialogLabel": "PanelAnimalDialog/Label",
                                             "heartSprite": "PanelAnimalDialog/Heart",
                                             "sellButton": "PanelAnimalDialog/ButtonSell"}],
         "children": [{"name": "PanelAnimalDialog",
                       "components": [rect((0.5, 0.5), (0, 10000), (760, 380)),
                                      {"type": "Image", "sprite": "PanelBG", "raycastTarget": True}],
                       "children": [image("Heart", "heart0", pos=(0, 120), size=(90, 90)),
                                    said("Label", (0, 20), (680, 110)),
                                    button("ButtonClose", dialog, "CloseDialog", "AnimalPanel_Close", pos=(-170, -110),
                                           size=(240, 70)),
                                    {**button("ButtonSell", dialog, "SellAnimal", "AnimalPanel_Sell",
                                              pos=(170, 10000), size=(240, 70)),
                                     "components": [rect((0.5, 0.0), (170, 10000), (240, 70)),
                                                    {"type": "Image", "sprite": "BTTitle"},
                                                    {"type": "Button",
                                                     "onClick": [{"target": dialog, "method": "SellAnimal"}]}]}]}]},
        {"name": "SellAnimal",
         "components": [rect(stretch=True), {"type": "SellAnimalDialog", "panel": "PanelSellAnimal",
                                             "dialogLabel": "PanelSellAnimal/Label"}],
         "children": [{"name": "PanelSellAnimal",
                       "components": [rect((0.5, 0.5), (0, 10000), (700, 320)),
                                      {"type": "Image", "sprite": "PanelBG", "raycastTarget": True}],
                       "children": [said("Label", (0, 50), (640, 120)),
                                    button("ButtonConfirm", sell, "SellAnimal", "AnimalPanel_Yes", pos=(-160, -90),
                                           size=(260, 70)),
                                    button("ButtonCancel", sell, "CloseDialog", "AnimalPanel_No", pos=(160, -90),
                                           size=(260, 70))]}]},
    ], name="AnimalCanvas", order=5)


def animal_scene():
    name = "AnimalScene"
    config = load_config("AnimalConfig")
    barn_objects()
    objects = []
    points = [(-1.5, 1.1), (1.5, 1.1), (1.5, -1.0), (-1.5, -1.0)]
    for kind, count, z, sprite in (("Chicken", config["maxChickenStable"], 2.5, "ChickenStable"),
                                   ("Cow", config["maxCowStable"], -3.5, "CowStable")):
        for n in range(count):
            x = -9.0 + n * 6.0
            objects.append({"name": f"Stable{kind}_{n}", "position": [x, 0, z],
                            "components": [flat("StableFloor", 4.6, 3.6, 1),
                                           {"type": "StableControl", "index": n, "kind": kind,
                                            "foodTrayPoint": "FoodTray",
                                            "productPoint": [f"ProductPlace_{i}" for i in range(3)],
                                            "waypoint": [f"Point_{i}" for i in range(len(points))]}],
                            "children": [
                                {"name": "Sign", "position": [-2.0, 0, 1.6],
                                 "components": [billboard(sprite, 1.0, order=3)]},
                                # Tall enough for the farmer's front ray, a unit above his feet.
                                {"name": "FoodTray", "tag": "FoodTray", "position": [0, 0, -1.6],
                                 "components": [billboard("FoodTray", 0.8, order=4), box_collider([1.2, 1.2, 0.5]),
                                                {"type": "FoodTrayControl"}]},
                                *[{"name": f"ProductPlace_{i}", "position": [round(-1.5 + 1.5 * i, 2), 0, 1.3]}
                                  for i in range(3)],
                                *[{"name": f"Point_{i}", "position": [px, 0, pz]} for i, (px, pz) in enumerate(points)]]})
    decorations = [("AnimalWindMill", [-12.5, 0, 5.2], 2.4), ("Bench", [-4.5, 0, 5.4], 1.2), ("Box", [-2.5, 0, 5.4], 0.9),
                   ("Lumber", [2.5, 0, 5.4], 1.1), ("Straw", [4.5, 0, 5.4], 1.1), ("WaterTank", [12.5, 0, 5.2], 1.4)]
    objects += [
        {"name": "AnimalFarmManager",
         "components": [{"type": "AnimalFarmManager", "chickenModels": ANIMAL_MODELS["Chicken"],
                         "cowModels": ANIMAL_MODELS["Cow"], "henSound": [{"name": "Effect/Hen1"}, {"name": "Effect/Hen2"}],
                         "cowSound": [{"name": "Effect/Cow1"}, {"name": "Effect/Cow2"}],
                         "windMill": "/AnimalWindMill", "bench": "/Bench", "box": "/Box", "lumber": "/Lumber",
                         "straw": "/Straw", "waterTank": "/WaterTank"}]},
        *[{"name": d, "position": p, "components": [billboard(d, w, order=3)]} for d, p, w in decorations],
        # Animals that only stand about, outside the stables.
        *[{"name": f"DecorAnimal{i}", "position": p,
           "components": [{"type": "AnimalDecorScene", "animal": "Model", "animationName": "idle"}],
           "children": [{"name": "Model", "components": [
               billboard(sprite, 0.7, order=4),
               {"type": "Animation", "clip": "idle", "playAutomatically": False,
                "clips": [{"name": "idle", "length": 1.5}]}]}]}
          for i, (p, sprite) in enumerate([([-14.5, 0, -6.5], "Duck"), ([14.0, 0, -8.0], "Chick")])],
        {"name": "InteracFoodTray", "active": False,
         "components": [flat("TouchMarker", 1.4, 0.8, 2, color=[1, 0.9, 0.3, 0.9])]},
        {"name": "Fence", "position": [0, 0, 6.5],
         "components": [flat("Fence", 28, 0.5, 1), box_collider([28, 1.2, 0.4]), obstacle()]},
        *gate("FarmScene", [0, 0, -9.3], [4.0, 2, 1.0], post=(2.8, -9.0)),
        spawn("WarpPoint(Farm)", [0, 0, -7.0], 0),
        # East of the stables: the grain that feeds them.
        {"name": "GrainField", "template": "Template/GrainField", "position": [19.5, 0, -0.5]},
        sky_color(),
        help_zone("HelpZoneGrainField", "Help_GrainField", [19.5, 0, -0.5], [13.5, 2, 7.25],
                  "Grain for your animals grows here: dig a plot, sow grain seed and water it. Ripe grain goes "
                  "straight into the warehouse.",
                  "ที่นี่ปลูกธัญพืชเป็นอาหารสัตว์ ขุดแปลง หว่านเมล็ดธัญพืชแล้วรดน้ำ ธัญพืชที่สุกแล้วจะเข้าโกดังทันที"),
        *border_trees(54, 20, gaps=[(0, -10)]),
        barn_panels(),
    ]
    # Its ground is drawn under the grain field's own.
    gameplay(name, ground(name + "Area", 54, 20, [0.62, 0.66, 0.38, 1], order=-1), (54, 20), objects, [0, 0, -7.0])


ANIMAL_TUTORIAL_TEXTS = [
    ("Welcome to the barn! Animals eat grain. Let's grow some first: come to the field.",
     "ยินดีต้อนรับสู่โรงนา! สัตว์กินข้าว มาปลูกข้าวกันก่อน ไปที่แปลงกันเถอะ"),
    ("Dig the plot, sow the seed and water it. Grain grows after a night.",
     "ขุดแปลง หว่านเมล็ด แล้วรดน้ำ ข้าวจะโตหลังผ่านไปหนึ่งคืน"),
    ("The harvest waits in the warehouse. Take some grain for the animals.",
     "ผลผลิตอยู่ในโกดัง หยิบข้าวไปให้สัตว์กันเถอะ"),
    ("Grain in the tray feeds the animal at night, and a fed animal grows.",
     "ข้าวในรางอาหารจะเป็นอาหารของสัตว์ตอนกลางคืน สัตว์ที่ได้กินจะโตขึ้น"),
    ("Oh no, the calf is sick! An animal left hungry for three days falls ill.",
     "แย่แล้ว ลูกวัวป่วย! สัตว์ที่หิวสามวันจะป่วย"),
    ("Medicine cures it: cow medicine for cows, chicken medicine for chickens.",
     "ยารักษาได้ ยาวัวสำหรับวัว ยาไก่สำหรับไก่"),
    ("Talk to your animals every day, collect their products and keep them fed. Off to the barn!",
     "คุยกับสัตว์ทุกวัน เก็บผลผลิต และให้อาหารเสมอ ไปโรงนากันเถอะ!"),
]


def animal_tutorial_scene():
    """The barn lesson: a field plot, the warehouse, a stable with its tray, the calf, the dialogue box."""
    keys = []
    for i, (en, th) in enumerate(ANIMAL_TUTORIAL_TEXTS, 1):
        keys.append(text(f"AnimalTutorial_{i}", en, th))
    text("AnimalTutorial_Next", "Next", "ต่อไป")
    T = "/TutorialCanvas/Tutorial"

    def prop(name, sprite, pos, w, flat_on_ground=False, active=False):
        comp = flat(sprite, w, w, 2) if flat_on_ground else billboard(sprite, w, order=4)
        entry = {"name": name, "position": pos, "components": [comp]}
        if not active:
            entry["active"] = False
        return entry
    objects = [
        {"name": "Path", "children": [
            spawn("FarmPos", [4, 0, 0.9], 0), spawn("WarehousePos1", [-5.8, 0, 1.3], 0),
            spawn("WarehousePos2", [-5, 0, 1.3], 0), spawn("StablePos1", [0.4, 0, 2.2], 0),
            spawn("StablePos2", [-1, 0, 2.2], 0), spawn("StartPos", [0, 0, -1.5], 0)]},
        # The barn's first visit from the farm plays this lesson: its spawn for the farm's gate.
        spawn("WarpPoint(Farm)", [0, 0, -1.5], 0),
        # The field plot: dug, watered, sown, grown.
        prop("PlotGround", "Tile_Normal", [4, 0.01, 2.2], 1.3, flat_on_ground=True, active=True),
        prop("Tile", "Tile_Dug", [4, 0.02, 2.2], 1.3, flat_on_ground=True),
        prop("TileWet", "Tile_Wet", [4, 0.02, 2.2], 1.3, flat_on_ground=True),
        prop("Seed", "Seed", [4, 0, 2.2], 0.5),
        {**prop("Plant", "Grain", [4, 0, 2.2], 0.9),
         "components": [billboard("Grain", 0.9, order=4), {"type": "ObjectControl", "destroyFX": "Object/Effect/DestroyFX"}]},
        {"name": "Warehouse", "position": [-5, 0, 3.2],
         "components": [billboard("Warehouse", 3.0), box_collider([2.6, 2.6, 2.0]), obstacle()]},
        {"name": "Stable", "position": [-1, 0, 4.2],
         "components": [flat("StableFloor", 4.6, 3.6, 1)],
         "children": [{"name": "Sign", "position": [-2.0, 0, 1.6], "components": [billboard("CowStable", 1.0)]},
                      {"name": "FoodTray", "position": [0, 0, -1.4], "components": [billboard("FoodTray", 0.8, order=4)]},
                      prop("GrainInTray", "Grain", [0, 0.4, -1.4], 0.5)]},
        {"name": "Calf", "template": "Object/Animal/Calf", "position": [0.6, 0, 4.6]},
        canvas([
            {"name": "Tutorial",
             "components": [rect(stretch=True),
                            {"type": "AnimalTutorialManager", "tutorialIDList": keys,
                             "path": {"farmPosObj": "/Path/FarmPos", "warehousePosObj1": "/Path/WarehousePos1",
                                      "warehousePosObj2": "/Path/WarehousePos2", "stablePosObj1": "/Path/StablePos1",
                                      "stablePosObj2": "/Path/StablePos2", "startPosObj": "/Path/StartPos"},
                             "dialogueRectTrf": "Dialogue", "dialogueText": "Dialogue/Label", "calf": "/Calf",
                             "tile": "/Tile", "tileWet": "/TileWet", "seed": "/Seed", "plant": "/Plant",
                             "grain": "/Stable/GrainInTray", "head": "/Farmer/Character/Head",
                             "fadeOut": "FadeOut", "fadeIn": "FadeIn"}],
             "children": [
                 {"name": "Dialogue", "components": [rect((0.5, 0), (0, 10000), (980, 200), pivot=(0.5, 0)),
                                                     {"type": "Image", "sprite": "PanelBG", "raycastTarget": True}],
                  "children": [image("Picture", "Cow", pos=(-400, 20), size=(120, 120)),
                               {"name": "Label", "components": [
                                   rect((0.5, 0.5), (60, 25), (760, 130)),
                                   {"type": "Text", "text": "", "fontSize": 26, "alignment": "MiddleLeft",
                                    "raycastTarget": False, "color": [0.25, 0.15, 0.05, 1]}]},
                               button("Button", T, "NextDialogButton", "AnimalTutorial_Next", pos=(360, -62),
                                      size=(200, 60))]},
                 {"name": "FadeOut", "active": False,
                  "components": [rect(stretch=True), {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": True},
                                 {"type": "FadeAlphaController", "from": 0, "to": 1, "duration": 0.5,
                                  "isIgnoreTimeScale": False}]},
                 {"name": "FadeIn", "active": False,
                  "components": [rect(stretch=True), {"type": "Image", "color": [0, 0, 0, 1], "raycastTarget": True},
                                 {"type": "FadeAlphaController", "from": 1, "to": 0, "duration": 0.5,
                                  "isIgnoreTimeScale": False}]}]},
        ], name="TutorialCanvas", order=6),
    ]
    gameplay("AnimalTutorialScene", ground("AnimalTutorialArea", 24, 14, [0.62, 0.66, 0.38, 1]), (24, 14), objects,
             [0, 0, -1.5])


# ---- the screens around play: the title and the loading scene ----

def menu_scene():
    M = "/Canvas/MainMenu"
    text("Title_Name", "Brindle Farm", "บรินเดิลฟาร์ม")
    text("Title_NewGame", "New game", "เริ่มเกมใหม่")
    text("Title_Continue", "Continue", "เล่นต่อ")
    text("Title_HowTo", "How to play", "วิธีเล่น")
    text("Title_Settings", "Settings", "ตั้งค่า")
    text("Title_Exit", "Exit", "ออกจากเกม")
    text("Title_SignIn", "Sign in", "เข้าสู่ระบบ")
    text("Title_Campaign", "Golden egg", "ไข่ทองคำ")
    text("Title_CampaignText", "Sign in and get a golden egg on day 16!", "เข้าสู่ระบบแล้วรับไข่ทองคำในวันที่ 16!")
    text("Title_Credits", "Credits", "ผู้สร้าง")
    text("Title_CreditsText", "Made by the Brindle Farm team.", "สร้างโดยทีมบรินเดิลฟาร์ม")
    text("Title_Sound", "Sound", "เสียง")
    text("Title_Language", "Language", "ภาษา")
    text("Title_AskNewGame", "Start over? Your saved farm will be lost.", "เริ่มใหม่หรือไม่? ฟาร์มที่บันทึกไว้จะหายไป")
    text("Title_AskExit", "Leave the game?", "ออกจากเกมหรือไม่?")
    text("Title_ShareText", "Tell your friends about the farm!", "บอกเพื่อน ๆ เกี่ยวกับฟาร์มของคุณ!")
    text("Title_Like", "Like", "ถูกใจ")
    text("Title_Share", "Share", "แชร์")
    text("Title_Follow", "Follow", "ติดตาม")
    text("Title_Tweet", "Post", "โพสต์")
    text("Title_Back", "Back", "ย้อนกลับ")
    text("Title_Next", "Play", "เล่น")
    text("Title_No", "No", "ไม่")
    text("Title_CheatCheck", "This save could not be checked.", "ไม่สามารถตรวจสอบข้อมูลที่บันทึกไว้ได้")
    main_buttons = [
        button("NewGameButton", M, "ClickNewGame", "Title_NewGame", pos=(0, 120)),
        button("ContinueButton", M, "ClickContinue", "Title_Continue", pos=(0, 30)),
        button("HowToButton", M, "ClickHowTo", "Title_HowTo", pos=(0, -60)),
        button("SettingButton", M, "OpenSettingPanel", "Title_Settings", pos=(0, -150)),
        button("ExitButton", M, "OpenAskExitPanel", "Title_Exit", pos=(0, -240)),
    ]
    panels = [
        # The main panels, slid in and out in this order.
        {"name": "Logo", "components": [rect((0.5, 1), (-250, 400), (560, 200), pivot=(0.5, 1)),
                                        {"type": "Animator", "controller": "Animators/UIPanel"},
                                        {"type": "UISlidePositions", "shown": [-250, -40, 0], "hidden": [-250, 400, 0]},
                                        {"type": "UIAnimationControl", "moveInTriggerId": "movecenterin",
                                         "moveOutTriggerId": "movecenterout"}],
         "children": [image("LogoPicture", "TitleLogo", pos=(0, 20), size=(180, 180)),
                      label("LogoLabel", "Title_Name", pos=(0, -90), size=(560, 70), font=52,
                            color=[0.36, 0.2, 0.08, 1])]},
        {"name": "MainButtons", "components": [rect((1, 0.5), (700, -20), (340, 560), pivot=(1, 0.5)),
                                               {"type": "Animator", "controller": "Animators/UIPanel"},
                                               {"type": "UISlidePositions", "shown": [-60, -20, 0],
                                                "hidden": [700, -20, 0]},
                                               {"type": "UIAnimationControl", "moveInTriggerId": "moverightin",
                                                "moveOutTriggerId": "moverightout"}],
         "children": main_buttons},
        {"name": "LoginFacebookBT", "components": [rect((0, 0), (140, 70), (220, 70)), {"type": "Image", "sprite": "BTSignIn"},
                                                   {"type": "Button", "onClick": [{"target": M, "method": "LoginFacebook"}]}],
         "children": [label("Label", "Title_SignIn", size=(200, 60), font=26)]},
        {"name": "CampaignLabel", "components": [rect((0, 0), (300, 10000), (520, 60)),
                                                 {"type": "Text", "text": "", "fontSize": 24, "alignment": "MiddleLeft",
                                                  "raycastTarget": False, "color": [0.36, 0.2, 0.08, 1]}]},
        button("CampaignButton", M, "OpenCampaignPanel", sprite="BTCampaign", pos=(290, 70), size=(70, 70),
               anchor=(0, 0)),
        slide_panel("PanelSetting", [
            label("Title", "Title_Settings", pos=(0, 170), font=36),
            label("SoundLabel", "Title_Sound", pos=(-140, 60), size=(240, 60)),
            button("SoundButton", M, "ToggleSoundButton", sprite="loudSupeker", pos=(120, 60), size=(96, 96)),
            label("LanguageLabel", "Title_Language", pos=(-140, -50), size=(240, 60)),
            button("LanguageButton", M, "ToggleLanguageButton", sprite="English", pos=(120, -50), size=(96, 96)),
            button("CreditButton", M, "OpenCreditPanel", "Title_Credits", pos=(-150, -170), size=(240, 70)),
            button("ConfirmButton", M, "ConfirmSetting", "OK", pos=(150, -170), size=(240, 70))]),
        slide_panel("PanelCredit", [
            label("Title", "Title_Credits", pos=(0, 170), font=36),
            label("Text", "Title_CreditsText", pos=(0, 20), size=(680, 200)),
            button("CloseButton", M, "CloseCreditPanel", "Title_Back", pos=(0, -170), size=(240, 70))]),
        slide_panel("PanelAskNewGame", [
            label("Text", "Title_AskNewGame", pos=(0, 60), size=(680, 200), font=30),
            button("YesButton", M, "ClickConfirmNewGameButton", "Yes", pos=(-150, -150), size=(240, 70)),
            button("NoButton", M, "ClickCancelNewGameButton", "Title_No", pos=(150, -150), size=(240, 70))]),
        {"name": "PanelBack", "components": [rect((0.5, 0.5), (0, -2000), (1280, 720)),
                                             {"type": "Image", "color": [0.1, 0.08, 0.05, 0.45], "raycastTarget": True},
                                             {"type": "Animator", "controller": "Animators/UIPanel"},
                                             {"type": "UISlidePositions", "shown": [0, 0, 0], "hidden": [0, -2000, 0],
                                              "duration": 0.2}]},
        slide_panel("PanelShare", [
            label("Text", "Title_ShareText", pos=(0, 160), size=(680, 80), font=32),
            # The share pictures carry their own labels.
            button("LikeButton", M, "LikeFacebookPage", sprite="BTLike", pos=(-255, 30), size=(150, 130)),
            button("ShareButton", M, "ShareFacebook", sprite="BTShare", pos=(-85, 30), size=(150, 130)),
            button("FollowButton", M, "FollowTwitter", sprite="BTFollow", pos=(85, 30), size=(150, 130)),
            button("TweetButton", M, "TweetMessage", sprite="BTTweet", pos=(255, 30), size=(150, 130)),
            button("BackButton", M, "ClickBackShareButton", "Title_Back", pos=(-150, -150), size=(240, 70)),
            button("NextButton", M, "ClickNextShareButton", "Title_Next", sprite="BTPlay", pos=(150, -150), size=(240, 70))]),
        slide_panel("PanelCampaign", [
            label("Title", "Title_Campaign", pos=(0, 170), font=36),
            image("Egg", "GoldenEgg", pos=(0, 50), size=(120, 120)),
            label("Text", "Title_CampaignText", pos=(0, -60), size=(680, 100)),
            button("CloseButton", M, "CloseCampaign", "OK", pos=(0, -170), size=(240, 70))]),
        slide_panel("PanelAskExit", [
            label("Text", "Title_AskExit", pos=(0, 60), size=(680, 160), font=32),
            button("YesButton", M, "Exit", "Yes", pos=(-150, -150), size=(240, 70)),
            button("NoButton", M, "CloseAskExitPanel", "Title_No", pos=(150, -150), size=(240, 70))]),
        slide_panel("PanelCheatCheck", [
            label("Text", "Title_CheatCheck", pos=(0, 40), size=(680, 160)),
            button("OkButton", M, "AcceptCheatPanel", "OK", pos=(0, -150), size=(240, 70))]),
        {"name": "FadeScreen", "components": [rect((0.5, 0.5), (0, 10000), (1280, 720)),
                                              {"type": "Image", "color": [0, 0, 0, 0.55], "raycastTarget": True}],
         "children": [label("Label", "Connecting", pos=(0, 40), size=(600, 80), font=34, color=[1, 1, 1, 1])]},
        button("CancelButton", M, "CancelLogin", "Cancel", pos=(0, 10000), size=(240, 70)),
        {"name": "Popup", "components": [rect((0.5, 0), (0, 10000), (700, 90), pivot=(0.5, 0)),
                                         {"type": "Image", "sprite": "PanelBG", "raycastTarget": False}],
         "children": [{"name": "Label", "components": [rect(size=(660, 80)),
                                                       {"type": "Text", "text": "", "fontSize": 28,
                                                        "alignment": "MiddleCenter", "raycastTarget": False}]}]},
        image("Fadeout", None, stretch=True, color=[0, 0, 0, 1], raycast=True, active=False),
    ]
    menu = {"name": "MainMenu",
            "components": [rect(stretch=True),
                           {"type": "MainMenu", "fadeout": "Fadeout", "mainPanelArr": ["Logo", "MainButtons"],
                            "panelSetting": "PanelSetting", "panelAskNewGame": "PanelAskNewGame",
                            "panelCredit": "PanelCredit", "panelShare": "PanelShare", "panelBack": "PanelBack",
                            "panelCampaign": "PanelCampaign", "panelAskExit": "PanelAskExit",
                            "panelCheatCheck": "PanelCheatCheck", "continueButton": "MainButtons/ContinueButton",
                            "soundButton": "PanelSetting/SoundButton", "languageButton": "PanelSetting/LanguageButton",
                            "exitButton": "MainButtons/ExitButton", "loginFacebookBTRectTrf": "LoginFacebookBT",
                            "campaignLabel": "CampaignLabel", "fadescreenRectTrf": "FadeScreen",
                            "cancelButton": "CancelButton", "popupPanelRectTrf": "Popup",
                            "popUpLabel": "Popup/Label", "bgmSouund": {"name": "Music/Title"}}],
            "children": panels}
    decoration = {"name": "TitleDecoration", "components": [rect((0, 0), (330, 170), (520, 240)),
                                                            {"type": "TitleAnimationController"}],
                  "children": [
                      {"name": "TitleFarmer", "components": [rect(pos=(0, 20), size=(180, 180)),
                                                             {"type": "Image", "sprite": "Farmer", "raycastTarget": False},
                                                             {"type": "Animator", "controller": "Animators/TitleGreeting"}]},
                      {"name": "TitleCow", "components": [rect(pos=(-180, -20), size=(130, 130)),
                                                          {"type": "Image", "sprite": "Cow", "raycastTarget": False},
                                                          {"type": "Animator", "controller": "Animators/TitleGreeting"}]},
                      {"name": "TitleChicken", "components": [rect(pos=(170, -40), size=(100, 100)),
                                                              {"type": "Image", "sprite": "Chicken", "raycastTarget": False},
                                                              {"type": "Animator", "controller": "Animators/TitleGreeting"}]}]}
    background = [
        image("Sky", None, stretch=True, color=[0.66, 0.86, 0.96, 1]),
        image("Fields", None, pos=(0, 0), size=(1280, 300), anchor=(0.5, 0), color=[0.55, 0.78, 0.4, 1]),
        image("Barn", "AnimalScene", pos=(-480, 330), size=(170, 170), anchor=(0.5, 0)),
        image("Windmill", "WindMill", pos=(-300, 360), size=(130, 130), anchor=(0.5, 0)),
    ]
    for b in background:
        if b["name"] == "Fields":
            b["components"][0]["pivot"] = [0.5, 0]
    objects = [
        ui_camera(),
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        {"name": "BGM_Effect", "components": [{"type": "AudioSource"}]},
        canvas(background + [decoration, menu]),
    ]
    write_json("resources/Scenes/MenuScene.json", {"objects": objects})


def transition_scene():
    objects = [
        ui_camera(),
        canvas([
            image("Background", None, stretch=True, color=[0.66, 0.86, 0.96, 1]),
            image("LoadingPicture", "Loading", pos=(0, 60), size=(200, 200)),
            {"name": "Progress", "components": [rect(pos=(0, -110), size=(700, 70)),
                                                {"type": "Text", "text": "%: 0", "fontSize": 34,
                                                 "alignment": "MiddleCenter", "raycastTarget": False,
                                                 "color": [0.25, 0.15, 0.05, 1]}]},
            {"name": "Controller", "components": [rect(stretch=True),
                                                  {"type": "LoadInTransitionController", "progressLB": "../Progress"}]},
        ]),
    ]
    write_json("resources/Scenes/Transition.json", {"objects": objects})


def version_prompt(check_on_start=True):
    """The build check's update prompt: out of sight until the check finds a newer build; its button opens
    the store page. It checks when its scene starts."""
    text("Version_Update", "Update", "อัปเดต")
    P = "/Canvas/VersionPrompt"
    return {"name": "VersionPrompt",
            "components": [rect(pos=(0, 10000), size=(640, 250)),
                           {"type": "Image", "sprite": "PanelBG", "raycastTarget": True},
                           {"type": "VersionManager"}, {"type": "VersionUIController", "checkOnStart": check_on_start}],
            "children": [label("Label", "CheckForUpdate", pos=(0, 40), size=(580, 120), font=28,
                               color=[0.25, 0.15, 0.05, 1]),
                         button("Update", P, "OpenUrl", "Version_Update", pos=(0, -70), size=(240, 70))]}


# ---------------- the park ----------------
# The park's road: "ParkLobbyScene" (connecting, with the run-long network and
# room controllers), "PrepareToDownloadParkScene" (the download of the park's
# scenes) and the two scenes shipped as bundles under
# resources/StreamingAssets/AssetBundles/<platform>/: "AvatarScene" (the preview
# models) and "ParkScene" (the park, loaded inside the room). The avatar every
# player is shown by is the template resources/Object/Network/ParkPlayer.json.

# The bundles' folder is named after the platform the game reports (the setting "platform").
with open(os.path.join(ROOT, "resources/Settings.json")) as _f:
    PARK_PLATFORM = json.load(_f).get("platform", "Android")
PARK_EMOTES = [("Hi", "Emotion1", 1.2, "👋"), ("Revel", "Emotion2", 1.5, "🙌"), ("No", "Emotion3", 1.2, "🙅"),
               ("Sit", "Emotion4", 2.0, "🪑"), ("Dance", "Emotion5", 2.4, "💃")]
# Where a piece sits on a model (height, width) and its draw order.
PARK_PIECES = {"hair": (1.62, 0.46, 9), "top": (0.74, 0.62, 7), "bottom": (0.34, 0.52, 6), "foots": (0.0, 0.46, 6)}


def park_animator():
    params = [{"name": "Velocity", "type": "Float"}, {"name": "SitBackToIdle", "type": "Float"},
              {"name": "BackToRun", "type": "Trigger"}] + [{"name": t, "type": "Trigger"} for _, t, _, _ in PARK_EMOTES]
    states = [{"name": "Idle", "length": 2.0, "loop": True}, {"name": "Run", "length": 0.8, "loop": True, "tag": "Walk"}]
    transitions = [
        {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Velocity", "mode": "Greater", "threshold": 0.1}]},
        {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Velocity", "mode": "Less", "threshold": 0.1}]},
    ]
    for name, trigger, length, _ in PARK_EMOTES:
        states.append({"name": name, "length": length, "loop": name == "Sit", "behaviours": ["ParkEmotePose"]})
        transitions.append({"from": "Any", "to": name, "duration": 0.1,
                            "conditions": [{"parameter": trigger, "mode": "If"}]})
        if name == "Sit":
            continue
        transitions.append({"from": name, "to": "Run", "conditions": [{"parameter": "BackToRun", "mode": "If"}]})
        transitions.append({"from": name, "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.1})
    # Getting up from sitting takes its own short motion.
    states.append({"name": "SitUp", "length": 0.6, "behaviours": ["ParkEmotePose"]})
    transitions += [
        {"from": "Sit", "to": "SitUp", "conditions": [{"parameter": "SitBackToIdle", "mode": "Greater", "threshold": 0.5}]},
        {"from": "SitUp", "to": "Idle", "hasExitTime": True, "exitTime": 1},
    ]
    doc = {"name": "ParkPlayer", "parameters": params,
           "layers": [{"name": "Base", "defaultState": "Idle", "states": states, "transitions": transitions}]}
    write_json("resources/Animators/ParkPlayer.json", doc)
    return doc


def park_clothes():
    rows = load_config("ParkClothingConfig")["clothingList"]
    return rows


def park_model(gender, name, rows, preview=False):
    """One gender model: its body, face, every piece of its gender (and the shared ones) and the emote poses."""
    lists = {p: [] for p in PARK_PIECES}
    boy = gender == "male"
    children = [{"name": "Body", "position": [0, 0.01, 0],
                 "components": [flat("ParkBoy" if boy else "ParkGirl", 1.1, 1.1, 3)]},
                {"name": "Face", "position": [0, 1.26, 0],
                 "components": [billboard("ParkFaceBoy" if boy else "ParkFaceGirl", 0.5, order=8)]},
                {"name": "Shadow", "position": [0, 0.01, 0],
                 "components": [flat("FarmerShadow", 0.8, 0.8, 4, color=[0, 0, 0, 0.22])]}]
    for row in rows:
        pos = row["Position"]
        if pos not in PARK_PIECES or row["Gender"] not in (gender, "all"):
            continue
        height, width, order = PARK_PIECES[pos]
        piece = {"name": row["Id"], "position": [0, height, 0.02],
                 "components": [billboard(row["Id"], width, order=order)]}
        if pos == "hair":
            piece["children"] = [{"name": "Head_M", "position": [0, 0.3, 0]}]
        lists[pos].append(row["Id"])
        children.append(piece)
    for state, _, _, glyph in PARK_EMOTES + [("SitUp", None, None, None)]:
        if glyph:
            children.append({"name": f"Pose_{state}", "active": False, "position": [0.55, 1.7, 0],
                             "components": [billboard(f"ParkPose{state}", 0.55, order=10)]})
    cloth = {"type": "ParkPlayerChangeCloth", "isChangeCloth": preview, "gender": gender, "faceRenderer": "Face",
             "hairList": lists["hair"], "topList": lists["top"], "bottomList": lists["bottom"],
             "footsList": lists["foots"]}
    return {"name": name, "layer": 8, "components": [{"type": "Animator", "controller": "Animators/ParkPlayer"}, cloth],
            "children": children}


def park_items(rows, name="AllItems", pets_walk=True):
    """The hats and pets every avatar may wear: off until worn."""
    items = []
    for row in rows:
        if row["Position"] == "hatacc":
            items.append({"name": row["Id"], "position": [0, 0.05, 0], "components": [billboard(row["Id"], 0.55, order=9)]})
        elif row["Position"] == "pet":
            comps = [billboard(row["Id"], 0.7, order=5)]
            if pets_walk:
                comps.append({"type": "NavMeshAgent", "enabled": False, "speed": 3.2, "acceleration": 30,
                              "radius": 0.25, "height": 0.6})
            items.append({"name": row["Id"], "position": [0.9, 0, -0.4], "components": comps})
    return {"name": name, "components": [{"type": "ParkPlayerClothesForAllController"}], "children": items}


def park_player():
    rows = park_clothes()
    sounds = []
    for n in range(1, 6):
        sounds += [{"name": f"Park/MaleEmote{n}"}, {"name": f"Park/FemaleEmote{n}"}]
    sounds.append({"name": "Park/Footsteps"})
    return {
        "name": "ParkPlayer", "layer": 8,
        "components": [
            {"type": "NetworkView"},
            {"type": "CapsuleCollider", "radius": 0.45, "height": 1.8, "center": [0, 0.9, 0]},
            {"type": "Rigidbody", "isKinematic": True},
            {"type": "NavMeshAgent", "speed": 4, "angularSpeed": 720, "acceleration": 40, "radius": 0.4,
             "height": 1.8},
            {"type": "AudioSource"},
            {"type": "AudioListener", "enabled": False},
            {"type": "ParkPlayerController", "balloonPos": "BalloonPos", "namePos": "NamePos", "boyObj": "boy",
             "girlObj": "girl", "clothesCtrl": "boy", "otherClothesCtrl": "AllItems"},
            {"type": "ParkMovement"},
            {"type": "ParkPlayerAnimationController"},
            {"type": "ParkPlayerSfxController", "sfxList": sounds},
            {"type": "NetworkSyncCharacter"},
            {"type": "PlayerEventController"},
            {"type": "CameraFollow"}],
        "children": [
            {"name": "PlayerCamera", "tag": "MainCamera", "position": [0, 7.5, -6.5], "rotation": [48, 0, 0],
             "components": [{"type": "Camera", "fieldOfView": 50, "backgroundColor": [0.55, 0.78, 0.95, 1]},
                            {"type": "ParkCameraController", "target": "..", "cameraFollow": ".."}]},
            {"name": "BalloonPos", "position": [0, 2.5, 0]},
            {"name": "NamePos", "position": [0, 2.05, 0]},
            park_model("male", "boy", rows),
            park_model("female", "girl", rows),
            park_items(rows)]}


def park_lobby_scene():
    text("ParkLobby_Title", "The park", "สวนสาธารณะ")
    objects = [
        {**ui_camera(), "tag": "Untagged"},
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        # Both live for the whole visit of the park; a second copy removes itself.
        {"name": "NetworkController",
         "components": [{"type": "NetworkController"},
                        {"type": "RoomNetworkController",
                         "OnJoinRoomEvent": [{"target": ".", "method": "OnJoinRoomEvent"}],
                         "OnLeftRoomEvent": [{"target": ".", "method": "OnLeftRoomEvent"}],
                         "OnDisconnectEvent": [{"target": ".", "method": "OnDisconnectEvent"}]}]},
        canvas([
            image("Background", None, stretch=True, color=[0.66, 0.86, 0.96, 1]),
            image("Picture", "ParkEntrance", pos=(0, 90), size=(220, 220)),
            label("Title", "ParkLobby_Title", pos=(0, 230), size=(700, 70), font=40, color=[0.25, 0.15, 0.05, 1]),
            {"name": "Label", "components": [rect(pos=(0, -60), size=(900, 80)),
                                             {"type": "Text", "text": "", "fontSize": 34, "alignment": "MiddleCenter",
                                              "raycastTarget": False, "color": [0.25, 0.15, 0.05, 1]}]},
            {"name": "Controller", "components": [rect(stretch=True),
                                                  {"type": "ParkLobbyController", "connectingLabel": "../Label"}]},
            {"name": "BlockPanel", "components": [rect(pos=(0, 100000), size=(4000, 4000)),
                                                  {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": True},
                                                  {"type": "BlockPanelController"}]},
        ]),
        scenes_park.lobby_chat(),
        scenes_park.fade_canvas(),
    ]
    write_json("resources/Scenes/ParkLobbyScene.json", {"objects": objects})


def park_download_scene():
    objects = [
        {**ui_camera(), "tag": "Untagged"},
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        {"name": "BGM_Effect", "components": [{"type": "AudioSource"}]},
        canvas([
            image("Background", None, stretch=True, color=[0.66, 0.86, 0.96, 1]),
            image("Picture", "ParkEntrance", pos=(0, 110), size=(200, 200)),
            {"name": "Progress", "components": [rect(pos=(0, -40), size=(900, 70)),
                                                {"type": "Text", "text": "", "fontSize": 32,
                                                 "alignment": "MiddleCenter", "raycastTarget": False,
                                                 "color": [0.25, 0.15, 0.05, 1]}]},
            {"name": "ProgressBar", "components": [rect(pos=(0, -120), size=(700, 36)),
                                                   {"type": "Image", "color": [1, 1, 1, 0.7]},
                                                   {"type": "Slider", "fillRect": "Fill", "value": 0}],
             "children": [{"name": "Fill", "components": [rect(stretch=True),
                                                           {"type": "Image", "color": [0.45, 0.75, 0.35, 1]}]}]},
            # The download checks the build itself before it loads.
            version_prompt(False),
        ]),
        # Outside the screen it removes, so that it goes on to make the avatar.
        {"name": "DownloadParkSceneController",
         "components": [{"type": "DownloadParkSceneController", "uiRoot": "/Canvas",
                         "progressText": "/Canvas/Progress", "progressBar": "/Canvas/ProgressBar"}]},
    ]
    write_json("resources/Scenes/PrepareToDownloadParkScene.json", {"objects": objects})


def park_bundle(scene, objects):
    bundle = f"{scene.lower()}-bundle"
    base = f"resources/StreamingAssets/AssetBundles/{PARK_PLATFORM}"
    write_json(f"{base}/{bundle}/manifest.json", {"scenes": {scene: f"Scenes/{scene}.json"}})
    write_json(f"{base}/{bundle}/Scenes/{scene}.json", {"objects": objects})
    return bundle


def park_scene(form="", extra=()):
    """The park: open lawn around the arrival from the village, the gate back, paths and trees around;
    a season's form adds its objects (extra)."""
    w, d = 44, 36
    arrival = [0, 0, -9.0]
    objects = [
        surroundings(w, d, [0.5, 0.72, 0.42, 1]),
        {"name": "ParkGround", "position": [0, -0.5, 0],
         "components": [{"type": "BoxRenderer", "sortingOrder": 0, "size": [w, 1, d],
                         "material": {"color": [0.5, 0.72, 0.42, 1]}},
                        {"type": "BoxCollider", "size": [w, 1, d]}, {"type": "NavMeshModifier", "walkable": True}]},
        patch("MainPath", "Path", [0, 0, -4], 3.0, 26),
        patch("CrossPath", "Path", [0, 0, 4], 30, 3.0),
        # The arrival from the village faces into the park; the gate back lies behind it.
        spawn("WarpPoint(Village2)", arrival, 0),
        *gate("VillageScene2", [0, 0, -15.5], [4.0, 2, 1.0], post=(2.6, -15.0)),
        {"name": "Fountain", "position": [0, 0, 6.5],
         "components": [billboard("ParkFountain", 3.0), box_collider([2.6, 1.4, 2.6]), obstacle()]},
        {"name": "Bench", "position": [-6.0, 0, 6.0],
         "components": [billboard("ParkBench", 2.0), box_collider([1.8, 0.8, 0.6]), obstacle()]},
        {"name": "Bench2", "position": [6.0, 0, 6.0],
         "components": [billboard("ParkBench", 2.0), box_collider([1.8, 0.8, 0.6]), obstacle()]},
        *trees([(-12, -10), (12, -10), (-15, 2), (15, 2), (-10, 12), (10, 12), (-18, 12), (18, 12)]),
        *border_trees(w, d, gaps=[(0, -18)]),
        *scenes_park.park_screen(),
        *scenes_park.park_life(),
        *reserved([("ParkVillagers", [0, 0, 10]), ("EventObjects", [8, 0, 0])]),
        *extra,
    ]
    return objects


# ---- the season's forms of the park ----
# Each form is a bundle of its own, "parkscene-<form>-bundle" ("parkscene-bundle"
# for the plain park), standing for the season's download: the park's scene
# with the season's objects, and the templates the room's objects are made from
# on this client, provided as "Object/<name>" while that form is loaded: the
# avatar with the season's event hook ("Network/ParkPlayer"), the season's room
# objects ("Network/<name>") and its local objects. A client loads the form its
# setting "parkEvent" names; a room object whose template its form lacks is
# skipped.
PARK_FORMS = ["", "halloween", "christmas", "newyear"]


def park_form(form, player):
    """A form's extra scene objects and its templates ({"Network/ParkPlayer": document, ...});
    player is the plain avatar's template."""
    objects, templates = [], {}
    if form == "halloween":
        objects += scenes_park_halloween.scene_objects()
        templates.update(scenes_park_halloween.templates(player))
        objects += scenes_park_ghosts.scene_objects()
        objects += scenes_park_boss.scene_objects()
        templates.update(scenes_park_boss.templates())
    elif form == "christmas":
        objects += scenes_park_xmas.scene_objects()
        templates.update(scenes_park_xmas.templates())
    elif form == "newyear":
        objects += scenes_park_newyear.scene_objects()
        templates.update(scenes_park_newyear.templates(player))
    return objects, templates


def park_form_bundle(form, player):
    scene = "ParkScene"
    bundle = f"{scene.lower()}-{form}-bundle" if form else f"{scene.lower()}-bundle"
    objects, templates = park_form(form, player)
    base = f"resources/StreamingAssets/AssetBundles/{PARK_PLATFORM}/{bundle}"
    manifest = {"scenes": {scene: f"Scenes/{scene}.json"}}
    if templates:
        manifest["assets"] = {name: f"Object/{name}.json" for name in templates}
    write_json(f"{base}/manifest.json", manifest)
    write_json(f"{base}/Scenes/{scene}.json", {"objects": park_scene(form, objects)})
    for name, doc in templates.items():
        write_json(f"{base}/Object/{name}.json", doc)
    return bundle


def park_avatar_scene():
    """The avatar editor's stage: the two preview models (the one not in use out of sight) on a platform."""
    rows = park_clothes()
    male = park_model("male", "MalePreview", rows, preview=True)
    female = park_model("female", "FemalePreview", rows, preview=True)
    male["position"] = [0, 0, 0]
    female["position"] = [0, 10000, 0]
    objects = [
        # The preview stands left of the wardrobe's pages.
        {"name": "Main Camera", "tag": "MainCamera", "position": [1.5, 1.0, -4.6], "rotation": [4, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": [0.93, 0.86, 0.96, 1]},
                        {"type": "AudioListener"}]},
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        {"name": "Stage", "position": [0, -0.05, 0],
         "components": [{"type": "BoxRenderer", "sortingOrder": 0, "size": [4, 0.1, 4],
                         "material": {"color": [0.85, 0.78, 0.9, 1]}}]},
        {"name": "Previews", "components": [{"type": "ParkPlayerChangeClothesController", "maleCtrl": "MalePreview",
                                             "femaleCtrl": "FemalePreview", "allCtrl": "AllItems"}],
         "children": [male, female, park_items(rows, pets_walk=False)]},
        scenes_park.wardrobe_canvas(),
        *scenes_events.avatar_gem_shop(),
        scenes_park.fade_canvas(),
    ]
    return park_bundle("AvatarScene", objects)


def park_world():
    scenes_park.park_ui()
    animator = park_animator()
    player = park_player()
    write_json("resources/Object/Network/ParkPlayer.json", player)
    scenes_park_halloween.animator(animator)
    park_lobby_scene()
    park_download_scene()
    bundles = [park_form_bundle(form, player) for form in PARK_FORMS] + [park_avatar_scene()]
    write_json(f"resources/StreamingAssets/AssetBundles/{PARK_PLATFORM}/{PARK_PLATFORM}", {"bundles": bundles})
    scenes_park.write_texts()
    scenes_park_newyear.write_files()


def templates():
    scenes_social.cheer_popup()
    slides = [("movecenterin", "In"), ("moveleftin", "In"), ("moverightin", "In"),
              ("movecenterout", "Out"), ("moveleftout", "Out"), ("moverightout", "Out"),
              ("movecenterin1.5", "In"), ("movecenterout1.5", "Out")]
    write_json("resources/Animators/UIPanel.json", {
        "name": "UIPanel",
        "parameters": [{"name": t, "type": "Trigger"} for t, _ in slides],
        "layers": [{"name": "Base", "defaultState": "Hidden",
                    "states": [{"name": "Hidden", "length": 1.0, "loop": True},
                               {"name": "In", "length": 0.5, "behaviours": ["UISlideIn"]},
                               {"name": "Shown", "length": 1.0, "loop": True},
                               {"name": "Out", "length": 0.5, "behaviours": ["UISlideOut"]}],
                    "transitions": [{"from": "Any", "to": state, "conditions": [{"parameter": t, "mode": "If"}]}
                                    for t, state in slides] +
                                   [{"from": "In", "to": "Shown", "hasExitTime": True, "exitTime": 1},
                                    {"from": "Out", "to": "Hidden", "hasExitTime": True, "exitTime": 1}]}]})
    write_json("resources/Animators/TitleGreeting.json", {
        "name": "TitleGreeting",
        "parameters": [{"name": "Greeting Trigger", "type": "Trigger"}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "length": 1.2, "loop": True},
                               {"name": "Greeting", "length": 1.0}],
                    "transitions": [{"from": "Any", "to": "Greeting",
                                     "conditions": [{"parameter": "Greeting Trigger", "mode": "If"}]},
                                    {"from": "Greeting", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}]})


def gate_texts():
    for target, en, th in [("FarmScene", "To the farm", "ไปฟาร์ม"), ("HomeScene", "Home", "บ้าน"),
                           ("VillageScene", "To the village", "ไปหมู่บ้าน"),
                           ("VillageScene2", "To the market street", "ไปถนนตลาด"),
                           ("ForestScene", "To the forest", "ไปป่า"), ("ForestScene2", "To the deep forest", "ไปป่าลึก"),
                           ("AnimalScene", "To the barn", "ไปโรงนา"),
                           ("MiniGameMushroom", "Mushroom house", "บ้านเห็ด")]:
        text(f"Gate_{target}", en, th)


def write_texts():
    write_text_file("resources/Text/Scenes.xml", TEXTS)


def world_scenes():
    templates()
    scenes_village.write_all()
    home_scene()
    village_scene()
    village2_scene()
    forest_scene()
    forest2_scene()
    animal_scene()
    animal_tutorial_scene()
    menu_scene()
    transition_scene()
    scenes_minigames.write_scenes()
    park_world()
    tutorial_scene()
    gate_texts()
    scenes_social.write_all()
    write_texts()
    write_text_file("resources/Text/Tutorial.xml", TUTORIAL_TEXTS)


# ---- the farm's yard and the barn's grain field ----

def highlight(name, w, d):
    """A building's highlight: off until a tap walks the farmer there."""
    return {"name": name + "Active", "tag": "BuildingActive", "active": False, "position": [0, 0.02, 0],
            "components": [flat("TouchMarker", w, d, 1, color=[1, 0.9, 0.3, 0.9])]}


def buildings():
    # Layer 12, as buildings: the stand point in front (south), facing them, and the highlight.
    write_json("resources/Object/Building/Well.json", {
        "name": "Well", "layer": 12,
        "components": [billboard("Well", 1.6), box_collider([1.2, 1.2, 1.2]), obstacle()],
        "children": [{"name": "WellStandPoint", "position": [0, 0, -1.6], "rotation": [0, 0, 0]},
                     highlight("Well", 2.2, 2.2)]})
    write_json("resources/Object/Building/Warehouse.json", {
        "name": "Warehouse", "layer": 12,
        "components": [billboard("Warehouse", 3.4), box_collider([3.0, 3.0, 2.4]), obstacle()],
        "children": [{"name": "WarehouseStandPoint", "position": [0, 0, -2.4], "rotation": [0, 0, 0]},
                     highlight("Warehouse", 4.2, 3.6)]})


def effects():
    write_json("resources/Object/Effect/ManureFX.json", {
        "name": "ManureFX", "components": [billboard("ManureFX", 1.0, order=4)]})
    # Played backwards from its end by the big can.
    write_json("resources/Object/Effect/WaterSplash.json", {
        "name": "WaterSplash", "components": [
            billboard("WaterSplash", 1.2, order=4),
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
                 {"type": "BoxRenderer", "sortingOrder": 0, "size": [width, 1, depth],
                  "material": {"color": [0.62, 0.55, 0.32, 1]}},
                 {"type": "BoxCollider", "size": [width, 1, depth]}, {"type": "NavMeshModifier", "walkable": True}]},
            {"name": "GrainSoil", "position": [0, 0.015, 0],
             "components": [flat("Tile_Field", GRAIN_COLUMNS * SPACING + 0.4, GRAIN_ROWS * SPACING + 0.4)]},
            # What grows here, at the field's south-west corner.
            {"name": "GrainFieldSign", "position": [round(-width / 2 - 0.6, 3), 0, round(-depth / 2 + 0.6, 3)],
             "components": [billboard("GrainFieldSign", 1.6)]},
            *plots]})


# ---- the first-game tutorial and the help zones ----
#
# "TutorialScene" is a small yard: the farmer, one plot, a well, the HUD (with
# the warehouse screen) and the lesson's own canvas above it. TutorialManager
# (player/TutorialManager.h) reads its key lists from here; every key has its
# text in resources/Text/Tutorial.xml (EN and TH), written from TUTORIAL_TEXTS.
# The plot point and the well point are close enough that the farmer (speed 4)
# arrives well inside the 1.6 s and 2 s the walks wait.

TUTORIAL_TEXTS = {}


def ttext(key, en, th):
    TUTORIAL_TEXTS[key] = (en, th)
    return key


def lesson(prefix, lines):
    """A key list: prefix_1, prefix_2, ... with their texts."""
    return [ttext(f"{prefix}_{i}", en, th) for i, (en, th) in enumerate(lines, 1)]


def help_zone(name, key, pos, size, en, th):
    """A help zone: the detail button shows this help while the farmer stands inside with a tool or seed."""
    ttext(key, en, th)
    return {"name": name, "layer": GATE_LAYER, "position": pos,
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": size, "center": [0, size[1] / 2, 0]},
                           {"type": "TriggerTutorialScript", "detailKey": key}]}


def tutorial_help_panel():
    """The help zones' panel in the HUD (resources/Template/HUD/PanelTutorialHelp.json)."""
    ttext("TutorialHelp_Title", "Help", "คำแนะนำ")
    ttext("TutorialHelp_Close", "Close", "ปิด")
    holder = "/Canvas/HUD/Panels/PanelTutorialHelp"
    panel = {"name": "Panel", "components": [rect(pos=(0, -10000), size=(720, 340)),
                                             {"type": "Image", "sprite": "PanelBG", "raycastTarget": True}],
             "children": [image("Picture", "TutorialHelp", pos=(-270, 60), size=(110, 110)),
                          label("Title", "TutorialHelp_Title", pos=(60, 120), size=(520, 60), font=34),
                          plain_label("Detail", pos=(60, 10), size=(520, 160), font=26),
                          button("CloseButton", holder, "Close", "TutorialHelp_Close", pos=(0, -120),
                                 size=(220, 70))]}
    write_json("resources/Template/HUD/PanelTutorialHelp.json", {
        "name": "PanelTutorialHelp",
        "components": [rect(stretch=True),
                       {"type": "TriggerTutorialPanelManager", "panelObj": "Panel", "detailLB": "Panel/Detail"}],
        "children": [panel]})


def fish_pond_help():
    """The fish pond's help, opened when the pond is bought on the map unlock panel."""
    ttext("FishPondHelp_Title", "Your fish pond", "บ่อปลาของคุณ")
    ttext("FishPondHelp_Text", "Put live fish from your basket into the pond. They grow day by day: "
          "take them out to sell when they are big.",
          "ปล่อยปลาที่ตกได้จากตะกร้าลงในบ่อ ปลาจะโตขึ้นทุกวัน เมื่อโตแล้วนำออกมาขายได้")
    ttext("FishPondHelp_Close", "Got it", "เข้าใจแล้ว")
    path = "/TutorialFishPondCanvas/PanelFishPondHelp"
    return canvas([
        {"name": "PanelFishPondHelp", "components": [rect(pos=(0, 10000), size=(760, 380)),
                                                     {"type": "Image", "sprite": "PanelBG", "raycastTarget": True},
                                                     {"type": "TutorialFishPondController"}],
         "children": [image("Picture", "FishPond", pos=(-270, 50), size=(150, 150)),
                      label("Title", "FishPondHelp_Title", pos=(70, 130), size=(540, 60), font=34),
                      label("Detail", "FishPondHelp_Text", pos=(70, 20), size=(540, 160), font=24),
                      button("CloseButton", path, "Close", "FishPondHelp_Close", pos=(0, -135), size=(240, 70))]},
    ], name="TutorialFishPondCanvas", order=5)


def tutorial_scene():
    T = "/TutorialCanvas/TutorialManager"
    ttext("Tutorial_Next", "Next", "ต่อไป")
    ttext("Tutorial_EndStore", "I stored it", "เก็บแล้ว")
    ttext("Tutorial_EndSell", "I sold it", "ขายแล้ว")
    ttext("Tutorial_Tida", "Tida", "ธิดา")
    for key, en, th in [
            ("TutorialStep2_1", "Up here: the clock and the date, your money, diamonds, fame and level.",
             "ด้านบนนี้คือเวลาและวันที่ เงิน เพชร ชื่อเสียงและเลเวลของคุณ"),
            ("TutorialStep2_2", "This is you: your stamina and how full your basket is. Work tires you; "
             "sleep and food bring stamina back.",
             "นี่คือตัวคุณ: พลังกายและของในตะกร้า การทำงานทำให้เหนื่อย การนอนและอาหารช่วยฟื้นพลัง"),
            ("TutorialStep2_3", "Down here: the action button does what you face; the one beside it shows help "
             "or puts what you hold into your basket.",
             "ด้านล่างนี้คือปุ่มแอ็กชันสำหรับสิ่งที่อยู่ตรงหน้า ปุ่มข้าง ๆ ใช้ดูคำแนะนำหรือเก็บของในมือใส่ตะกร้า")]:
        ttext(key, en, th)
    lists = {
        "tutorial_1": lesson("Tutorial1", [
            ("Welcome to the farm! I'm Tida from the village.", "ยินดีต้อนรับสู่ฟาร์ม! ฉันชื่อธิดา มาจากหมู่บ้าน"),
            ("Your grandfather left you this land. Let me show you how a farmer's day goes.",
             "คุณปู่ยกที่ดินผืนนี้ให้คุณ ฉันจะพาดูว่าชาวไร่ทำอะไรกันบ้างในแต่ละวัน"),
        ]),
        "tutorial_3": lesson("Tutorial3", [
            ("Tap the ground to walk there. Tap a plot to walk up to it.",
             "แตะที่พื้นเพื่อเดินไป แตะแปลงดินเพื่อเดินไปหาแปลงนั้น"),
            ("Pick a tool or a seed from the bars, then press the action button.",
             "เลือกเครื่องมือหรือเมล็ดพันธุ์จากแถบ แล้วกดปุ่มแอ็กชัน"),
        ]),
        "tutorial_4": lesson("Tutorial4", [
            ("Now let's grow some corn together. Watch closely!", "ทีนี้มาปลูกข้าวโพดด้วยกันนะ ดูให้ดีล่ะ!"),
        ]),
        "tutorial_6": lesson("Tutorial6", [
            ("This is the warehouse: your basket on one side, the warehouse on the other.",
             "นี่คือโกดัง ด้านหนึ่งคือตะกร้าของคุณ อีกด้านคือโกดัง"),
            ("Drag a good from your basket into the warehouse to store it.",
             "ลากของจากตะกร้าไปวางในโกดังเพื่อเก็บไว้"),
        ]),
        "tutorial_7": lesson("Tutorial7", [
            ("What lies in the warehouse can be sold.", "ของที่อยู่ในโกดังนำไปขายได้"),
            ("Press the sell button, choose how many, and the money is yours.",
             "กดปุ่มขาย เลือกจำนวน แล้วรับเงินไปเลย"),
        ]),
        "tutorial_8": lesson("Tutorial8", [
            ("That's all you need! Work the field, sell your crops and make friends in the village.",
             "แค่นี้ก็พร้อมแล้ว! ดูแลไร่ ขายผลผลิต และผูกมิตรกับคนในหมู่บ้านนะ"),
            ("Good luck, farmer!", "โชคดีนะ ชาวไร่!"),
        ]),
        "actionTutorial_1": lesson("ActionTutorial1", [
            ("This is the hoe. Walk up to the plot and dig it.", "นี่คือจอบ เดินไปที่แปลงแล้วขุดดินเลย")]),
        "actionTutorial_2": lesson("ActionTutorial2", [
            ("The plot is dug. Now sow a corn seed in it.", "ขุดดินเสร็จแล้ว ทีนี้หว่านเมล็ดข้าวโพดลงไป")]),
        "actionTutorial_3": lesson("ActionTutorial3", [
            ("Seeds need water. Fill the watering can at the well.", "เมล็ดต้องการน้ำ ไปเติมน้ำใส่บัวรดน้ำที่บ่อน้ำกัน")]),
        "actionTutorial_4": lesson("ActionTutorial4", [
            ("Now water the plot. A watered plot grows by a day every night.",
             "รดน้ำแปลงดินเลย แปลงที่รดน้ำแล้วจะโตขึ้นทุกคืน")]),
        "actionTutorial_5": lesson("ActionTutorial5", [
            ("Water it every day, and the days go by...", "รดน้ำทุกวัน แล้ววันเวลาก็ผ่านไป...")]),
        "actionTutorial_6": lesson("ActionTutorial6", [
            ("The corn is ripe! Take it with an empty hand.", "ข้าวโพดสุกแล้ว! ใช้มือเปล่าเก็บได้เลย")]),
        "actionTutorial_7": lesson("ActionTutorial7", [
            ("Let's put it away in the warehouse.", "เอาไปเก็บในโกดังกันเถอะ")]),
    }

    def next_button():
        return button("Next", T, "NextDialogButton", "Tutorial_Next", pos=(440, -55), size=(200, 64), font=26)

    def dialog(name, label_name, top=False):
        """One dialog box of the lesson: Tida, her line and the next button (anchored at the bottom, or the top
        while the warehouse screen is up)."""
        anchor, pivot = ((0.5, 1), (0.5, 1)) if top else ((0.5, 0), (0.5, 0))
        return {"name": name, "components": [rect(anchor, (0, 10000), (1160, 200), pivot=pivot),
                                             {"type": "Image", "sprite": "PanelBG", "raycastTarget": True}],
                "children": [image("Tida", "Tida", pos=(-490, 10), size=(140, 140)),
                             label("Name", "Tutorial_Tida", pos=(-490, -75), size=(160, 40), font=22),
                             plain_label(label_name, pos=(40, 20), size=(860, 140), font=28),
                             next_button()]}

    def hud_tour():
        """Group 2: three notes beside the HUD's parts, and one next button."""
        def note(name, pos, size):
            return {"name": name + "Box", "components": [rect(pos=pos, size=size),
                                                         {"type": "Image", "sprite": "PanelBG"}],
                    "children": [plain_label(name, size=(size[0] - 30, size[1] - 20), font=24)]}
        return {"name": "Panel2", "components": [rect(pos=(0, 10000), size=(1280, 720))],
                "children": [note("Label2_1", (0, 200), (620, 110)),
                             note("Label2_2", (-60, 20), (560, 130)),
                             note("Label2_3", (150, -190), (620, 120)),
                             button("Next", T, "NextDialogButton", "Tutorial_Next", pos=(-420, -290), size=(200, 64),
                                    font=26)]}

    def end_button(name, key, method):
        return button(name, T, method, key, pos=(0, 10000), size=(260, 76), anchor=(0.5, 0.1), font=28)

    def fade(name, color, start, end, duration):
        entry = image(name, None, stretch=True, color=color, raycast=True, active=False)
        entry["components"].append({"type": "FadeAlphaController", "isStartOnAwake": True, "from": start, "to": end,
                                    "duration": duration, "isIgnoreTimeScale": False})
        return entry

    def pointer(name, pos):
        return image(name, "TutorialFinger", pos=pos, size=(110, 110), active=False)

    groups = [dialog("Panel1", "Label1"), hud_tour(), dialog("Panel3", "Label3"), dialog("Panel4", "Label4"),
              dialog("Panel5", "Label5"), dialog("Panel6", "Label6", top=True), dialog("Panel7", "Label7", top=True),
              dialog("Panel8", "Label8", top=True)]
    manager = {"type": "TutorialManager",
               "tilePoint": "/TilePoint", "wellPoint": "/WellPoint",
               "tile": "/TutorialPlot/Tile", "tileWet": "/TutorialPlot/TileWet",
               "seed": "/TutorialPlot/Seed", "plant": "/TutorialPlot/Plant",
               "head": "/Farmer/Character/Head",
               "fadescreen1": "/TutorialCanvas/FadeScreen1", "fadescreen2": "/TutorialCanvas/FadeScreen2",
               "fadescreenEnd": "/TutorialCanvas/FadeScreenEnd",
               "storeWarehouseAnimation": "/TutorialCanvas/StoreWarehousePointer",
               "sellItemAnimation": "/TutorialCanvas/SellItemPointer",
               "endTutorial_6": "/TutorialCanvas/EndStoreButton", "endTutorial_7": "/TutorialCanvas/EndSellButton",
               "label_2_1": "/TutorialCanvas/Panel2/Label2_1Box/Label2_1",
               "label_2_2": "/TutorialCanvas/Panel2/Label2_2Box/Label2_2",
               "label_2_3": "/TutorialCanvas/Panel2/Label2_3Box/Label2_3"}
    for g in (1, 3, 4, 5, 6, 7, 8):
        manager[f"label_{g}"] = f"/TutorialCanvas/Panel{g}/Label{g}"
    for g in range(1, 9):
        manager[f"panel_{g}"] = [f"/TutorialCanvas/Panel{g}"]
    manager.update(lists)
    tutorial_canvas = canvas([
        *groups,
        pointer("StoreWarehousePointer", (-150, -40)),
        pointer("SellItemPointer", (330, -250)),
        end_button("EndStoreButton", "Tutorial_EndStore", "EndStoreWarehouseButton"),
        end_button("EndSellButton", "Tutorial_EndSell", "EndSellItemButton"),
        # The growth: a white-out, the grown plant under a fade back in; the end: to black.
        fade("FadeScreen1", [1, 1, 1, 1], 0, 1, 0.6),
        fade("FadeScreen2", [1, 1, 1, 1], 1, 0, 0.5),
        fade("FadeScreenEnd", [0, 0, 0, 1], 0, 1, 0.7),
        {"name": "TutorialManager", "components": [rect(stretch=True), manager]},
    ], name="TutorialCanvas", order=20)

    plot_at = [0.0, 0.02, 1.8]
    objects = [
        {"name": "ActionController", "template": "Object/Player/ActionController",
         "components": [{"type": "ActionController", "isTutorial": True}]},
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        {"name": "BGM_Effect", "components": [{"type": "AudioSource"}]},
        # The clock stands at 06:00 of day 1 and plays the summer music.
        {"name": "TimeManager", "components": [{"type": "TimeManager", "isTutorial": True, **CLOCK_SOUNDS}]},
        {"name": "Canvas", "template": "Template/HUD"},
        surroundings(18, 12, [0.42, 0.62, 0.3, 1]),
        ground("TutorialArea", 18, 12, [0.42, 0.62, 0.3, 1]),
        {"name": "InteracTile", "layer": 9,
         "components": [{"type": "SpriteRenderer", "enabled": False, "sprite": "InteracTile", "size": [1.2, 1.2],
                         "color": [1, 1, 0.4, 0.6], "sortingOrder": 2}]},
        {"name": "CameraAreaX", "tag": "CameraAreaX", "layer": 10, "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [8, 4, 12]}]},
        {"name": "CameraAreaZ", "tag": "CameraAreaZ", "layer": 10, "position": [0, 1, 0],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [18, 4, 2]}]},
        # The plot: its ground always, the dug and the wet look switched over it, the seed and the plant.
        {"name": "TutorialPlot", "position": plot_at,
         "components": [flat("Tile_Normal", 1.5, 1.5, 0)],
         "children": [
             {"name": "Tile", "position": [0, 0.003, 0], "components": [{**flat("Tile_Dug", 1.5, 1.5, 1), "enabled": False}]},
             {"name": "TileWet", "position": [0, 0.006, 0],
              "components": [{**flat("Tile_Wet", 1.5, 1.5, 1), "enabled": False}]},
             {"name": "Seed", "template": "Object/Plant/Seed", "active": False},
             {"name": "Plant", "template": "Object/Plant/Corn3", "active": False}]},
        {"name": "TilePoint", "position": [0.0, 0, 0.3], "rotation": [0, 0, 0]},
        {"name": "TutorialWell", "position": [-3.5, 0, 2.0], "components": [billboard("Well", 1.6)]},
        {"name": "WellPoint", "position": [-3.5, 0, 0.9], "rotation": [0, 0, 0]},
        {"name": "TutorialWarehouse", "position": [4.5, 0, 3.0], "components": [billboard("Warehouse", 3.0)]},
        *border_trees(18, 12),
        tutorial_canvas,
        {"name": "Farmer", "template": "Object/Player/Farmer", "position": [2.0, 0, -0.6]},
        {"name": "CameraRig", "template": "Object/Player/CameraRig"},
    ]
    write_json("resources/Scenes/TutorialScene.json", {"objects": objects})
    tutorial_help_panel()


def sprites():
    # The plot grounds; the plot tints them to half their brightness when dug or wet.
    write_png("resources/Sprites/Tile_Normal.png", soil((214, 182, 132), 0.08))
    write_png("resources/Sprites/Tile_Dug.png", furrows((206, 150, 96), (120, 78, 44)))
    write_png("resources/Sprites/Tile_Wet.png", furrows((120, 92, 86), (62, 44, 46), glint=(200, 225, 255)))
    write_png("resources/Sprites/Tile_Field.png", soil((176, 146, 100), 0.12))


if __name__ == "__main__":
    crops()
    land_models()
    weeds_tools_decorations()
    buildings()
    effects()
    grain_field()
    farm_scene()
    world_scenes()
    sprites()
