/*
 * Converts a text table between its XML form and rows in memory; GetXML writes the same elements
 * and attribute that Init reads, so the two must change together.
 */
#include "data/LocalizeData.h"

#include "engine/io/Xml.h"

namespace Brindle {

bool LocalizeData::Init(const std::string& xml, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::string why;
    auto root = engine::Xml::Parse(xml, &why);
    if (!root) return fail(why);
    if (root->name != "LocalizeData") return fail("the root element is not LocalizeData");
    const engine::XmlElement* list = root->Child("List");
    if (!list) return fail("LocalizeData has no List");
    // Rows are collected in a local list and moved in only at the end, so a failure halfway leaves
    // the old table in place.
    std::vector<TextData> rows;
    for (const engine::XmlElement& t : list->children) {
        if (t.name != "Text") continue;
        auto id = t.Attribute("ID");
        if (!id || id->empty()) return fail("a Text without an ID after " + std::to_string(rows.size()) + " rows");
        rows.emplace_back(*id, t.ChildText("EN"), t.ChildText("TH"));
    }
    textList = std::move(rows);
    return true;
}

// Appends to whatever rows exist, unlike the XML overload, which replaces them.
void LocalizeData::Init() { textList.emplace_back("welcome", "English", "Thai"); }

std::string LocalizeData::GetXML() const {
    engine::XmlElement root;
    root.name = "LocalizeData";
    engine::XmlElement& list = root.Add("List");
    for (const auto& row : textList) {
        engine::XmlElement& t = list.Add("Text");
        t.attributes.emplace_back("ID", row.ID);
        t.Add("EN", row.EN);
        t.Add("TH", row.TH);
    }
    return engine::Xml::Write(root);
}

}  // namespace Brindle
