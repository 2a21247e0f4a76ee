"""The village Santa's scene content, used by gen_scenes.py.

`village_santa(objects)` takes the village's villager entries and gives them back with "NPC_Santa" made a
patroller (his agent on, no hole in the walk mesh, his state, view and patrol), followed by the scene's
"VillageController" (the check at each visit) and his vanishing effect "SantaVanish".
"""

PATROL_RADIUS = 8.0


def santa_entry(entry):
    entry["components"] = [
        # He walks: his agent on, and no obstacle carving the mesh where he first stood.
        {"type": "NavMeshAgent", "enabled": True, "speed": 1.4, "stoppingDistance": 0.2},
        {"type": "SantaVillage", "reward": 100, "_cooldownSec": 3600},
        {"type": "AIMovement", "_randomDistance": PATROL_RADIUS, "_minPatrolTime": 2.0, "_maxPatrolTime": 5.0},
        {"type": "SantaVillageView", "_animList": ["."], "_playerDistance": 10.0, "_particle": "/SantaVanish"},
    ]
    return entry


def village_santa(objects):
    out = [santa_entry(o) if o.get("name") == "NPC_Santa" else o for o in objects]
    if not any(o.get("name") == "NPC_Santa" for o in objects):
        return out
    return out + [
        {"name": "VillageController", "components": [{"type": "VillageController", "santaObject": "/NPC_Santa"}]},
        # Outside his object, so that it plays on once he is gone; hidden after its burst.
        {"name": "SantaVanish", "active": False, "components": [
            {"type": "ParticleSystem", "sprite": "Sparkle", "rate": 60, "lifetime": 0.8, "size": 0.5,
             "velocity": [0, 1.6, 0], "spread": [1.0, 1.4, 1.0], "maxParticles": 60, "sortingOrder": 7},
            {"type": "HideObjectOnTime", "cntTime": 1.0}]},
    ]
