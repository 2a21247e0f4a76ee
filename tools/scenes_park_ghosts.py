"""The Halloween park's ghosts, for tools/gen_scenes.py.

Writes:
  resources/Animators/ParkGhost.json   a ghost's state machine ("velocity",
                                       "trick", "starttrickloop", "stoptrickloop")
The ghosts themselves are objects of the Halloween form (`scene_objects()`).
"""

import scenelib as g

# name, type, where the scene puts it before it takes its path, speed, picture
GHOSTS = [("GhostNormal", "NORMAL", [-6.0, 0, 2.0], 2.2, "ParkGhost"),
          ("GhostPlayful", "PLAYFUL", [6.0, 0, -2.0], 2.6, "ParkGhostPlayful")]


def ghost_animator():
    params = [{"name": "velocity", "type": "Float"}, {"name": "trick", "type": "Trigger"},
              {"name": "starttrickloop", "type": "Trigger"}, {"name": "stoptrickloop", "type": "Trigger"}]
    states = [{"name": "Idle", "length": 2.0, "loop": True}, {"name": "Float", "length": 1.2, "loop": True},
              {"name": "Trick", "length": 1.0}, {"name": "TrickLoop", "length": 1.0, "loop": True}]
    transitions = [
        {"from": "Idle", "to": "Float", "conditions": [{"parameter": "velocity", "mode": "Greater", "threshold": 0.1}]},
        {"from": "Float", "to": "Idle", "conditions": [{"parameter": "velocity", "mode": "Less", "threshold": 0.1}]},
        {"from": "Any", "to": "Trick", "duration": 0.1, "conditions": [{"parameter": "trick", "mode": "If"}]},
        {"from": "Trick", "to": "Float", "hasExitTime": True, "exitTime": 1, "duration": 0.1},
        {"from": "Any", "to": "TrickLoop", "duration": 0.1, "conditions": [{"parameter": "starttrickloop", "mode": "If"}]},
        {"from": "TrickLoop", "to": "Float", "duration": 0.1,
         "conditions": [{"parameter": "stoptrickloop", "mode": "If"}]},
    ]
    g.write_json("resources/Animators/ParkGhost.json", {
        "name": "ParkGhost", "parameters": params,
        "layers": [{"name": "Base", "defaultState": "Idle", "states": states, "transitions": transitions}]})


def ghost(name, kind, at, speed, picture):
    return {"name": name, "position": at,
            "components": [{"type": "NavMeshAgent", "speed": speed, "acceleration": 12, "radius": 0.3,
                            "height": 1.6, "baseOffset": 0},
                           {"type": "GhostController", "ghostType": kind},
                           {"type": "ParkBaseAnimationController"}],
            "children": [{"name": "Model", "position": [0, 0.35, 0],
                          "components": [{"type": "Animator", "controller": "Animators/ParkGhost"},
                                         g.billboard(picture, 1.3, order=6)]}]}


def scene_objects():
    """A normal and a playful ghost; the park's path manager hands them their paths."""
    ghost_animator()
    ghosts = [ghost(*row) for row in GHOSTS]
    manager = {"type": "GhostManager", "pathList": ["/ParkPathManager/PathNorth", "/ParkPathManager/PathSouth"]}
    return [{"name": "Ghosts", "components": [manager], "children": ghosts}]
