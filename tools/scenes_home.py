"""The house's life in HomeScene, called from gen_scenes.py's home_scene():

  kitchen()    the stations, fridge, seasoning cupboard, cookbook and bin, in the kitchen's finished look
  gym()        the gym's three looks and its machines, in the gym's finished look
  rest_area()  the rest area and the point the farmer rests at, in the house

Places are local to the room (its far wall is 2.5 away from its middle, away
from the house). Facilities are tapped on their collision layers or tags
(player/Layers.h, player/TouchTargeting.cpp): a tap walks the farmer up to
them, the front ray (one unit up) meets their bodies, and each keeps its
highlight in a child "Active", switched off.
"""

STATIONS = ["Whisk", "Knife", "Mixer", "Oven", "Pan", "Pot", "Roaster"]
KITCHENWARE_LAYER = 26
FRIDGE_LAYER = 21
EXERCISE_LAYER = 22
CUPBOARD_LAYER = 24
HIGHLIGHT = [1, 0.9, 0.3, 0.9]


def _billboard(sprite, width, height=None, order=3):
    return {"type": "SpriteRenderer", "sortingOrder": order, "sprite": sprite, "billboard": True,
            "size": [width, height or width]}


def _flat(sprite, w, d, order=1, color=None):
    c = {"type": "SpriteRenderer", "sortingOrder": order, "sprite": sprite, "size": [w, d]}
    if color:
        c["color"] = color
    return c


def _body(size):
    return {"type": "BoxCollider", "size": size, "center": [0, size[1] / 2, 0]}


def _highlight(w, d):
    return {"name": "Active", "active": False, "position": [0, 0.02, 0],
            "components": [_flat("TouchMarker", w, d, 1, HIGHLIGHT)]}


def _station(sid, pos):
    return {"name": sid, "tag": "Kitchenware", "layer": KITCHENWARE_LAYER, "position": pos,
            "components": [_billboard(sid, 0.75), _body([0.6, 1.4, 0.55]),
                           {"type": "Animator", "controller": "Animators/Kitchenware"},
                           {"type": "CookingManager", "id": sid, "animator": ".", "foodPos": "FoodPos",
                            "foodFx": "FoodFx", "standPos": "StandPos", "activeMeshRen": "Active"}],
            "children": [{"name": "FoodPos", "position": [0, 1.0, -0.3]},
                         {"name": "FoodFx", "active": False, "position": [0, 1.3, -0.3],
                          "components": [_billboard("Sparkle", 0.5, order=8)]},
                         {"name": "StandPos", "position": [0, 0, -1.0], "rotation": [0, 0, 0]},
                         _highlight(0.8, 1.0)]}


def kitchen():
    """The kitchen's content: the stations in a row along the north, the fridge, cupboard, cookbook and bin in a
    row along the south, with a walkway between them that the house opens onto; all in the band of the room that
    the HUD's corners leave in view. The farmer stands south of a station, facing it."""
    stations = [_station(sid, [round(-1.9 + i * 0.68, 2), 0, 3.0]) for i, sid in enumerate(STATIONS)]
    return [
        {"name": "KitchenwareManager", "components": [{"type": "KitchenwareManager"}], "children": stations},
        {"name": "Fridge", "tag": "Fridge", "layer": FRIDGE_LAYER, "position": [-1.5, 0, -0.6],
         "components": [_billboard("Fridge", 1.3), _body([0.9, 2.0, 0.7]),
                        {"type": "FridgeManager", "activeMeshRen": "Active"}],
         "children": [_highlight(1.5, 1.1)]},
        {"name": "SeasoningCupboard", "tag": "SeasoningCupboard", "layer": CUPBOARD_LAYER, "position": [-0.3, 0, -0.6],
         "components": [_billboard("SeasoningCupboard", 1.1), _body([0.9, 1.8, 0.6]),
                        {"type": "SeasoningCupboardManager", "activeMeshRen": "Active"}],
         "children": [_highlight(1.4, 1.0)]},
        {"name": "Cookbook", "tag": "Cookbook", "position": [0.9, 0, -0.6],
         "components": [_billboard("Cookbook", 0.9), _body([0.8, 1.3, 0.6]),
                        {"type": "CookbookController", "standPos": "StandPoint", "activeMeshRen": "Active"}],
         "children": [{"name": "StandPoint", "position": [0, 0, 1.1], "rotation": [0, 180, 0]},
                      _highlight(1.2, 1.0)]},
        {"name": "HomeTrash", "tag": "HomeTrash", "position": [2.1, 0, -0.6],
         "components": [_body([0.7, 1.3, 0.7]), {"type": "AudioSource"},
                        {"type": "TrashController", "animator": "Lid", "activeMeshRen": "Active"}],
         "children": [{"name": "Lid", "components": [_billboard("TrashBin", 0.9),
                                                     {"type": "Animator", "controller": "Animators/HomeTrash"}]},
                      _highlight(1.2, 1.0)]},
    ]


def _step(kind, pid, value=None):
    """An animation step: 0 trigger, 1 bool, 2 float, 3 integer."""
    step = {"type": kind, "id": pid}
    if kind == 1:
        step["boolTrigger"] = bool(value)
    elif kind in (2, 3):
        step["floatTrigger"] = value
    return step


def _machine(name, kind, pos, sprite, figure_on, figure_off, extra=None, children=()):
    comp = {"type": kind, "id": name, "activeMeshRen": "Active", "machineAnim": ".",
            "machineOpenParameter": _step(1, "play", True), "machineCloseParameter": _step(1, "play", False),
            "playerPos": "PlayerPos", "playerOpenParameter": figure_on, "playerCloseParameter": figure_off}
    comp.update(extra or {})
    return {"name": name, "tag": "ExerciseMachine", "layer": EXERCISE_LAYER, "position": pos,
            "components": [_billboard(sprite, 1.3), _body([1.2, 1.5, 1.0]),
                           {"type": "Animator", "controller": "Animators/ExerciseMachine"}, {"type": "BaseAnimator"},
                           comp],
            "children": [{"name": "PlayerPos", "position": [0.15, 0, -0.2], "rotation": [0, 90, 0]},
                         _highlight(1.6, 1.4), *children]}


def gym():
    """The gym's content: its three looks by the room's state; in the finished one two machines, the exercising
    figure (hidden until he exercises) and where the progress bar floats."""
    machines = [
        _machine("Barbell", "BarbellMachineAnimationController", [-1.6, 0, 1.8], "Barbell", _step(0, "lift"),
                 _step(0, "stop"), {"dumbbellOnBarBellObj": "DumbbellOnRack", "dumbbellInPlayerHandObj": "../Figure/Dumbbell"},
                 [{"name": "DumbbellOnRack", "position": [0.3, 0.6, 0.3], "components": [_billboard("Dumbbell", 0.45, order=5)]}]),
        _machine("Treadmill", "MachineAnimationController", [-1.6, 0, -1.8], "Treadmill", _step(0, "run"),
                 _step(0, "stop")),
        {"name": "Figure", "active": False, "position": [-1.45, 0, 1.6],
         "components": [_billboard("ExerciseFigure", 1.3, order=6),
                        {"type": "Animator", "controller": "Animators/ExerciseFigure"}, {"type": "BaseAnimator"}],
         "children": [{"name": "Dumbbell", "active": False, "position": [0.3, 0.9, 0],
                       "components": [_billboard("Dumbbell", 0.4, order=7)]}]},
        {"name": "ProgressTarget", "position": [-0.4, 2.4, 0]},
    ]
    return [{"name": "GymRoom", "components": [{"type": "GymRoomManager", "disabledObj": "Disabled",
                                                 "constructionObj": "Construction", "activeObj": "Active"}],
             "children": [
                 {"name": "Disabled", "active": False, "children": [
                     {"name": "Covers", "position": [-1.6, 0, 0], "components": [_billboard("GymCovered", 1.4)]}]},
                 {"name": "Construction", "active": False, "children": [
                     {"name": "Crates", "position": [-1.6, 0, 0], "components": [_billboard("GymCrates", 1.4)]}]},
                 {"name": "Active", "active": False, "children": [
                     {"name": "ExerciseMachineManager",
                      "components": [{"type": "ExerciseMachineManager", "progressTarget": "ProgressTarget",
                                      "playerAnim": "Figure"}],
                      "children": machines}]}]}]


def rest_area(at):
    """The rest area in the house, a building the farmer walks up to, and the point where he rests."""
    x, _, z = at
    return [
        {"name": "RestArea", "layer": 12, "position": [x, 0, z],
         "components": [_billboard("Sofa", 1.8, 1.2), _body([1.8, 1.2, 0.8]),
                        {"type": "NavMeshModifier", "walkable": False}]},
        {"name": "RestAreaStandPoint", "position": [x, 0, round(z - 1.3, 2)], "rotation": [0, 0, 0]},
        {"name": "RestAreaActive", "tag": "BuildingActive", "active": False, "position": [x, 0.02, z],
         "components": [_flat("TouchMarker", 2.4, 1.4, 1, HIGHLIGHT)]},
        {"name": "RestPoint", "position": [x, 0, round(z - 0.9, 2)], "rotation": [0, 0, 0]},
    ]


def room_content(room_id):
    """What a renovated room holds in its finished look."""
    return {"r_kitchen01": kitchen, "r_gym01": gym}.get(room_id, list)()
