"""The New Year form of the park, for tools/gen_scenes.py (its part of `park_form`).

Writes:
  resources/Animators/ParkNewYearVillager.json  the villager's state machine ("give")
  resources/Text/ParkEvents.xml                 the gift's four texts (EN, TH)

write_files() writes the two files; into the New Year bundle go the scene's
objects (scene_objects: the manager with the gift villager, tag
"ChineseNewYear", hidden until the cloud says the event is on, and the input
blocker the gift puts up) and the
templates (templates: the avatar with the New Year event hook and the effect
it plays on a gift).
"""

import copy

import scenelib as g

MANAGER = "ChineseNewYearManager"
VILLAGER = "ChineseNewYearNPC"
PARTICLE = "GiftParticle"
# In sight of the arrival from the village, clear of the paths' villagers.
VILLAGER_PLACE = [4.5, 0, -5.0]

# The texts' keys are the hook's own; the cooldown ones tell the time left.
TEXTS = {
    "CNYNPCGiveItem": ("Happy New Year! A red envelope for you, with my best wishes.",
                       "สวัสดีปีใหม่! อั่งเปานี้ให้เธอ ขอให้โชคดีตลอดปีนะ"),
    "CNYPlayerReceiveItem": ("Thank you! 100 money, what luck!",
                             "ขอบคุณครับ! ได้เงินตั้ง 100 โชคดีจัง"),
    "CNYNPCCooldown": ("I have given you your envelope. Come back in [m] min [s] s!",
                       "ให้อั่งเปาไปแล้วนะ กลับมาใหม่ในอีก [m] นาที [s] วินาที"),
    "CNYPlayerCooldown": ("The next envelope in [m] min [s] s. I'll be back!",
                          "อั่งเปาซองต่อไปอีก [m] นาที [s] วินาที เดี๋ยวกลับมาใหม่"),
}


def villager_animator():
    g.write_json("resources/Animators/ParkNewYearVillager.json", {
        "name": "ParkNewYearVillager",
        "parameters": [{"name": "give", "type": "Trigger"}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "length": 2.0, "loop": True},
                               {"name": "Give", "length": 1.0, "behaviours": ["ParkEmotePose"]}],
                    "transitions": [
                        {"from": "Any", "to": "Give", "duration": 0.1, "conditions": [{"parameter": "give", "mode": "If"}]},
                        {"from": "Give", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.1}]}]})


def villager():
    """The gift villager: tapped like a villager (layer 16), met within the hit distance."""
    x, _, z = VILLAGER_PLACE
    return {"name": VILLAGER, "tag": "ChineseNewYear", "layer": 16, "position": [x, 0, z],
            "rotation": [0, g.yaw_towards(VILLAGER_PLACE, [0, 0, -9.0]), 0],
            "components": [g.billboard("ParkNewYearVillager", 1.6), g.box_collider([1.0, 2.0, 1.0]), g.obstacle(),
                           {"type": "Animator", "controller": "Animators/ParkNewYearVillager"},
                           {"type": "ParkBaseAnimationController"},
                           {"type": "ParkChineseNewYearNPCController", "balloonTarget": "BalloonPos",
                            "presentObj": "Present", "giveAnimId": "give"}],
            # His balloon sits above the one of the avatar he talks to.
            "children": [{"name": "BalloonPos", "position": [0, 3.8, 0]},
                         {"name": "Present", "active": False, "position": [0.7, 1.0, 0],
                          "components": [g.billboard("ParkNewYearPresent", 0.6, order=6)]},
                         # Seen while the state machine is in "Give".
                         {"name": "Pose_Give", "active": False, "position": [0.55, 1.9, 0],
                          "components": [g.billboard("ParkNewYearGive", 0.5, order=10)]}]}


def particle():
    """The burst at the avatar on a gift: gold sparks rising, once."""
    return {"name": PARTICLE, "active": False, "position": [0, 0.4, 0],
            "components": [{"type": "ParticleSystem", "sprite": "ParkNewYearSpark", "color": [1, 0.85, 0.3, 1],
                            "rate": 30, "lifetime": 1.2, "size": 0.35, "velocity": [0, 1.6, 0],
                            "spread": [1.2, 0.4, 1.2], "maxParticles": 40, "playOnAwake": False,
                            "sortingOrder": 9}]}


def write_files():
    villager_animator()
    g.write_text_file("resources/Text/ParkEvents.xml", TEXTS)


def avatar(player):
    """The plain avatar with the New Year hook and its gift effect."""
    doc = copy.deepcopy(player)
    for i, comp in enumerate(doc["components"]):
        if comp["type"] == "PlayerEventController":
            doc["components"][i] = {"type": "ParkChineseNewYearPlayerEventController", "particleFx": PARTICLE}
    doc["children"].append(particle())
    return doc


def templates(player):
    return {"Network/ParkPlayer": avatar(player)}


def blocker():
    """The input blocker the gift puts up over the park's interface (parked out of sight, transparent)."""
    return g.canvas([{"name": "BlockPanel", "components": [g.rect(pos=(0, 100000), size=(4000, 4000)),
                                                          {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": True},
                                                          {"type": "BlockPanelController"}]}],
                    name="BlockCanvas", order=40)


def scene_objects():
    return [{"name": MANAGER, "components": [{"type": "ParkChineseNewYearManager", "arpaeNpc": VILLAGER}],
             "children": [villager()]},
            blocker()]
