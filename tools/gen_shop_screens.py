#!/usr/bin/env python3
"""Writes the HUD templates of buying and selling (run it after editing):

  resources/Template/HUD/ShopCell.json, SeedShopCell.json, BagCell.json   the item cells
  resources/Template/HUD/PanelShop<...>.json                               the shops' screens
  resources/Template/HUD/PanelBuying.json, PanelSelling.json               the buy and sell dialogs
  resources/Template/HUD/PanelWarehouse.json, PanelWarehouse1.json        the warehouse and bag screen
  resources/Template/HUD/PanelNpcDialog.json                               the talk panel
  resources/Template/HUD/DragLayer.json                                    the top layer dragged cells float on
  resources/Text/Shops.xml                                                 the goods' names the tables lack

Each template is one line of resources/Template/HUD.json.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))
PANEL_COLOR = [0.96, 0.91, 0.78, 0.98]
TEXT_COLOR = [0.24, 0.16, 0.08, 1]
CELL = 104
HUD = "/Canvas/HUD/Panels/"


def write_json(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def rect(pos, size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def label(name, pos, size, font=26, key=None, align="MiddleCenter", color=TEXT_COLOR):
    comps = [rect(pos, size), {"type": "Text", "text": "", "fontSize": font, "alignment": align,
                               "raycastTarget": False, "color": color}]
    if key:
        comps.append({"type": "AutoLocalization", "descriptionName": key})
    return {"name": name, "components": comps}


def rich(o):
    """The label reads colour tags."""
    for c in o["components"]:
        if c["type"] == "Text":
            c["richText"] = True
    return o


def image(name, pos, size, sprite=None, color=None, raycast=False, children=None, active=True):
    img = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        img["sprite"] = sprite
    if color:
        img["color"] = color
    o = {"name": name, "components": [rect(pos, size), img]}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def button(name, pos, size, sprite, target=None, method=None, children=None, track=False):
    comps = [rect(pos, size), {"type": "Image", "sprite": sprite, "raycastTarget": True}]
    if target:
        comps.append({"type": "Button", "onClick": [{"target": target, "method": method}]})
    elif not track:
        comps.append({"type": "Button"})
    if track:
        comps.append({"type": "DragDropTrack"})
    o = {"name": name, "components": comps}
    if children:
        o["children"] = children
    return o


def buy_sound(entry):
    """A paying button: it rings the till (the interface sound "BUY")."""
    entry["components"].append({"type": "ButtonSoundScript", "fields": {"type": 1}})
    return entry


def panel(name, size, components, children, pos=(0, 10000)):
    return {"name": name, "components": [rect(pos, size), {"type": "Image", "color": PANEL_COLOR, "raycastTarget": True}]
            + components, "children": children}


def cells():
    def cell(kind):
        return {"name": "Cell", "components": [
            rect((0, 0), (CELL, CELL)),
            {"type": "Image", "sprite": "ShopCell", "raycastTarget": True},
            {"type": kind, "itemImg": "Icon"},
            {"type": "DragDropItem", "itemImg": "Icon"}],
            "children": [image("Icon", (0, 0), (80, 80), sprite="Blank", active=False)]}
    write_json("resources/Template/HUD/ShopCell.json", cell("ItemShopButtonInfoScript"))
    write_json("resources/Template/HUD/SeedShopCell.json", cell("SeedShopButtonInfoScript"))
    bag = {"name": "Cell", "components": [
        rect((0, 0), (76, 76)),
        {"type": "Image", "sprite": "ShopCell", "raycastTarget": True},
        {"type": "ItemInbagButtonInfoScript", "itemImg": "Icon", "amountText": "Amount", "disabledImgObj": "Disabled"},
        {"type": "DragDropItem", "itemImg": "Icon"}],
        "children": [image("Icon", (0, 0), (60, 60), sprite="Blank", active=False),
                     dict(label("Amount", (18, -24), (44, 24), 20, align="MiddleRight"), active=False),
                     image("Disabled", (0, 0), (76, 76), color=[0.2, 0.2, 0.2, 0.55], active=False)]}
    write_json("resources/Template/HUD/BagCell.json", bag)


def buy_close(path, close_method):
    """The drop target swapped in for the close button while a cell is dragged."""
    return [
        button("ButtonBuy", (0, 10000), (220, 64), "BTBuy", track=True,
               children=[label("Label", (0, 0), (200, 56), 28, key="Buy")]),
        button("ButtonClose", (0, -240), (220, 64), "BTCloseWide", HUD + path, close_method,
               children=[label("Label", (0, 0), (200, 56), 28, key="Close")]),
    ]


def grid(name="Grid", pos=(0, 20)):
    return {"name": name, "components": [rect(pos, (640, 400))]}


def shop(path, kind, title, close_method, cell="Template/HUD/ShopCell", extra=None):
    comp = {"type": kind, "panelParent": "Grid", "slotShopPF": cell, "buyButton": "ButtonBuy",
            "closeButton": "ButtonClose"}
    comp.update(extra or {})
    return panel(path, (900, 560), [comp],
                 [label("Title", (0, 236), (600, 56), 34, key=title), grid()] + buy_close(path, close_method))


def tabbed(path, kind, title, close_method, tabs, extra_fields=None):
    """A shop with tabs: one panel per tab (its grid inside), the tab buttons above."""
    fields = {"slotShopPF": "Template/HUD/ShopCell", "buyButton": "ButtonBuy", "closeButton": "ButtonClose"}
    children = [label("Title", (0, 236), (600, 56), 34, key=title)]
    for i, (field, name, key, method) in enumerate(tabs):
        fields[field] = {"panel": name, "group": name + "/Grid", "defaultPanelY": 0}
        children.append({"name": name, "components": [rect((0, 0 if i == 0 else 10000), (900, 460))],
                         "children": [grid("Grid", (0, -24))]})
        children.append(button("Tab" + name, (-240 + i * 240, 190), (220, 50), "ShopTab", HUD + path, method,
                               children=[label("Label", (0, 0), (200, 46), 24, key=key)]))
    fields.update(extra_fields or {})
    comp = {"type": kind, **fields}
    return panel(path, (900, 560), [comp], children + buy_close(path, close_method))


def shops():
    write_json("resources/Template/HUD/PanelShopSeeds.json", shop(
        "PanelShopSeeds", "SeedShopInterfaceManager", "ShopSeedsName", "CloseSeedShop",
        cell="Template/HUD/SeedShopCell"))
    write_json("resources/Template/HUD/PanelShopMedicine.json", shop(
        "PanelShopMedicine", "MedicineShopInterfaceManager", "ShopMedicineName", "CloseMedicineShop"))
    write_json("resources/Template/HUD/PanelShopAnimal.json", shop(
        "PanelShopAnimal", "AnimalShopInterfaceManager", "ShopAnimalName", "CloseAnimalShop"))
    write_json("resources/Template/HUD/PanelMarket.json", shop(
        "PanelMarket", "MarketInterfaceManager", "MarketName", "CloseMarket"))
    write_json("resources/Template/HUD/PanelShopTools.json", tabbed(
        "PanelShopTools", "ToolShopInterfaceManager", "ShopToolsName", "CloseToolShop",
        [("toolPanel", "ToolPanel", "ShopTabTools", "ChangeToTool"),
         ("farmPanel", "FarmPanel", "ShopTabFarm", "ChangeToFarm"),
         ("homePanel", "HomePanel", "ShopTabHome", "ChangeToHome")]))
    write_json("resources/Template/HUD/PanelShopFood.json", tabbed(
        "PanelShopFood", "FoodShopInterfaceManager", "FoodShopName", "CloseFoodShop",
        [("foodPanel", "FoodPanel", "ShopTabFood", "ChangeToFood"),
         ("kitchenwarePanel", "KitchenwarePanel", "ShopTabKitchenware", "ChangeToKitchenware"),
         ("seasoningPanel", "SeasoningPanel", "ShopTabSeasoning", "ChangeToSeasoning")]))
    # The active mine's shop moves panels of its own: the shop and the gold sale.
    path = "PanelActiveMineShop"
    mine = {"name": path, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
        {"type": "ActiveMineShopInterfaceManager", "panelParent": "Shop/Grid", "slotShopPF": "Template/HUD/ShopCell",
         "buyButton": "Shop/ButtonBuy", "closeButton": "Shop/ButtonClose", "maxItem": 2, "panelTrf": "Shop",
         "sellPanelTtf": "Sell", "sellButton": "Shop/ButtonSell", "sellGoldText": "Sell/Text", "goldPrice": 20}],
        "children": [
            panel("Shop", (900, 560), [], [
                label("Title", (0, 236), (600, 56), 34, key="ActiveMineShopName"), grid(),
                button("ButtonBuy", (0, 10000), (220, 64), "BTBuy", track=True,
                       children=[label("Label", (0, 0), (200, 56), 28, key="Buy")]),
                button("ButtonClose", (-130, -240), (220, 64), "BTCloseWide", HUD + path, "CloseShop",
                       children=[label("Label", (0, 0), (200, 56), 28, key="Close")]),
                button("ButtonSell", (130, -240), (220, 64), "BTSell", HUD + path, "ShowSellInterface",
                       children=[label("Label", (0, 0), (200, 56), 28, key="SellGold")])]),
            panel("Sell", (620, 320), [], [
                label("Text", (0, 40), (560, 160), 28),
                button("ButtonConfirm", (-130, -110), (220, 64), "BTSell", HUD + path, "SellGold",
                       children=[label("Label", (0, 0), (200, 56), 28, key="SellGold")]),
                button("ButtonCancel", (130, -110), (220, 64), "BTCloseWide", HUD + path, "HideSellInterface",
                       children=[label("Label", (0, 0), (200, 56), 28, key="Close")])])]}
    write_json(f"resources/Template/HUD/{path}.json", mine)


def dialogs():
    path = "PanelBuying"
    write_json("resources/Template/HUD/PanelBuying.json", panel(path, (620, 400), [{
        "type": "BuyInterfaceManager", "spriteItemImage": "Picture", "labelDetail": "Detail", "labelName": "Name",
        "labelAmount": "AmountLabel", "labelPrice": "ButtonConfirm/Price", "buttonDiamondBuy": "ButtonDiamond",
        "labelDiamondPrice": "ButtonDiamond/Price", "buttonConfirm": "ButtonConfirm", "defaultButtonConfirmY": -80,
        "arrowButton": ["ArrowUp", "ArrowDown"]}], [
        image("Picture", (-200, 90), (130, 130), sprite="Blank"),
        label("Name", (90, 160), (380, 44), 30),
        # A room's detail marks its wood cost in colour.
        rich(label("Detail", (80, 44), (400, 44), 18, align="UpperLeft")),
        label("AmountLabel", (60, 96), (240, 40), 26),
        button("ArrowUp", (250, 117), (56, 40), "ArrowUp", HUD + path, "AddAmountBuying"),
        button("ArrowDown", (250, 75), (56, 40), "ArrowDown", HUD + path, "SubtractAmountBuying"),
        buy_sound(button("ButtonConfirm", (-130, -80), (240, 64), "BTCoin",
                         children=[label("Price", (20, 0), (180, 56), 28)])),
        buy_sound(button("ButtonDiamond", (150, -10), (220, 56), "BTDiamond",
                         children=[label("Price", (20, 0), (160, 50), 26)])),
        button("Close", (-8, -8), (56, 56), "BTClose", HUD + path, "CancelBuying")]))
    # The close button sits in the top right corner.
    data = json.load(open(os.path.join(ROOT, "resources/Template/HUD/PanelBuying.json")))
    for c in data["children"]:
        if c["name"] == "Close":
            c["components"][0].update({"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1]})
    write_json("resources/Template/HUD/PanelBuying.json", data)
    path = "PanelSelling"
    selling = panel(path, (560, 340), [{
        "type": "SellInterfaceManager", "spriteItemImage": "Picture", "labelDetail": "Detail", "labelName": "Name",
        "labelAmount": "AmountLabel", "labelPrice": "ButtonSell/Price"}], [
        image("Picture", (-170, 60), (130, 130), sprite="Blank"),
        label("Name", (100, 130), (340, 44), 30),
        label("Detail", (100, 40), (340, 90), 20, align="UpperLeft"),
        label("AmountLabel", (40, -40), (220, 40), 26),
        button("ArrowUp", (210, -20), (56, 40), "ArrowUp", HUD + path, "AddAmountSelling"),
        button("ArrowDown", (210, -64), (56, 40), "ArrowDown", HUD + path, "SubtractAmountSelling"),
        button("ButtonSell", (0, -120), (260, 64), "BTCoin", HUD + path, "ConfirmSelling",
               children=[label("Price", (20, 0), (200, 56), 28)]),
        dict(button("Close", (-8, -8), (56, 56), "BTClose", HUD + path, "CancelSelling"))])
    selling["children"][-1]["components"][0].update({"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1]})
    write_json("resources/Template/HUD/PanelSelling.json", selling)
    path = "PanelNpcDialog"
    write_json("resources/Template/HUD/PanelNpcDialog.json", {
        "name": path, "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
             "anchoredPosition": [0, 10000], "sizeDelta": [1000, 240]},
            {"type": "Image", "color": PANEL_COLOR, "raycastTarget": True},
            {"type": "NpcDialogInterfaceManager", "panelNpcDialog": "/Canvas/HUD/Panels/PanelNpcDialog", "dialogLabel": "Text", "npcImage": "Portrait",
             "relationLevel": "Hearts", "nameLabel": "Name", "normalButton": "ButtonOK",
             "normalButtonLabel": "ButtonOK/Label", "wizardOkButton": "ButtonWizard", "specialButton": "ButtonSpecial",
             "specialButtonText": "ButtonSpecial/Label"}],
        "children": [
            image("Portrait", (-400, 20), (160, 160), sprite="Blank"),
            image("Hearts", (-400, -90), (140, 30), sprite="Blank"),
            label("Name", (-120, 88), (400, 44), 30, align="MiddleLeft"),
            label("Text", (80, -6), (760, 130), 24, align="UpperLeft"),
            # The normal button's label says OK or Cancel (the wizard's); its picture carries no word.
            button("ButtonOK", (380, -84), (180, 56), "BTConfirm", HUD + path, "HideDialog",
                   children=[label("Label", (0, 0), (160, 50), 26)]),
            dict(button("ButtonWizard", (180, -84), (180, 56), "BTOK", HUD + path, "AcceptWizardTimeMachine"),
                 active=False),
            dict(button("ButtonSpecial", (380, -84), (180, 56), "BTClaim", HUD + path, "ClickSpecialButton",
                        children=[label("Label", (0, 0), (160, 50), 26)]), active=False)]})


def warehouse():
    path = "PanelWarehouse"
    other = HUD + "PanelWarehouse1/"
    write_json("resources/Template/HUD/PanelWarehouse.json", panel(path, (440, 600), [{
        "type": "WarehouseInterfaceManager", "itemInStockLabel": "StockLabel", "moneyLabel": "MoneyLabel",
        "diamondLabel": "DiamondLabel", "bagPanelParent": other + "Grid", "warehousePanelParent": "Grid",
        "slotShopPF": "Template/HUD/BagCell", "tabPage": ["TabPage1", "TabPage2"], "tabSprite": "Tabs",
        "closeButton": "ButtonClose", "sellButton": "ButtonSell", "selectedBag": other + "DropBag",
        "selectedWarehouse": "DropWarehouse", "unlockFeature": "StockPanel", "unlockLabel": "StockPanel/Text",
        "unlockFeature2": "/Canvas/HUD/Panels/PanelStockOffer", "unlockLabel2": "/Canvas/HUD/Panels/PanelStockOffer/Text",
        "maxSlot": 20}], [
        label("Title", (0, 268), (300, 44), 30, key="WarehouseName"),
        image("Tabs", (0, 222), (300, 40), sprite="warehouseTab1"),
        button("TabPage1", (-75, 222), (150, 40), "ShopTab", HUD + path, "ChangeToPage1",
               children=[label("Label", (0, 0), (140, 36), 22, key="WarehousePage1")]),
        button("TabPage2", (75, 222), (150, 40), "ShopTab", HUD + path, "ChangeToPage2",
               children=[label("Label", (0, 0), (140, 36), 22, key="WarehousePage2")]),
        label("StockLabel", (-110, 180), (200, 36), 24),
        button("ButtonMoreStock", (110, 180), (180, 40), "BTDiamond", HUD + path, "ShowUnlockFeature",
               children=[label("Label", (0, 0), (170, 36), 20, key="MoreStock")]),
        label("MoneyLabel", (-110, -222), (200, 32), 22),
        label("DiamondLabel", (110, -222), (200, 32), 22),
        {"name": "Grid", "components": [rect((0, -30), (420, 340))]},
        image("DropWarehouse", (0, -30), (430, 350), color=[1, 0.9, 0.4, 0.35], raycast=True),
        button("ButtonClose", (0, -270), (220, 56), "BTCloseWide", HUD + path, "CloseWarehouseByButton",
               children=[label("Label", (0, 0), (200, 50), 26, key="Close")]),
        button("ButtonSell", (0, 10000), (220, 56), "BTSell", track=True,
               children=[label("Label", (0, 0), (200, 50), 26, key="Sell")]),
        panel("StockPanel", (400, 220), [], [
            label("Text", (0, 40), (360, 110), 22),
            button("ButtonBuy", (-90, -70), (160, 56), "BTDiamond", HUD + path, "UnlockFeature",
                   children=[label("Label", (0, 0), (150, 50), 24, key="Buy")]),
            button("ButtonClose", (90, -70), (160, 56), "BTCloseWide", HUD + path, "CloseUnlockFeature",
                   children=[label("Label", (0, 0), (150, 50), 24, key="Close")])])],
        pos=(-230, 10000)))
    data = json.load(open(os.path.join(ROOT, "resources/Template/HUD/PanelWarehouse.json")))
    for c in data["children"]:
        if c["name"] == "DropWarehouse":
            c["components"].append({"type": "DragDropTrack"})
    write_json("resources/Template/HUD/PanelWarehouse.json", data)
    drop = image("DropBag", (0, -30), (430, 350), color=[1, 0.9, 0.4, 0.35], raycast=True)
    drop["components"].append({"type": "DragDropTrack"})
    write_json("resources/Template/HUD/PanelWarehouse1.json", panel("PanelWarehouse1", (440, 600), [], [
        label("Title", (0, 268), (300, 44), 30, key="HotbarBag"),
        {"name": "Grid", "components": [rect((0, -30), (420, 340))]}, drop], pos=(230, 10000)))
    # The offer of more stock from the field, when a harvest finds the warehouse full.
    w = "/Canvas/HUD/Panels/PanelWarehouse"
    write_json("resources/Template/HUD/PanelStockOffer.json", panel("PanelStockOffer", (420, 240), [], [
        label("Text", (0, 40), (380, 120), 22),
        button("ButtonBuy", (-95, -80), (170, 56), "BTDiamond", w, "CallUnlockFeature",
               children=[label("Label", (0, 0), (160, 50), 24, key="Buy")]),
        button("ButtonClose", (95, -80), (170, 56), "BTCloseWide", w, "CallCloseUnlockFeature",
               children=[label("Label", (0, 0), (160, 50), 24, key="Close")])]))
    write_json("resources/Template/HUD/DragLayer.json", {"name": "DragLayer", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
        {"type": "DragDropRoot"}]})


# Names the design tables' goods need on the screens, where no other text file has them.
NAMES = {
    "CornSeed": ("Corn seeds", "เมล็ดข้าวโพด"), "TomatoSeed": ("Tomato seeds", "เมล็ดมะเขือเทศ"),
    "CucumberSeed": ("Cucumber seeds", "เมล็ดแตงกวา"), "EggplantSeed": ("Eggplant seeds", "เมล็ดมะเขือม่วง"),
    "WatermelonSeed": ("Watermelon seeds", "เมล็ดแตงโม"), "CabbageSeed": ("Cabbage seeds", "เมล็ดกะหล่ำปลี"),
    "CarrotSeed": ("Carrot seeds", "เมล็ดแครอท"), "BeanSeed": ("Bean seeds", "เมล็ดถั่ว"),
    "PumpkinSeed": ("Pumpkin seeds", "เมล็ดฟักทอง"), "PotatoSeed": ("Potato seeds", "หัวพันธุ์มันฝรั่ง"),
    "OnionSeed": ("Onion seeds", "เมล็ดหอมใหญ่"), "GarlicSeed": ("Garlic seeds", "กลีบกระเทียม"),
    "StrawberrySeed": ("Strawberry seeds", "เมล็ดสตรอว์เบอร์รี"), "Cereal": ("Grain seeds", "เมล็ดธัญพืช"),
    "Fertilizer": ("Fertiliser", "ปุ๋ย"), "Pickaxe": ("Pickaxe credit", "สิทธิ์ใช้จอบขุด"),
    "Bomb": ("Bomb credit", "สิทธิ์ใช้ระเบิด"),
    "ChickenMedicine": ("Chicken medicine", "ยารักษาไก่"), "PremiumGrain": ("Premium grain", "ธัญพืชชั้นดี"),
    "SpeedShoes": ("Speed shoes", "รองเท้าวิ่งเร็ว"), "Watering2": ("Big watering can", "บัวรดน้ำใบใหญ่"),
    "PickAxe": ("Pickaxe", "จอบขุดแร่"), "Fishing": ("Fishing rod", "คันเบ็ด"), "Scarecrow": ("Scarecrow", "หุ่นไล่กา"),
    "DogsHouse": ("Dog house", "บ้านสุนัข"), "Flour": ("Flour", "แป้ง"), "Rice": ("Rice", "ข้าวสาร"),
    "Butter": ("Butter", "เนย"), "Meat": ("Meat", "เนื้อ"), "Noodle": ("Noodles", "เส้นก๋วยเตี๋ยว"),
    "Salt": ("Salt", "เกลือ"), "Sugar": ("Sugar", "น้ำตาล"), "Pepper": ("Pepper", "พริกไทย"),
    "SoySauce": ("Soy sauce", "ซีอิ๊ว"), "Vinegar": ("Vinegar", "น้ำส้มสายชู"), "Honey": ("Honey", "น้ำผึ้ง"),
    "Knife": ("Kitchen knife", "มีดทำครัว"), "Pan": ("Frying pan", "กระทะ"), "Pot": ("Pot", "หม้อ"),
    "Oven": ("Oven", "เตาอบ"), "Onigiri": ("Rice ball", "ข้าวปั้น"), "Sandwich": ("Sandwich", "แซนด์วิช"),
    "EnergyDrink": ("Energy drink", "เครื่องดื่มชูกำลัง"), "HerbTea": ("Herb tea", "ชาสมุนไพร"),
    "Cookie": ("Cookie", "คุกกี้"),
    "FlowerBouquet": ("Flower bouquet", "ช่อดอกไม้"), "Chocolate": ("Box of chocolates", "กล่องช็อกโกแลต"),
    "TeddyBear": ("Teddy bear", "ตุ๊กตาหมี"), "Perfume": ("Perfume", "น้ำหอม"), "Necklace": ("Necklace", "สร้อยคอ"),
    "Ring": ("Ring", "แหวน"),
}
# The descriptions the shops and the sell dialog show, by the good's type, for goods that have none.
DESCRIPTIONS = {
    "Food": ("{en}: eat it to feel better.", "{th} กินแล้วสดชื่น"),
    "FoodIngredient": ("{en} for cooking in the kitchen.", "{th} สำหรับทำอาหารในครัว"),
    "Seasoning": ("{en} for cooking in the kitchen.", "{th} สำหรับทำอาหารในครัว"),
    "Kitchenware": ("{en} for the home's kitchen.", "{th} สำหรับห้องครัวในบ้าน"),
    "Tools": ("{en}, a tool for the farm.", "{th} เครื่องมือสำหรับฟาร์ม"),
    "Shop": ("{en}: from the tool shop.", "{th} จากร้านเครื่องมือ"),
    "Animal": ("{en} for the barn.", "{th} สำหรับโรงนา"),
    "Item": ("{en} from the farm.", "{th} จากฟาร์ม"),
    "Gift": ("{en}, a present for Tida. She will write to thank you.", "{th} ของขวัญสำหรับธิดา เธอจะเขียนจดหมายมาขอบคุณ"),
    "MineCredit": ("{en}: one more go in the active mine.", "{th} ใช้ได้อีกหนึ่งครั้งในเหมือง"),
    "Medicine": ("{en} to cure a sick animal.", "{th} รักษาสัตว์ที่ป่วย"),
}
# Descriptions of goods that the type's description would get wrong.
DETAILS = {
    "Boot": ("An old boot someone lost in the water. It is worth next to nothing.",
             "รองเท้าบูทเก่าที่มีคนทำหล่นไว้ในน้ำ แทบไม่มีค่าอะไรเลย"),
    "WasteFood": ("A dish that went wrong. Throw it in the bin, or eat it if you must.",
                  "อาหารที่ทำพลาดไป ทิ้งลงถังขยะ หรือจะกินก็ได้ถ้าจำเป็น"),
}
UI = {
    "Buy": ("Buy", "ซื้อ"), "Close": ("Close", "ปิด"), "Sell": ("Sell", "ขาย"), "SellGold": ("Sell gold", "ขายทอง"),
    "ShopTabTools": ("Tools", "เครื่องมือ"), "ShopTabFarm": ("Farm", "ฟาร์ม"), "ShopTabHome": ("Home", "บ้าน"),
    "ShopTabFood": ("Food", "อาหาร"), "ShopTabKitchenware": ("Kitchenware", "เครื่องครัว"),
    "ShopTabSeasoning": ("Seasonings", "เครื่องปรุง"), "WarehouseName": ("Warehouse", "โกดัง"),
    "WarehousePage1": ("Page 1", "หน้า 1"), "WarehousePage2": ("Page 2", "หน้า 2"),
    "MoreStock": ("More room", "เพิ่มที่เก็บ"),
}


def texts():
    import re
    have = {}
    folder = os.path.join(ROOT, "resources/Text")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".xml") and name != "Shops.xml":
            text = open(os.path.join(folder, name), encoding="utf-8").read()
            for m in re.finditer(r'<Text ID="([^"]+)"><EN>(.*?)</EN><TH>(.*?)</TH>', text):
                have.setdefault(m.group(1), (m.group(2), m.group(3)))
            have.update({k: have.get(k, ("", "")) for k in (p.split('"')[0] for p in text.split('ID="')[1:])})
    rows = [(k + "Name", en, th) for k, (en, th) in NAMES.items()] + [(k, en, th) for k, (en, th) in UI.items()]
    names = dict(have)
    names.update({k + "Name": v for k, v in NAMES.items()})
    items = json.load(open(os.path.join(ROOT, "resources/Pantrel/ItemsConfig.json")))["item"]
    for item in items:
        key, kind = item["id"], item.get("type")
        if "Medicine" in key:
            kind = "Medicine"
        if key in have or kind not in DESCRIPTIONS or (key + "Name") not in names or any(r[0] == key for r in rows):
            continue
        en, th = names[key + "Name"]
        if not en:
            continue
        if key in DETAILS:
            rows.append((key, *DETAILS[key]))
            continue
        den, dth = DESCRIPTIONS[kind]
        rows.append((key, den.format(en=en), dth.format(th=th)))
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- The shops' and the warehouse's labels, and the names of goods that no other table names. -->",
             "<LocalizeData>", "  <List>"]
    for key, en, th in rows:
        if key not in have:
            lines.append(f'    <Text ID="{key}"><EN>{en}</EN><TH>{th}</TH></Text>')
    lines += ["  </List>", "</LocalizeData>", ""]
    with open(os.path.join(folder, "Shops.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    cells()
    shops()
    dialogs()
    warehouse()
    texts()


if __name__ == "__main__":
    main()
