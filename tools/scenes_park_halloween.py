"""The Halloween form of the park, for tools/gen_scenes.py (its part of `park_form`).

Writes resources/Animators/ParkPlayerHalloween.json (the avatar's state machine
with the swing "Hit"); the rest goes into the Halloween bundle: the scene's
objects (the pumpkin groups, the burst effects) and the templates (the avatar
with its Halloween event hook and the bat bone, the bat, the small pumpkin, the
bursts).
"""
import copy

import scenelib as g

EVENT_TAG = "Halloween"
BAT_BONE = "RingFinger1_R"
HIT_LENGTH = 0.7  # seconds of the swing


def animator(base):
    """The avatar's state machine with the swing: trigger "Hit", state "Base.Hit", back to idle."""
    doc = copy.deepcopy(base)
    doc["name"] = "ParkPlayerHalloween"
    doc["parameters"].append({"name": "Hit", "type": "Trigger"})
    layer = doc["layers"][0]
    layer["states"].append({"name": "Hit", "length": HIT_LENGTH})
    layer["transitions"] += [
        {"from": "Any", "to": "Hit", "duration": 0.05, "conditions": [{"parameter": "Hit", "mode": "If"}]},
        {"from": "Hit", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.05}]
    g.write_json("resources/Animators/ParkPlayerHalloween.json", doc)


def _walk(obj):
    yield obj
    for child in obj.get("children", []):
        yield from _walk(child)


def avatar(player):
    """The plain avatar with the Halloween hook, the swing's state machine and the bat's bone in both models."""
    doc = copy.deepcopy(player)
    for i, comp in enumerate(doc["components"]):
        if comp["type"] == "PlayerEventController":
            doc["components"][i] = {"type": "ParkHalloweenPlayerEventController",
                                    "baseballBatPrefab": f"Object/{BAT}"}
    for obj in _walk(doc):
        for comp in obj.get("components", []):
            if comp["type"] == "Animator" and comp.get("controller") == "Animators/ParkPlayer":
                comp["controller"] = "Animators/ParkPlayerHalloween"
                # The bat's bone: the right hand, at the height of the model's hand.
                obj.setdefault("children", []).append({"name": BAT_BONE, "position": [0.42, 0.85, -0.05]})
    return doc


PUMPKIN = "Park/Halloween/Pumpkin"
BAT = "Park/Halloween/BaseballBat"
BURSTS = {"normal": "Park/Halloween/PumpkinBurst", "boss": "Park/Halloween/BossPumpkinBurst"}
# The small pumpkins' groups: on open lawn clear of the villagers, the fountain,
# the benches and the trees (the park is 44 x 36 around the origin).
GROUPS = [("PumpkinGroupWest", [-11.0, 0, -5.0], 2.5), ("PumpkinGroupEast", [11.0, 0, -5.0], 2.5),
          ("PumpkinGroupNorth", [-5.0, 0, 13.5], 2.0)]


def burst(sprite, count, size, speed):
    return {"type": "ParticleSystem", "sprite": sprite, "rate": count * 4, "lifetime": 0.6, "size": size,
            "velocity": [0, speed, 0], "spread": [0.8, 0.4, 0.8], "maxParticles": count, "playOnAwake": False,
            "sortingOrder": 9}


def pumpkin_animator():
    g.write_json("resources/Animators/HalloweenPumpkin.json", {
        "name": "HalloweenPumpkin", "parameters": [{"name": "hit", "type": "Trigger"}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "length": 1.0, "loop": True}, {"name": "Hit", "length": 0.3}],
                    "transitions": [{"from": "Any", "to": "Hit", "conditions": [{"parameter": "hit", "mode": "If"}]},
                                    {"from": "Hit", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}]})


def pumpkin():
    """A small pumpkin: tagged "Halloween" (a target of the avatar's taps), animator "hit", its hit effect."""
    return {"name": "Pumpkin", "tag": EVENT_TAG,
            "components": [g.billboard("ParkPumpkin", 1.0), g.box_collider([0.9, 0.9, 0.9]),
                           {"type": "Animator", "controller": "Animators/HalloweenPumpkin"},
                           {"type": "PumpkinScript", "rewardCoin": 1, "hitParticle": "HitParticle"}],
            "children": [{"name": "HitParticle", "position": [0, 0.6, 0],
                          "components": [burst("ParkPumpkinBit", 6, 0.18, 1.2)]}]}


def templates(player):
    pumpkin_animator()
    return {"Network/ParkPlayer": avatar(player),
            PUMPKIN: pumpkin(),
            BAT: {"name": "BaseballBat", "components": [g.billboard("ParkBaseballBat", 0.6, order=11)]},
            BURSTS["normal"]: {"name": "PumpkinBurst", "components": [burst("ParkPumpkinBit", 12, 0.25, 2.0)]},
            BURSTS["boss"]: {"name": "BossPumpkinBurst", "components": [burst("ParkPumpkinSpark", 30, 0.4, 3.0)]}}


def scene_objects():
    groups = [{"name": name, "position": pos,
               "components": [{"type": "SpawnPumpkinController", "radius": radius, "pumpkinPrefab": f"Object/{PUMPKIN}"}]}
              for name, pos, radius in GROUPS]
    particles = {"name": "ParkHalloweenParticleController",
                 "components": [{"type": "ParkHalloweenParticleController",
                                 "normalPumpkinPrefab": f"Object/{BURSTS['normal']}",
                                 "bossPumpkinPrefab": f"Object/{BURSTS['boss']}"}]}
    return [{"name": "HalloweenPumpkins", "children": groups}, particles]
