#pragma once
// The older saves: records that earlier versions stored as XML text (same keys
// in the preference store, or ".xml" files in the editor's folder), and the save
// files of the older back end in the data folder's "Data" folder.
#include <string>

#include "data/Pantrel.h"

namespace Brindle {

class MigrateXMLToJson {
public:
    static std::string dataPath;      // the store's file folder (PantrelData)
    static std::string resourcePath;  // "Pantrel"

    // Converts XML text of the preference store (or the editor's folder) to
    // JSON under the same keys; true when anything was converted.
    static bool IsXMLAndMigrate();
    // The record's stored text for the conversion, or "".
    static std::string GetString(const PantrelObject& record);
    // True when the text is not empty and is one well-formed XML document.
    static bool IsXML(const std::string& text);
    // Reads the XML form of the record's class into a fresh record and copies
    // its fields into `record`. False (record untouched) when it is not XML or
    // holds a list beyond its limit.
    // `problems` gets the members that could not be read.
    static bool Init(PantrelObject& record, const std::string& xml, std::string* error = nullptr,
                     engine::ReadReport* problems = nullptr);
    // Reads XML text into a freshly built record, every problem into `report`
    // (a list beyond its limit included); false when it is no XML document.
    static bool Read(PantrelObject& fresh, const std::string& xml, std::string* error, engine::ReadReport* report);
    // Init when the text is XML.
    static bool MigrateXML(const std::string& xml, PantrelObject& record);
    // Stores the record's JSON under its class name; false when it could not be written.
    static bool Write(PantrelObject& record);
    static std::string ReadFromResources(const std::string& path, const std::string& className);
    // Development tools: "Pantrel/XML/<Class>" resources converted into
    // "Pantrel/<Class>.json" files of the packaged resources folder.
    static void ConvertXMLConfigToJson();
    static void ConvertXMLProfileToJson();

private:
    static void setPaths();
};

class MigrateToBrindle {
public:
    static std::string BrindledataPath;  // the store's file folder (PantrelData)
    static std::string corvaneDataPath;  // the older back end's folder, "Data"
    static void SetDataPath();
    // Whether the store already holds text for the record's class.
    static bool IsHadInBrindle(const PantrelObject& record) { return IsHadInBrindle(std::string(record.ClassName())); }
    static bool IsHadInBrindle(const std::string& className);
    // Whether the file exists in the older back end's folder.
    static bool IsHadInCorvane(const std::string& fileName);
};

}  // namespace Brindle
