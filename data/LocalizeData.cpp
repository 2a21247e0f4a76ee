#include "data/LocalizeData.h"

#include <sstream>

#include <pugixml.hpp>

namespace Brindle {

bool LocalizeData::Init(const std::string& xml, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) return fail(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
    pugi::xml_node root = doc.child("LocalizeData");
    if (!root) return fail("the root element is not LocalizeData");
    pugi::xml_node list = root.child("List");
    if (!list) return fail("LocalizeData has no List");
    std::vector<TextData> rows;
    for (pugi::xml_node t = list.child("Text"); t; t = t.next_sibling("Text")) {
        pugi::xml_attribute id = t.attribute("ID");
        if (!id || std::string(id.value()).empty())
            return fail("a Text without an ID after " + std::to_string(rows.size()) + " rows");
        rows.emplace_back(id.value(), t.child("EN").text().get(), t.child("TH").text().get());
    }
    textList = std::move(rows);
    return true;
}

void LocalizeData::Init() { textList.emplace_back("welcome", "English", "Thai"); }

std::string LocalizeData::GetXML() const {
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("LocalizeData").append_child("List");
    for (const auto& row : textList) {
        pugi::xml_node t = list.append_child("Text");
        t.append_attribute("ID").set_value(row.ID.c_str());
        t.append_child("EN").text().set(row.EN.c_str());
        t.append_child("TH").text().set(row.TH.c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}

}  // namespace Brindle
