/*
 * Keeps an export's variable descriptions in dataset order, each owned through a unique_ptr so
 * that references to it stay valid while the vector grows. Each description gets a name that
 * follows the name rule and differs, ignoring case, from every name given since the last Clear.
 * AddDesc passes the proposed name through LegalName, records its upper-cased form in MUsedNames
 * and makes the new description current. MNextNumber carries the "V" number search from one call
 * to the next until Clear resets it.
 */
#include "export/VarCollection.h"

#include "foundation/LateRelease.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <strings.h>

namespace KVTstatExport {

VarCollection::~VarCollection() {
    // The vector and the name set are moved into Memory::ReleaseLater instead of being freed in
    // this destructor.
    Memory::ReleaseLater(std::move(MDescs));
    Memory::ReleaseLater(std::move(MUsedNames));
}

namespace {

constexpr std::size_t MaxNameLength = 32;

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsNameCharacter(unsigned char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '#' || c == '@' || c == '$';
}

} // namespace

int VarCollection::SelectedVarCount() { return static_cast<int>(MDescs.size()); }

int VarCollection::SelectedCaseCount() { return MCaseCount; }

bool VarCollection::IsVarSelected(int) { return true; }

int VarCollection::SetCurrentBeyondEnd(std::uint32_t number) {
    if (number == 0 || !MAutoCreate)
        return 1;
    // Each added description proposes an empty name and so gets a "V" name: asking for number 3
    // with one description present adds V2 and V3 when both are free.
    while (MDescs.size() < number)
        AddDesc("", "");
    MCurrent = number;
    return 0;
}

std::string VarCollection::LegalName(const std::string& proposed) {
    // The cut to 32 bytes comes before the filter, so dropped characters free no room for later
    // ones.
    std::string cut = Trim(proposed).substr(0, MaxNameLength);
    std::string name;
    for (unsigned char c : cut) {
        // Characters before the first ASCII letter are skipped; every byte of a multibyte UTF-8
        // character is dropped.
        if (name.empty() ? IsAsciiLetter(c) : IsNameCharacter(c))
            name += static_cast<char>(c);
    }
    // Names are compared upper-cased, so "age" is refused once "AGE" is taken.
    if (!name.empty() && !MUsedNames.count(UpperAscii(name)))
        return name;
    // Every number from the last one given up to it was taken then and
    // stays taken, so the search goes on from there: names chosen to block
    // the numbers cost no search over them again.
    std::size_t number = std::max(MDescs.size() + 1, MNextNumber);
    do {
        // "V" and digits are already upper case, so the generated name can be looked up in
        // MUsedNames as it is.
        name = "V" + std::to_string(number++);
    } while (MUsedNames.count(name));
    MNextNumber = number;
    return name;
}

int VarCollection::AddDesc(const std::string& name, const std::string& label) {
    std::string legal = LegalName(name);
    MDescs.push_back(std::make_unique<VarDesc>(legal, label));
    MUsedNames.insert(UpperAscii(legal));
    MCurrent = static_cast<std::uint32_t>(MDescs.size());
    return 0;
}

bool VarCollection::IsNameUnique(std::uint32_t number) const {
    if (number == 0 || number > MDescs.size())
        return false;
    const std::string& name = MDescs[number - 1]->Name;
    for (std::size_t i = 0; i < MDescs.size(); ++i)
        if (i != number - 1 && ::strcasecmp(MDescs[i]->Name.c_str(), name.c_str()) == 0)
            return false;
    return true;
}

// MCurrent is left unchanged, so it can name a description that no longer exists until SetCurrent
// is called again.
void VarCollection::Clear() {
    MDescs.clear();
    MUsedNames.clear();
    MNextNumber = 1;
}

} // namespace KVTstatExport
