#!/usr/bin/env python3
"""Writes resources/Template/<Class>.xml for the records that the older back
end kept as Data/<Class>.xml: the packaged default (resources/Pantrel/<Class>.json)
in the older XML form (root element named after the class, one element per
field, a list as one element per entry). An older save that lacks one of its
files is filled from these templates.

    python3 tools/gen_older_templates.py [Class ...]

Without names it writes every template but PlayerProfile's, which is kept by
hand. Run it again after a packaged default of one of these records changes.
"""
import json
import os
import sys
from xml.sax.saxutils import escape

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OLDER = [
    "PlayerProfile", "ToolsProfile", "SeedsProfile", "BagsProfile", "WarehouseProfile", "ToolShopProfile",
    "GiftShopProfile", "FarmProfile", "MineProfile", "OrderProfile", "NpcProfile", "ForestProductProfile",
    "MailProfile", "EventMailProfile", "QuestProfile", "SkillProfile", "CollectionProfile", "MushRoomProfile",
    "FeatureProfile", "AnimalDataProfile", "ItemsProfile", "GrainFarmProfile", "HiddenObjectProfile",
    "AvatarParkProfile", "FishPondProfile",
]


def scalar(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if v is None:
        return ""
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return escape(str(v))


def element(name, value, depth, out):
    pad = "  " * depth
    if isinstance(value, dict):
        out.append(f"{pad}<{name}>")
        for k, v in value.items():
            element(k, v, depth + 1, out)
        out.append(f"{pad}</{name}>")
    elif isinstance(value, list):
        if not value:
            out.append(f"{pad}<{name} />")
            return
        out.append(f"{pad}<{name}>")
        for v in value:
            # The reader takes each child as an entry, whatever its name.
            entry = "Item" if isinstance(v, (dict, list)) else ("string" if isinstance(v, str) else "int")
            element(entry, v, depth + 1, out)
        out.append(f"{pad}</{name}>")
    else:
        text = scalar(value)
        out.append(f"{pad}<{name}>{text}</{name}>" if text != "" else f"{pad}<{name} />")


def template(cls):
    with open(os.path.join(ROOT, "resources", "Pantrel", cls + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           f'<{cls} xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
           'xmlns:xsd="http://www.w3.org/2001/XMLSchema">']
    for k, v in data.items():
        element(k, v, 1, out)
    out.append(f"</{cls}>")
    return "\n".join(out) + "\n"


def main(names):
    for cls in names or [c for c in OLDER if c != "PlayerProfile"]:
        if cls not in OLDER:
            sys.exit(f"{cls} is not a record of the older back end")
        path = os.path.join(ROOT, "resources", "Template", cls + ".xml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(template(cls))
        print(path)


if __name__ == "__main__":
    main(sys.argv[1:])
