#!/usr/bin/env python3
"""Writes the HUD templates of the daily extras and letters (run it after editing):

  resources/Template/HUD/PanelMailBox.json   the mailbox list and the letter reader
  resources/Template/HUD/MailRow.json        one row of the mailbox list
  resources/Template/HUD/PanelShopGifts.json the gift shop
  resources/Animators/Chest.json             the farm chest's lid
  resources/Text/Bonus.xml                   the texts of these screens and the letters' closing lines (EN, TH)
  and the gift of the day's and the lucky cards' templates (tools/bonus_luck.py)

Each template is one line of resources/Template/HUD.json.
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
    bonus_luck.write()
    texts()


if __name__ == "__main__":
    main()
