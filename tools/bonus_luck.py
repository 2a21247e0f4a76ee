"""The gift of the day and the lucky cards: their HUD templates and texts.

Called from gen_bonus_screens.py, which writes the texts into resources/Text/Bonus.xml
("godGotMoney" and "holvideobt" stand in resources/Text/Interface.xml):

  resources/Template/HUD/GiftOfTheDay.json       the offer's popup, the thank-you popup and the loading overlay
  resources/Template/HUD/GiftOfTheDayOffer.json  the sliding offer button (in the HUD's action column)
  resources/Template/HUD/PanelHouseOfLuck.json   the lucky cards
"""
from gen_shop_screens import TEXT_COLOR, button, image, label, panel, rect, write_json

GOD = "/Canvas/HUD/Panels/GiftOfTheDay"
OFFER = "/Canvas/HUD/PanelAction/GiftOfTheDayOffer"
PARKED = 100000

TEXTS = {
    "godpopup": ("Watch a short video and receive [money] coins as today's gift!",
                 "ดูวิดีโอสั้น ๆ แล้วรับ [money] เหรียญเป็นของขวัญประจำวัน!"),
    "godNo": ("Not now", "ไว้ทีหลัง"),
    "godbutton": ("Gift", "ของขวัญ"),
    "holtitle": ("House of Luck", "บ้านแห่งโชค"),
    "holdetail": ("Pay, then pick one of the three cards!", "จ่ายแล้วเลือกไพ่หนึ่งในสามใบ!"),
    "holdiamondbt": ("Draw for 1", "เปิดไพ่ 1"),
}


def _stretch(name, components, children, pos=(0, 0)):
    return {"name": name, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
         "anchoredPosition": list(pos), "sizeDelta": [0, 0]}] + components, "children": children}


def _popup(name, text_pos, buttons):
    return panel(name, (600, 320), [], [label("Text", text_pos, (540, 160), 28)] + buttons, pos=(0, PARKED))


def with_component(entry, component):
    entry["components"].append(component)
    return entry


def gift_of_the_day():
    popup = _popup("Popup", (0, 50), [
        button("ButtonYes", (-130, -100), (220, 64), "BTYesWide", GOD, "ShowVideo",
               children=[label("Label", (0, 0), (200, 56), 26, key="Yes")]),
        button("ButtonNo", (130, -100), (220, 64), "BTCloseWide", GOD, "HidePopUp",
               children=[label("Label", (0, 0), (200, 56), 26, key="godNo")])])
    finish = _popup("Finish", (0, 50), [
        button("ButtonOK", (0, -100), (220, 64), "BTYesWide", GOD, "CloseFinishPopup",
               children=[label("Label", (0, 0), (200, 56), 26, key="OK")])])
    loading = _stretch("Loading", [{"type": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": True}], [
        image("Picture", (0, 40), (96, 96), sprite="Loading"),
        label("Label", (0, -40), (400, 50), 30, key="Loading", color=[1, 1, 1, 1])], pos=(0, PARKED))
    write_json("resources/Template/HUD/GiftOfTheDay.json", _stretch("GiftOfTheDay", [
        {"type": "GiftOfTheDayInterfaceManager", "loadingObj": "Loading", "rewardPanelObj": OFFER,
         "rewardButton": OFFER + "/RewardButton", "giftOfThedayPanelObj": "Popup", "godPopupLB": "Popup/Text",
         "okLB": "Popup/ButtonYes/Label", "noLB": "Popup/ButtonNo/Label", "finishPanelObj": "Finish",
         "finishLB": "Finish/Text", "fOkLB": "Finish/ButtonOK/Label"}], [popup, finish, loading]))
    # The offer group: at the right edge of the action column; the manager slides it 250 to the right.
    write_json("resources/Template/HUD/GiftOfTheDayOffer.json", {
        "name": "GiftOfTheDayOffer", "components": [rect((0, 0), (150, 130), anchor=(1, 0.5), pivot=(1, 0.5))],
        "children": [dict(button("RewardButton", (0, 0), (110, 110), "GiftOfTheDay", GOD, "ShowPopUp"),
                          active=False)]})


def house_of_luck():
    path = "/Canvas/HUD/Panels/PanelHouseOfLuck"
    cards = []
    for i in range(3):
        cards.append({"name": "Card%d" % i, "components": [
            rect((-230 + 230 * i, 10), (180, 240)),
            {"type": "Image", "sprite": "Card01", "raycastTarget": True},
            {"type": "Button"},
            {"type": "HOLCardScript", "card": ".", "rewardSpr": "Reward", "amountLB": "Amount",
             "particle": "Particle"}],
            "children": [image("Particle", (0, 0), (200, 260), sprite="Sparkle", active=False),
                         image("Reward", (0, 20), (96, 96), sprite="gem", active=False),
                         label("Amount", (0, -80), (160, 44), 30, color=TEXT_COLOR)]})
    children = [
        label("Title", (0, 236), (600, 56), 34, key="holtitle"),
        label("Detail", (0, 180), (700, 40), 24, key="holdetail"),
        {"name": "Cards", "components": [rect((0, 0), (900, 300))], "children": cards},
        image("BlockCard", (0, 0), (720, 280), color=[0.2, 0.15, 0.1, 0.35], raycast=True),
        button("ButtonDiamond", (-170, -220), (260, 64), "BTDiamondWide", path, "BuyHOLByDiamond",
               children=[label("Label", (-20, 0), (180, 56), 24, key="holdiamondbt"),
                         with_component(image("Icon", (90, 0), (44, 44), sprite="Diamond"),
                                        {"type": "DiamondColor"})]),
        button("ButtonVideo", (170, -220), (260, 64), "BTYesWide", path, "BuyHOLByVideo",
               children=[image("Icon", (-100, 0), (44, 44), sprite="VideoIcon"),
                         label("Label", (20, 0), (200, 56), 22)]),
        button("ButtonClose", (412, 242), (56, 56), "BTClose", path, "CloseHouseOfLuckShop"),
        dict(image("BlockAll", (0, 0), (900, 560), color=[0, 0, 0, 0], raycast=True)),
    ]
    children[-1]["components"][0]["anchoredPosition"] = [0, PARKED]
    write_json("resources/Template/HUD/PanelHouseOfLuck.json", panel("PanelHouseOfLuck", (900, 560), [
        {"type": "HouseOfLuckShopInterfaceManager", "rewardList": ["gem", "money1", "money2"],
         "cardList": ["Cards/Card0", "Cards/Card1", "Cards/Card2"], "blockCard": "BlockCard",
         "blockAllObj": "BlockAll", "buyByMovieLB": "ButtonVideo/Label", "buyByDiamond": "ButtonDiamond",
         "buyByMovie": "ButtonVideo", "closeBT": "ButtonClose", "flipCard": {"name": "Effect/CardFlip"},
         "getReward": {"name": "Effect/Collect"}},
        {"type": "AudioSource"}], children))


def write():
    gift_of_the_day()
    house_of_luck()
