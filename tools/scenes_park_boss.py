"""The Halloween boss pumpkin, for tools/gen_scenes.py (its part of the Halloween `park_form`).

The scene gets the starter ParkHalloweenManager, which puts the room object
"HalloweenBossSpawnGroup" in the room on the master client; the bundle gets that
room object's template (its network view with the spawner and the wire) and
the boss's own (a big pumpkin of type BOSS, tagged "Halloween").
"""
import scenelib as g

SPAWN_GROUP = "HalloweenBossSpawnGroup"
BOSS = "Park/Halloween/BossPumpkin"


def boss():
    """The boss (of type BOSS): a big pumpkin with its own look and hit effect; hidden until spawned."""
    return {"name": "BossPumpkin", "tag": "Halloween", "active": False,
            "components": [g.billboard("ParkBossPumpkin", 2.4), g.box_collider([2.0, 2.2, 2.0]),
                           {"type": "Animator", "controller": "Animators/HalloweenPumpkin"},
                           {"type": "BossPumpkinScript", "hitParticle": "HitParticle"}],
            "children": [{"name": "HitParticle", "position": [0, 1.4, 0],
                          "components": [{"type": "ParticleSystem", "sprite": "ParkPumpkinSpark", "rate": 40,
                                          "lifetime": 0.5, "size": 0.3, "velocity": [0, 2.0, 0],
                                          "spread": [1.0, 0.5, 1.0], "maxParticles": 10, "playOnAwake": False,
                                          "sortingOrder": 9}]}]}


def spawn_group():
    return {"name": SPAWN_GROUP,
            "components": [{"type": "NetworkView"},
                           {"type": "SpawnBossPumpkinManager", "bossPrefab": f"Object/{BOSS}"},
                           {"type": "BossPumpkinSyncScript"}]}


def templates():
    return {f"Network/{SPAWN_GROUP}": spawn_group(), BOSS: boss()}


def scene_objects():
    return [{"name": "ParkHalloweenManager", "components": [{"type": "ParkHalloweenManager"}]}]
