#!/usr/bin/env python3
"""Writes the content of the action button and the hotbars as data.

    python3 tools/gen_action_content.py        (from the repository root)

Outputs (commit them; the game loads these files, not this script):
  resources/Object/Product/<id>.json       the model of every item that can come
                                           into the farmer's hand and be carried
                                           on his head: the ItemsConfig goods of
                                           the types Item, Food and Gift, except
                                           the weeds "Stone" and "Log", which are
                                           carried from Object/Environment
  resources/Object/Player/Tools/<m>.json   the 14 tool models the farmer holds
                                           while he uses a tool
  resources/Template/HUD/Panel<Bar>.json   the tool (12 slots), seed (16), item
                                           (8) and bag (20) bars: "Slots/Slot<i>"
                                           with "Icon" (and "Amount" on the seed
                                           and item bars), a title and a close
                                           button named after its command
  resources/Template/HUD/PanelTabs.json    the three tabs over the bars
  resources/Template/HUD/PlayerDetail.json the player-detail panel, its strip and
                                           its two toggle buttons

Models are pictures standing in the world (sprite names the picture table in
resources/Sprites/Pictures.json draws). The HUD template (Template/HUD.json)
includes the panel templates by one entry each.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))

CARRIED_TYPES = ("Item", "Food", "Gift")
CARRIED_ELSEWHERE = ("Stone", "Log")  # Object/Environment

# The tool models of the hand: template name, picture, size.
TOOL_MODELS = [
    ("Axe", "Axe"), ("Hammer", "Hammer"), ("Hoe", "Hoe"), ("Sickle", "Sickle"),
    ("WateringPot", "Watering"), ("RefusePot", "Watering"), ("WaterPotLv2", "Watering2"),
    ("Shovel", "Shovel"), ("Scarecrow", "Scarecrow"), ("DogsHouse", "DogsHouse"),
    ("PickAxe", "PickAxe"), ("FishingRod", "Fishing"), ("CowMedicine", "CowMedicine"),
    ("ChickenMedicine", "ChickenMedicine"),
]

SLOT = 96       # a slot's side in layout pixels
STEP = 104      # from one slot's centre to the next
BARS = [
    # panel, title key, slot count, columns, with amounts, close command
    ("PanelTool", "HotbarTools", 12, 6, False, "CloseTool"),
    ("PanelSeed", "HotbarSeeds", 16, 8, True, "CloseSeed"),
    ("PanelItem", "HotbarItems", 8, 8, True, "CloseItem"),
    ("PanelBag", "HotbarBag", 20, 10, False, "CloseBag"),
]
PANEL_COLOR = [0.96, 0.91, 0.78, 0.97]
TEXT_COLOR = [0.24, 0.16, 0.08, 1]


def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def text(key, size, alignment="MiddleCenter", color=TEXT_COLOR):
    return [{"type": "Text", "text": "", "fontSize": size, "alignment": alignment, "raycastTarget": False,
             "horizontalOverflow": "Overflow", "color": color},
            {"type": "AutoLocalization", "descriptionName": key}]


def command_button(name, sprite, anchor, pos, size, pivot=(0.5, 0.5)):
    """A button whose name is a command of the action hub: a click runs the hub's ActionButton with it."""
    return {"name": name, "components": [
        rect(anchor, pos, size, pivot),
        {"type": "Image", "sprite": sprite, "raycastTarget": True},
        {"type": "Button"},
        {"type": "ActionButtonLink"}]}


def products():
    items = json.load(open(os.path.join(ROOT, "resources/Pantrel/ItemsConfig.json")))["item"]
    ids = [i["id"] for i in items if i["type"] in CARRIED_TYPES and i["id"] not in CARRIED_ELSEWHERE]
    for item_id in ids:
        write_json(f"resources/Object/Product/{item_id}.json", {
            "name": item_id,
            "components": [{"type": "SpriteRenderer", "sprite": item_id, "billboard": True, "size": [0.7, 0.7],
                            "sortingOrder": 7}]})
    return ids


def tool_models():
    for name, picture in TOOL_MODELS:
        write_json(f"resources/Object/Player/Tools/{name}.json", {
            "name": name,
            "components": [{"type": "SpriteRenderer", "sprite": picture, "billboard": True, "size": [0.6, 0.6],
                            "sortingOrder": 7}]})


def bar(panel, title, count, columns, amounts, close):
    rows = (count + columns - 1) // columns
    width = columns * STEP + 40
    height = rows * STEP + 90
    slots = []
    for i in range(count):
        row, col = divmod(i, columns)
        x = (col - (columns - 1) / 2) * STEP
        y = -((row - (rows - 1) / 2) * STEP) - 20
        children = [{"name": "Icon", "components": [
            rect((0.5, 0.5), (0, 0), (64, 64)), {"type": "Image", "sprite": "Blank", "raycastTarget": False}]}]
        if amounts:
            children.append({"name": "Amount", "active": False, "components": [
                rect((1, 0), (-8, 14), (40, 24), (1, 0.5))] + text("", 20, "MiddleRight", [0.1, 0.07, 0.03, 1])[:1]})
        slots.append({"name": f"Slot{i}", "components": [
            rect((0.5, 0.5), (round(x, 1), round(y, 1)), (SLOT, SLOT)),
            {"type": "Image", "sprite": "Blank", "raycastTarget": True},
            {"type": "Button"}], "children": children})
    return {"name": panel, "components": [
        rect((0.5, 0.5), (0, 10000), (width, height)),
        {"type": "Image", "color": PANEL_COLOR, "raycastTarget": True}],
        "children": [
            {"name": "Title", "components": [rect((0.5, 1), (0, -26), (400, 36))] + text(title, 26)},
            {"name": "Slots", "components": [rect((0.5, 0.5), (0, 0), (width, height))], "children": slots},
            command_button(close, "BTClose", (1, 1), (-8, -8), (56, 56), (1, 1))]}


def tabs():
    width = 8 * STEP + 40
    buttons = []
    for i, (name, key, icon) in enumerate([("TabTools", "HotbarTools", "BTTool"), ("TabSeeds", "HotbarSeeds", "CornSeed"),
                                           ("TabItems", "HotbarItems", "CowMedicine")]):
        b = command_button(name, name, (0.5, 0.5), (-230 + i * 230, 0), (210, 64))
        b["children"] = [
            {"name": "Icon", "components": [rect((0, 0.5), (36, 0), (40, 40)),
                                            {"type": "Image", "sprite": icon, "raycastTarget": False}]},
            {"name": "Label", "components": [rect((0.5, 0.5), (22, 0), (150, 40))] + text(key, 24)}]
        buttons.append(b)
    # Stands over the bars; shown and hidden with them.
    return {"name": "PanelTabs", "components": [rect((0.5, 0.5), (0, 190), (width, 72))], "children": buttons}


def player_detail():
    return {"name": "PlayerDetail", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}],
        "children": [
            {"name": "PanelPlayerDetailClose", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                 "anchoredPosition": [-500, 0], "sizeDelta": [500, 0]},
                {"type": "Image", "color": [0.2, 0.15, 0.05, 0.12], "raycastTarget": False}]},
            {"name": "PanelPlayerDetail", "components": [
                rect((0, 0.5), (-630, 0), (560, 300), (0, 0.5)),
                {"type": "Image", "color": PANEL_COLOR, "raycastTarget": True}],
                "children": [
                    {"name": "Portrait", "components": [rect((0, 1), (150, -90), (110, 110)),
                                                       {"type": "Image", "sprite": "Farmer", "raycastTarget": False}]},
                    {"name": "Title", "components": [rect((0, 1), (390, -60), (300, 40))] + text("PlayerDetail", 28)},
                    # What the panel tells: the farmer's stamina and the basket's room.
                    {"name": "StaminaLabel", "components": [
                        rect((0, 1), (390, -140), (300, 40)),
                        {"type": "Text", "text": "", "fontSize": 24, "alignment": "MiddleCenter",
                         "raycastTarget": False, "horizontalOverflow": "Overflow", "color": TEXT_COLOR}]},
                    {"name": "BagLabel", "components": [
                        rect((0, 1), (390, -190), (300, 40)),
                        {"type": "Text", "text": "", "fontSize": 24, "alignment": "MiddleCenter",
                         "raycastTarget": False, "horizontalOverflow": "Overflow", "color": TEXT_COLOR}]}]},
            # The two toggles share one place: the shown one at y -70, the other parked.
            command_button("ButtonShowPlayerDetail", "BTPlayerDetail", (0, 1), (536, -70), (64, 64)),
            dict(command_button("ButtonHidePlayerDetail", "BTHidePlayerDetail", (0, 1), (536, 10000), (64, 64)))]}


def main():
    ids = products()
    tool_models()
    for spec in BARS:
        write_json(f"resources/Template/HUD/{spec[0]}.json", bar(*spec))
    write_json("resources/Template/HUD/PanelTabs.json", tabs())
    write_json("resources/Template/HUD/PlayerDetail.json", player_detail())
    print(f"{len(ids)} product models, {len(TOOL_MODELS)} tool models, {len(BARS)} bars, tabs, player detail")


if __name__ == "__main__":
    main()
