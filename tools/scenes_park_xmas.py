"""The Christmas park: the room's Santa, for tools/gen_scenes.py.

Writes resources/Animators/ParkSanta.json (his state machine, "velocity"); the
rest goes into the Christmas bundle: the template of the room object
"SantaPrefab" that the master client makes (`templates()`) and the form's
object, the spawner, where the Santa first stands (`scene_objects()`). He
walks the park's walking paths (every path of the plain park has two or more
points).
"""

import scenelib as g

SANTA_SPAWN = [3.0, 0, -6.0]


def santa_animator():
    g.write_json("resources/Animators/ParkSanta.json", {
        "name": "ParkSanta", "parameters": [{"name": "velocity", "type": "Float"}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "length": 2.0, "loop": True},
                               {"name": "Walk", "length": 0.8, "loop": True}],
                    "transitions": [
                        {"from": "Idle", "to": "Walk",
                         "conditions": [{"parameter": "velocity", "mode": "Greater", "threshold": 0.1}]},
                        {"from": "Walk", "to": "Idle",
                         "conditions": [{"parameter": "velocity", "mode": "Less", "threshold": 0.1}]}]}]})


def santa_prefab():
    return {
        "name": "SantaPrefab", "layer": 0,
        "components": [
            {"type": "NetworkView"},
            {"type": "NavMeshAgent", "speed": 10, "angularSpeed": 360, "acceleration": 20, "radius": 0.5,
             "height": 1.9},
            {"type": "ParkBaseAnimationController"},
            {"type": "SantaController"},
            {"type": "SantaSyncScript"}],
        "children": [
            {"name": "Model", "position": [0, 0.05, 0],
             "components": [{"type": "Animator", "controller": "Animators/ParkSanta"},
                            g.billboard("ParkSanta", 1.8, order=6)]},
            {"name": "Shadow", "position": [0, 0.01, 0],
             "components": [g.flat("FarmerShadow", 1.0, 1.0, 4, color=[0, 0, 0, 0.22])]}]}


def templates():
    santa_animator()
    return {"Network/SantaPrefab": santa_prefab()}


def scene_objects():
    return [{"name": "ParkXmasManager", "position": SANTA_SPAWN, "components": [{"type": "ParkXmasManager"}]}]
