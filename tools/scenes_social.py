"""The social network's screens: the network's own overlay (resources/Template/SocialNet.json) and the social
screen "SocialScene" (resources/Scenes/SocialScene.json), with their texts in resources/Text/Social.xml.
Called from gen_scenes.py; the layout helpers are gen_scenes.py's own."""
import scenelib as g

TEXTS = {}


def text(key, en, th):
    TEXTS[key] = (en, th)
    return key


def plain(name, value, pos=(0, 0), size=(400, 60), font=24, color=(0.12, 0.1, 0.08, 1), align="MiddleCenter",
          anchor=(0.5, 0.5)):
    """A label whose text the code sets (no text key)."""
    return {"name": name, "components": [g.rect(anchor, pos, size),
                                         {"type": "Text", "text": value, "fontSize": font, "alignment": align,
                                          "raycastTarget": False, "color": list(color)}]}


def field(name, pos, placeholder, password=False):
    children = [plain("Text", "", size=(380, 50), align="MiddleLeft"),
                plain("Placeholder", placeholder, size=(380, 50), align="MiddleLeft", color=(0.5, 0.5, 0.5, 1))]
    comp = {"type": "InputField", "textComponent": "Text", "placeholder": "Placeholder", "characterLimit": 64}
    if password:
        # The typed text is shown as dots only.
        children[0]["components"][1]["color"] = [0, 0, 0, 0]
        children.append(plain("Dots", "", size=(380, 50), align="MiddleLeft"))
    return {"name": name, "components": [g.rect(pos=pos, size=(420, 60)),
                                         {"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": True}, comp],
            "children": children}


def net_button(name, method, caption, pos, color):
    return {"name": name, "components": [g.rect(pos=pos, size=(200, 64)),
                                         {"type": "Image", "color": list(color), "raycastTarget": True},
                                         {"type": "Button", "onClick": [{"target": "/SocialNet", "method": method}]}],
            "children": [plain("Label", caption, size=(190, 60), font=26, color=(1, 1, 1, 1))]}


def social_net_template():
    """The network's own sign-in, share and invitation screens: a modal overlay above every scene."""
    g.write_json("resources/Template/SocialNet.json", {
        "name": "SocialNet",
        "components": [{"type": "Canvas", "sortingOrder": 900, "referenceResolution": [1280, 720],
                        "matchWidthOrHeight": 0.5},
                       {"type": "SocialNetScreen"}],
        "children": [
            {"name": "Dim", "components": [g.rect(stretch=True),
                                           {"type": "Image", "color": [0, 0, 0, 0.55], "raycastTarget": True}]},
            {"name": "Panel", "components": [g.rect(size=(640, 520)),
                                             {"type": "Image", "color": [0.97, 0.97, 0.99, 1], "raycastTarget": True}],
             "children": [
                 {"name": "Bar", "components": [g.rect((0.5, 1), (0, -36), (640, 72)),
                                                {"type": "Image", "color": [0.23, 0.35, 0.6, 1]}],
                  "children": [plain("Brand", "Brindle Social", size=(600, 60), font=30, color=(1, 1, 1, 1))]},
                 plain("Title", "", pos=(0, 170), size=(600, 50), font=28),
                 plain("Detail", "", pos=(0, 40), size=(580, 200), font=22),
                 field("User", (0, 40), "User name"),
                 field("Password", (0, -40), "Password", password=True),
                 net_button("OK", "Ok", "OK", (-120, -200), (0.23, 0.35, 0.6, 1)),
                 net_button("Cancel", "Cancel", "Cancel", (120, -200), (0.55, 0.55, 0.6, 1)),
             ]},
        ]})


# ---- the social screen ----

S = "/Canvas/Social"
INK = [0.25, 0.15, 0.05, 1]


def sbutton(name, method, key, pos, size=(200, 70), target=S, sprite="BTTitle", font=24, active=True):
    b = g.button(name, target, method, key, sprite=sprite, pos=pos, size=size, font=font)
    if not active:
        b["active"] = False
    return b


def side(name, shown, hidden, size, children=None, extra=None, active=False):
    """A button or group that slides in from a side after the sign-in."""
    p = g.slide_panel(name, children or [], shown=shown, hidden=hidden, size=size, sprite=None, extra=extra)
    p["components"][1] = {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": False}
    if not active:
        p["active"] = False
    return p


def friend_row(i):
    return {"name": f"Row{i}", "active": False,
            "components": [g.rect(pos=(0, 180 - i * 40), size=(580, 38)),
                           {"type": "Image", "color": [1, 1, 1, 0.55] if i % 2 == 0 else [1, 1, 1, 0.3]},
                           {"type": "SendGiftInfoScript"}],
            "children": [g.image("Picture", "ProfileDefault", pos=(-270, 0), size=(34, 34)),
                         plain("Name", "", pos=(-90, 0), size=(300, 36), font=22, color=INK, align="MiddleLeft"),
                         plain("Cooldown", "", pos=(150, 0), size=(160, 36), font=20, color=[0.7, 0.2, 0.1, 1]),
                         {"name": "Send", "components": [g.rect(pos=(235, 0), size=(100, 34)),
                                                         {"type": "Image", "sprite": "BTTitle"},
                                                         {"type": "Button", "onClick": [
                                                             {"target": f"{S}/SocialPanel/Friends/List/Row{i}",
                                                              "method": "SendGift"}]}],
                          "children": [g.label("Label", "Social_Send", size=(96, 30), font=18)]}]}


def inbox_row(i):
    return {"name": f"Row{i}", "active": False,
            "components": [g.rect(pos=(0, 180 - i * 40), size=(580, 38)),
                           {"type": "Image", "color": [1, 1, 1, 0.55] if i % 2 == 0 else [1, 1, 1, 0.3]},
                           {"type": "InboxInfoScript"}],
            "children": [g.image("Picture", "ProfileDefault", pos=(-270, 0), size=(34, 34)),
                         plain("Name", "", pos=(-60, 0), size=(360, 36), font=22, color=INK, align="MiddleLeft"),
                         {"name": "Accept", "components": [g.rect(pos=(220, 0), size=(130, 34)),
                                                           {"type": "Image", "sprite": "BTTitle"},
                                                           {"type": "Button", "onClick": [
                                                               {"target": f"{S}/InboxPanel/List/Row{i}",
                                                                "method": "AcceptGift"}]}],
                          "children": [g.label("Label", "Social_Accept", size=(126, 30), font=18)]}]}


def paging(prefix, next_method, previous_method):
    return [sbutton("Previous", previous_method, "Social_Previous", (-200, 10000), size=(160, 50), font=20),
            sbutton("Next", next_method, "Social_Next", (200, 10000), size=(160, 50), font=20)]


def list_area(rows):
    return {"name": "List", "components": [g.rect(pos=(0, 0), size=(580, 420)),
                                           {"type": "ScrollRect", "horizontal": False, "content": ""}],
            "children": rows}


def social_scene():
    text("Social_Title", "Friends", "เพื่อน")
    text("Social_Login", "Sign in to play with friends", "เข้าสู่ระบบเพื่อเล่นกับเพื่อน")
    text("Social_TabSend", "Send gifts", "ส่งของขวัญ")
    text("Social_TabInvite", "Invite", "ชวนเพื่อน")
    text("Social_Send", "Send", "ส่ง")
    text("Social_Accept", "Accept", "รับ")
    text("Social_Next", "Next", "ถัดไป")
    text("Social_Previous", "Back", "ก่อนหน้า")
    text("Social_EmptyFriend", "None of your friends plays yet.", "ยังไม่มีเพื่อนที่เล่นเกมนี้")
    text("Social_EmptyInbox", "No gifts waiting.", "ไม่มีของขวัญรออยู่")
    text("Social_InboxTitle", "Gifts for you", "ของขวัญของคุณ")
    text("Social_Inbox", "Gifts", "ของขวัญ")
    text("Social_Load", "Load from cloud", "โหลดจากคลาวด์")
    text("Social_Save", "Save to cloud", "บันทึกขึ้นคลาวด์")
    text("Social_Wizard", "Wizard's letter", "จดหมายพ่อมด")
    text("Social_Pete", "Pete's letter", "จดหมายพีท")
    text("Social_Share", "Share", "แชร์")
    text("Social_Back", "Back", "กลับ")
    text("Social_Cancel", "Cancel", "ยกเลิก")
    text("Social_OK", "OK", "ตกลง")
    text("Social_Yes", "Yes", "ใช่")
    text("Social_No", "No", "ไม่")
    text("Social_Busy", "Please wait...", "กรุณารอสักครู่...")
    text("Social_GiftTitle", "You received a gift!", "คุณได้รับของขวัญ!")
    text("Social_ShareTitle", "Tell your friends", "บอกเพื่อนของคุณ")
    text("Social_Like", "Like our page", "กดถูกใจเพจ")
    text("Social_ShareFeed", "Share the game", "แชร์เกม")
    text("Social_Follow", "Follow us", "ติดตามเรา")
    text("Social_Tweet", "Post a message", "โพสต์ข้อความ")
    text("Wizard_EndLetter", "Yours in magic, the Wizard", "ด้วยเวทมนตร์ จากพ่อมด")
    text("ShopFactory_EndLetter", "Best regards, Pete of the factory", "ด้วยความนับถือ พีทแห่งโรงงาน")

    friends = {"name": "Friends", "components": [g.rect(pos=(0, 0), size=(600, 520))],
               "children": [sbutton("TabSend", "TabSendGift", "Social_TabSend", (-150, 235), size=(240, 50), font=22),
                            sbutton("TabInvite", "TabInvite", "Social_TabInvite", (150, 235), size=(240, 50), font=22),
                            list_area([friend_row(i) for i in range(10)]),
                            dict(g.label("Empty", "Social_EmptyFriend", pos=(0, 10000), size=(560, 60), font=24,
                                         color=INK))] + paging("Friends", "NextPageSendGift", "PreviousPageSendGift")}
    for b in friends["children"][-2:]:
        b["components"][0]["anchorMin"] = b["components"][0]["anchorMax"] = [0.5, 0.0]
    social_panel = g.slide_panel("SocialPanel", [friends], shown=(0, -20), hidden=(0, -900), size=(640, 600))
    social_panel["components"][0]["anchoredPosition"] = [0, -20]

    inbox = g.slide_panel("InboxPanel", [
        g.label("Title", "Social_InboxTitle", pos=(0, 255), size=(560, 50), font=28, color=INK),
        list_area([inbox_row(i) for i in range(10)]),
        g.label("Empty", "Social_EmptyInbox", pos=(0, 10000), size=(560, 60), font=24, color=INK)]
        + paging("Inbox", "NextPageInbox", "PreviousPageInbox"), shown=(0, -20), hidden=(0, -900), size=(640, 600))
    for b in inbox["children"][-2:]:
        b["components"][0]["anchorMin"] = b["components"][0]["anchorMax"] = [0.5, 0.0]

    share = g.slide_panel("SharePanel", [
        g.label("Title", "Social_ShareTitle", pos=(0, 150), size=(560, 50), font=28, color=INK),
        sbutton("Like", "LikeFacebookPage", "Social_Like", (-140, 50), size=(250, 70)),
        sbutton("ShareFeed", "ShareFacebook", "Social_ShareFeed", (140, 50), size=(250, 70)),
        sbutton("Follow", "FollowTwitter", "Social_Follow", (-140, -60), size=(250, 70)),
        sbutton("Tweet", "TweetMessage", "Social_Tweet", (140, -60), size=(250, 70))],
        shown=(0, 0), hidden=(0, -900), size=(640, 400))

    letter = g.slide_panel("LetterPanel", [
        g.image("Picture", "NPC_Wizard", pos=(0, 150), size=(120, 120)),
        plain("Text", "", pos=(0, 0), size=(560, 170), font=22, color=INK),
        plain("End", "", pos=(60, -150), size=(420, 50), font=20, color=INK, align="MiddleRight")],
        shown=(0, 0), hidden=(0, -900), size=(640, 480),
        extra=[{"type": "LetterManager", "img": "Picture", "label": "Text", "labelEnd": "End"}])

    dialog = g.slide_panel("CloudDialog", [
        plain("Text", "", pos=(0, 40), size=(540, 160), font=24, color=INK),
        sbutton("Yes", "ConfirmCloud", "Social_Yes", (-100, -100), size=(160, 64)),
        sbutton("No", "HideConfimCloudButton", "Social_No", (100, -100), size=(160, 64))],
        shown=(0, 0), hidden=(0, -900), size=(600, 340))

    gift = {"name": "GiftPanel", "components": [g.rect(pos=(0, 10000), size=(460, 320)),
                                                {"type": "Image", "sprite": "PanelBG", "raycastTarget": True}],
            "children": [g.label("Title", "Social_GiftTitle", pos=(0, 120), size=(420, 50), font=26, color=INK),
                         g.image("Icon", "Item_Diamond_128", pos=(0, 25), size=(110, 110)),
                         plain("Text", "", pos=(0, -60), size=(420, 50), font=26, color=INK),
                         sbutton("OK", "GetGift", "Social_OK", (0, -120), size=(160, 56))]}
    popup = {"name": "Popup", "components": [g.rect(pos=(0, 10000), size=(600, 120)),
                                             {"type": "Image", "sprite": "PanelBG", "raycastTarget": False}],
             "children": [plain("Text", "", size=(560, 100), font=26, color=INK)]}
    loading = {"name": "Loading", "components": [g.rect(stretch=True),
                                                 {"type": "Image", "color": [0, 0, 0, 0.45], "raycastTarget": True}],
               "children": [g.image("Picture", "Loading", pos=(0, 40), size=(120, 120)),
                            g.label("Label", "Social_Busy", pos=(0, -50), size=(500, 50), font=26,
                                    color=[1, 1, 1, 1])]}
    loading["components"][0]["anchoredPosition"] = [0, 10000]

    cloud = side("CloudPanel", (520, 140), (900, 140), (220, 170), children=[
        sbutton("Load", "ShowLoadCloudButton", "Social_Load", (0, 42), size=(210, 70), font=20),
        sbutton("Save", "ShowSaveCloudButton", "Social_Save", (0, -42), size=(210, 70), font=20)])
    manager = {"name": "Social", "components": [g.rect(stretch=True), {"type": "SocialInterfaceManager"}],
               "children": [
                   g.label("Title", "Social_Title", pos=(0, 320), size=(600, 60), font=36, color=INK),
                   social_panel,
                   # Out of sight until the screen's start offers it to a player who never signed in.
                   sbutton("Login", "LoginFacebook", "Social_Login", (0, 10000), size=(460, 100), font=26),
                   side("InboxButton", (-520, 120), (-900, 120), (200, 76),
                        extra=[{"type": "Button", "onClick": [{"target": S, "method": "OpenInboxButton"}]}],
                        children=[g.image("Face", "BTTitle", size=(200, 76), raycast=True),
                                  g.label("Label", "Social_Inbox", size=(190, 70), font=24)]),
                   cloud,
                   side("WizardButton", (520, -50), (900, -50), (220, 70),
                        extra=[{"type": "Button", "onClick": [{"target": S, "method": "OpenWizardInboxButton"}]}],
                        children=[g.image("Face", "BTTitle", size=(220, 70), raycast=True),
                                  g.label("Label", "Social_Wizard", size=(210, 66), font=22)]),
                   side("PeteButton", (520, -135), (900, -135), (220, 70),
                        extra=[{"type": "Button", "onClick": [{"target": S, "method": "OpenPeteInboxButton"}]}],
                        children=[g.image("Face", "BTTitle", size=(220, 70), raycast=True),
                                  g.label("Label", "Social_Pete", size=(210, 66), font=22)]),
                   sbutton("ShareButton", "OpenShareButton", "Social_Share", (-520, 20), size=(200, 70),
                           active=False),
                   sbutton("Back", "BackButtonButton", "Social_Back", (-540, 310), size=(160, 60)),
                   inbox, share, letter, dialog, gift, popup, loading,
                   sbutton("CancelLogin", "CancelLogin", "Social_Cancel", (0, 10000), size=(220, 64)),
                   g.image("Fade", None, stretch=True, color=[0, 0, 0, 1], raycast=True, active=False),
               ]}
    objects = [g.ui_camera(), {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
               g.canvas([g.image("Background", None, stretch=True, color=[0.74, 0.88, 0.97, 1]), manager])]
    g.write_json("resources/Scenes/SocialScene.json", {"objects": objects})


def cheer_popup():
    """The title's cheer popup: a message with Yes and No for the review and social modes, a news item with
    an optional picture."""
    text("Cheer_Title", "News from the farm", "ข่าวจากฟาร์ม")
    text("Cheer_Yes", "Yes", "ใช่")
    text("Cheer_No", "Not now", "ไว้ก่อน")
    C = "/Canvas/MainMenu/Cheer"
    buttons = [{"name": n, "components": [g.rect(pos=(x, -95), size=(150, 52)), {"type": "Image", "sprite": "BTTitle"},
                                          {"type": "Button", "onClick": [{"target": C, "method": m}]}],
                "children": [g.label("Label", k, size=(140, 46), font=20)]}
               for n, m, k, x in [("Yes", "ClickYes", "Cheer_Yes", -90), ("No", "ClickNo", "Cheer_No", 90)]]
    g.write_json("resources/Cheer.json", {
        "name": "Cheer",
        "components": [g.rect((1, 1), (-20, 10000), (420, 280), pivot=(1, 1)),
                       {"type": "Image", "sprite": "PanelBG", "raycastTarget": True},
                       {"type": "CheerInterfaceManager"}],
        "children": [g.label("Title", "Cheer_Title", pos=(0, 105), size=(380, 44), font=24, color=INK),
                     {"name": "CheerGroup", "components": [g.rect(size=(400, 150))],
                      "children": [g.image("Picture", "Cheer", pos=(-140, 10), size=(90, 90)),
                                   plain("Message", "", pos=(50, 10), size=(280, 130), font=20, color=INK)]},
                     {"name": "ImageGroup", "active": False, "components": [g.rect(size=(400, 150))],
                      "children": [g.image("Picture", "Cheer", pos=(-120, 10), size=(130, 130)),
                                   plain("Message", "", pos=(70, 10), size=(240, 130), font=20, color=INK)]}]
        + buttons})


def write_all():
    social_net_template()
    social_scene()
    g.write_text_file("resources/Text/Social.xml", TEXTS)
