#!/usr/bin/env python3
"""Writes the HUD templates of the daily extras and letters (run it after editing):

  resources/Template/HUD/PanelMailBox.json   the mailbox list and the letter reader
  resources/Template/HUD/MailRow.json        one row of the mailbox list
  resources/Template/HUD/PanelShopGifts.json the gift shop
  resources/Animators/Chest.json             the farm chest's lid
  resources/Template/HUD/ElfOffer.json       the elf button on the HUD's time panel, with the elf offer's manager
  resources/Template/HUD/PanelElf.json       the elf panel and the loading overlay of its video
  resources/Template/HUD/PanelSpecialItemsShop.json  the special-items shop
  resources/Template/HUD/SpecialDialogPopup.json     the popup of a special offer (Santa's gift)
  resources/Text/Bonus.xml                   the texts of these screens and the letters' closing lines (EN, TH)
  and the gift of the day's and the lucky cards' templates (tools/bonus_luck.py)

Each template is one line of resources/Template/HUD.json (ElfOffer under /Canvas/HUD/PanelTime, so that it
slides with the HUD; the others under /Canvas/HUD/Panels).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from gen_shop_screens import ROOT, button, image, label, panel, rect, shop, write_json  # noqa: E402
import bonus_luck  # noqa: E402

HUD = "/Canvas/HUD/Panels/"
ROW_SPACING = 100

TEXTS = {
    "MailBoxTitle": ("Mailbox", "ตู้จดหมาย"),
    "MailNew": ("New", "ใหม่"),
    "LetterBack": ("Back", "กลับ"),
    # The closing line of each sender's letters.
    "Tida_EndLetter": ("With love, Tida", "ด้วยรัก ธิดา"),
    "Boon_EndLetter": ("Your friend, Boon", "เพื่อนของคุณ บุญ"),
    "Mali_EndLetter": ("See you soon, Mali", "แล้วพบกันนะ มะลิ"),
    "Chai_EndLetter": ("Best wishes, old Chai", "ด้วยความปรารถนาดี ลุงชัย"),
    "Nok_EndLetter": ("Take care, Nok", "ดูแลตัวเองด้วยนะ นก"),
    "ShopSeeds_EndLetter": ("The seed shop", "ร้านเมล็ดพันธุ์"),
    "ShopTools_EndLetter": ("The tool shop", "ร้านเครื่องมือ"),
    # Tida's thanks for each gift of the gift shop.
    "FlowerBouquet_Tida": ("What lovely flowers! They brighten up my whole room. Thank you so much!",
                           "ดอกไม้สวยจังเลย! ทำให้ห้องของฉันสดใสขึ้นเยอะ ขอบคุณมากนะ!"),
    "Chocolate_Tida": ("The chocolate was delicious! I shared a piece with my mother. Thank you!",
                       "ช็อกโกแลตอร่อยมาก! ฉันแบ่งให้แม่ชิ้นหนึ่งด้วย ขอบคุณนะ!"),
    "TeddyBear_Tida": ("The teddy bear sits on my bed now. I hug it every night. Thank you!",
                       "ตุ๊กตาหมีอยู่บนเตียงของฉันแล้ว ฉันกอดมันทุกคืนเลย ขอบคุณนะ!"),
    "Perfume_Tida": ("This perfume smells like a spring morning. I will wear it to the festival!",
                     "น้ำหอมนี้หอมเหมือนเช้าฤดูใบไม้ผลิ ฉันจะใส่ไปงานเทศกาลนะ!"),
    "Necklace_Tida": ("The necklace is beautiful! I have never had anything so pretty. Thank you!",
                      "สร้อยคอสวยมาก! ฉันไม่เคยมีอะไรสวยขนาดนี้มาก่อนเลย ขอบคุณนะ!"),
    "Ring_Tida": ("A ring... for me? My heart is beating so fast. I will keep it forever.",
                  "แหวน... ให้ฉันเหรอ? หัวใจฉันเต้นแรงมากเลย ฉันจะเก็บไว้ตลอดไป"),
    # The elves' offer.
    "Mana": ("Mana", "มานะ"),
    "Mani": ("Manee", "มณี"),
    "ElfTitle": ("An elf is visiting!", "มีเอลฟ์มาเยี่ยม!"),
    "ElfWatchVideo": ("Watch", "ดูวิดีโอ"),
    "Mana_elfWelcome": ("Hello, farmer! I am Mana. Watch a short video or give me a few diamonds, and I will clear "
                        "the weeds, stones and logs from your field.",
                        "สวัสดีชาวไร่! ฉันชื่อมานะ ดูวิดีโอสั้น ๆ หรือให้เพชรฉันสักนิด "
                        "แล้วฉันจะเก็บวัชพืช ก้อนหิน และท่อนไม้ออกจากไร่ของคุณให้"),
    "Mana_elfAccept": ("Thank you! Your field will be clear of weeds, stones and logs before the day is over.",
                       "ขอบคุณนะ! ไร่ของคุณจะไม่มีวัชพืช ก้อนหิน และท่อนไม้ก่อนหมดวัน"),
    "Mani_elfWelcome": ("Hi there! I am Manee. Watch a short video or give me a few diamonds, and I will water "
                        "every dug plot of your farm.",
                        "สวัสดีจ้า! ฉันชื่อมณี ดูวิดีโอสั้น ๆ หรือให้เพชรฉันสักนิด "
                        "แล้วฉันจะรดน้ำแปลงที่ขุดไว้ทุกแปลงในไร่ของคุณ"),
    "Mani_elfAccept": ("Wonderful! Every dug plot of your farm will be watered before the day is over.",
                       "เยี่ยมเลย! แปลงที่ขุดไว้ทุกแปลงจะได้รับน้ำก่อนหมดวัน"),
    # The special-items shop's goods: the name and the buy dialog's description of each booster.
    "ExpBoosterName": ("Experience booster", "บูสเตอร์ประสบการณ์"),
    "ExpBooster": ("Doubles the experience you earn for three days.",
                   "เพิ่มประสบการณ์ที่ได้รับเป็นสองเท่าเป็นเวลาสามวัน"),
    "CoinBoosterName": ("Coin booster", "บูสเตอร์เหรียญ"),
    "CoinBooster": ("Doubles the coins you earn for three days.", "เพิ่มเหรียญที่ได้รับเป็นสองเท่าเป็นเวลาสามวัน"),
    "FriendBoosterName": ("Friendship booster", "บูสเตอร์มิตรภาพ"),
    "FriendBooster": ("Doubles the friendship you win with the villagers for three days.",
                      "เพิ่มมิตรภาพกับชาวบ้านเป็นสองเท่าเป็นเวลาสามวัน"),
    "GrowthBoosterName": ("Growth booster", "บูสเตอร์การเติบโต"),
    "GrowthBooster": ("Your animals grow twice as fast for three days.",
                      "สัตว์ของคุณโตเร็วขึ้นสองเท่าเป็นเวลาสามวัน"),
    "TimeMachineName": ("Time machine", "เครื่องย้อนเวลา"),
    "TimeMachine": ("Turns the clock back three hours.", "ย้อนเวลากลับไปสามชั่วโมง"),
    # Santa's gift in the village.
    "SantaPopupTopic": ("A gift from Santa!", "ของขวัญจากซานต้า!"),
    "SantaPopupDetail": ("Santa thanks the hard-working farmers of the village with a present.",
                         "ซานต้ามอบของขวัญขอบคุณชาวไร่ผู้ขยันของหมู่บ้าน"),
    "SantaPopupReward": ("You receive [x] coins.", "คุณได้รับ [x] เหรียญ"),
}


def mail_row():
    write_json("resources/Template/HUD/MailRow.json", {
        "name": "MailRow", "components": [
            rect((0, 0), (600, 90), anchor=(0.5, 1), pivot=(0.5, 1)),
            {"type": "Image", "color": [1.0, 0.97, 0.9, 1], "raycastTarget": True},
            {"type": "Button", "onClick": [{"target": ".", "method": "OpenMail"}]},
            {"type": "MailBoxControl", "profileImg": "Picture", "labelTitle": "Title", "newTag": "New"}],
        "children": [
            image("Picture", (-250, 0), (72, 72), sprite="Profile_Tida"),
            label("Title", (-30, 0), (340, 80), 20, align="MiddleLeft"),
            image("New", (190, 0), (80, 36), color=[0.9, 0.25, 0.2, 1],
                  children=[label("Label", (0, 0), (76, 32), 18, key="MailNew", color=[1, 1, 1, 1])])]})


def mailbox():
    path = HUD + "PanelMailBox"
    view = {"name": "View", "components": [
        rect((0, -10), (620, 3 * ROW_SPACING)),
        {"type": "Image", "color": [1, 1, 1, 0.25], "raycastTarget": True},
        {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": "Content", "horizontal": False, "vertical": True}],
        "children": [{"name": "Content", "components": [
            rect((0, 0), (620, 0), anchor=(0.5, 1), pivot=(0.5, 1))]}]}
    listing = {"name": "List", "components": [rect((0, 0), (900, 560))], "children": [
        label("Title", (0, 236), (600, 56), 34, key="MailBoxTitle"),
        view,
        image("Down", (0, -190), (48, 36), sprite="ArrowDown"),
        button("ButtonClose", (0, -240), (220, 64), "BTCloseWide", "/MailBoxManager", "CloseMailBox",
               children=[label("Label", (0, 0), (200, 56), 28, key="Close")])]}
    reader = {"name": "Letter", "components": [rect((0, 10000), (900, 560))], "children": [
        image("Picture", (-290, 30), (64, 64), sprite="NPC_Tida"),
        label("Text", (110, 60), (560, 300), 26, align="UpperLeft"),
        label("End", (170, -120), (440, 50), 24, align="MiddleRight"),
        button("ButtonBack", (0, -240), (220, 64), "BTCloseWide", path, "CloseLetter",
               children=[label("Label", (0, 0), (200, 56), 28, key="LetterBack")])]}
    write_json("resources/Template/HUD/PanelMailBox.json", panel("PanelMailBox", (900, 560), [
        {"type": "LetterManager", "panelMailBox": "List", "panelLetter": "Letter", "img": "Letter/Picture",
         "label": "Letter/Text", "labelEnd": "Letter/End"}], [listing, reader]))


def gift_shop():
    write_json("resources/Template/HUD/PanelShopGifts.json", shop(
        "PanelShopGifts", "GiftShopInterfaceManager", "ShopGiftsName", "CloseGiftShop"))


def chest_animator():
    """The chest's lid: "open" plays the opening and rests open, "openIdle" rests open at once."""
    write_json("resources/Animators/Chest.json", {
        "name": "Chest",
        "parameters": [{"name": "open", "type": "Trigger"}, {"name": "openIdle", "type": "Trigger"}],
        "layers": [{"name": "Base", "defaultState": "Closed",
                    "states": [{"name": "Closed", "length": 1.0, "loop": True}, {"name": "Open", "length": 1.0},
                               {"name": "OpenIdle", "length": 1.0, "loop": True}],
                    "transitions": [
                        {"from": "Closed", "to": "Open", "conditions": [{"parameter": "open", "mode": "If"}]},
                        {"from": "Any", "to": "OpenIdle", "conditions": [{"parameter": "openIdle", "mode": "If"}]},
                        {"from": "Open", "to": "OpenIdle", "hasExitTime": True, "exitTime": 1}]}]})


def top_left(pos, size):
    return {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def elf_offer():
    """The elf button under the time panel (below the booster icons); its group carries the offer's manager."""
    path = "/Canvas/HUD/PanelTime/ElfOffer"
    screens = HUD + "ElfScreens/"
    write_json("resources/Template/HUD/ElfOffer.json", {
        "name": "ElfOffer", "components": [
            top_left((8, -122), (84, 84)),
            {"type": "ElfInterfaceManager", "elfInterfaceObj": screens + "PanelElf",
             "loadingObj": screens + "Loading", "btnWatchAd": screens + "PanelElf/ButtonVideo",
             "btnInApp": screens + "PanelElf/ButtonDiamond", "gemPrice": 5, "buttonElf": "ButtonElf",
             "gemPriceLB": screens + "PanelElf/ButtonDiamond/Price", "titleLB": screens + "PanelElf/Title",
             "detailLB": screens + "PanelElf/Detail", "nameLB": screens + "PanelElf/Name",
             "elfPortrait": screens + "PanelElf/Portrait"}],
        "children": [button("ButtonElf", (0, 0), (84, 84), "ElfBoy", path, "ShowElfInterface")]})
    # The elf panel and, over everything, the overlay while the video loads and plays.
    elf = panel("PanelElf", (680, 420), [], [
        label("Title", (0, 168), (600, 50), 32, key="ElfTitle"),
        image("Portrait", (-220, 30), (180, 180), sprite="Mana_Small"),
        label("Name", (-220, -82), (220, 40), 28),
        label("Detail", (90, 30), (400, 200), 24, align="UpperLeft"),
        button("ButtonVideo", (-120, -150), (220, 64), "BTVideo", path, "ShowVideo",
               children=[label("Label", (70, 0), (96, 56), 26, key="ElfWatchVideo", align="MiddleLeft")]),
        button("ButtonDiamond", (140, -150), (220, 64), "BTDiamond", path, "BuyElfWithGem",
               children=[label("Price", (24, 0), (160, 56), 28)]),
        button("Close", (-8, -8), (56, 56), "BTClose", path, "HideElfInterface")], pos=(0, 100000))
    close = elf["children"][-1]["components"][0]
    close.update({"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1]})
    loading = {"name": "Loading", "components": [
        {**stretch(), "anchoredPosition": [0, 100000]},
        {"type": "Image", "color": [0, 0, 0, 0.6], "raycastTarget": True}],
        "children": [image("Icon", (0, 40), (96, 96), sprite="Loading"),
                     label("Label", (0, -40), (400, 50), 30, key="Loading", color=[1, 1, 1, 1])]}
    write_json("resources/Template/HUD/PanelElf.json",
               {"name": "ElfScreens", "components": [stretch()], "children": [elf, loading]})


def special_items_shop():
    """The village's special-items shop: a panel of its own that its manager moves."""
    path = "PanelSpecialItemsShop"
    write_json(f"resources/Template/HUD/{path}.json", {
        "name": path, "components": [
            stretch(),
            {"type": "SpecialItemsShopInterfaceManager", "panelParent": "Shop/Grid",
             "slotShopPF": "Template/HUD/ShopCell", "buyButton": "Shop/ButtonBuy", "closeButton": "Shop/ButtonClose",
             "maxItem": 15, "panelTrf": "Shop"}],
        "children": [panel("Shop", (900, 560), [], [
            label("Title", (0, 236), (600, 56), 34, key="SpecialItemsShopName"),
            {"name": "Grid", "components": [rect((0, 20), (640, 400))]},
            button("ButtonBuy", (0, 10000), (220, 64), "BTBuy", track=True,
                   children=[label("Label", (0, 0), (200, 56), 28, key="Buy")]),
            button("ButtonClose", (0, -240), (220, 64), "BTCloseWide", HUD + path, "CloseShop",
                   children=[label("Label", (0, 0), (200, 56), 28, key="Close")])])]})


def special_popup():
    path = HUD + "SpecialDialogPopup"
    write_json("resources/Template/HUD/SpecialDialogPopup.json", {
        "name": "SpecialDialogPopup", "components": [
            stretch(),
            {"type": "SpecialDialogPopup", "_topicText": "Popup/Topic", "_detailText": "Popup/Detail",
             "_rewardText": "Popup/Reward", "_rectTrf": "Popup"}],
        "children": [panel("Popup", (600, 380), [], [
            label("Topic", (0, 148), (540, 56), 34),
            image("Picture", (0, 66), (96, 96), sprite="Santa"),
            label("Detail", (0, -20), (540, 80), 24),
            label("Reward", (0, -80), (540, 44), 28),
            button("ButtonOK", (0, -146), (200, 60), "BTOK", path, "Accept")])]})


def texts():
    def esc(t):
        return t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Written by tools/gen_bonus_screens.py: edit the script, not this file. -->",
             "<LocalizeData>", "  <List>"]
    for key, (en, th) in {**TEXTS, **bonus_luck.TEXTS}.items():
        lines.append(f'    <Text ID="{key}"><EN>{esc(en)}</EN><TH>{esc(th)}</TH></Text>')
    lines += ["  </List>", "</LocalizeData>", ""]
    with open(os.path.join(ROOT, "resources/Text/Bonus.xml"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    mail_row()
    mailbox()
    gift_shop()
    chest_animator()
    elf_offer()
    special_items_shop()
    special_popup()
    bonus_luck.write()
    texts()


if __name__ == "__main__":
    main()
