"""The mini-game scenes: the active mine ("ActiveMineScene"), the mushroom
house ("MiniGameMushroom") and the ore mine ("MiniGameOre"), with their texts
(resources/Text/MiniGames.xml). Called from tools/gen_scenes.py; the shared
helpers (rect, image, label, button, canvas, write_json) come from there.
"""
import scenelib as g

TEXTS = {}


def text(key, en, th):
    TEXTS[key] = (en, th)
    return key


def write_texts():
    g.write_text_file("resources/Text/MiniGames.xml", TEXTS)


def plain(name, pos, size, font=28, color=(0.98, 0.95, 0.85, 1), align="MiddleCenter", anchor=(0.5, 0.5)):
    return g.plain_label(name, pos=pos, size=size, font=font, color=color, align=align, anchor=anchor)


# ---- the active mine ----
#
# A board of 6 columns of 5 blocks, placed column by column (the board reads
# them so: column x, row y). Each block is a drop target with a stair button
# ("Stair") that shows only on the floor's stair. The pickaxe and bomb icons
# are drag-and-drop items naming their tool on the manager when a drag starts.

MINE_COLUMNS, MINE_ROWS, MINE_STEP = 6, 5, 104


def mine_block_position(x, y):
    return (-170 + (x - (MINE_COLUMNS - 1) / 2) * MINE_STEP, 225 - y * MINE_STEP - 10)


def mine_block(x, y):
    px, py = mine_block_position(x, y)
    return {"name": f"Block{x}{y}",
            "components": [g.rect(pos=(px, py), size=(96, 96)),
                           {"type": "Image", "sprite": ["MineBlock1", "MineBlock2", "MineBlock3"][(x * 7 + y * 3) % 3],
                            "raycastTarget": True},
                           {"type": "BlockItem"}],
            "children": [{"name": "Stair", "active": False,
                          "components": [g.rect(pos=(0, -30), size=(88, 32)),
                                         {"type": "Image", "sprite": "BTTitle"}, {"type": "Button"}],
                          "children": [g.label("Label", "ActiveMine_Climb", size=(84, 30), font=18)]}]}


def tool_icon(name, sprite, method, pos):
    M = "/Canvas/Manager"
    return {"name": name, "components": [g.rect(pos=pos, size=(110, 110)),
                                         {"type": "Image", "sprite": sprite, "raycastTarget": True},
                                         {"type": "DragDropItem",
                                          "onBeginDrag": [{"target": M, "method": method}],
                                          "onEndDrag": [{"target": M, "method": "ClearItemName"}]}]}


def mine_background():
    """The rock wall behind the board: a seamless tile the background scrolls over."""
    base = (92, 70, 52)
    g.write_png("resources/Sprites/MineBackground.png",
                lambda i, j: [c * (1 + 0.35 * g.smooth_noise(i, j, 16, 7) + 0.12 * g.smooth_noise(i, j, 4, 9))
                              for c in base])


def active_mine_scene():
    mine_background()
    text("ActiveMine_Title", "The active mine", "เหมืองขุดแร่")
    text("ActiveMine_Climb", "Down", "ลงไป")
    text("ActiveMine_Exit", "Leave", "ออก")
    text("ActiveMine_Help", "Drag the pickaxe onto a block to open it. A bomb opens the block and its four "
         "neighbours. Find the gold, then take the stair to the next floor.",
         "ลากจอบไปวางบนก้อนหินเพื่อเปิด ระเบิดจะเปิดก้อนนั้นและก้อนรอบข้างอีกสี่ก้อน "
         "หาทองแล้วลงบันไดไปชั้นถัดไป")
    text("ActiveMine_HelpClose", "Got it", "เข้าใจแล้ว")
    text("ActiveMine_Pickaxes", "Pickaxes", "จอบ")
    text("ActiveMine_Bombs", "Bombs", "ระเบิด")
    M = "/Canvas/Manager"
    board = {"name": "Board", "components": [g.rect(stretch=True), {"type": "BlockItemManager", "blockHeight": MINE_ROWS,
                                                                     "item": {"blank": "MineHole", "gold": "MineGold",
                                                                              "stair": "MineStair"}}],
             "children": [g.image("BoardFrame", None, pos=(-170, 0), size=(650, 540), color=[0.2, 0.13, 0.08, 0.85])] +
                         [mine_block(x, y) for x in range(MINE_COLUMNS) for y in range(MINE_ROWS)]}
    side = [
        g.image("SidePanel", "PanelBG", pos=(400, 0), size=(330, 560)),
        g.label("Title", "ActiveMine_Title", pos=(400, 240), size=(310, 50), font=30, color=[0.25, 0.15, 0.05, 1]),
        plain("Score", (400, 180), (300, 50), font=30, color=(0.45, 0.3, 0.0, 1)),
        plain("Floor", (400, 130), (300, 50), font=30, color=(0.25, 0.15, 0.05, 1)),
        tool_icon("Pickaxe", "Pickaxe", "DragPickaxe", (330, 20)),
        g.label("PickaxeName", "ActiveMine_Pickaxes", pos=(330, -50), size=(150, 36), font=22,
                color=[0.25, 0.15, 0.05, 1]),
        plain("PickaxeCredits", (330, -85), (120, 40), font=30, color=(0.25, 0.15, 0.05, 1)),
        tool_icon("Bomb", "Bomb", "DragBomb", (470, 20)),
        g.label("BombName", "ActiveMine_Bombs", pos=(470, -50), size=(150, 36), font=22, color=[0.25, 0.15, 0.05, 1]),
        plain("BombCredits", (470, -85), (120, 40), font=30, color=(0.25, 0.15, 0.05, 1)),
        g.button("HelpButton", "/Canvas/HelpPanel", "Open", None, sprite="BTMineHelp", pos=(290, -190), size=(70, 70)),
        g.button("ExitButton", M, "Exit", "ActiveMine_Exit", pos=(440, -190), size=(170, 70)),
    ]
    help_panel = {"name": "HelpPanel", "components": [g.rect(pos=(0, 10000), size=(640, 300)),
                                                      {"type": "Image", "sprite": "PanelBG", "raycastTarget": True},
                                                      {"type": "BlockUIController"}],
                  "children": [g.label("Text", "ActiveMine_Help", pos=(0, 40), size=(580, 180), font=24,
                                       color=[0.25, 0.15, 0.05, 1]),
                               g.button("Close", "/Canvas/HelpPanel", "Close", "ActiveMine_HelpClose", pos=(0, -100),
                                        size=(220, 64))]}
    manager = {"name": "Manager",
               "components": [g.rect(stretch=True),
                              {"type": "ActiveMineManager", "scoreText": "/Canvas/Score", "levelText": "/Canvas/Floor",
                               "pickaxeCreditText": "/Canvas/PickaxeCredits", "bombCreditText": "/Canvas/BombCredits",
                               "normalTiles": ["MineBlock1", "MineBlock2", "MineBlock3"], "holeTile": "MineHole",
                               "exitScene": "ForestScene"}]}
    background = {"name": "Background", "components": [g.rect(stretch=True),
                                                       {"type": "RawImage", "texture": "MineBackground",
                                                        "uvRect": [0, 0, 4, 2.25], "raycastTarget": False},
                                                       {"type": "BgTile"}]}
    objects = [
        g.ui_camera(),
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        g.canvas([background, manager, board] + side + [help_panel,
                                                         {"name": "DragLayer", "template": "Template/HUD/DragLayer"}]),
    ]
    g.write_json("resources/Scenes/ActiveMineScene.json", {"objects": objects})


def write_scenes():
    text("MiniGame_Leave", "Leave", "ออก")
    active_mine_scene()
    mushroom_scene()
    ore_scene()
    minigame_shop()
    write_texts()


# ---- the mushroom house ----
#
# Seen from above: 22 spots (holders "Spot<i>" with the mushroom "Mushroom"
# tagged "Mushroom" inside), the basket and the bin on the right. The mushroom
# pictures are cells of one sheet (resources/Sprites/MushroomSheet.png, 4 x 4
# cells from the bottom left) that the spot's sprite animator shows.

MUSHROOM_CELLS = {"level0": (0, 3), "level1": (1, 3), "level2": (2, 3), "level3": (3, 3),
                  "level4": (0, 2), "level3Ac": (1, 2), "level4Ac": (2, 2)}


def mushroom_sheet():
    size, cell = 256, 64

    def mushroom(u, v, grow, cap, stem, glow):
        """One cell's pixel: a mound of soil, then a stem and a cap growing with `grow` (0..1)."""
        cx, ground = 32, 52
        soil = (112, 80, 52)
        if ((u - cx) / 22.0) ** 2 + ((v - ground) / 7.0) ** 2 <= 1:
            return soil
        if grow <= 0:
            return None
        height = 8 + 30 * grow
        radius = 6 + 16 * grow
        top = ground - height
        if abs(u - cx) <= 2 + 4 * grow and top + radius * 0.4 <= v <= ground:
            return stem
        dy = (v - top) / (radius * 0.65)
        dx = (u - cx) / radius
        if dx * dx + dy * dy <= 1 and v <= top + radius * 0.45:
            spot = ((u * 7 + v * 3) % 11 == 0) and grow > 0.5
            return (250, 245, 235) if spot else cap
        if glow and dx * dx + dy * dy <= 1.5 and v <= top + radius * 0.6:
            return (255, 240, 120)
        return None

    looks = {
        "level0": (0.0, None, None, False), "level1": (0.25, (150, 190, 90), (230, 225, 200), False),
        "level2": (0.6, (205, 120, 70), (235, 228, 205), False), "level3": (1.0, (214, 58, 48), (240, 232, 210), False),
        "level4": (0.85, (110, 96, 78), (150, 140, 120), False), "level3Ac": (1.0, (214, 58, 48), (240, 232, 210), True),
        "level4Ac": (0.85, (110, 96, 78), (150, 140, 120), True)}
    by_cell = {(c[0], 3 - c[1]): looks[name] for name, c in MUSHROOM_CELLS.items()}

    def pixel(i, j):
        look = by_cell.get((i // cell, j // cell))
        return mushroom(i % cell, j % cell, *look) if look else None

    g.write_png("resources/Sprites/MushroomSheet.png", pixel, size)


def mushroom_spot(i):
    columns = [6, 5, 6, 5]
    row, col, n = 0, i, 0
    for r, count in enumerate(columns):
        if col < count:
            row = r
            break
        col -= count
    x = -6.0 + col * 1.7 + (0.85 if columns[row] == 5 else 0)
    z = 2.7 - row * 1.8
    anims = [{"animName": name, "spriteCoords": [list(cell)], "wrapMode": 1, "fps": 10}
             for name, cell in MUSHROOM_CELLS.items()]
    return {"name": f"Spot{i}", "position": [x, 0, z],
            "children": [
                {"name": "Soil", "components": [g.flat("MushroomSoil", 1.4, 1.4, order=0)]},
                {"name": "Mushroom", "tag": "Mushroom", "position": [0, 0.05, 0],
                 "components": [{"type": "SpriteRenderer", "sortingOrder": 2, "size": [1.5, 1.5],
                                 "material": {"mainTexture": "MushroomSheet", "mainTextureScale": [0.25, 0.25],
                                              "mainTextureOffset": [0, 0.75]}},
                                {"type": "SpriteAnimator", "animList": anims, "graphSize": [4, 4],
                                 "bPlayOnStart": False},
                                {"type": "Animator", "controller": "Animators/Mushroom"},
                                {"type": "BoxCollider", "size": [1.2, 0.6, 1.2], "center": [0, 0.3, 0]},
                                {"type": "ChildMushroom"}]}]}


def mushroom_animators():
    g.write_json("resources/Animators/Mushroom.json", {
        "name": "Mushroom",
        "parameters": [{"name": "idle", "type": "Int"}, {"name": "pull", "type": "Trigger"},
                       {"name": "backToIdle", "type": "Trigger"}],
        "layers": [{"name": "Base", "defaultState": "Idle",
                    "states": [{"name": "Idle", "length": 1.0, "loop": True},
                               {"name": "Sway", "length": 1.0, "loop": True},
                               {"name": "Nod", "length": 1.0, "loop": True},
                               {"name": "Pull", "length": 2.0}],
                    "transitions": [{"from": "Any", "to": "Pull", "conditions": [{"parameter": "pull", "mode": "If"}]},
                                    {"from": "Any", "to": "Idle",
                                     "conditions": [{"parameter": "backToIdle", "mode": "If"}]},
                                    {"from": "Idle", "to": "Sway",
                                     "conditions": [{"parameter": "idle", "mode": "Equals", "threshold": 1}]},
                                    {"from": "Idle", "to": "Nod",
                                     "conditions": [{"parameter": "idle", "mode": "Equals", "threshold": 2}]},
                                    {"from": "Sway", "to": "Idle",
                                     "conditions": [{"parameter": "idle", "mode": "Equals", "threshold": 0}]},
                                    {"from": "Nod", "to": "Idle",
                                     "conditions": [{"parameter": "idle", "mode": "Equals", "threshold": 0}]}]}]})
    g.write_json("resources/Animators/MushroomGrowing.json", {
        "name": "MushroomGrowing",
        "parameters": [{"name": "isGrowing", "type": "Bool"}],
        "layers": [{"name": "Base", "defaultState": "Still",
                    "states": [{"name": "Still", "length": 1.0, "loop": True},
                               {"name": "Growing", "length": 1.2, "loop": True}],
                    "transitions": [{"from": "Still", "to": "Growing",
                                     "conditions": [{"parameter": "isGrowing", "mode": "If"}]},
                                    {"from": "Growing", "to": "Still",
                                     "conditions": [{"parameter": "isGrowing", "mode": "IfNot"}]}]}]})


def exit_button(target, method):
    """The way out of an idle mini-game (a UIMiniGame close button)."""
    b = g.button("ExitButton", target, method, "MiniGame_Leave", anchor=(0, 1), pos=(110, -50), size=(180, 64))
    b["components"].append({"type": "UIMiniGame"})
    return b


def bonus_template(name="BonusTemplate"):
    """The floating bonus label (ShowBonus), kept switched off; copies of it float up."""
    return {"name": name, "active": False,
            "components": [g.rect(size=(260, 90)), {"type": "CanvasGroup"},
                           {"type": "ShowBonus", "label": "Label", "image": "Image"}],
            "children": [plain("Label", (30, 0), (200, 80), font=44, color=(1, 0.86, 0.25, 1)),
                         g.image("Image", None, pos=(0, 0), size=(90, 90), active=False)]}


def minigame_screens(prefix, game, fade_target):
    """The intro, time-out, loading and fade pictures every idle mini-game has."""
    text(f"{prefix}_IntroClose", "Let's go", "เริ่มเลย")
    return [
        {"name": "PanelIntro", "active": False,
         "components": [g.rect(size=(720, 360)), {"type": "Image", "sprite": "PanelBG", "raycastTarget": True},
                        {"type": "PanelIntro", "gameName": game, "text": "Text"}],
         "children": [g.image("Picture", game, pos=(-250, 40), size=(140, 140)),
                      plain("Text", (90, 40), (480, 220), font=24, color=(0.25, 0.15, 0.05, 1)),
                      g.button("Close", "/Canvas/PanelIntro", "Close", f"{prefix}_IntroClose", pos=(0, -130),
                               size=(220, 64))]},
        {"name": "PanelTimeOut", "components": [g.rect(pos=(0, 10000), size=(640, 240)),
                                                {"type": "Image", "sprite": "PanelBG", "raycastTarget": True}],
         "children": [plain("Label", (0, 30), (580, 120), font=26, color=(0.25, 0.15, 0.05, 1)),
                      g.button("Exit", fade_target[0], fade_target[1], "MiniGame_Leave", pos=(0, -70),
                               size=(220, 64))]},
        g.image("Loading", "MiniGameLoading", stretch=True, color=[0.1, 0.08, 0.06, 0.85], raycast=True),
        g.image("FadeOut", None, stretch=True, color=[0, 0, 0, 1], raycast=True, active=False),
    ]


def mushroom_scene():
    mushroom_sheet()
    mushroom_animators()
    text("Mushroom_Title", "The mushroom house", "บ้านเห็ด")
    text("Mushroom_Choose", "How long should they grow?", "จะปลูกนานเท่าไร")
    text("Mushroom_Discard", "Throw them away", "ทิ้งทั้งหมด")
    for h in (2, 4, 6, 8):
        text(f"Mushroom_Hours{h}", f"{h} hours", f"{h} ชั่วโมง")
    H = "/MushroomHouse"
    make_buttons = []
    for k, h in enumerate((2, 4, 6, 8)):
        b = g.button(f"Make{h}", H, "", f"Mushroom_Hours{h}", pos=(-270 + k * 180, -20), size=(160, 70))
        b["components"][2]["onClick"] = []
        b["components"].append({"type": "ButtonMake", "Hour": h})
        make_buttons.append(b)
    controller = {"name": "Controller",
                  "components": [g.rect(anchor=(0.5, 0), pos=(0, 80), size=(820, 130)),
                                 {"type": "UiControl", "PanelMake": "PanelMake", "PanelDiscard": "PanelDiscard"}],
                  "children": [
                      {"name": "PanelMake", "active": False,
                       "components": [g.rect(stretch=True), {"type": "Image", "sprite": "PanelBG"}],
                       "children": [g.label("Choose", "Mushroom_Choose", pos=(0, 40), size=(700, 40), font=24,
                                            color=[0.25, 0.15, 0.05, 1])] + make_buttons},
                      {"name": "PanelDiscard", "active": False, "components": [g.rect(stretch=True)],
                       "children": [g.button("Discard", H, "Restart", "Mushroom_Discard", pos=(0, 0),
                                             size=(300, 70))]}]}
    timer = [g.image("TimerBack", "TimerRingBack", anchor=(1, 1), pos=(-90, -90), size=(130, 130)),
             {"name": "TimerRing", "components": [g.rect(anchor=(1, 1), pos=(-90, -90), size=(130, 130)),
                                                  {"type": "Image", "sprite": "TimerRing", "fields": {"type": "Filled"},
                                                   "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0,
                                                   "raycastTarget": False}]},
             plain("TimerText", (-90, -170), (200, 40), font=26, anchor=(1, 1), color=(0.98, 0.95, 0.85, 1)),
             {"name": "Growing", "active": False,
              "components": [g.rect(anchor=(1, 1), pos=(-90, -90), size=(70, 70)),
                             {"type": "Image", "sprite": "MushroomGrowing", "raycastTarget": False},
                             {"type": "Animator", "controller": "Animators/MushroomGrowing"}]}]
    spots = [mushroom_spot(i) for i in range(22)]
    house = {"name": "MushroomHouse",
             "components": [{"type": "Mushroom", "spriteFadeOut": "/Canvas/FadeOut", "spriteLoading": "/Canvas/Loading",
                             "panelTimeOut": "/Canvas/PanelTimeOut", "labelTimeOut": "/Canvas/PanelTimeOut/Label",
                             "panelBonus": "/Canvas/BonusTemplate", "panelIntro": "/Canvas/PanelIntro",
                             "centerAnchor": "/Canvas/Center", "moneySound": "/MoneySound",
                             "mushroomAnimation": "/Canvas/Growing", "timerUI": "/Canvas/TimerRing",
                             "timerText": "/Canvas/TimerText", "basketTrf": "/Basket", "binTrf": "/Bin",
                             "controller": "/Canvas/Controller"},
                            {"type": "MiniGameAPI"}],
             "children": spots}
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 8, 0], "rotation": [90, 0, 0],
              "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 5.2,
                              "backgroundColor": [0.30, 0.22, 0.16, 1]}, {"type": "AudioListener"}]}
    objects = [
        camera,
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        {"name": "MoneySound", "components": [{"type": "AudioSource", "clip": {"name": "Effect/Coin"}}]},
        {"name": "Floor", "position": [0, -0.05, 0], "components": [g.flat("MushroomFloor", 22, 12, order=-1)]},
        {"name": "Basket", "position": [6.8, 0, -1.6], "components": [g.flat("Basket", 2.2, 2.2, order=1)]},
        {"name": "Bin", "position": [6.8, 0, 2.0], "components": [g.flat("MushroomBin", 2.0, 2.0, order=1)]},
        house,
        g.canvas([
            g.label("Title", "Mushroom_Title", anchor=(0.5, 1), pos=(0, -40), size=(600, 60), font=34,
                    color=[0.98, 0.95, 0.85, 1]),
            exit_button(H, "ExitMushRoomButton"),
            {"name": "Center", "components": [g.rect(size=(10, 10))]},
            {"name": "Coin", "components": [g.rect(anchor=(1, 1), pos=(-220, -90), size=(60, 60)),
                                            {"type": "Image", "sprite": "Icon_Coin"},
                                            {"type": "SpriteAnimator", "bPlayOnStart": False,
                                             "animList": [{"animName": "spin", "spriteCoords": [[0, 0]],
                                                           "wrapMode": 1, "fps": 10}]}]},
            controller,
        ] + timer + [bonus_template()] + minigame_screens("Mushroom", "MiniGameMushroom", (H, "ExitMushRoomButton"))),
    ]
    g.write_json("resources/Scenes/MiniGameMushroom.json", {"objects": objects})


# ---- the ore mine ----
#
# Two carts on the screen (bars "Slider_Ore1" and "Slider_Ore2", sell buttons,
# countdown labels, sell animations whose clip end calls AnimationEnd), the
# moles seen from above walking their waypoint paths (the markers'
# PointDirection turns them), and the rare-ore panel with its gauge.

MOLE_CELLS = {"IdleLeft": (0, 1), "RunLeft": (1, 1), "IdleRight": (0, 0), "RunRight": (1, 0)}


def mole_sheet():
    size, cell = 128, 64

    def pixel(i, j):
        col, row_from_top = i // cell, j // cell
        u, v = i % cell, j % cell
        left = row_from_top == 0   # the top row faces left
        running = col == 1
        cx, cy = 32, 36
        face = -1 if left else 1
        bob = 3 if running else 0
        dx, dy = (u - cx) / 22.0, (v - cy + bob) / 14.0
        if running and (v > cy + 8 - bob) and (abs(u - cx - 10) < 3 or abs(u - cx + 10) < 3) and v < cy + 16:
            return (70, 48, 36)
        if dx * dx + dy * dy <= 1:
            return (108, 78, 58)
        nx, ny = cx + face * 23, cy - 2 - bob
        if (u - nx) ** 2 + (v - ny) ** 2 <= 16:
            return (240, 150, 160)
        return None

    g.write_png("resources/Sprites/MoleSheet.png", pixel, size)


def mole(n, start, path):
    anims = [{"animName": name, "spriteCoords": [list(cell)], "wrapMode": 2, "fps": 6} for name, cell in MOLE_CELLS.items()]
    return {"name": f"Mole{n}", "tag": "Mole", "position": start,
            "components": [{"type": "SpriteRenderer", "sortingOrder": 3, "size": [1.6, 1.6],
                            "material": {"mainTexture": "MoleSheet", "mainTextureScale": [0.5, 0.5],
                                         "mainTextureOffset": [0, 0.5]}},
                           {"type": "SpriteAnimator", "animList": anims, "graphSize": [2, 2], "bPlayOnStart": False},
                           {"type": "WaypointMover", "waypoints": path, "speed": 1.2, "pauseSeconds": 1.5},
                           {"type": "BoxCollider", "size": [1.4, 0.8, 1.2], "center": [0, 0.4, 0]},
                           {"type": "MoleScript", "moleID": str(n), "notification": "Badge"}],
            "children": [{"name": "Badge", "active": False, "position": [0.6, 0.2, 0.6],
                          "components": [g.flat("MoleBadge", 0.7, 0.7, order=4)]}]}


def mole_path(n, points):
    """Waypoints with their direction markers (2: the mole faces left, 3: right)."""
    return {"name": f"Path{n}",
            "children": [{"name": f"P{k}", "position": p, "components": [{"type": "PointDirection", "direction": d}]}
                         for k, (p, d) in enumerate(points)]}


def cart_ui(n, x):
    O = "/OreMine"
    sell = {"name": f"SellAnimation{n}", "active": False,
            "components": [g.rect(pos=(x, 120), size=(120, 120)), {"type": "Image", "sprite": "CartCoins"},
                           {"type": "Animation", "clip": "sell", "playAutomatically": False,
                            "clips": [{"name": "sell", "length": 1.0, "endEvent": "AnimationEnd"}]},
                           {"type": "AnimatorChecker"}]}
    bar = {"name": f"Slider_Ore{n}",
           "components": [g.rect(pos=(x, -60), size=(300, 30)), {"type": "Image", "color": [0.2, 0.14, 0.1, 1]},
                          {"type": "Slider", "minValue": 0, "maxValue": 1, "fillRect": "Fill", "interactable": False}],
           "children": [{"name": "Fill", "components": [g.rect(stretch=True),
                                                        {"type": "Image", "color": [0.95, 0.75, 0.2, 1]}]}]}
    button = g.button(f"SellButton{n}", O, f"Sell{n}", "Ore_Sell", pos=(x, -120), size=(200, 64))
    return [g.image(f"Cart{n}", "Cart", pos=(x, 40), size=(170, 170)),
            plain(f"Timer{n}", (x, -20), (300, 40), font=26),
            bar, button, sell,
            g.image(f"SellFx{n}", "SellSparkle", pos=(x, 40), size=(200, 200), active=False)]


def rare_ore_panel():
    text("Ore_RareTitle", "Rare ore", "แร่หายาก")
    text("Ore_Play", "Dig!", "ขุดเลย")
    text("Ore_Close", "Close", "ปิด")
    P = "/Canvas/RareOrePanel"
    gauge = {"name": "Gauge",
             "components": [g.rect(pos=(0, -10), size=(560, 60)),
                            {"type": "SliderContoller", "closeButton": "../Close", "slider": "Bar",
                             "spriteList": {"copper": "CopperOre", "silver": "SilverOre", "gold": "GoldenOre"},
                             "panelBonus": "/Canvas/PrizeTemplate", "centerAnchor": "/Canvas/PrizeAnchor",
                             "bonusAnimationObject": "WinFx", "guageMinSpeed": 2, "guageMaxSpeed": 4}],
             "children": [
                 {"name": "Bar", "active": False,
                  "components": [g.rect(size=(520, 40)), {"type": "Image", "color": [0.3, 0.22, 0.16, 1]},
                                 {"type": "Slider", "minValue": -1, "maxValue": 1, "value": -1,
                                  "handleRect": "Handle", "interactable": False}],
                  "children": [g.image("Zone", None, size=(104, 40), color=[0.45, 0.8, 0.35, 1]),
                               {"name": "Handle", "components": [g.rect(size=(18, 56)),
                                                                 {"type": "Image", "color": [0.95, 0.3, 0.2, 1]}]}]},
                 g.image("WinFx", "SellSparkle", pos=(0, 60), size=(160, 160), active=False)]}
    return {"name": "RareOrePanel", "active": False,
            "components": [g.rect(size=(700, 420)), {"type": "Image", "sprite": "PanelBG", "raycastTarget": True},
                           {"type": "RareOreMinigame", "sliderContoller": "Gauge", "amountText": "Amount",
                            "playButton": "Play"}],
            "children": [g.label("Title", "Ore_RareTitle", pos=(0, 160), size=(600, 50), font=32,
                                 color=[0.25, 0.15, 0.05, 1]),
                         g.image("CopperPicture", "CopperOre", pos=(-160, 90), size=(70, 70)),
                         g.image("SilverPicture", "SilverOre", pos=(0, 90), size=(70, 70)),
                         g.image("GoldPicture", "GoldenOre", pos=(160, 90), size=(70, 70)),
                         plain("Amount", (0, 40), (300, 40), font=28, color=(0.25, 0.15, 0.05, 1)),
                         gauge,
                         g.button("Play", P, "PlayMinigame", "Ore_Play", pos=(-110, -140), size=(180, 64)),
                         g.button("Close", P, "CloseUI", "Ore_Close", pos=(110, -140), size=(180, 64))]}


def ore_scene():
    mole_sheet()
    text("Ore_Title", "The ore mine", "เหมืองแร่")
    text("Ore_Sell", "Sell", "ขาย")
    O = "/OreMine"
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 8, 0], "rotation": [90, 0, 0],
              "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 5.2,
                              "backgroundColor": [0.24, 0.2, 0.18, 1]}, {"type": "AudioListener"},
                             {"type": "RaycastMole", "rareOreUI": "/Canvas/RareOrePanel"}]}
    path1 = [([-7.5, 0, -3.2], 3), ([-2.5, 0, -3.2], 3), ([-2.5, 0, -4.2], 2), ([-7.5, 0, -4.2], 2)]
    path2 = [([7.5, 0, -3.6], 2), ([2.5, 0, -3.6], 2), ([2.5, 0, -4.4], 3), ([7.5, 0, -4.4], 3)]
    mine = {"name": "OreMine",
            "components": [{"type": "OreScript", "buttonSell1": "/Canvas/SellButton1", "buttonSell2": "/Canvas/SellButton2",
                            "timer1Text": "/Canvas/Timer1", "timer2Text": "/Canvas/Timer2",
                            "sellAnimation1": "/Canvas/SellAnimation1", "sellAnimation2": "/Canvas/SellAnimation2",
                            "sellFx1": "/Canvas/SellFx1", "sellFx2": "/Canvas/SellFx2",
                            "diamondBox": "/Canvas/DiamondBox", "spriteFadeOut": "/Canvas/FadeOut",
                            "spriteLoading": "/Canvas/Loading", "panelTimeOut": "/Canvas/PanelTimeOut",
                            "labelTimeOut": "/Canvas/PanelTimeOut/Label", "panelBonus": "/Canvas/BonusTemplate",
                            "panelIntro": "/Canvas/PanelIntro", "centerAnchor": "/Canvas/Center",
                            "moneySound": "/MoneySound"},
                           {"type": "MiniGameAPI"}]}
    objects = [
        camera,
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        {"name": "MoneySound", "components": [{"type": "AudioSource", "clip": {"name": "Effect/Coin"}}]},
        {"name": "Floor", "position": [0, -0.05, 0], "components": [g.flat("MineFloor", 22, 12, order=-1)]},
        mine,
        mole_path(1, path1), mole_path(2, path2),
        mole(1, path1[0][0], [f"/Path1/P{k}" for k in range(len(path1))]),
        mole(2, path2[0][0], [f"/Path2/P{k}" for k in range(len(path2))]),
        g.canvas([
            g.label("Title", "Ore_Title", anchor=(0.5, 1), pos=(0, -40), size=(600, 60), font=34,
                    color=[0.98, 0.95, 0.85, 1]),
            exit_button(O, "ExitMineButton"),
            {"name": "Center", "components": [g.rect(pos=(0, 150), size=(10, 10))]},
            {"name": "PrizeAnchor", "components": [g.rect(pos=(0, 60), size=(10, 10))]},
            {"name": "Coin", "components": [g.rect(anchor=(1, 1), pos=(-220, -90), size=(60, 60)),
                                            {"type": "Image", "sprite": "Icon_Coin"},
                                            {"type": "SpriteAnimator", "bPlayOnStart": False,
                                             "animList": [{"animName": "spin", "spriteCoords": [[0, 0]],
                                                           "wrapMode": 1, "fps": 10}]}]},
            g.image("DiamondBox", "DiamondBox", pos=(0, 150), size=(120, 120), active=False),
        ] + cart_ui(1, -300) + cart_ui(2, 300) + [rare_ore_panel(), bonus_template(), bonus_template("PrizeTemplate")]
          + minigame_screens("Ore", "MiniGameOre", (O, "ExitMineButton"))
          + [{"template": "Template/HUD/WarningDialog"}]),
    ]
    g.write_json("resources/Scenes/MiniGameOre.json", {"objects": objects})


def minigame_shop():
    """The village's mini-game shop: the HUD panel (resources/Template/HUD/PanelShopMiniGame.json), its entries
    (Template/HUD/MiniGameEntry.json) and the popup of a game."""
    text("MiniGameShop_Title", "Mini-games", "มินิเกม")
    text("MiniGameShop_Play", "Play", "เล่น")
    text("MiniGameShop_Close", "Close", "ปิด")
    holder = "/Canvas/HUD/Panels/PanelShopMiniGame"
    g.write_json("resources/Template/HUD/MiniGameEntry.json", {
        "name": "MiniGameEntry",
        "components": [g.rect(size=(250, 250)), {"type": "Image", "sprite": "PanelBG", "raycastTarget": True},
                       {"type": "Button"},
                       {"type": "MiniGameControl", "nameLB": "Name"}],
        "children": [g.image("Picture", None, pos=(0, 20), size=(150, 150)),
                     plain("Name", (0, -90), (230, 50), font=24, color=(0.25, 0.15, 0.05, 1))]})
    popup = {"name": "Popup",
             "components": [g.rect(pos=(0, 10000), size=(620, 400)),
                            {"type": "Image", "sprite": "PanelBG", "raycastTarget": True},
                            {"type": "MiniGamePopupInterfaceManager", "nameLabel": "Name", "detailLabel": "Detail",
                             "costLabel": "Cost/Amount"}],
             "children": [plain("Name", (0, 150), (560, 50), font=32, color=(0.25, 0.15, 0.05, 1)),
                          plain("Detail", (0, 50), (560, 130), font=22, color=(0.25, 0.15, 0.05, 1)),
                          {"name": "Cost", "components": [g.rect(pos=(0, -50), size=(200, 50))],
                           "children": [g.image("Icon", "Icon_Diamond", pos=(-50, 0), size=(44, 44)),
                                        plain("Amount", (30, 0), (100, 50), font=30, color=(0.25, 0.15, 0.05, 1))]},
                          g.button("Play", f"{holder}/Popup", "PlayMiniGame", "MiniGameShop_Play", pos=(-120, -140),
                                   size=(200, 64)),
                          g.button("Close", f"{holder}/Popup", "CloseMiniGamePopup", "MiniGameShop_Close",
                                   pos=(120, -140), size=(200, 64))]}
    g.write_json("resources/Template/HUD/PanelShopMiniGame.json", {
        "name": "PanelShopMiniGame",
        "components": [g.rect(pos=(0, 10000), size=(900, 560)),
                       {"type": "Image", "color": [0.96, 0.91, 0.78, 1], "raycastTarget": True},
                       {"type": "MiniGameShopInterfaceManager", "miniGameGrid": "Grid"}],
        "children": [g.label("Title", "MiniGameShop_Title", pos=(0, 230), size=(600, 60), font=34,
                             color=[0.25, 0.15, 0.05, 1]),
                     {"name": "Grid", "components": [g.rect(size=(840, 300))]},
                     {"name": "Close", "components": [g.rect(anchor=(1, 1), pos=(-36, -36), size=(56, 56)),
                                                      {"type": "Image", "sprite": "BTClose", "raycastTarget": True},
                                                      {"type": "Button", "onClick": [{"target": holder,
                                                                                      "method": "CloseMiniGameShop"}]}]},
                     popup]})
    for game, en_name, th_name, en_detail, th_detail, en_intro, th_intro in [
        ("MiniGameMushroom", "Mushroom house", "บ้านเห็ด",
         "Grow mushrooms for 2 to 8 hours, even while the game is closed, and sell them for 30 coins each.",
         "ปลูกเห็ด 2 ถึง 8 ชั่วโมง แม้ปิดเกมอยู่ก็ยังโต แล้วขายได้ดอกละ 30 เหรียญ",
         "Pick a growing time. The mushrooms grow in real time; tap the ripe ones to pull them into the basket. "
         "Three hours after they ripen they spoil: tap them to throw them into the bin.",
         "เลือกเวลาปลูก เห็ดจะโตตามเวลาจริง แตะเห็ดที่สุกเพื่อเก็บใส่ตะกร้า ถ้าทิ้งไว้เกินสามชั่วโมงเห็ดจะเสีย "
         "แตะเพื่อทิ้งลงถัง"),
        ("MiniGameOre", "Ore mine", "เหมืองแร่",
         "Two carts dig ore for you around the clock; sell a cart after 2 hours for a coin a minute.",
         "รถแร่สองคันขุดให้ตลอดเวลา ขายได้หลังสองชั่วโมง นาทีละหนึ่งเหรียญ",
         "The carts fill while you are away and are full after a day: sell a cart once it has mined two hours. "
         "Tap a mole with a badge to dig for its rare ore.",
         "รถแร่จะเต็มเมื่อครบหนึ่งวัน ขายได้เมื่อขุดครบสองชั่วโมง แตะตัวตุ่นที่มีป้ายเพื่อขุดแร่หายาก"),
        ("ActiveMineScene", "Active mine", "เหมืองขุดแร่",
         "Dig through the floors with pickaxes and bombs, gather gold and find the stair down.",
         "ขุดลงไปทีละชั้นด้วยจอบและระเบิด เก็บทองและหาบันไดลง",
         "Drag the pickaxe onto a block to open it; a bomb opens its neighbours too.",
         "ลากจอบไปวางบนก้อนหินเพื่อเปิด ระเบิดจะเปิดก้อนรอบข้างด้วย")]:
        text(f"{game}Name", en_name, th_name)
        text(f"{game}Detail", en_detail, th_detail)
        text(f"minigame_intro_{game}", en_intro, th_intro)
