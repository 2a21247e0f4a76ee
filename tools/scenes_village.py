"""The villagers' scene content, used by gen_scenes.py.

Writes:
  resources/Object/NPC/<id>.json            each villager of NpcConfig: look, highlight, animator, walker
  resources/Animators/Villager.json         the villagers' animator ("velocity" walks)
  resources/Template/HUD/PanelCooperative.json, PanelFactory.json   the two order boards
  resources/Template/HUD/Villagers.json     the scene's NpcManager and OrderManager

and gives gen_scenes.py the scene entries: `villager(...)` (a villager at its
place, standing or walking its path "NPC_<id>/Path/P<n>"), `unlock_figure(...)`
(a figure beside a locked area's notice that shows with the area) and
`factory_bilboard(objects)` (the factory's front hides until it is unlocked).
"""

import scenelib as g

# Who walks where: (scene, id) -> (move type, delays, points in world x, z).
# NORMAL (0) goes through the points in order, RANDOM (1) picks one at random,
# never the same twice in a row.
NORMAL, RANDOM = 0, 1
WALKERS = {
    ("VillageScene", "Boon"): (NORMAL, True, [(-8.0, 0.8), (-2.0, 0.8), (2.0, -0.8)]),
    ("VillageScene", "Chai"): (RANDOM, True, [(9.0, -1.0), (14.0, 1.0), (16.0, -1.0)]),
    ("VillageScene2", "Mali"): (NORMAL, True, [(-6.0, 0.8), (0.0, 0.8), (6.0, -0.8)]),
    ("VillageScene2", "Nok"): (RANDOM, True, [(10.0, 1.0), (14.0, -1.0), (8.0, -1.0)]),
}

# Beside the notices that lock an area: the villager look that shows with the area.
FIGURES = {"VillageScene2": "Mali", "ForestScene2": "Nok"}


def animator():
    g.write_json("resources/Animators/Villager.json", {
        "name": "Villager",
        "parameters": [{"name": "velocity", "type": "Float"}, {"name": "hammer", "type": "Trigger"},
                       {"name": "saw", "type": "Trigger"}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "length": 1.0, "loop": True},
                               {"name": "Walk", "length": 0.8, "loop": True},
                               {"name": "Hammer", "length": 1.0, "loop": True}],
                    "transitions": [
                        {"from": "Idle", "to": "Walk",
                         "conditions": [{"parameter": "velocity", "mode": "Greater", "threshold": 0.1}]},
                        {"from": "Walk", "to": "Idle",
                         "conditions": [{"parameter": "velocity", "mode": "Less", "threshold": 0.1}]},
                        {"from": "Any", "to": "Hammer", "conditions": [{"parameter": "hammer", "mode": "If"}]},
                        {"from": "Hammer", "to": "Walk",
                         "conditions": [{"parameter": "velocity", "mode": "Greater", "threshold": 0.1}]}]}]})


def villager_templates():
    """One template a villager, "Object/NPC/<id>": its own look, its highlight, its animator and its walker
    (standing until a scene gives it a path)."""
    animator()
    for npc in g.load_config("NpcConfig")["npcs"]:
        vid = npc["id"]
        g.write_json(f"resources/Object/NPC/{vid}.json", {
            "name": f"NPC_{vid}", "tag": "NPC", "layer": 16,
            "components": [g.billboard(vid, 1.3, order=5),
                           {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
                           {"type": "NavMeshAgent", "enabled": False, "speed": 1.6, "radius": 0.35,
                            "updateRotation": False},
                           {"type": "Animator", "controller": "Animators/Villager"},
                           {"type": "NPCAnimationController"},
                           {"type": "NpcControl", "id": vid, "npcActive": f"NPC_{vid}Active"},
                           {"type": "NPCMovement", "fields": {"type": 0}, "moveType": NORMAL}],
            "children": [{"name": f"NPC_{vid}Active", "tag": "NpcActive", "active": False, "position": [0, 0.02, 0],
                          "components": [g.flat("TouchMarker", 1.4, 1.4, 1, color=[1, 0.6, 0.8, 0.9])]}]})


def villager(scene_name, vid, x, z):
    """The villager's entry in a scene: standing at (x, z) (the farmer walks round it), or walking its path."""
    entry = {"name": f"NPC_{vid}", "template": f"Object/NPC/{vid}", "position": [x, 0, z]}
    walk = WALKERS.get((scene_name, vid))
    if not walk:
        entry["components"] = [g.obstacle()]
        return entry
    move, delay, points = walk
    names = [f"P{i + 1}" for i in range(len(points))]
    entry["components"] = [{"type": "NPCMovement", "fields": {"type": 1}, "moveType": move, "useWalkDelay": delay,
                            "minWalkDelay": 3.0, "maxWalkDelay": 5.0, "movePointList": [f"Path/{n}" for n in names]}]
    entry["children"] = [{"name": "Path", "children": [
        {"name": n, "position": [round(px - x, 3), 0, round(pz - z, 3)]} for n, (px, pz) in zip(names, points)]}]
    return entry


def unlock_figure(feature, x, z):
    """A figure standing beside the notice that locks the area `feature`; it shows with the area."""
    name = f"Figure({feature})"
    return [{"name": name, "position": [x, 0, z], "components": [g.billboard(FIGURES[feature], 1.3, order=5)]},
            {"name": f"NPCUnlocker({feature})",
             "components": [{"type": "NPCUnlocker", "npcObject": "/" + name, "npcID": feature}]}]


def building_site(x, z, layer):
    """A worker who walks between three spots of a building site and hammers at the second and third, and the
    site's trigger volume, where the farmer hears the hammering."""
    spots = [(x - 2.5, z), (x, z), (x + 2.0, z)]
    worker = {"name": "Worker", "position": [spots[0][0], 0, spots[0][1]],
              "components": [g.billboard("Worker", 1.3, order=5),
                             {"type": "NavMeshAgent", "enabled": False, "speed": 1.2, "radius": 0.35,
                              "updateRotation": False},
                             {"type": "Animator", "controller": "Animators/Villager"},
                             {"type": "NPCAnimationController"},
                             {"type": "CloudMovement", "fields": {"type": 1}, "moveType": NORMAL, "useWalkDelay": True,
                              "minWalkDelay": 3.0, "maxWalkDelay": 5.0,
                              "movePointList": [f"Path/P{i}" for i in range(len(spots))],
                              "hammerObj": "Hammer", "sawObj": "Saw"}],
              "children": [
                  {"name": "Path", "children": [
                      {"name": f"P{i}", "position": [round(px - spots[0][0], 3), 0, round(pz - spots[0][1], 3)]}
                      for i, (px, pz) in enumerate(spots)]},
                  {"name": "Hammer", "position": [0.45, 0.9, 0], "components": [g.billboard("Hammer", 0.5, order=6)]},
                  {"name": "Saw", "position": [0.45, 0.9, 0], "components": [g.billboard("Saw", 0.5, order=6)]}]}
    site = {"name": "BuildingSite", "layer": layer, "position": [x, 0, z],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [7.0, 2.0, 3.0], "center": [0, 1.0, 0]},
                           {"type": "TriggerSound", "clip": {"name": "Effect/Hammer"}}]}
    return [worker, site]


def factory_bilboard(objects):
    """The factory's front (and the rest of the row) with the factory's board hidden until it is unlocked."""
    for o in objects:
        if o.get("name") == "ShopFactory":
            o["components"].append({"type": "FactoryBilboard"})
    return objects


# ---- the HUD's boards ----

BUTTONS = [("ButtonAccept", "BTAccept", -200), ("ButtonNext", "BTNext", 200), ("ButtonSend", "BTSend", 0),
           ("ButtonReject", "BTReject", -200), ("ButtonPassThroughs", "BTPassThroughs", 200)]


def board_panel(board, component, title_key):
    path = f"/Canvas/HUD/Panels/Panel{board}"
    buttons = []
    for name, sprite, x in BUTTONS:
        b = {"name": name, "components": [g.rect(pos=(x, 10000), size=(180, 72)),
                                          {"type": "Image", "sprite": sprite, "raycastTarget": True},
                                          {"type": "Button"}]}
        if name == "ButtonNext":
            b["components"][2] = {"type": "Button", "onClick": [{"target": path, "method": "NextOrder"}]}
        if name == "ButtonPassThroughs":
            text = {"type": "Text", "text": "", "fontSize": 26, "alignment": "MiddleRight", "raycastTarget": False,
                    "color": [0.2, 0.1, 0.3, 1]}
            b["children"] = [{"name": "Text", "components": [g.rect(pos=(-16, 0), size=(90, 40)), text]},
                             g.image("Gem", "Icon_Diamond", pos=(50, 0), size=(36, 36))]
        buttons.append(b)
    request = {"type": "Text", "text": "", "fontSize": 30, "alignment": "MiddleLeft", "raycastTarget": False,
               "color": [0.24, 0.16, 0.08, 1]}
    level = {"type": "Text", "text": "", "fontSize": 30, "alignment": "MiddleLeft", "raycastTarget": False,
             "color": [0.24, 0.16, 0.08, 1]}
    g.write_json(f"resources/Template/HUD/Panel{board}.json", {
        "name": f"Panel{board}",
        "components": [g.rect(pos=(0, 10000), size=(900, 560)),
                       {"type": "Image", "color": [0.96, 0.91, 0.78, 1], "raycastTarget": True},
                       {"type": component, "productImage": "Picture", "levelLabel": "Level/Value",
                        "requestLabel": "Request", "acceptButton": "ButtonAccept", "sendButton": "ButtonSend",
                        "nextButton": "ButtonNext", "rejectButton": "ButtonReject",
                        "passthroughsButton": "ButtonPassThroughs", "orderWarning": "/Canvas/HUD/Panels/OrderWarning"}],
        "children": [
            g.label("Title", title_key, pos=(0, 230), size=(600, 60), font=36, color=[0.3, 0.18, 0.06, 1]),
            {"name": "Level", "components": [g.rect(pos=(-250, 160), size=(300, 44))],
             "children": [g.label("Caption", "BoardLevel", pos=(-60, 0), size=(180, 44), font=28,
                                  color=[0.3, 0.18, 0.06, 1], align="MiddleLeft"),
                          {"name": "Value", "components": [g.rect(pos=(90, 0), size=(100, 44)), level]}]},
            g.image("Frame", "PanelBG", pos=(-220, 10), size=(220, 220)),
            g.image("Picture", None, pos=(-220, 10), size=(128, 128)),
            g.label("Asks", "BoardRequest", pos=(160, 130), size=(420, 40), font=24, color=[0.3, 0.18, 0.06, 1],
                    align="MiddleLeft"),
            {"name": "Request", "components": [g.rect(pos=(160, 20), size=(420, 160)), request]},
            *buttons,
            {"name": "ButtonClose", "components": [g.rect((1, 1), (-8, -8), (56, 56), pivot=(1, 1)),
                                                   {"type": "Image", "sprite": "BTClose", "raycastTarget": True},
                                                   {"type": "Button",
                                                    "onClick": [{"target": path, "method": "CloseOrder"}]}]}]})


def hud_templates():
    board_panel("Cooperative", "CooperativeInterfaceManager", "ShopCooperativeName")
    board_panel("Factory", "FactoryInterfaceManager", "ShopFactoryName")
    g.write_json("resources/Template/HUD/Villagers.json", {
        "name": "Villagers", "children": [{"name": "NpcManager", "components": [{"type": "NpcManager"}]},
                                          {"name": "OrderManager", "components": [{"type": "OrderManager"}]}]})


def write_all():
    villager_templates()
    hud_templates()
