#include "export/AutoRecode.h"

#include "foundation/Unicode.h"

#include <vector>

namespace KVTstatExport {

void AutoRecode::Add(const std::string& text) { MValues.emplace(text); }

void AutoRecode::AssignCodes() {
    if (MAssigned)
        return;
    std::int32_t code = MFirstCode;
    for (const ARValue& value : MValues)
        value.SetCode(code++);
    MAssigned = true;
}

std::int32_t AutoRecode::Lookup(const std::string& text) {
    AssignCodes();
    auto found = MValues.find(ARValue(text));
    return found == MValues.end() || !found->HasCode ? -1 : found->Code;
}

KVTstat::TCategories AutoRecode::ToCategories() {
    AssignCodes();
    std::vector<const ARValue*> byCode;
    for (const ARValue& value : MValues)
        if (value.HasCode)
            byCode.push_back(&value);
    // Codes follow the set's order, so the set's order is the code order.
    KVTstat::TCategories categories;
    for (const ARValue* value : byCode) {
        // A category label keeps its first 255 characters. The writers that
        // recode convert them to a single-byte encoding, where they take 255
        // bytes: a cut in bytes here would lose characters that fit there.
        std::string label = value->Text.substr(0, Unicode::UTF8CharactersLength(value->Text, 255));
        categories.Add(KVTstat::TCategory(static_cast<double>(value->Code), TUnicode(label)));
    }
    return categories;
}

} // namespace KVTstatExport
