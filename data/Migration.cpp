/*
 * Turns profile records stored as XML into JSON under the same keys, converts XML resources into
 * packaged JSON defaults, and answers whether a save exists in the current storage or in the older
 * folder. XML is read into a fresh record first and copied over the caller's record only once it
 * is accepted. The stored conversion gathers the records that read in full and writes them as one
 * batch; text that failed or read only in part stays as it is. Storage comes from Local once that
 * is open, otherwise from one chosen here.
 */
#include "data/Migration.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "data/Local.h"
#include "data/RecordSet.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "engine/io/Xml.h"

namespace Brindle {

namespace fs = std::filesystem;
using engine::Files;
using engine::Log;

namespace {
constexpr const char* kStoreFolder = "PantrelData";
constexpr const char* kCorvaneFolder = "Data";
}  // namespace

std::string MigrateXMLToJson::dataPath;
std::string MigrateXMLToJson::resourcePath;

void MigrateXMLToJson::setPaths() {
    dataPath = (fs::path(engine::Application::persistentDataPath) / kStoreFolder).string();
    resourcePath = "Pantrel";
}

bool MigrateXMLToJson::IsXML(const std::string& text) { return engine::Xml::IsDocument(text); }

bool MigrateXMLToJson::Read(PantrelObject& fresh, const std::string& xml, std::string* error,
                            engine::ReadReport* report) {
    std::string root;
    auto j = engine::Xml::ReadAsJson(xml, fresh.Schema(), &root, report);
    if (!j) {
        if (error) *error = "not an XML document";
        return false;
    }
    // A different root name is only a warning: the members are still read by the record's own
    // schema.
    if (root != fresh.ClassName())
        Log::Warning(std::string(fresh.ClassName()) + ": XML root element is '" + root + "'");
    fresh.FromJson(*j, report);
    return true;
}

bool MigrateXMLToJson::Init(PantrelObject& record, const std::string& xml, std::string* error,
                            engine::ReadReport* problems) {
    auto fresh = record.NewOfSameClass();
    engine::ReadReport report;
    if (!Read(*fresh, xml, error, &report)) return false;
    // Two kinds of trouble part here. A refused list fails the whole read; other members that
    // could not be read are only logged and reported, and the result is still true, so a caller
    // that must not lose data has to check the problems as well.
    if (!report.refused.empty()) {
        if (error) *error = "beyond its limits (" + report.refused + ")";
        return false;
    }
    if (!report.ok()) Log::Warning(std::string(record.ClassName()) + " (XML): " + report.Summary());
    if (problems) problems->take(report);
    record.AssignFields(*fresh);
    return true;
}

bool MigrateXMLToJson::MigrateXML(const std::string& xml, PantrelObject& record) {
    return IsXML(xml) && Init(record, xml);
}

namespace {
// The storage of this platform: the record store's once it is open, else one chosen now.
RecordStorage& storage() {
    if (RecordStorage* s = Local::Storage()) return *s;
    static std::unique_ptr<RecordStorage> early;
    // Each call made before the store is open replaces the previous object, so a returned
    // reference must not be kept past the next call.
    early = RecordStorage::ForPlatform();
    return *early;
}
}  // namespace

std::string MigrateXMLToJson::GetString(const PantrelObject& record) {
    return storage().Read(record.ClassName()).value_or("");
}

bool MigrateXMLToJson::Write(PantrelObject& record) {
    const std::string key = record.ClassName();
    Log::Info(key + " is touched, save");
    return storage().Write(key, record.GetJson());
}

std::string MigrateXMLToJson::ReadFromResources(const std::string& path, const std::string& className) {
    return engine::Resources::LoadText(path + "/" + className).value_or("");
}

bool MigrateXMLToJson::IsXMLAndMigrate() {
    setPaths();
    std::vector<std::unique_ptr<PantrelObject>> records;
    for (const auto& c : ProfileClasses()) records.push_back(c.make());
    // These point into the list above, which owns the records and must live until their texts have
    // been taken.
    std::vector<PantrelObject*> converted;
    for (auto& r : records) {
        std::string text = GetString(*r);
        // JSON text and missing text both stop here, so running the conversion again leaves
        // converted records alone.
        if (!IsXML(text)) continue;
        std::string error;
        engine::ReadReport problems;
        if (!Init(*r, text, &error, &problems)) {
            Log::Warning(std::string(r->ClassName()) + ": stored XML cannot be read (" + error + ")");
        } else if (!problems.ok()) {
            // Converting would replace the text with what could be read of it;
            // the store reads it as XML instead and keeps it aside.
            Log::Warning(std::string(r->ClassName()) + ": stored XML read only in part; it is not converted");
        } else {
            converted.push_back(r.get());
        }
    }
    // Here false means that nothing qualified; a failed batch write below returns false too, so
    // the result alone does not tell the two apart.
    if (converted.empty()) return false;

    // All conversions land together (where the storage can): it holds either the old XML or the new JSON.
    std::vector<std::pair<std::string, std::string>> texts;
    for (auto* r : converted) {
        Log::Info(std::string(r->ClassName()) + " is touched, save");
        texts.emplace_back(r->ClassName(), r->GetJson());
    }
    if (!storage().WriteAll(texts)) {
        Log::Error("the stored XML records could not be converted; they are read as XML this run");
        return false;
    }
    return true;
}

namespace {
void convertResources(const std::vector<RecordClass>& classes) {
    const std::string out = (fs::path(engine::Application::resourcesPath) / "Pantrel").string();
    for (const auto& c : classes) {
        Log::Info(c.name);
        std::string text = MigrateXMLToJson::ReadFromResources("Pantrel/XML", c.name);
        // Classes without an XML source are skipped, which leaves an existing JSON default in
        // place.
        if (!MigrateXMLToJson::IsXML(text)) continue;
        auto r = c.make();
        if (!MigrateXMLToJson::Init(*r, text)) continue;
        std::ofstream f(fs::path(out) / (std::string(c.name) + ".json"), std::ios::binary | std::ios::trunc);
        // An open that failed leaves the stream in a failed state and this write does nothing, so
        // the test after it reports that case too.
        f << r->GetJson();
        if (f) Log::Info(std::string(c.name) + " was created");
        else Log::Error(std::string(c.name) + ": cannot write its packaged default");
    }
}
}  // namespace

void MigrateXMLToJson::ConvertXMLConfigToJson() { convertResources(ConfigClasses()); }
void MigrateXMLToJson::ConvertXMLProfileToJson() { convertResources(ProfileClasses()); }

// ---- MigrateToBrindle ----

std::string MigrateToBrindle::BrindledataPath;
std::string MigrateToBrindle::corvaneDataPath;

void MigrateToBrindle::SetDataPath() {
    BrindledataPath = (fs::path(engine::Application::persistentDataPath) / kStoreFolder).string();
    corvaneDataPath = (fs::path(engine::Application::persistentDataPath) / kCorvaneFolder).string();
}

bool MigrateToBrindle::IsHadInBrindle(const std::string& className) {
    SetDataPath();
    // The answer comes from the storage in use, by class name, not from the folder set above.
    return storage().Has(className);
}

bool MigrateToBrindle::IsHadInCorvane(const std::string& fileName) {
    if (corvaneDataPath.empty()) SetDataPath();
    // A refused name counts as a file that does not exist and does not reach the file check.
    if (!engine::Resources::IsSafePath(fileName)) return false;
    return Files::IsFile(std::string(kCorvaneFolder) + "/" + fileName);
}

}  // namespace Brindle
