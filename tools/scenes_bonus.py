"""The daily extras and letters in the scenes, called from gen_scenes.py:

  mail_mark()     the mark over the farm's mailbox ("mail"), lit while a letter is unread
  farm_objects()  the farm's bonus managers: the elves' help when the farm loads
  farm_chest(c)   the farm's chest made a chest: its manager, its lid's animator (Animators/Chest, written by
                  tools/gen_bonus_screens.py) and the diamond inside
"""


def farm_chest(chest):
    # The farmer's front ray runs 1.0 above the ground, over the low chest: a taller trigger of the chest's
    # tag and layer is what it meets, so he faces the chest when he stands before it. A trigger, it stops
    # no walk that passes by.
    chest["children"].append(
        {"name": "Front", "tag": chest["tag"], "layer": chest["layer"],
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.0, 1.4, 0.7], "center": [0, 0.7, 0]}]})
    chest["components"].append({"type": "ChestController", "activeRen": "ChestActive", "diamondObj": "Diamond"})
    chest["children"] += [
        {"name": "Lid", "components": [{"type": "Animator", "controller": "Animators/Chest"}]},
        {"name": "Diamond", "active": False, "position": [0, 0.9, 0],
         "components": [{"type": "SpriteRenderer", "sortingOrder": 5, "sprite": "Diamond", "billboard": True,
                         "size": [0.5, 0.5]}]}]
    return chest


def farm_objects():
    return [{"name": "ElfManager", "components": [{"type": "ElfManager"}]}]


def mail_mark():
    """Children of the farm's "MailBox": the envelope floating over it."""
    return [{"name": "mail", "position": [0, 1.5, 0],
             "components": [{"type": "SpriteRenderer", "sortingOrder": 5, "sprite": "MailMark", "billboard": True,
                             "size": [0.6, 0.6]}]}]
