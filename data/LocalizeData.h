#pragma once
// One packaged text table: rows of a key and its English and Thai texts.
//
//   <LocalizeData>
//     <List>
//       <Text ID="EndDay"><EN>The day is over.</EN><TH>...</TH></Text>
//     </List>
//   </LocalizeData>
//
// A line break inside a text is written as the two characters \ and n.
#include <string>
#include <vector>

namespace Brindle {

struct TextData {
    std::string ID;
    std::string EN;
    std::string TH;
    TextData() = default;
    TextData(std::string id, std::string en, std::string th)
        : ID(std::move(id)), EN(std::move(en)), TH(std::move(th)) {}
};

class LocalizeData {
public:
    std::vector<TextData> textList;

    // Fills the record from XML text of the form above, replacing its rows.
    // False (with the reason in `error`, the record unchanged) when the text is
    // not well-formed XML or not of this form.
    bool Init(const std::string& xml, std::string* error = nullptr);
    // The sample row ("welcome", "English", "Thai").
    void Init();
    std::string GetXML() const;
};

}  // namespace Brindle
