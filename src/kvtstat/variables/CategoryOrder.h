#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace KVTstat {

// The order of a category set: value texts by position, a value possibly at
// several positions. Finding a position, taking a value out and moving it to
// the end cost O(log n), so that a set built category by category costs
// O(n log n), however long its order.
//
// Taken-out positions stay as holes until they outnumber the values; a tree
// of counts over the slots (a Fenwick tree) turns a position into a slot and
// back. Keyed by file values: ordered (CONTRIBUTING, "Tables keyed by file
// values").
class TCategoryOrder {
public:
    void Assign(const std::vector<std::string>& values);
    std::vector<std::string> Values() const;

    int Count() const { return MCount; }
    const std::string& At(int position) const { return MSlots[SlotAt(position)]; }
    // The first position of the value, -1 when it has none.
    int IndexOf(const std::string& value) const;

    void Append(const std::string& value);
    // Takes the value out of its first position and appends it.
    void MoveToEnd(const std::string& value);
    void RemoveAll(const std::string& value);
    void RenameAll(const std::string& from, const std::string& to);

private:
    std::size_t SlotAt(int position) const;
    int LiveBefore(std::size_t slot) const;
    void Take(std::size_t slot);
    // Appends a slot for the value without noting it in MSlotsOf.
    std::size_t PushSlot(const std::string& value);
    void CompactWhenSparse();

    // The slots of one value: the first, then any others ascending (a value
    // given twice in a loaded set).
    struct TSlots {
        std::size_t First = 0;
        std::vector<std::size_t> More;
    };

    std::vector<std::string> MSlots;
    std::vector<char> MLive;
    // MTree[i] counts the live slots in (i - lowbit(i), i], 1-based.
    std::vector<int> MTree{0};
    std::map<std::string, TSlots> MSlotsOf;
    int MCount = 0;
};

} // namespace KVTstat
