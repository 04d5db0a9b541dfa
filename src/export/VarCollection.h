#pragma once

#include "export/VarDesc.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace KVTstatExport {

// The conversion descriptions of an export, numbered from 1 in dataset order,
// and the description that is current. Descriptions never move in memory:
// a reference from CurrentDesc or Desc stays valid until Clear.
class VarCollection {
public:
    VarCollection() = default;
    VarCollection(const VarCollection&) = delete;
    VarCollection& operator=(const VarCollection&) = delete;
    // The descriptions of a wide export are freed on the freeing thread.
    virtual ~VarCollection();

    // The number of descriptions.
    virtual int SelectedVarCount();
    // CaseCount.
    virtual int SelectedCaseCount();
    virtual bool IsVarSelected(int number);

    // Makes description Number current; 0 on success. 1 for 0, and for a number
    // beyond the last description unless AutoCreate adds empty ones up to it.
    // Inline: the run loop makes a description current for every value.
    int SetCurrent(std::uint32_t number) {
        if (number == 0 || number > MDescs.size())
            return SetCurrentBeyondEnd(number);
        MCurrent = number;
        return 0;
    }
    std::uint32_t GetCurrent() const { return MCurrent; }
    // The current description; one must have been made current.
    VarDesc& CurrentDesc() { return *MDescs[MCurrent - 1]; }
    // Description Number, from 1.
    VarDesc& Desc(std::uint32_t number) { return *MDescs.at(number - 1); }
    const VarDesc& Desc(std::uint32_t number) const { return *MDescs.at(number - 1); }
    std::uint32_t DescCount() const { return static_cast<std::uint32_t>(MDescs.size()); }

    // Appends a description whose name is made legal and unique among the names
    // given so far (LegalName), and makes it current; always 0.
    int AddDesc(const std::string& name, const std::string& label);
    // True when no other description has description Number's name, compared
    // without regard to case; false for 0 and numbers beyond the last.
    bool IsNameUnique(std::uint32_t number) const;

    // Removes every description and the names they were given; the current
    // position and the other members keep their values.
    void Clear();
    void SetCaseCount(std::int32_t count) { MCaseCount = count; }
    std::int32_t GetCaseCount() const { return MCaseCount; }
    void SetAutoCreate(bool value) { MAutoCreate = value; }
    bool GetAutoCreate() const { return MAutoCreate; }

    // Dataset-level documentation texts (UTF-8).
    std::vector<std::string> DatasetTexts;

private:
    int SetCurrentBeyondEnd(std::uint32_t number);
    // The KVTstat name rule applied to the name proposed for the next
    // description: trimmed, cut to 32 characters, leading non-letters and
    // characters other than letters, digits and . _ # @ $ dropped; an empty or
    // used name becomes "V" and the next free number from the description's
    // position on.
    std::string LegalName(const std::string& name);

    std::vector<std::unique_ptr<VarDesc>> MDescs;
    std::uint32_t MCurrent = 0;
    bool MAutoCreate = false;
    std::int32_t MCaseCount = 0;
    // Upper-cased, asked once per variable. Keyed by file values: ordered
    // (CONTRIBUTING.md).
    std::set<std::string> MUsedNames;
    std::size_t MNextNumber = 1; // where the search for a free "V" number goes on
};

} // namespace KVTstatExport
