"""The events' scene content, called from gen_scenes.py:

  avatar_gem_shop()  the avatar scene's gem shop (resources/Template/AvatarIAP, closed until its button)
"""


def avatar_gem_shop():
    return [{"template": "Template/AvatarIAP"}]
