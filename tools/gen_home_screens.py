#!/usr/bin/env python3
"""Writes the HUD templates of the house's life (run it after editing):

  resources/Template/HUD/PanelCooking.json            the cooking screen (tabs, ingredients, the pot)
  resources/Template/HUD/PanelCookbook.json           the cookbook, its entry and recipe row templates
  resources/Template/HUD/CookbookEntry.json, CookbookRecipe.json
  resources/Template/HUD/PanelFridge.json             the fridge beside the bag
  resources/Template/HUD/PanelSeasoningCupboard.json  the seasonings held
  resources/Template/HUD/PanelRestDialog.json         the rest question
  resources/Template/HUD/HomeLife.json                the eating rules and the gym's floating bar
  resources/Animators/Kitchenware.json, HomeTrash.json, ExerciseMachine.json, ExerciseFigure.json
  resources/Text/Home.xml                             the texts of these screens (EN, TH)

Each template is one line of resources/Template/HUD.json. The cells are the
trade screens' inventory cell (Template/HUD/BagCell).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from gen_shop_screens import PANEL_COLOR, ROOT, button, image, label, rect, write_json  # noqa: E402

HUD = "/Canvas/HUD/Panels/"
CELL = "Template/HUD/BagCell"
AREA_COLOR = [1.0, 0.95, 0.55, 0.35]


def corner(o):
    """Puts a widget in its parent's top right corner."""
    o["components"][0].update({"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1]})
    return o


def drop_area(name, pos, size):
    """A drop target: shown while a drag that may end on it is under way (its manager parks it otherwise)."""
    return {"name": name, "components": [rect(pos, size), {"type": "Image", "color": AREA_COLOR, "raycastTarget": True},
                                         {"type": "DragDropTrack"}]}


def screen(name, size, components, children):
    return {"name": name, "components": [rect((0, 10000), size), {"type": "Image", "color": PANEL_COLOR,
                                                                   "raycastTarget": True}] + components,
            "children": children}


def close(path, method="Close"):
    return corner(button("Close", (-8, -8), (56, 56), "BTClose", HUD + path, method))


def cooking():
    path = "PanelCooking"
    grid_top = 126
    write_json("resources/Template/HUD/PanelCooking.json", screen(path, (1000, 620), [{
        "type": "CookingInterfaceManager", "slotShopPF": CELL,
        "materialPanel": "MaterialPanel", "seasoningPanel": "SeasoningPanel",
        "materialGroup": "MaterialPanel/Group", "seasoningGroup": "SeasoningPanel/Group", "potGroup": "Pot/Group",
        "kitchenwarerText": "Station", "tabImg": "Tabs", "tab1Spr": "CookingTabMaterial",
        "tab2Spr": "CookingTabSeasoning", "selectedIngredientArea": "IngredientArea", "selectedPotArea": "PotArea",
        "maxItemPerPage": 20, "maxItemInPot": 5, "cellSpacing": 84, "columns": 5}], [
        label("Title", (-230, 270), (440, 50), 32, key="CookingTitle"),
        label("Station", (260, 270), (420, 50), 30),
        image("Tabs", (-430, 270), (60, 60), sprite="CookingTabMaterial"),
        button("TabMaterial", (-340, 210), (210, 56), "Blank", HUD + path, "ChangeToMaterial",
               children=[label("Label", (0, 0), (200, 50), 24, key="CookingMaterials")]),
        button("TabSeasoning", (-120, 210), (210, 56), "Blank", HUD + path, "ChangeToSeasoning",
               children=[label("Label", (0, 0), (200, 50), 24, key="CookingSeasonings")]),
        {"name": "MaterialPanel", "components": [rect((-230, -10), (440, 360))],
         "children": [{"name": "Group", "components": [rect((0, grid_top), (10, 10))]}]},
        {"name": "SeasoningPanel", "components": [rect((-230, -10), (440, 360))],
         "children": [{"name": "Group", "components": [rect((0, grid_top), (10, 10))]}]},
        drop_area("IngredientArea", (-230, -10), (450, 370)),
        image("PotPicture", (260, 10), (240, 200), sprite="CookingPot"),
        {"name": "Pot", "components": [rect((260, 170), (440, 100))],
         "children": [{"name": "Group", "components": [rect((0, 0), (10, 10))]}]},
        drop_area("PotArea", (260, 110), (450, 200)),
        button("Confirm", (260, -150), (240, 64), "BTCook", HUD + path, "Confirm",
               children=[label("Label", (0, 0), (220, 56), 28, key="CookingCook")]),
        label("Hint", (260, -230), (440, 60), 20, key="CookingHint"),
        close(path)]))


def cookbook():
    path = "PanelCookbook"
    write_json("resources/Template/HUD/CookbookEntry.json", {
        "name": "Entry", "components": [
            rect((0, 0), (92, 92)), {"type": "Image", "sprite": "ShopCell", "raycastTarget": True},
            {"type": "Button", "onClick": [{"target": ".", "method": "Select"}]},
            {"type": "CookbookInfo", "bg": ".", "image": "Picture", "foodName": "Name",
             "defaultColor": [1, 1, 1, 1], "selectedColor": [1, 0.85, 0.4, 1]}],
        "children": [image("Picture", (0, 8), (64, 64), sprite="Blank"),
                     label("Name", (0, -36), (92, 20), 13)]})
    pictures = [image(f"Ingredient{i}", (-200 + i * 100, 0), (64, 64), sprite="Blank") for i in range(5)]
    pluses = [label(f"Plus{i}", (-150 + i * 100, 0), (30, 40), 30) for i in range(4)]
    for p in pluses:
        p["components"][1]["text"] = "+"
    write_json("resources/Template/HUD/CookbookRecipe.json", {
        "name": "Recipe", "components": [rect((0, 0), (480, 76)),
                                         {"type": "Image", "color": [1, 1, 1, 0.35], "raycastTarget": False},
                                         {"type": "IngredientsInfo",
                                          "ingredients": [f"Ingredient{i}" for i in range(5)],
                                          "plusList": [f"Plus{i}" for i in range(4)]}],
        "children": pictures + pluses})
    write_json("resources/Template/HUD/PanelCookbook.json", screen(path, (1040, 640), [{
        "type": "CookbookInterfaceManager", "infoPrefab": "Template/HUD/CookbookEntry",
        "ingredientsPrefab": "Template/HUD/CookbookRecipe", "menuListGrid": "List", "icon": "Detail/Icon",
        "foodName": "Detail/Name", "effect": "Detail/Effect", "ingredientsGrid": "Detail/Recipes",
        "entrySpacing": 96, "entryColumns": 4, "rowSpacing": 84}], [
        label("Title", (-290, 285), (400, 50), 32, key="CookbookTitle"),
        {"name": "List", "components": [rect((-290, 225), (10, 10))]},
        {"name": "Detail", "components": [rect((230, 0), (520, 600))], "children": [
            image("Icon", (0, 190), (150, 150), sprite="Blank"),
            label("Name", (0, 90), (480, 50), 32),
            label("Effect", (0, 40), (480, 40), 26),
            label("RecipesTitle", (0, -10), (480, 36), 22, key="CookbookRecipes"),
            {"name": "Recipes", "components": [rect((0, -70), (10, 10))]}]},
        close(path)]))


def fridge():
    path = "PanelFridge"
    write_json("resources/Template/HUD/PanelFridge.json", screen(path, (1000, 600), [{
        "type": "FridgeUIController", "slotShopPF": CELL, "fridgeGroup": "Fridge/Group", "bagGroup": "Bag/Group",
        "selectedFridgeArea": "FridgeArea", "selectedBagArea": "BagArea", "cellSpacing": 84, "columns": 5}], [
        label("FridgeTitle", (-240, 255), (440, 50), 30, key="FridgeTitle"),
        label("BagTitle", (250, 255), (440, 50), 30, key="FridgeBag"),
        {"name": "Fridge", "components": [rect((-240, 0), (440, 360))],
         "children": [{"name": "Group", "components": [rect((0, 160), (10, 10))]}]},
        {"name": "Bag", "components": [rect((250, 0), (440, 360))],
         "children": [{"name": "Group", "components": [rect((0, 160), (10, 10))]}]},
        drop_area("FridgeArea", (-240, 30), (450, 400)),
        drop_area("BagArea", (250, 30), (450, 400)),
        label("Hint", (0, -250), (900, 40), 20, key="FridgeHint"),
        close(path)]))


def cupboard():
    path = "PanelSeasoningCupboard"
    entries = []
    for i in range(12):
        x, y = (i % 4 - 1.5) * 110, 60 - (i // 4) * 110
        entries.append({"name": f"Entry{i}", "components": [
            rect((x, y), (96, 96)), {"type": "Image", "sprite": "ShopCell", "raycastTarget": False},
            {"type": "ShowBagDataInfo", "image": "Picture", "amount": "Amount"}],
            "children": [image("Picture", (0, 4), (70, 70), sprite="Blank"),
                         label("Amount", (24, -34), (44, 24), 20, align="MiddleRight")]})
    write_json("resources/Template/HUD/PanelSeasoningCupboard.json", screen(path, (560, 500), [{
        "type": "SeasoningCupboardUIController", "seasoningsList": [f"Entry{i}" for i in range(12)]}], [
        label("Title", (0, 200), (480, 50), 30, key="CupboardTitle")] + entries + [close(path)]))


def rest():
    path = "PanelRestDialog"
    write_json("resources/Template/HUD/PanelRestDialog.json", screen(path, (560, 300), [{
        "type": "RestInterfaceManager", "label": "Label", "yesButton": "ButtonYes", "noButton": "ButtonNo"}], [
        label("Label", (0, 50), (500, 120), 28),
        button("ButtonYes", (-120, -90), (200, 64), "BTCook", HUD + path, "GetRest",
               children=[label("Label", (0, 0), (180, 56), 28, key="RestYes")]),
        button("ButtonNo", (120, -90), (200, 64), "BTCloseWide", HUD + path, "CloseDialog",
               children=[label("Label", (0, 0), (180, 56), 28, key="RestNo")]),
        close(path, "CloseDialog")]))


def home_life():
    """The eating rules' object and the floating progress bar of the gym."""
    bar = {"name": "ProgressBar", "components": [
        rect((0, 10000), (140, 22)), {"type": "Image", "color": [0.15, 0.12, 0.1, 0.85], "raycastTarget": False},
        {"type": "Slider", "fillRect": "Fill", "interactable": False, "value": 0},
        {"type": "ShowProgressGroup", "canvasRect": "/Canvas", "slider": "."}],
        "children": [{"name": "Fill", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
             "anchoredPosition": [0, 0], "sizeDelta": [-6, -6]},
            {"type": "Image", "color": [0.95, 0.55, 0.2, 1], "raycastTarget": False}]}]}
    write_json("resources/Template/HUD/HomeLife.json", {
        "name": "HomeLife", "components": [rect((0, 0), (0, 0), anchor=(0.5, 0.5))],
        "children": [{"name": "EatManager", "components": [{"type": "EatManager"}]}, bar]})


def flag_animator(name, flag, on_state, off_state="Idle"):
    """A state machine that stays in on_state while its bool is set."""
    write_json(f"resources/Animators/{name}.json", {
        "name": name, "parameters": [{"name": flag, "type": "Bool"}],
        "layers": [{"name": "Base", "defaultState": off_state,
                    "states": [{"name": off_state, "length": 1.0, "loop": True},
                               {"name": on_state, "length": 1.0, "loop": True}],
                    "transitions": [
                        {"from": off_state, "to": on_state, "conditions": [{"parameter": flag, "mode": "If"}]},
                        {"from": on_state, "to": off_state, "conditions": [{"parameter": flag, "mode": "IfNot"}]}]}]})


def animators():
    flag_animator("Kitchenware", "play", "Cooking")
    flag_animator("HomeTrash", "open", "Open", "Closed")
    flag_animator("ExerciseMachine", "play", "Working")
    moves = ["lift", "run"]
    write_json("resources/Animators/ExerciseFigure.json", {
        "name": "ExerciseFigure", "parameters": [{"name": p, "type": "Trigger"} for p in moves + ["stop"]],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "length": 1.0, "loop": True},
                               {"name": "Lift", "length": 1.2, "loop": True},
                               {"name": "Run", "length": 0.6, "loop": True}],
                    "transitions": [
                        {"from": "Any", "to": "Lift", "conditions": [{"parameter": "lift", "mode": "If"}]},
                        {"from": "Any", "to": "Run", "conditions": [{"parameter": "run", "mode": "If"}]},
                        {"from": "Any", "to": "Idle", "conditions": [{"parameter": "stop", "mode": "If"}]}]}]})


TEXTS = {
    "CookingTitle": ("Cooking", "ทำอาหาร"),
    "CookingMaterials": ("Materials", "วัตถุดิบ"),
    "CookingSeasonings": ("Seasonings", "เครื่องปรุง"),
    "CookingCook": ("Cook", "ปรุงอาหาร"),
    "CookingHint": ("Drag up to five ingredients into the pot.", "ลากวัตถุดิบใส่หม้อได้ไม่เกินห้าอย่าง"),
    "CookbookTitle": ("Cookbook", "ตำราอาหาร"),
    "CookbookRecipes": ("Recipes", "สูตรอาหาร"),
    "FridgeTitle": ("Fridge", "ตู้เย็น"),
    "FridgeBag": ("Bag", "กระเป๋า"),
    "FridgeHint": ("Drag one unit at a time between the fridge and the bag.",
                   "ลากของทีละชิ้นระหว่างตู้เย็นกับกระเป๋า"),
    "CupboardTitle": ("Seasonings", "เครื่องปรุง"),
    "RestYes": ("Yes", "ใช่"),
    "RestNo": ("No", "ไม่"),
    "WasteFoodName": ("Failed dish", "อาหารเสีย"),
    "CantActItemInHand": ("Your hands are full. Put down what you hold first.",
                          "มือไม่ว่าง วางของที่ถืออยู่ก่อน"),
}


def texts():
    def esc(t):
        return t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/gen_home_screens.py: edit the script, not this file. -->",
             "<LocalizeData>", "  <List>"]
    for key, (en, th) in TEXTS.items():
        lines.append(f'    <Text ID="{key}"><EN>{esc(en)}</EN><TH>{esc(th)}</TH></Text>')
    lines += ["  </List>", "</LocalizeData>", ""]
    with open(os.path.join(ROOT, "resources/Text/Home.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def raw_food():
    """The bundle of raw food the farmer lifts before throwing it into a station."""
    write_json("resources/Object/Product/AllRawFood.json", {
        "name": "AllRawFood", "components": [{"type": "SpriteRenderer", "sprite": "AllRawFood", "billboard": True,
                                              "size": [0.8, 0.8], "sortingOrder": 7}]})


def main():
    raw_food()
    cooking()
    cookbook()
    fridge()
    cupboard()
    rest()
    home_life()
    animators()
    texts()


if __name__ == "__main__":
    main()
