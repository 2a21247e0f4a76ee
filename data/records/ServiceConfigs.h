#pragma once
// Design tables of services, devices and the park, and the service result rows.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/Pantrel.h"
#include "data/records/Limits.h"
#include "data/records/Lookup.h"

namespace Brindle {

// ---- service tables: deployment settings, never literals in code ----

struct CloudConfig : Config {
    // The older REST back end.
    struct ParsePlatform {
        std::string server;
        std::string applicationID;
        std::string restApiKey;
        FIELDS(server, applicationID, restApiKey)
    };
    // The cloud database in use; its addresses are built from the project id.
    struct FirebasePlatform {
        std::string projectId;
        std::string secret;
        FIELDS(projectId, secret)
    };
    ParsePlatform parse;
    FirebasePlatform firebase;
    RECORD(CloudConfig, parse, firebase)
};

struct SocialObject {
    std::string id;
    std::string picture;
    std::string link;
    std::string name;
    std::string caption;
    std::string description;
    FIELDS(id, picture, link, name, caption, description)
};

struct SocialConfig : Config {
    int giftDelay = 0;
    std::string inviteMessage;
    std::vector<SocialObject> objects;
    RECORD(SocialConfig, giftDelay, inviteMessage, objects)
    LIMITS(engine::AtLeast("giftDelay", 0), engine::Rows("objects", kTableRows))
};

struct ShareObject {
    std::string ID;
    std::string Picture;
    std::string Link;
    std::string Name;
    std::string Caption;
    std::string Description;
    FIELDS(ID, Picture, Link, Name, Caption, Description)
};

struct ShareConfig : Config {
    std::vector<ShareObject> objects;
    std::string LeaderboardID;
    // The entry of that ID (the first), or none.
    const ShareObject* Find(const std::string& id) const { return FirstWhere(objects, &ShareObject::ID, id); }
    RECORD(ShareConfig, objects, LeaderboardID)
    LIMITS(engine::Rows("objects", kTableRows))
};

struct AdConfig : Config {
    struct AdMobUnit {
        std::string adUnit;
        FIELDS(adUnit)
    };
    struct AdPlatform {
        AdMobUnit adMob;
        FIELDS(adMob)
    };
    AdPlatform iOS;
    AdPlatform android;
    RECORD(AdConfig, iOS, android)
};

struct PushConfig : Config {
    std::string appId;
    std::string GCMProjectId;
    RECORD(PushConfig, appId, GCMProjectId)
};

struct AppConfig : Config {
    std::string appKey;
    std::string appSecret;
    std::string serverURL;
    RECORD(AppConfig, appKey, appSecret, serverURL)
};

// ---- device ----

struct HardwardLevel {
    int Index = 0;
    int ProcesserCount = 0;
    int GraphicMemory = 0;
    FIELDS(Index, ProcesserCount, GraphicMemory)
};

struct QualityConfig : Config {
    std::vector<HardwardLevel> levels;  // in rising order
    RECORD(QualityConfig, levels)
    LIMITS(engine::Rows("levels", kTableRows))
};

// ---- park ----

struct BalloonData {
    std::string id;
    std::string th;
    std::string en;
    FIELDS(id, th, en)
};

struct ParkBalloonConfig : Config {
    std::vector<BalloonData> balloons;
    const BalloonData* GetBalloonDataById(const std::string& id) const {
        return FirstWhere(balloons, &BalloonData::id, id);
    }
    RECORD(ParkBalloonConfig, balloons)
    LIMITS(engine::Rows("balloons", kTableRows))
};

struct ClothingData {
    std::string Id;
    std::string Name;
    std::string Gender;
    std::string Position;
    std::string Detail;
    int Money = 0;
    int Diamond = 0;
    int EventCoin = 0;
    std::string Type;
    ClothingData() = default;
    ClothingData(std::string id, std::string name, std::string gender, std::string position, std::string detail,
                 int money, int diamond, int eventCoin, std::string type)
        : Id(std::move(id)), Name(std::move(name)), Gender(std::move(gender)), Position(std::move(position)),
          Detail(std::move(detail)), Money(money), Diamond(diamond), EventCoin(eventCoin), Type(std::move(type)) {}
    FIELDS(Id, Name, Gender, Position, Detail, Money, Diamond, EventCoin, Type)
    LIMITS(engine::AtLeast("Money", 0), engine::AtLeast("Diamond", 0), engine::AtLeast("EventCoin", 0))
};

struct ParkClothingConfig : Config {
    std::vector<ClothingData> clothingList;
    RECORD(ParkClothingConfig, clothingList)
    LIMITS(engine::Rows("clothingList", kTableRows))
};

struct NPCData {
    std::string id;
    std::string type;
    std::vector<std::string> dialogList;
    FIELDS(id, type, dialogList)
    LIMITS(engine::Rows("dialogList", kRowParts))
};

struct ParkNPCConfig : Config {
    std::vector<NPCData> npc;
    const NPCData* GetDataById(const std::string& id) const { return FirstWhere(npc, &NPCData::id, id); }
    RECORD(ParkNPCConfig, npc)
    LIMITS(engine::Rows("npc", kTableRows))
};

struct ForbiddenWordConfig : Config {
    std::vector<std::string> words;
    // The chat text to send: unchanged when it is exactly one of the reserved
    // names, otherwise with every listed word it contains blanked as "^_^".
    std::string CheckThisWordCanUseInChat(const std::string& word) const;
    RECORD(ForbiddenWordConfig, words)
    LIMITS(engine::Rows("words", kTableRows))
};

// A working outfit of one gender in the wardrobe (not stored).
struct ParkAvatarClothesData {
    std::string hair;
    std::string top;
    std::string bottom;
    std::string foots;
    std::string pet;
    std::string hatacc;
};

// The results of the online services (never stored) are in online/AgentResponse.h.

}  // namespace Brindle
