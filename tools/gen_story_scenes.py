#!/usr/bin/env python3
"""Writes the story scenes (picture books) and their lines as data.

    python3 tools/gen_story_scenes.py        (from the repository root)

Outputs (commit them; the game loads these files, not this script):
  resources/Scenes/<Story>.json     one scene per story below: the pictures
                                    (page 0 on top), the text panel that a tap
                                    moves on, the skip button, the music
  resources/Text/StoryDialog.xml    the lines, in English and Thai

Each page's picture is a sprite of the picture table
(resources/Sprites/Pictures.json: "Story_<Story>_<page>"); a new page needs
its line there too.
"""
import json
import os
from xml.sax.saxutils import escape

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), ".."))

# Story scene -> (the scene that follows, [pages]); a page is (music, [(EN, TH), ...]).
STORIES = {
    "StoryBeginning": ("TutorialScene", [
        ("Music/Story", [
            ("For years you have worked in the big city.",
             "หลายปีที่ผ่านมาคุณทำงานอยู่ในเมืองใหญ่"),
            ("One morning a letter comes from your grandfather's village.",
             "เช้าวันหนึ่ง มีจดหมายมาจากหมู่บ้านของคุณปู่"),
        ]),
        ("", [
            ("\"The old farm is yours now,\" it says. \"Come home and bring it back to life.\"",
             "\"ฟาร์มเก่าเป็นของหลานแล้ว\" ในจดหมายเขียนไว้ \"กลับบ้านมาช่วยให้มันมีชีวิตอีกครั้งนะ\""),
        ]),
        ("", [
            ("You pack a bag and take the first bus out of town.",
             "คุณเก็บกระเป๋าแล้วขึ้นรถบัสคันแรกออกจากเมือง"),
        ]),
        ("Music/StoryHappy", [
            ("The fields are overgrown, but the house still stands.",
             "ทุ่งนารกไปด้วยหญ้า แต่บ้านยังคงตั้งอยู่"),
            ("Tomorrow your life as a farmer begins!",
             "พรุ่งนี้ชีวิตชาวไร่ของคุณจะเริ่มต้นขึ้น!"),
        ]),
    ]),
    "StoryMeetTida": ("HomeScene", [
        ("Music/StoryHappy", [
            ("Someone knocks at the door: \"Hi! I'm Tida, I live in the village.\"",
             "มีคนมาเคาะประตู: \"สวัสดี! ฉันชื่อธิดา อยู่ในหมู่บ้านนี้เอง\""),
            ("\"If you ever need a hand, come and find me!\"",
             "\"ถ้าต้องการความช่วยเหลือ มาหาฉันได้เลยนะ!\""),
        ]),
        ("", [
            ("It feels good to have a friend nearby.",
             "รู้สึกดีจังที่มีเพื่อนอยู่ใกล้ ๆ"),
        ]),
    ]),
    "StoryRainyFestival": ("HomeScene", [
        ("Music/StoryHappy", [
            ("The village holds its rain festival today.",
             "วันนี้หมู่บ้านจัดงานเทศกาลหน้าฝน"),
            ("Lanterns float on the ponds and everyone wishes for a good harvest.",
             "โคมลอยอยู่เต็มบ่อน้ำ ทุกคนขอให้ได้ผลผลิตดี"),
        ]),
    ]),
    "StoryWinterFestival": ("HomeScene", [
        ("Music/StoryHappy", [
            ("The cold nights bring the winter fair.",
             "ค่ำคืนอันหนาวเย็นพางานเทศกาลฤดูหนาวมาถึง"),
            ("The villagers share warm soup and watch the fireworks together.",
             "ชาวบ้านแบ่งกันกินซุปอุ่น ๆ และดูพลุด้วยกัน"),
        ]),
    ]),
    "StoryEndYearGood": ("HomeScene", [
        ("Music/StoryHappy", [
            ("The year ends with a full warehouse and a busy market.",
             "ปีนี้จบลงพร้อมโกดังที่เต็มไปด้วยผลผลิตและตลาดที่คึกคัก"),
            ("The whole village speaks well of you: you reached the year's goal!",
             "ทั้งหมู่บ้านต่างชื่นชมคุณ: คุณทำเป้าหมายของปีสำเร็จ!"),
        ]),
        ("", [
            ("A new year begins. Keep it up!",
             "ปีใหม่เริ่มต้นแล้ว สู้ต่อไปนะ!"),
        ]),
    ]),
    "StoryEndYearBad": ("HomeScene", [
        ("Music/StorySad", [
            ("The year is over, and the farm is quieter than you hoped.",
             "หนึ่งปีผ่านไป ฟาร์มยังเงียบเหงากว่าที่คุณหวังไว้"),
            ("This time you fell short of the year's goal.",
             "ปีนี้คุณยังไปไม่ถึงเป้าหมาย"),
        ]),
        ("Music/Story", [
            ("Don't give up: a new year is a new chance.",
             "อย่าเพิ่งยอมแพ้ ปีใหม่คือโอกาสใหม่"),
        ]),
    ]),
    "StoryEndGameGood": ("MenuScene", [
        ("Music/StoryHappy", [
            ("Five years after you came home, the farm is the pride of the village.",
             "ห้าปีหลังจากที่คุณกลับบ้าน ฟาร์มกลายเป็นความภาคภูมิใจของหมู่บ้าน"),
        ]),
        ("", [
            ("Grandfather would be proud of you.",
             "คุณปู่คงภูมิใจในตัวคุณมาก"),
            ("Thank you for playing!",
             "ขอบคุณที่เล่นเกมนี้!"),
        ]),
    ]),
    "StoryEndGameBad": ("MenuScene", [
        ("Music/StorySad", [
            ("Five years have passed since you came home.",
             "ห้าปีผ่านไปแล้วนับตั้งแต่คุณกลับบ้าน"),
            ("The farm never became what you hoped.",
             "ฟาร์มไม่ได้เป็นอย่างที่คุณหวังไว้"),
        ]),
        ("Music/Story", [
            ("But every farmer learns from the hard years.",
             "แต่ชาวไร่ทุกคนต่างเรียนรู้จากปีที่ยากลำบาก"),
            ("Thank you for playing!",
             "ขอบคุณที่เล่นเกมนี้!"),
        ]),
    ]),
}

PAPER = [0.98, 0.95, 0.85, 1]
INK = [0.12, 0.1, 0.08, 1]


def rect(pos, size, amin, amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def key(story, page, line):
    return "%s_%d_%d" % (story, page + 1, line + 1)


def scene(story, next_scene, pages):
    pictures = [{"name": "Page%d" % (i + 1),
                 "components": [rect([0, 0], [0, 0], (0, 0), (1, 1)),
                                {"type": "Image", "sprite": "Story_%s_%d" % (story, i + 1), "raycastTarget": False}]}
                for i in range(len(pages))]
    dialog = {
        "type": "StoryDialog",
        "dialogPanel": "TextPanel",
        "skipPanel": "Skip",
        "dialogText": "TextPanel/Text",
        "nextScene": next_scene,
        "storyImageList": ["Page%d" % (i + 1) for i in range(len(pages))],
        "storyDialog": [{"dialog": [key(story, i, j) for j in range(len(lines))],
                         "bgm": {"name": music}, "isMute": False}
                        for i, (music, lines) in enumerate(pages)],
    }
    canvas = {
        "name": "StoryCanvas",
        "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                       dialog],
        # Page 0 is drawn last, on top of the others.
        "children": list(reversed(pictures)) + [
            {"name": "TextPanel",
             # Shown at y 0 and parked at y 10000: its place comes from its anchors.
             "components": [rect([0, 0], [1080, 170], (0.5, 0.03), (0.5, 0.03), (0.5, 0)),
                            {"type": "Image", "color": PAPER, "raycastTarget": True},
                            {"type": "Button", "transition": "None"}],
             "children": [
                 {"name": "Text",
                  "components": [rect([0, 0], [-60, -30], (0, 0), (1, 1)),
                                 {"type": "Text", "text": "", "fontSize": 28, "alignment": "MiddleCenter",
                                  "raycastTarget": False, "color": INK}]},
                 {"name": "Next",
                  "components": [rect([-18, 14], [36, 36], (1, 0), (1, 0)),
                                 {"type": "Image", "sprite": "StoryNext", "raycastTarget": False}]}]},
            {"name": "Skip",
             "components": [rect([0, 0], [150, 70], (0.985, 0.97), (0.985, 0.97), (1, 1)),
                            {"type": "Image", "sprite": "StorySkip", "raycastTarget": True},
                            {"type": "Button"}]},
        ],
    }
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 10, 0], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 6,
                         "backgroundColor": [0.08, 0.07, 0.1, 1]},
                        {"type": "AudioListener"}]},
        {"name": "BGM", "components": [{"type": "AudioSource", "loop": True}]},
        {"name": "BGM_Effect", "components": [{"type": "AudioSource"}]},
        canvas,
    ]}


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    rows = []
    for story, (next_scene, pages) in STORIES.items():
        write("resources/Scenes/%s.json" % story, json.dumps(scene(story, next_scene, pages), indent=1,
                                                              ensure_ascii=False) + "\n")
        for i, (_, lines) in enumerate(pages):
            for j, (en, th) in enumerate(lines):
                rows.append('    <Text ID="%s"><EN>%s</EN><TH>%s</TH></Text>' % (key(story, i, j), escape(en), escape(th)))
    write("resources/Text/StoryDialog.xml",
          '<?xml version="1.0" encoding="utf-8"?>\n<!-- Written by tools/gen_story_scenes.py. -->\n'
          "<LocalizeData>\n  <List>\n" + "\n".join(rows) + "\n  </List>\n</LocalizeData>\n")


if __name__ == "__main__":
    main()
