/*
 * Fills and empties the class-wide record pointers that the rest of the game reads. Boot creates
 * the component, and its Awake converts old XML, opens the store through Local, fetches the saved
 * records and design tables, and hands the item tables to ObjectLibrary. The pointers are borrowed
 * from the store, so whatever replaces or closes the records must also refill or clear them, as
 * ResetProfile and Close do. Imports from the older back end write into the store's records, and
 * the Santa cool-down is set by a coroutine on the living instance.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <utility>
#include <filesystem>

#include "data/Local.h"
#include "data/SlotCaps.h"
#include "data/Migration.h"
#include "data/ObjectLibrary.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/ClassState.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/device/DeviceClock.h"
#include "engine/io/Files.h"
#include "engine/io/JsonText.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "engine/net/Http.h"

namespace Brindle {

using engine::Log;

const std::vector<std::string> DataManager::farmDecorations = {"Hay",  "JardiniereViolet", "JardiniereWhite",
                                                              "Cart", "WindMill",         "WeatherVane"};
// The first six entries repeat farmDecorations, so "Hay" passes both lookups below while "Bench"
// passes only IsDecoration.
std::vector<std::string> DataManager::decorations = {"Hay",      "JardiniereViolet", "JardiniereWhite", "Cart",
                                                     "WindMill", "WeatherVane",      "Bench",           "Box",
                                                     "Lumber",   "Straw",            "WaterTank"};

// The record lists call this macro once per record class, so a record added there gets its null
// pointer here, its fetch and its clearing without further edits. The trailing dots swallow the
// columns not needed here.
#define BRINDLE_DEFINE_FIELD(Type, field, ...) Type* DataManager::field = nullptr;
BRINDLE_PROFILE_RECORDS(BRINDLE_DEFINE_FIELD)
BRINDLE_CONFIG_RECORDS(BRINDLE_DEFINE_FIELD)
#undef BRINDLE_DEFINE_FIELD
std::string DataManager::fbId;
DataManager* DataManager::instance = nullptr;

// A world reset closes the record store: the next registry opens it afresh.
static const engine::ClassState resetRegistry("DataManager", [] { DataManager::Close(); });

namespace {
constexpr const char* kOlderFolder = "Data";
constexpr const char* kOlderPlayerFile = "PlayerProfile.xml";
const char* yesNo(bool b) { return b ? "True" : "False"; }
}  // namespace

// Built once, on the first call, from the list's older flag. The class names double as file names
// in LoadFromLocal, which appends ".xml" to them.
const std::vector<std::string>& DataManager::OlderBackEndClasses() {
#define BRINDLE_OLDER(Type, field, access, older) \
    if (older) list.emplace_back(#Type);
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        BRINDLE_PROFILE_RECORDS(BRINDLE_OLDER)
        return list;
    }();
#undef BRINDLE_OLDER
    return names;
}

PlayerProfile* DataManager::Player() { return player; }

// Caps are applied on access, not where amounts are added: a caller may push Money over
// SlotCaps::kMoney, and the next call to Slot() lowers it to the cap. Only the upper end is held;
// a negative amount passes unchanged.
ProfileSlot* DataManager::Slot() {
    if (!player || player->profile.empty()) return nullptr;
    ProfileSlot& s = player->profile[0];
    s.Money = std::min(s.Money, SlotCaps::kMoney);
    s.Diamond = std::min(s.Diamond, SlotCaps::kDiamond);
    s.Fame = std::min(s.Fame, SlotCaps::kFame);
    return &s;
}

bool DataManager::SaveProfile() { return Local::SaveProfile(); }

// Normally filled by GetAllProfile; the fetch here covers a call made while the pointer is still
// null, such as after Close.
HomeProfile* DataManager::homeProfile() {
    if (!home) home = Local::GetProfile<HomeProfile>();
    return home;
}

HomeConfig* DataManager::HomeCF() {
    if (!homeConfig) homeConfig = Local::GetConfig<HomeConfig>();
    return homeConfig;
}

// A BagLevel of 3 gives 15 places.
int DataManager::maxItemInBag() {
    const ProfileSlot* s = Slot();
    return s ? s->BagLevel * 5 : 0;
}

bool DataManager::IsDecoration(const std::string& id) {
    return std::find(decorations.begin(), decorations.end(), id) != decorations.end();
}

bool DataManager::IsFarmDecoration(const std::string& id) {
    return std::find(farmDecorations.begin(), farmDecorations.end(), id) != farmDecorations.end();
}

// Refetches the saved records only; the design tables keep their pointers. A record pointer kept
// elsewhere from before a reset must be fetched again too.
void DataManager::GetAllProfile() {
#define BRINDLE_FETCH(Type, field, ...) field = Local::GetProfile<Type>();
    BRINDLE_PROFILE_RECORDS(BRINDLE_FETCH)
#undef BRINDLE_FETCH
    handOverCatalogue();
}

// The catalogue reads the tables the registry holds; it must follow every
// refill, since a reset or a cloud load replaces the record objects.
void DataManager::handOverCatalogue() {
    // Awake reaches this twice, once after each fill. The first time, tables not yet fetched are
    // still null; the second call completes the set.
    ObjectLibrary::SetTables({itemsConfig, specialItemsConfig, seedShop, warehouseProfile});
}

void DataManager::fillConfigs() {
#define BRINDLE_FETCH(Type, field, ...) field = Local::GetConfig<Type>();
    BRINDLE_CONFIG_RECORDS(BRINDLE_FETCH)
#undef BRINDLE_FETCH
    handOverCatalogue();
}

// Clears the pointers before the store that owns the records goes away, then empties the
// catalogue, which holds the same tables. The instance pointer is left to OnDestroy.
void DataManager::Close() {
#define BRINDLE_CLEAR(Type, field, ...) field = nullptr;
    BRINDLE_PROFILE_RECORDS(BRINDLE_CLEAR)
    BRINDLE_CONFIG_RECORDS(BRINDLE_CLEAR)
#undef BRINDLE_CLEAR
    fbId.clear();
    Local::Close();
    ObjectLibrary::SetTables({});
}

// Calling it again is harmless: the living registry is returned. The last line relies on Awake
// having set the instance by the time AddComponent returns.
DataManager* DataManager::Boot() {
    if (instance) return instance;
    auto* go = engine::GameObject::Create("DataManager");
    go->AddComponent<DataManager>();
    return instance;
}

void DataManager::Awake() {
    // A second copy stops before it touches the store, so it cannot reopen or refill what the
    // first one holds.
    if (instance && instance != this) {
        SetEnabled(false);
        return;
    }
    engine::DontDestroyOnLoad(gameObject);
    instance = this;
    // Conversion comes before Local::Init so that the store opens on records already turned into
    // JSON, and the fetches come after it because they read from the open store.
    MigrateXMLToJson::IsXMLAndMigrate();
    Local::Init();
    GetAllProfile();
    fillConfigs();
    dataPath = (std::filesystem::path(engine::Application::persistentDataPath) / kOlderFolder).string();
}

void DataManager::OnDestroy() {
    // The check keeps a switched-off second copy from clearing the pointer to the living registry
    // when it is destroyed.
    if (instance == this) instance = nullptr;
}

void DataManager::LoadProfile() {
    bool inBrindle = MigrateToBrindle::IsHadInBrindle(PlayerProfile::kClassName);
    bool inCorvane = MigrateToBrindle::IsHadInCorvane(kOlderPlayerFile);
    Log::Info(std::string("=== IsHadInBrindle: ") + yesNo(inBrindle) + " ===");
    Log::Info(std::string("=== IsHadInCorvane: ") + yesNo(inCorvane) + " ===");
    // A player record in the current store wins over older files, so an import cannot overwrite
    // newer progress.
    if (!inBrindle && inCorvane) LoadFromLocal();
}

// The saved file comes first, then the packaged template, whose name has no extension:
// "PlayerProfile.xml" falls back to "Template/PlayerProfile". A name that fails the path check
// gives "" without any read.
std::string DataManager::ReadProfile(const std::string& fileName) {
    if (!engine::Resources::IsSafePath(fileName)) return "";
    if (auto text = engine::Files::ReadText(std::string(kOlderFolder) + "/" + fileName)) return *text;
    std::string name = fileName;
    if (size_t dot = name.rfind('.'); dot != std::string::npos) name = name.substr(0, dot);
    return engine::Resources::LoadText("Template/" + name).value_or("");
}

void DataManager::LoadFromLocal() {
    if (!Local::IsInitialised()) {
        Log::Error("DataManager.LoadFromLocal: the record store is not open");
        return;
    }
    for (const auto& name : OlderBackEndClasses()) {
        PantrelObject* record = Local::ProfilePantrel().Get(name);
        if (!record) continue;
        // The older files are this device's own: the XML form is accepted.
        record->Init(ReadProfile(name + ".xml"));
        // The packaged default is read into a separate object of the same class and used to
        // complete the imported record, so an incomplete old save does not have to be thrown away.
        if (!record->Complete()) {
            auto packaged = record->NewOfSameClass();
            packaged->Init(Local::ProfilePantrel().ReadFromResources(name));
            record->CompleteFrom(*packaged);
            Log::Warning(name + ": the older file lacks what the game needs; the packaged default fills it");
        }
    }
}

void DataManager::ResetProfile() {
    if (!Local::IsInitialised()) {
        Log::Error("DataManager.ResetProfile: the record store is not open");
        return;
    }
    Local::ResetProfile();
    // Older files left in place could be imported again by a later LoadProfile and bring the old
    // game back.
    if (MigrateToBrindle::IsHadInCorvane(kOlderPlayerFile))
        for (const auto& f : engine::Files::ListFiles(kOlderFolder))
            engine::Files::DeleteFile(std::string(kOlderFolder) + "/" + f);
    GetAllProfile();
}

// Without a filled clock hook, or when the reply yields no time, the server value stays empty and
// the device clock decides.
engine::Routine DataManager::santaRoutine(int64_t cooldownSec) {
    std::optional<int64_t> server;
    if (Hooks::ServerClock_Ask.Filled()) {
        const engine::Task<engine::net::HttpResponse> asked = Hooks::ServerClock_Ask();
        server = Hooks::ServerClock_Read(co_await asked);
    }
    // A payout must always leave a cool-down behind: without the server's
    // clock, the device's stands in (the engine's, which tests and the
    // harness can set).
    const int64_t now = server ? *server : engine::DeviceClock::Now();
    // Added without overflow: a time stamp near the end of the range stays there.
    int64_t until = 0;
    // A time of 1000 with a cool-down of 60 gives 1060. A sum past the largest value stays at the
    // maximum, and a negative cool-down that runs below the smallest stays at the minimum.
    if (__builtin_add_overflow(now, cooldownSec, &until))
        until = cooldownSec > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    // Tested after the wait, since Close may have cleared the pointer while the server was being
    // asked.
    if (eventProfile) eventProfile->santaNewYearCooldownTimeStamp = until;
}

// The coroutine runs on the living instance, hence the check. A caller that reads the time stamp
// straight after this call may still see the old one.
void DataManager::SetSantaVillageTimeStamp(int64_t cooldownSec) {
    if (!instance) {
        Log::Error("DataManager.SetSantaVillageTimeStamp: the registry has not started");
        return;
    }
    instance->StartCoroutine(instance->santaRoutine(cooldownSec), "SetSantaVillageTimeStamp");
}

REGISTER_COMPONENT_AS(DataManager, "DataManager")

}  // namespace Brindle
