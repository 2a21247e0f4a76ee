#!/usr/bin/env python3
"""The content check: what the packaged resources and the game's code name must be there.

    python3 tools/check_content.py

It fails (exit 1, every finding listed) on
  - a text key that a scene, template, table or code literal names and that has
    no text in English and in Thai, and a key written twice in the text tables;
  - an item id that a table names (shops, orders, quests, recipes, rewards,
    mails, gifts, credits, chests) with no row in the item catalogue, and a good
    a shop sells for no price;
  - two rows with one id in a table;
  - a scene that play cannot reach from "MenuScene" through what the scenes hold
    (gates and warps, notice boards whose unlock screen the scene places, HUD
    buttons, story, tutorial and loading exits, the park's download and bundles);
  - a registered component that no scene or template places and no code adds.

What is missing or unused on purpose stands in the lists ALLOWED_* below, each
with its reason; an entry that no longer excuses anything is a finding too, so
the lists stay short.
"""
import json
import os
import re
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RES = os.path.join(ROOT, "resources")
GAME_CODE = ["engine", "data", "online", "shell", "village", "farm", "economy", "events", "player", "park", "app"]
# The harness's commands build test situations; what only they add is not placed by play.
NOT_PLAY_CODE = [os.path.join("app", "commands"), os.path.join("events", "dev")]

# ---- what is missing or unused on purpose ----

# Registered components that no scene, template or code of play places.
ALLOWED_UNPLACED = {
    "Renderer": "the base of every world renderer; the scenes place its kinds",
    "ParkBaseMovement": "the base of the park's walkers (the ghosts, Santa); the scenes place those",
    "BaseSpriteListManager": "the base of the wardrobe's icon list; the scenes place that",
    "ClothesSpriteListManager": "the clothing icons are sprites by name; the list is editor content",
    "ParkClothesObjectManager": "not called by the rest of the system; its object list is editor content",
    "ParkClothesDataManager": "its lookups are class-wide; the component has no behaviour of its own",
    "ParkDataManager": "the event-coin wallet is class-wide; the component has no state",
    "ParkNPCManager": "its lookups are class-wide; the component has no behaviour",
    "CloudBuildHelper": "its one operation is class-wide; it holds no state",
    "LoadBundleManager": "nothing in the game fills or reads it",
    "Leaderboard": "the older leaderboard back end, which start-up never wires",
    "RateThis": "a self-contained rating dialog that no code of the game refers to",
    "TestShare": "a developer's test screen; nothing in the game uses it",
    "TestMIniGame": "a developer's screen outside the game flow",
    "Raycast": "a test tool that places templates under the pointer",
    "GizmosScript": "draws a pumpkin group's area in the editor only",
    "ShaderList": "holds shaders for the build; no behaviour",
    "RefreshShader": "looks shaders up again after a bundle load; no scene of this build needs it",
    "SplashScript": "its behaviour is commented out",
    "ParticleHit": "its behaviour is commented out",
    "ParticleScale": "its behaviour is commented out",
    "rampDownParticle": "its behaviour is commented out",
    "ParticleQueue": "no behaviour",
    "scaleThisTimed": "no behaviour",
    "TFOWExtension": "no behaviour",
    "DropItem": "a placeholder that removes its own object",
    "UIStick": "an interface helper whose targets are scene data; no screen of this build follows another",
    "ResizeGUITexture": "scales pictures authored for a 640-pixel screen; this build lays its pictures out itself",
    "MenuInfo": "a list cell whose list no screen of this build shows",
    "UIManager": "the older slot-list screen, kept beside the warehouse screen that play uses",
    "WarehouseUIManager": "the older slot-list screen, kept beside the warehouse screen that play uses",
    "DragHandler": "the older slot-list screen's drag kit",
    "DropHandler": "the older slot-list screen's drag kit",
    "UnderDevelopmentSign": "the sign is the object of that name, which the farmer's front table reads; no behaviour",
    "SpriteListManager": "pictures come by name from the engine's sprite table; the run-wide list adds nothing",
    "SphereCollider": "an engine collider kind that no scene of this build needs",
    "Toggle": "an engine widget that no screen of this build needs",
    "EventTrigger": "an engine widget that no screen of this build needs",
    "ToggleGroup": "an engine widget that no screen of this build needs",
    "DestroyObjectOnTime": "one of the scenes' small effects; this build's effects end without it",
    "TemplateGenerator": "one of the scenes' small effects; no effect of this build spawns copies",
    "WaterSplash": "one of the scenes' small effects; the watering splash is drawn without it",
    "activateWithDelay": "one of the scenes' small effects; no effect of this build waits to appear",
    "moveThis": "one of the scenes' small effects; no effect of this build drifts",
    "rotateThis": "one of the scenes' small effects; no effect of this build spins",
    "ClockTime": "not placed yet: nothing in the mushroom house raises the timer event its hand is bound to, so the timer shows as text",
    "DragItemToWarehouse": "not placed yet: the clip player calls no method mid-clip, so nothing could alternate its two hands; the lesson shows a still pointer",
    "SellItem": "not placed yet: the clip player calls no method mid-clip, so nothing could alternate its two hands; the lesson shows a still pointer",
}
# Scenes that no play reaches.
ALLOWED_UNREACHED = {
    "BootScene": "the start of the run, before the title menu",
    "Empty": "a blank scene for harness scripts",
    "WalkTestScene": "the walking tests' scene",
}
# Ways between scenes that play has but the scenes do not hold yet.
ASSUMED_WAYS = {
}
# Tables whose rows are told apart by more than the id.
ROW_KEYS = {
    "PlantConfig.plants": ("id", "season"),  # a crop of two seasons has a row for each
}


# ---- reading ----

def rel(path):
    return os.path.relpath(path, ROOT)


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def table(name):
    return load_json(os.path.join(RES, "Pantrel", name + ".json"))


def read_texts(findings):
    """Every key of resources/Text/*.xml with its English and Thai texts."""
    texts = {}
    where = {}
    folder = os.path.join(RES, "Text")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".xml"):
            continue
        try:
            tree = ET.parse(os.path.join(folder, name))
        except ET.ParseError as e:
            findings.append(f"text table {name} is not valid XML: {e}")
            continue
        for node in tree.getroot().iter("Text"):
            key = node.get("ID")
            if key is None:
                continue
            if key in where:
                findings.append(f"text key {key!r} written twice: {where[key]} and {name}")
                continue
            where[key] = name
            texts[key] = tuple((node.findtext(lang) or "").strip() for lang in ("EN", "TH"))
    return texts


class Documents:
    """The scenes, the templates and the bundles' scenes, with templates expanded."""

    def __init__(self):
        self.scenes = {}      # name -> (file, document)
        self.templates = {}   # "Template/HUD/Panel" -> (file, document)
        for name in sorted(os.listdir(os.path.join(RES, "Scenes"))):
            if name.endswith(".json"):
                path = os.path.join(RES, "Scenes", name)
                self.scenes[name[:-5]] = (path, load_json(path))
        for name in sorted(os.listdir(RES)):  # templates at the top ("Cheer")
            path = os.path.join(RES, name)
            if name.endswith(".json") and isinstance(load_json(path), dict) and "components" in load_json(path):
                self.templates[name[:-5]] = (path, load_json(path))
        for top in ("Object", "Template"):
            for folder, _, files in os.walk(os.path.join(RES, top)):
                for name in files:
                    if name.endswith(".json"):
                        path = os.path.join(folder, name)
                        self.templates[os.path.relpath(path, RES)[:-5]] = (path, load_json(path))
        # A bundle's manifest names its scenes and its templates ("assets").
        self.bundle_templates = []
        self.bundle_scenes = {}  # name -> [(file, document), ...]: a scene may come in several forms
        for folder, _, files in os.walk(os.path.join(RES, "StreamingAssets", "AssetBundles")):
            if "manifest.json" not in files:
                continue
            manifest = load_json(os.path.join(folder, "manifest.json"))
            for scene, path in manifest.get("scenes", {}).items():
                full = os.path.join(folder, path)
                self.bundle_scenes.setdefault(scene, []).append((full, load_json(full)))
            for asset, path in manifest.get("assets", {}).items():
                full = os.path.join(folder, path)
                self.bundle_templates.append((full, load_json(full)))
                self.templates.setdefault("Object/" + asset, self.bundle_templates[-1])

    def documents(self):
        """(file, document) of every scene, bundle scene and template."""
        for path, doc in self.scenes.values():
            yield path, doc
        for forms in self.bundle_scenes.values():
            yield from forms
        yield from self.templates.values()
        yield from self.bundle_templates

    def entries(self, entry, seen=()):
        """The entry and everything below it, templates included."""
        if not isinstance(entry, dict):
            return
        yield entry
        name = entry.get("template")
        if name and name not in seen and name in self.templates:
            yield from self.entries(self.templates[name][1], seen + (name,))
        for child in entry.get("children") or []:
            yield from self.entries(child, seen)

    @staticmethod
    def own_entries(doc):
        """The document's own entries, without the templates they name."""
        stack = list(doc.get("objects") or []) if "objects" in doc else [doc]
        while stack:
            entry = stack.pop()
            if isinstance(entry, dict):
                yield entry
                stack.extend(entry.get("children") or [])

    def scene_entries(self, doc):
        for entry in doc.get("objects") or []:
            yield from self.entries(entry)

    @staticmethod
    def components(entries):
        for entry in entries:
            for c in entry.get("components") or []:
                if isinstance(c, dict):
                    yield entry, c


def code_files():
    for top in GAME_CODE:
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(folder, name)
                    yield path, rel(path).startswith(tuple(NOT_PLAY_CODE))


TOKEN = re.compile(r'R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|//[^\n]*|/\*.*?\*/', re.S)


def strip_comments(code):
    """The code with its comments blanked; string literals stay."""
    return TOKEN.sub(lambda m: m.group(0) if m.group(0)[0] in "\"'R" else " ", code)


def literal_args(args):
    """The string literals among a call's arguments, by position."""
    parts, depth, start = [], 0, 0
    for i, ch in enumerate(args):
        if ch in "([{":
            depth += 1
        elif ch in ")]}":
            depth -= 1
        elif ch == "," and depth == 0:
            parts.append(args[start:i])
            start = i + 1
    parts.append(args[start:])
    # A literal joined to something else ("id + "Name"") is no key of its own:
    # the table rules name those.
    return [[] if "+" in re.sub(r'"(?:\\.|[^"\\])*"', "", p) else re.findall(r'"([A-Za-z_][A-Za-z0-9_]*)"', p)
            for p in parts]


# Calls of play code whose literal arguments are text keys: the name, and which
# argument holds the key (None: any literal argument).
KEY_CALLS = {
    "GetText": 0, "Refuse": 0, "PopUpLogIn": 0, "ShowWarning": 0, "ShowWarningLevel": 0, "ShowWarningRequire": 0,
    "ShowDialogAnimalSold": 0, "ShowDialogStableFull": 0, "ShowDialogFullItem": 0, "ShowDialogAndGetText": 0,
    "showResultKey": 0, "ShowDialogSelling": 1, "ShowDialogBuying": 1, "ShowDialogBuyingStock": 1,
    "ShowDialogCloseShop": 1, "warn": 0, "refuse": 0, "setName": 0, "PopUpResultCloud": 0,
}
# A key chosen before the call that shows it: `key = "..."` (or a choice of literals).
KEY_CHOICE = re.compile(r'\bkey\s*=\s*((?:[^;()"]|"[^"]*")*);')
CALL = re.compile(r"\b([A-Za-z_]\w*)\s*\(")


def calls(code):
    """(name, argument text) of every call in the code."""
    for m in CALL.finditer(code):
        depth, i = 1, m.end()
        while i < len(code) and depth:
            if code[i] == '"':
                j = i + 1
                while j < len(code) and code[j] != '"':
                    j += 2 if code[j] == "\\" else 1
                i = j
            elif code[i] == "(":
                depth += 1
            elif code[i] == ")":
                depth -= 1
            i += 1
        yield m.group(1), code[m.end():i - 1]


def code_keys(code):
    """The text keys a file's code names as literals."""
    for m in KEY_CHOICE.finditer(code):
        for lits in literal_args(m.group(1)):
            yield from lits
    for name, args in calls(code):
        lits = literal_args(args)
        if name in KEY_CALLS:
            at = KEY_CALLS[name]
            if at < len(lits):
                yield from lits[at]
        elif name == "ShowDialog":
            # The warning dialog: ShowDialog(key) or ShowDialog(state, key); the
            # animal panel's ShowDialog(animal, kind) names no key.
            first = args.split(",")[0].strip()
            if len(lits) == 1:
                yield from lits[0]
            elif len(lits) == 2 and (first.startswith('"') or "state" in first.lower()):
                yield from lits[1]


def goods():
    """(shop, id, price) of every good a shop sells."""
    items = {row["id"]: row for row in table("ItemsConfig")["item"]}

    def price(good):
        return items[good]["price"] if good in items else None

    for row in table("SeedShopConfig")["items"][:15]:
        yield "the seed shop", row["id"], row["price"]
    for name, config, count in (("the medicine shop", "MedicineShopConfig", 15), ("the animal shop", "AnimalShopConfig", 15),
                                ("the active mine's shop", "ActiveMineShopConfig", 2)):
        for row in table(config)["item"][:count]:
            yield name, row["id"], price(row["id"])
    for row in table("ToolShopConfig")["tools"]:
        if row["id"] != "AnimalWindMill":  # never offered
            yield "the tool shop", row["id"], price(row["id"])
    for row in table("HomeConfig")["roomList"]:
        yield "the tool shop", row["Id"], row["money"]
    for row in table("GiftShopProfile")["items"]:
        yield "the gift shop", row["id"], price(row["id"])
    for row in table("SpecialItemsConfig")["item"]:
        yield "the special-items shop", row["id"], row["price"]
    for row in items.values():
        if row["price"] > 0 and row["type"] == "FoodIngredient":
            yield "the market", row["id"], row["price"]
        if row["price"] > 0 and row["type"] in ("Food", "Seasoning") or \
                row["type"] == "Kitchenware" and row["id"] not in ("Whisk", "Mixer", "Roaster") and row["price"] > 0:
            yield "the food shop", row["id"], row["price"]


# Table fields that name text keys: the table, its list, the row's field and
# what the code joins to it.
TEXT_FIELDS = [
    ("TipConfig", "tips", "id", ""), ("FoodConfig", "cookbook", "foodName", ""),
    ("MiniGameConfig", "miniGames", "Name", ""), ("MiniGameConfig", "miniGames", "DetailID", ""),
    ("NpcConfig", "npcs", "id", "Name"), ("QuestConfig", "quests", "id", ""),  # the quest's title
    ("SkillConfig", "skills", "id", ""), ("SkillConfig", "skills", "id", "Help"),
    ("CollectionConfig", "collections", "id", "Name"), ("EventMailConfig", "mails", "id", ""),
    ("ShopTimeConfig", "shops", "id", "_Dialog"),  # the keeper's greeting
]
# Table fields that name items: the table, its list and the row's field.
ITEM_FIELDS = [
    ("MedicineShopConfig", "item", "id"), ("AnimalShopConfig", "item", "id"), ("ActiveMineShopConfig", "item", "id"),
    ("SeedShopConfig", "items", "id"), ("ToolShopConfig", "tools", "id"), ("GiftShopProfile", "items", "id"),
    ("ForestProductConfig", "products", "item"), ("CollectionConfig", "collections", "id"),
    # a new game's tools, seeds, bag, warehouse, fridge and items
    ("ToolsProfile", "tools", "id"), ("SeedsProfile", "seedItems", "id"), ("BagsProfile", "items", "id"),
    ("WarehouseProfile", "items", "id"), ("FridgeProfile", "items", "id"), ("ItemsProfile", "items", "id"),
]


def named_keys(docs):
    """(key, where) of every text key the resources and the code name."""
    for path, doc in docs.documents():
        for entry, c in docs.components(docs.own_entries(doc)):
            kind = c.get("type")
            if kind == "AutoLocalization":
                yield c.get("descriptionName", ""), rel(path)
            elif kind == "TriggerTutorialScript" and c.get("detailKey"):
                yield c["detailKey"], rel(path)
            elif kind == "StoryDialog":
                for page in c.get("storyDialog") or []:
                    for key in page.get("dialog") or []:
                        yield key, rel(path)
            elif kind == "NoticeWarpPoint" and c.get("id"):
                yield c["id"] + "MapDetail", rel(path) + " (its notice board)"
    for config, rows, field, suffix in TEXT_FIELDS:
        for row in table(config)[rows]:
            yield row[field] + suffix, config
    for npc in table("NpcConfig")["npcs"]:
        for level in npc.get("npcMessage") or []:
            for m in level.get("message") or []:
                yield m["id"], "NpcConfig"
        for m in npc.get("npcThank") or []:
            yield m["message"], "NpcConfig"
        for field in ("give", "reject"):
            if npc.get(field):
                yield npc[field], "NpcConfig"
    for row in table("DailyMailConfig")["mails"]:
        yield f'{row["day"]}{row["season"]}{row["year"]}_{row["image"]}', "DailyMailConfig"
    for shop, good, _ in goods():
        yield good + "Name", shop
        yield good, shop + " (the good's detail)"
    for row in table("HomeConfig")["roomList"]:
        yield row["Id"] + "Bought", "the tool shop"
    for path, not_play in code_files():
        if not_play:
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            code = strip_comments(f.read())
        for key in code_keys(code):
            yield key, rel(path)


def named_items():
    """(id, where) of every item id a table names."""
    for config, rows, field in ITEM_FIELDS:
        for row in table(config)[rows]:
            yield row[field], config
    for store in table("OrderConfig")["stores"]:
        for season in store["orders"]:
            for order in season["orders"]:
                yield order["id"], f'OrderConfig ({store["id"]}, {season["id"]})'
    for row in table("QuestConfig")["quests"]:
        m = re.match(r"(Product|Cooperative|Factory|Action)(\w+?)_Level_\d+$", row["id"])
        if m:
            yield m.group(2), f'QuestConfig ({row["id"]})'
    for dish in table("FoodConfig")["cookbook"]:
        yield dish["id"], "FoodConfig"
        yield dish["kitchenware"], f'FoodConfig ({dish["id"]})'
        for recipe in dish.get("recipes") or []:
            for good in recipe.get("ingredients") or []:
                yield good, f'FoodConfig ({dish["id"]})'
    for good in table("CookingIngredientConfig")["materials"]:
        yield good, "CookingIngredientConfig"
    for animal in table("AnimalConfig")["animals"]:
        for product in animal["products"]:
            if product["item"] != "none":
                yield product["item"], f'AnimalConfig ({animal["id"]})'
    for scene in table("FishingConfig")["scenes"]:
        for catch in scene["items"]:
            yield catch["id"], f'FishingConfig ({scene["id"]})'
    for npc in table("NpcConfig")["npcs"]:
        if npc.get("item"):
            yield npc["item"], f'NpcConfig ({npc["id"]})'
        for like in npc.get("npcLike") or []:
            yield like["id"], f'NpcConfig ({npc["id"]})'


def check_texts(docs, texts, findings):
    missing = {}
    for key, where in named_keys(docs):
        en, th = texts.get(key, ("", ""))
        if not (en and th):
            lack = "no text" if not (en or th) else ("no English text" if not en else "no Thai text")
            missing.setdefault((key, lack), []).append(where)
    for (key, lack), where in sorted(missing.items()):
        places = sorted(set(where))
        findings.append(f"text key {key!r} has {lack}; named by {', '.join(places[:3])}"
                        + (f" and {len(places) - 3} more" if len(places) > 3 else ""))


def check_items(findings):
    catalogue = {row["id"] for row in table("ItemsConfig")["item"]} | \
                {row["id"] for row in table("SpecialItemsConfig")["item"]}
    lacking = {}
    for good, where in named_items():
        if good not in catalogue:
            lacking.setdefault(good, set()).add(where)
    for good, where in sorted(lacking.items()):
        findings.append(f"item {good!r} has no catalogue row; named by {', '.join(sorted(where))}")
    for shop, good, price in goods():
        if not price or price <= 0:
            findings.append(f"{shop} sells {good!r} for no price")


def row_lists(value, path):
    """(path, rows) of every list of rows with ids in a table."""
    if isinstance(value, dict):
        for k, v in value.items():
            yield from row_lists(v, f"{path}.{k}")
    elif isinstance(value, list):
        if value and all(isinstance(v, dict) for v in value) and any(
                k in value[0] for k in ("id", "Id", "ID")):
            yield path, value
        for v in value:
            if isinstance(v, dict):
                yield from row_lists(v, path + "[]")


def check_rows(findings):
    folder = os.path.join(RES, "Pantrel")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        for path, rows in row_lists(load_json(os.path.join(folder, name)), name[:-5]):
            fields = ROW_KEYS.get(path)
            seen = set()
            for row in rows:
                key = tuple(row.get(f) for f in fields) if fields else \
                    next((row[k] for k in ("id", "Id", "ID") if k in row), None)
                if key is None:
                    continue
                if key in seen:
                    findings.append(f"{path} holds two rows with the id {key!r}")
                seen.add(key)


# Scenes that a component's code opens, for the scenes that hold the component.
def code_exits():
    stories = [row["scene"] for row in table("StoryConfig")["storys"]]
    year_end = ["StoryEndYearGood", "StoryEndYearBad", "StoryEndGameGood", "StoryEndGameBad"]
    return {
        # new game (the opening story), continue (the house after a day change), how to play
        "MainMenu": ["StoryBeginning", "HomeScene", "TutorialScene"],
        # the first game's end goes home, the lesson replayed from the title back to it
        "TutorialManager": ["HomeScene", "MenuScene"],
        "AnimalTutorialManager": ["AnimalScene"],
        # the day's end: home, the day's story, the year's and the game's end
        "TimeManager": ["HomeScene"] + stories + year_end,
        "Mushroom": ["VillageScene"],
        "OreScript": ["ForestScene"],
        # the park's road: the download, the lobby that joins the room, the park and the wardrobe
        "DownloadParkSceneController": ["ParkLobbyScene", "ParkScene"],
        "ParkLobbyController": ["PrepareToDownloadParkScene", "ParkScene", "AvatarScene"],
        "ParkUIController": ["AvatarScene"],
        "AvatarSceneController": ["ParkScene"],
    }


# Buttons whose method opens a scene.
BUTTON_EXITS = {"OpenSocialByButton": "SocialScene", "QuitGameByButton": "MenuScene"}


def scene_ways(docs, name, doc):
    """The scenes one scene leads to."""
    entries = list(docs.scene_entries(doc))
    comps = list(docs.components(entries))
    unlock_screen = any(c.get("type") == "UnlockMapInterfaceManager" for _, c in comps)
    held = {c.get("warpPoint", "").rsplit("/", 1)[-1] for _, c in comps if c.get("type") == "NoticeWarpPoint"}
    exits = code_exits()
    for entry, c in comps:
        kind = c.get("type")
        if kind == "WarpPoint" and c.get("scene"):
            if entry.get("name") in held and not unlock_screen:
                continue  # its notice board holds it, and nothing in the scene opens the board
            yield c["scene"]
        elif kind == "StoryDialog" and c.get("nextScene"):
            yield c["nextScene"]
        elif kind == "ActiveMineManager" and c.get("exitScene"):
            yield c["exitScene"]
        elif kind == "Button":
            for call in c.get("onClick") or []:
                if call.get("method") in BUTTON_EXITS:
                    yield BUTTON_EXITS[call["method"]]
        if kind in exits:
            yield from exits[kind]
    for (here, there), _ in ASSUMED_WAYS.items():
        if here == name:
            yield there


def check_scenes(docs, findings):
    scenes = {name: doc for name, (_, doc) in docs.scenes.items()}
    for name, forms in docs.bundle_scenes.items():
        scenes.setdefault(name, {"objects": [o for _, d in forms for o in d.get("objects") or []]})
    reached, todo = {"MenuScene"}, ["MenuScene"]
    while todo:
        here = todo.pop()
        ways = set(scene_ways(docs, here, scenes[here]))
        if ways:
            ways.add("Transition")  # every scene change of play goes through the loading scene
        if "AnimalScene" in ways:
            ways.add("AnimalTutorialScene")  # the first visit of the barn plays its lesson instead
        for there in sorted(ways):
            if there not in scenes:
                findings.append(f"{here} leads to {there!r}, which is no scene")
            elif there not in reached:
                reached.add(there)
                todo.append(there)
    for name in sorted(scenes):
        if name not in reached and name not in ALLOWED_UNREACHED:
            findings.append(f"scene {name} cannot be reached from MenuScene")
    for name in sorted(ALLOWED_UNREACHED):
        if name in reached or name not in scenes:
            findings.append(f"ALLOWED_UNREACHED names {name}, which {'play reaches' if name in reached else 'is no scene'}")
    for (here, there) in sorted(ASSUMED_WAYS):
        if there in scene_ways_held(docs, here, scenes.get(here, {})):
            findings.append(f"ASSUMED_WAYS names {here} -> {there}, which the scenes hold now")


def scene_ways_held(docs, name, doc):
    """The ways the scene itself holds, without the assumed ones."""
    saved = dict(ASSUMED_WAYS)
    ASSUMED_WAYS.clear()
    try:
        return set(scene_ways(docs, name, doc))
    finally:
        ASSUMED_WAYS.update(saved)


REGISTERED = re.compile(r'\bREGISTER_COMPONENT\(\s*([\w:]+)\s*\)|\bREGISTER_COMPONENT_AS\(\s*([\w:]+)\s*,\s*"([^"]+)"\s*\)')
# Code that puts a component on an object: AddComponent and the helpers around it.
ADDED = re.compile(r'\b(?:AddComponent|attach|makeRunWide)\s*<\s*([\w:]+)\s*>|ComponentRegistry::Create\([^,]+,\s*"(\w+)"'
                   r'|\\?"type\\?"\s*:\s*\\?"(\w+)\\?"')


def check_components(docs, findings):
    registered = {}  # name -> class
    added = set()
    for path, not_play in code_files():
        with open(path, encoding="utf-8", errors="replace") as f:
            code = strip_comments(f.read())
        code = re.sub(r"#define[^\n]*(?:\\\n[^\n]*)*", "", code)  # the macros themselves
        for m in REGISTERED.finditer(code):
            cls = m.group(1) or m.group(2)
            registered[m.group(3) or cls] = cls.rsplit("::", 1)[-1]
        if not not_play:
            for m in ADDED.finditer(code):
                added.add((m.group(1) or m.group(2) or m.group(3)).rsplit("::", 1)[-1])
    placed = set()
    for _, doc in docs.documents():
        for _, c in docs.components(docs.own_entries(doc)):
            placed.add(c.get("type"))
    for name, cls in sorted(registered.items()):
        used = name in placed or name in added or cls in added
        if not used and name not in ALLOWED_UNPLACED:
            findings.append(f"component {name} is registered, but no scene or template places it and no code adds it")
        elif used and name in ALLOWED_UNPLACED:
            findings.append(f"ALLOWED_UNPLACED names {name}, which is placed now")
    for name in sorted(set(ALLOWED_UNPLACED) - set(registered)):
        findings.append(f"ALLOWED_UNPLACED names {name}, which is no registered component")
    for kind in sorted(t for t in placed - set(registered) if t):
        findings.append(f"component {kind!r} is placed, but no such component is registered")


def main():
    findings = []
    texts = read_texts(findings)
    docs = Documents()
    sections = [("texts", lambda f: check_texts(docs, texts, f)), ("items", check_items), ("tables", check_rows),
                ("scenes", lambda f: check_scenes(docs, f)), ("components", lambda f: check_components(docs, f))]
    for name, check in sections:
        found = []
        check(found)
        findings += found
        print(f"{name}: {'ok' if not found else f'{len(found)} finding(s)'}")
        for line in found:
            print("  " + line)
    print(f"{0 if findings else 1} passed, {1 if findings else 0} failed")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
