"""The park's screen, chat, villagers and their scene content, for tools/gen_scenes.py.

Writes:
  resources/Template/Park/ParkUI.json      the park's interface: HUD (emotes, the
                                           avatar button, the coin label), the chat
                                           panel, the overlay of name tags and
                                           balloons, the minimap, the pop-up and
                                           the fade
  resources/Template/Park/Balloon.json     one speech balloon
  resources/Template/Park/PlayerName.json  one name tag
  resources/Template/Park/Fade.json        the full-screen fade (lobby, avatar scene)
  resources/Animators/ParkFadeup.json      the pop-up's state machine
  resources/Text/ParkScreen.xml            the texts of these screens
"""

import scenelib as g

TEXTS = {}

EMOTE_BUTTONS = [("Emote1", "ChangeEmotion01", "ParkEmoteHi"), ("Emote2", "ChangeEmotion02", "ParkEmoteRevel"),
                 ("Emote3", "ChangeEmotion03", "ParkEmoteNo"), ("Emote4", "ChangeEmotion04", "ParkEmoteSit"),
                 ("Emote5", "ChangeEmotion05", "ParkEmoteDance")]
INK = [0.25, 0.15, 0.05, 1]


def text(key, en, th):
    TEXTS[key] = (en, th)
    return key


def input_field(name, pos, size, placeholder_key, limit=0):
    field = {"type": "InputField", "textComponent": "Text", "placeholder": "Placeholder"}
    if limit:
        field["characterLimit"] = limit
    return {"name": name, "components": [g.rect(pos=pos, size=size), {"type": "Image", "sprite": "ParkInput"}, field],
            "children": [
                {"name": "Text", "components": [g.rect(stretch=True),
                                                {"type": "Text", "text": "", "fontSize": 24, "alignment": "MiddleLeft",
                                                 "raycastTarget": False, "color": INK}]},
                {"name": "Placeholder", "components": [g.rect(stretch=True),
                                                       {"type": "Text", "text": "", "fontSize": 22,
                                                        "alignment": "MiddleLeft", "raycastTarget": False,
                                                        "color": [0.45, 0.4, 0.35, 0.8]},
                                                       {"type": "AutoLocalization", "descriptionName": placeholder_key}]}]}


def chat_list(name, pos, size):
    return {"name": name, "components": [g.rect(pos=pos, size=size),
                                         {"type": "Text", "text": "", "fontSize": 22, "alignment": "LowerLeft",
                                          "raycastTarget": False, "color": INK, "richText": True}]}


def chat_panel():
    text("ParkChat_All", "All", "ทั้งหมด")
    text("ParkChat_Whisper", "Whisper", "กระซิบ")
    text("ParkChat_Say", "Say something...", "พิมพ์ข้อความ...")
    text("ParkChat_To", "To (name)", "ถึง (ชื่อ)")
    w, h = 620, 420
    window = {"name": "Window", "components": [g.rect(anchor=(0, 0), pos=(0, -10000), size=(w, h), pivot=(0, 0)),
                                               {"type": "Image", "sprite": "PanelBG", "raycastTarget": True,
                                                "color": [1, 1, 1, 0.92]}],
              "children": [
                  g.button("TabAll", "../..", "ChangeToAllTab", "ParkChat_All", sprite="BTTitle", pos=(-200, 180),
                           size=(160, 50), font=22),
                  g.button("TabWhisper", "../..", "ChangeToWhisperTab", "ParkChat_Whisper", sprite="BTTitle",
                           pos=(-30, 180), size=(160, 50), font=22),
                  g.button("Close", "../..", "OpenCloseChatPanel", None, sprite="ParkChatClose", pos=(270, 180),
                           size=(56, 56)),
                  {"name": "AllGroup", "components": [g.rect(pos=(0, -10000), size=(w, h - 70))],
                   "children": [chat_list("AllText", (0, 30), (w - 30, h - 150)),
                                input_field("AllInput", (0, -140), (w - 40, 56), "ParkChat_Say", 500)]},
                  {"name": "WhisperGroup", "components": [g.rect(pos=(0, -10000), size=(w, h - 70))],
                   "children": [chat_list("WhisperText", (0, 50), (w - 30, h - 190)),
                                input_field("WhisperNameInput", (-180, -80), (240, 50), "ParkChat_To", 64),
                                input_field("WhisperInput", (0, -140), (w - 40, 56), "ParkChat_Say", 500)]}]}
    return {"name": "Chat",
            "components": [g.rect(anchor=(0, 0), pos=(20, 20), size=(w, h), pivot=(0, 0)),
                           {"type": "ChatUIController", "mainChatWindowPanel": "Window", "chatButtonPanel": "ChatButton",
                            "allGroup": "Window/AllGroup", "whisperGroup": "Window/WhisperGroup",
                            "allBT": "Window/TabAll", "whisperBT": "Window/TabWhisper",
                            "allTextList": "Window/AllGroup/AllText", "allInput": "Window/AllGroup/AllInput",
                            "whisperTextList": "Window/WhisperGroup/WhisperText",
                            "whisperInput": "Window/WhisperGroup/WhisperInput",
                            "whisperNameInput": "Window/WhisperGroup/WhisperNameInput"}],
            "children": [
                {"name": "ChatButton", "components": [g.rect(anchor=(0, 0), pos=(50, 50), size=(88, 88)),
                                                      {"type": "Image", "sprite": "ParkChatButton"},
                                                      {"type": "Button",
                                                       "onClick": [{"target": "..", "method": "OpenCloseChatPanel"}]}]},
                window]}


def hud():
    emotes = []
    for i, (name, method, sprite) in enumerate(EMOTE_BUTTONS):
        emotes.append({"name": name, "components": [g.rect(anchor=(1, 0), pos=(-70, 80 + i * 96), size=(84, 84)),
                                                    {"type": "Image", "sprite": sprite},
                                                    {"type": "Button", "onClick": [{"target": "..", "method": method}]}]})
    return {"name": "HUD", "components": [g.rect(stretch=True),
                                          {"type": "ParkUIController", "avatarBT": "AvatarButton",
                                           "pointText": "Coins/Text"}],
            "children": emotes + [
                {"name": "AvatarButton", "components": [g.rect(anchor=(0, 1), pos=(70, -70), size=(96, 96)),
                                                        {"type": "Image", "sprite": "ParkAvatarButton"},
                                                        {"type": "Button", "onClick": [
                                                            {"target": "..", "method": "ChangeToAvatarScene"}]}]},
                {"name": "Coins", "components": [g.rect(anchor=(0, 1), pos=(250, -60), size=(200, 64)),
                                                 {"type": "Image", "sprite": "PanelBG"}],
                 "children": [g.image("Icon", "ParkEventCoin", pos=(-66, 0), size=(52, 52)),
                              {"name": "Text", "components": [g.rect(pos=(24, 0), size=(120, 56)),
                                                              {"type": "Text", "text": "0", "fontSize": 30,
                                                               "alignment": "MiddleCenter", "raycastTarget": False,
                                                               "color": INK}]}]}]}


def minimap():
    return {"name": "Minimap", "components": [g.rect(anchor=(1, 1), pos=(-110, -110), size=(180, 180)),
                                              {"type": "MinimapController", "minimapObj": ".", "minimap": "Map",
                                               "anotherPlayerSpr": "MinimapPlayer"}],
            "children": [{"name": "Map", "components": [g.rect(stretch=True),
                                                        {"type": "Image", "sprite": "ParkMinimap", "raycastTarget": False},
                                                        {"type": "Minimap", "worldRadius": 24,
                                                         "compassNeedle": "../Compass"}]},
                         g.image("Me", "MinimapMe", size=(16, 16)),
                         g.image("Compass", "ParkCompass", pos=(70, 70), size=(40, 40))]}


def fade_overlay():
    """Dark until the scene fades in (its start does)."""
    return {"name": "Fade", "components": [g.rect(pos=(0, 0), size=(4000, 4000)),
                                           {"type": "Image", "color": [0, 0, 0, 1], "raycastTarget": True},
                                           {"type": "FadeScreenController"}]}


def park_ui():
    g.write_json("resources/Animators/ParkFadeup.json", {
        "name": "ParkFadeup", "parameters": [{"name": "fadeup", "type": "Trigger"}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "length": 1.0, "loop": True}, {"name": "Fadeup", "length": 1.0}],
                    "transitions": [{"from": "Any", "to": "Fadeup", "conditions": [{"parameter": "fadeup", "mode": "If"}]},
                                    {"from": "Fadeup", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}]})
    g.write_json("resources/Template/Park/Balloon.json", {
        "name": "Balloon", "components": [g.rect(pos=(100000, 100000), size=(150, 90)),
                                          {"type": "Image", "sprite": "ParkBalloon", "raycastTarget": False},
                                          {"type": "BalloonWidget", "showText": "Text"}],
        "children": [{"name": "Text", "components": [g.rect(size=(120, 60)),
                                                     {"type": "Text", "text": "", "fontSize": 24,
                                                      "alignment": "MiddleCenter", "raycastTarget": False,
                                                      "color": INK}]}]})
    g.write_json("resources/Template/Park/PlayerName.json", {
        "name": "PlayerName", "components": [g.rect(pos=(100000, 100000), size=(100, 34)),
                                             {"type": "Image", "sprite": "ParkNameTag", "raycastTarget": False,
                                              "color": [0.1, 0.1, 0.1, 0.55]},
                                             {"type": "PlayerNameFollow", "nameText": "Text"}],
        "children": [{"name": "Text", "components": [g.rect(size=(80, 34)),
                                                     {"type": "Text", "text": "", "fontSize": 22,
                                                      "alignment": "MiddleCenter", "raycastTarget": False,
                                                      "horizontalOverflow": "Overflow", "color": [1, 1, 1, 1]}]}]})
    g.write_json("resources/Template/Park/Fade.json", {
        "name": "FadeCanvas", "components": [{"type": "Canvas", "sortingOrder": 50, "referenceResolution": [1280, 720],
                                              "matchWidthOrHeight": 0.5}],
        "children": [fade_overlay()]})
    overlay = {"name": "Overlay", "components": [g.rect(stretch=True),
                                                 {"type": "BalloonController", "canvasRect": "."},
                                                 {"type": "ShowNameUIController"}]}
    popup = {"name": "Fadeup", "components": [g.rect(stretch=True), {"type": "FadeupManager", "fadeupCtrl": "Popup"}],
             "children": [{"name": "Popup", "components": [g.rect(pos=(100000, 100000), size=(90, 90)),
                                                           {"type": "Image", "sprite": "ParkFadeup", "raycastTarget": False},
                                                           {"type": "Animator", "controller": "Animators/ParkFadeup"},
                                                           {"type": "FadeupController"}]}]}
    g.write_json("resources/Template/Park/ParkUI.json", {
        "name": "ParkUI", "components": [{"type": "Canvas", "sortingOrder": 5, "referenceResolution": [1280, 720],
                                          "matchWidthOrHeight": 0.5}],
        "children": [overlay, popup, hud(), minimap(), chat_panel(), fade_overlay()]})


def write_texts():
    g.write_text_file("resources/Text/ParkScreen.xml", TEXTS)


# ---- entries of the scenes' object lists ----

def lobby_chat():
    """The chat client of the run, started when the lobby is joined."""
    return {"name": "ChatController", "components": [{"type": "ChatController", "historyLengthToFetch": 20}]}


def fade_canvas():
    return {"name": "FadeCanvas", "template": "Template/Park/Fade"}


def park_screen():
    """The park's interface and the camera's areas: the camera stops following along x or z near the edges."""
    return [{"name": "ParkUI", "template": "Template/Park/ParkUI"},
            {"name": "CameraAreaX", "tag": "CameraAreaX", "layer": 9, "position": [0, 0, 0],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [26, 6, 60], "center": [0, 1, 0]}]},
            {"name": "CameraAreaZ", "tag": "CameraAreaZ", "layer": 9, "position": [0, 0, 0],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [60, 6, 22], "center": [0, 1, -1]}]}]


# Where the park's villagers stand: in the camera's view from the arrival at
# (0, 0, -9), on both sides of the main path, facing it, clear of the walks
# the park's scenarios take.
VILLAGER_PLACES = {"ParkGuide": ([-5.5, 0, -10.5], 70), "ParkTailor": ([5.5, 0, -10.5], 290),
                   "ParkWalker": ([-3.5, 0, -6.0], 120)}


def park_villagers():
    """The villagers of ParkNPCConfig (tag "NPC", layer 16): a balloon anchor over the head; the
    well-rounded ones show their balloons through onSelect too."""
    out = []
    for i, row in enumerate(g.load_config("ParkNPCConfig")["npc"]):
        pos, yaw = VILLAGER_PLACES.get(row["id"], ([-8.0 + 4 * i, 0, 8.0], 180))
        ctrl = {"type": "ParkNPCController", "id": row["id"], "balloonTarget": "BalloonPos"}
        if row["type"] != "empty-shell":
            ctrl["onSelect"] = [{"target": ".", "method": "ShowEmptyShellMsg"}]
        out.append({"name": row["id"], "tag": "NPC", "layer": 16, "position": pos, "rotation": [0, yaw, 0],
                    "components": [g.billboard(row["id"], 1.5), g.box_collider([1.0, 2.0, 1.0]), g.obstacle(), ctrl],
                    "children": [{"name": "BalloonPos", "position": [0, 2.4, 0]}]})
    return out


def park_paths():
    """Two walking paths for the walking event characters, and the manager that hands them out."""
    loops = {"PathNorth": [(-8, 8), (0, 11), (8, 8), (10, 2), (0, 2)],
             "PathSouth": [(-10, -2), (-6, -8), (6, -8), (10, -2), (0, -1)]}
    paths = []
    for name, points in loops.items():
        paths.append({"name": name, "components": [{"type": "PathScript",
                                                   "pointList": [f"P{i}" for i in range(len(points))]}],
                      "children": [{"name": f"P{i}", "position": [x, 0, z]} for i, (x, z) in enumerate(points)]})
    return {"name": "ParkPathManager", "components": [{"type": "ParkPathManager", "pathList": list(loops)}],
            "children": paths}


def park_sounds():
    """The park's pool of event-sound sources."""
    return {"name": "ParkSoundManager",
            "components": [{"type": "ParkSoundManager", "audioList": ["Source1", "Source2", "Source3"],
                            "halloweenSfx": {"hit": {"name": "Park/Hit"},
                                             "destroyPumpkin": {"name": "Park/DestroyPumpkin"}}}],
            "children": [{"name": f"Source{i}", "components": [{"type": "AudioSource"}]} for i in (1, 2, 3)]}


def park_sky():
    """The sky backdrop along the top of the screen, laid out for a screen 320 pixels wide."""
    return {"name": "ParkSky", "components": [{"type": "ScreenPicture", "texture": "ParkSky",
                                              "pixelInset": [0, 168, 320, 12], "color": [1, 1, 1, 0.85]},
                                             {"type": "ParkSkyColourController"}]}


def park_life():
    return [*park_villagers(), park_paths(), park_sounds(), park_sky()]


# ---- the wardrobe (the avatar scene's screen) ----

WARDROBE_TABS = [("gender", "👤"), ("hair", "💇"), ("top", "👕"), ("bottom", "👖"), ("foots", "👟"), ("events", "🎃")]


def wardrobe_texts():
    for key, en, th in [("Name", "Name", "ชื่อ"), ("Hair", "Hair", "ทรงผม"), ("Shirt", "Shirt", "เสื้อ"),
                        ("Shorts", "Shorts", "กางเกง"), ("Skirt", "Skirt", "กระโปรง"), ("Shoes", "Shoes", "รองเท้า"),
                        ("Event", "Event", "กิจกรรม"), ("Wardrobe_OK", "OK", "ตกลง"), ("Wardrobe_Buy", "Buy", "ซื้อ"),
                        ("Wardrobe_Equip", "Wear", "สวมใส่"), ("Wardrobe_Unequip", "Take off", "ถอด"),
                        ("Wardrobe_Back", "Back", "กลับ"), ("Wardrobe_Close", "Close", "ปิด"),
                        ("Wardrobe_NameHint", "Your name...", "ชื่อของคุณ..."),
                        ("Wardrobe_Male", "Boy", "ชาย"), ("Wardrobe_Female", "Girl", "หญิง")]:
        text(key, en, th)


def cloth_button():
    g.write_json("resources/Template/Park/ClothButton.json", {
        "name": "ClothButton", "components": [g.rect(size=(112, 112)), {"type": "Image", "sprite": "ParkClothCell"},
                                              {"type": "Button", "onClick": [{"target": ".", "method": "ChangeElement"}]},
                                              {"type": "ParkClothButtonInfoScript", "clothImg": "Icon"}],
        "children": [g.image("Icon", None, size=(88, 88))]})


def wardrobe_canvas():
    """The wardrobe's screen over the preview: name, gender, tabs, pages, actions, coins, popups."""
    wardrobe_texts()
    cloth_button()
    C = ".."
    tabs = []
    for i, (kind, _) in enumerate(WARDROBE_TABS):
        tabs.append({"name": f"Tab_{kind}", "components": [g.rect(anchor=(1, 1), pos=(-660 + i * 104, -60), size=(96, 80)),
                                                         {"type": "Image", "sprite": f"WardrobeTab_{kind}"},
                                                         {"type": "Button", "onClick": [
                                                             {"target": "../../Controller", "method": f"ChangeTab_{kind}"}]}]})
    pages = []
    for kind, _ in WARDROBE_TABS:
        children = [{"name": "Grid", "components": [g.rect(anchor=(0.5, 1), pos=(0, -130), size=(620, 340))]}]
        if kind == "gender":
            children = [
                {"name": "NameInput", "components": [g.rect(pos=(0, 120), size=(420, 64)),
                                                     {"type": "Image", "sprite": "ParkInput"},
                                                     {"type": "InputField", "textComponent": "Text",
                                                      "placeholder": "Placeholder", "characterLimit": 16}],
                 "children": [{"name": "Text", "components": [g.rect(stretch=True),
                                                              {"type": "Text", "text": "", "fontSize": 30,
                                                               "alignment": "MiddleCenter", "raycastTarget": False,
                                                               "color": INK}]},
                              g.label("Placeholder", "Wardrobe_NameHint", size=(400, 60), font=26,
                                      color=[0.45, 0.4, 0.35, 0.8])]},
                g.button("Male", "../../../Controller", "ChangeToMale", "Wardrobe_Male", sprite="BTTitle",
                         pos=(-110, 0), size=(180, 80)),
                g.button("Female", "../../../Controller", "ChangeToFemale", "Wardrobe_Female", sprite="BTTitle",
                         pos=(110, 0), size=(180, 80))]
        pages.append({"name": f"Page_{kind}",
                      "components": [g.rect(anchor=(1, 0.5), pos=(-340, 10000), size=(640, 480)),
                                     {"type": "AvatarPageController", "gridRectTrf": "Grid"}],
                      "children": children})

    def action(name, key, method, extra=None):
        kids = [g.button("Button", "../../../Controller", method, key, pos=(0, -30), size=(220, 70))]
        kids += extra or []
        return {"name": name, "components": [g.rect(anchor=(1, 0), pos=(-400, 10000), size=(360, 150), pivot=(0.5, 0)),
                                              {"type": "Image", "sprite": "PanelBG"}], "children": kids}
    price = [g.image("Coin", "ParkEventCoin", pos=(-50, 35), size=(44, 44)),
             {"name": "Price", "components": [g.rect(pos=(30, 35), size=(120, 50)),
                                              {"type": "Text", "text": "0", "fontSize": 30,
                                               "alignment": "MiddleLeft", "raycastTarget": False, "color": INK}]}]
    actions = {"name": "Actions", "components": [g.rect(stretch=True)],
               "children": [action("BuyPanel", "Wardrobe_Buy", "BuyElement", price),
                            action("EquipPanel", "Wardrobe_Equip", "EquipElement"),
                            action("UnequipPanel", "Wardrobe_Unequip", "UnequipElement")]}
    coins = {"name": "Coins", "components": [g.rect(anchor=(0, 1), pos=(130, -60), size=(200, 64)),
                                             {"type": "Image", "sprite": "PanelBG"}],
             "children": [g.image("Icon", "ParkEventCoin", pos=(-66, 0), size=(52, 52)),
                          {"name": "Text", "components": [g.rect(pos=(24, 0), size=(120, 56)),
                                                          {"type": "Text", "text": "0", "fontSize": 30,
                                                           "alignment": "MiddleCenter", "raycastTarget": False,
                                                           "color": INK}]}]}
    intro = {"name": "Introduction", "components": [g.rect(pos=(-300, 0), size=(560, 300)),
                                                    {"type": "Image", "sprite": "PanelBG", "raycastTarget": True}],
             "children": [{"name": "Label", "components": [g.rect(pos=(0, 30), size=(500, 200)),
                                                           {"type": "Text", "text": "", "fontSize": 26,
                                                            "alignment": "MiddleCenter", "raycastTarget": False,
                                                            "color": INK}]},
                          g.button("Close", "../../Controller", "CloseIntroduction", "Wardrobe_Close", pos=(0, -110),
                                   size=(200, 64))]}
    popup = {"name": "Popup", "components": [g.rect(pos=(0, 10000), size=(620, 280)),
                                             {"type": "Image", "sprite": "PanelBG", "raycastTarget": True}],
             "children": [{"name": "Label", "components": [g.rect(pos=(0, 30), size=(560, 170)),
                                                           {"type": "Text", "text": "", "fontSize": 28,
                                                            "alignment": "MiddleCenter", "raycastTarget": False,
                                                            "color": INK}]},
                          g.button("Close", "../../Controller", "ClosePopup", "Wardrobe_Close", pos=(0, -95),
                                   size=(200, 64))]}
    topic = {"name": "Topic", "components": [g.rect(anchor=(1, 1), pos=(-340, -140), size=(400, 56)),
                                             {"type": "Text", "text": "", "fontSize": 32, "alignment": "MiddleCenter",
                                              "raycastTarget": False, "color": INK},
                                             {"type": "AvatarTopicPageLocalization", "topicText": "."}]}
    blocker = {"name": "Blocker", "active": False, "components": [g.rect(stretch=True),
                                                                    {"type": "Image", "color": [0, 0, 0, 0.4],
                                                                     "raycastTarget": True}]}
    controller = {"name": "Controller", "components": [
        g.rect(stretch=True),
        {"type": "AvatarSceneController", "diamondText": "../Coins/Text", "introductionPanel": "../Introduction",
         "introductionLabel": "../Introduction/Label",
         **{f"{k}PageBT": f"../Tabs/Tab_{t}" for k, t in [("gender", "gender"), ("hair", "hair"), ("top", "top"),
                                                          ("bottom", "bottom"), ("foots", "foots"), ("event", "events")]},
         "okBT": "../OK", "popupPanel": "../Popup", "detailPopupLabel": "../Popup/Label", "blockObj": "../Blocker",
         "nameInput": "../Pages/Page_gender/NameInput", "maleButton": "../Pages/Page_gender/Male",
         "femaleButton": "../Pages/Page_gender/Female",
         **{f"{k}PageCtrl": f"../Pages/Page_{t}" for k, t in [("gender", "gender"), ("hair", "hair"), ("top", "top"),
                                                              ("bottom", "bottom"), ("foots", "foots"),
                                                              ("event", "events")]},
         "equipPanel": "../Actions/EquipPanel", "unequipPanel": "../Actions/UnequipPanel",
         "buyClothPanel": "../Actions/BuyPanel", "priceText": "../Actions/BuyPanel/Price"}]}
    return g.canvas([
        {"name": "Tabs", "components": [g.rect(stretch=True)], "children": tabs},
        {"name": "Pages", "components": [g.rect(stretch=True)], "children": pages},
        topic, actions, coins,
        g.button("OK", "../Controller", "SaveAndGoToPark", "Wardrobe_OK", anchor=(1, 0), pos=(-110, 60),
                 size=(180, 76)),
        g.button("Back", "../Controller", "BackToSinglePlayer", "Wardrobe_Back", anchor=(0, 0), pos=(110, 60),
                 size=(180, 70)),
        g.button("GemShop", "../Controller", "ShowInApp", None, sprite="WardrobeGemShop", anchor=(0, 1),
                 pos=(300, -60), size=(72, 72)),
        intro, popup, blocker, controller], name="WardrobeCanvas", order=3)
