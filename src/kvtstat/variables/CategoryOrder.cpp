/*
 * Keeps a category order as a row of slots: MSlots holds the texts, MLive marks the slots still in
 * use, MTree is a 1-based Fenwick tree of live counts, and MSlotsOf maps each value to its slots.
 * Appending pushes a slot and its tree node. Taking a value out clears its slot and lowers every
 * tree node covering it, leaving a hole. LiveBefore turns a slot into a position, and SlotAt turns
 * a position back into a slot. When holes exceed the live count by more than 64, the whole order
 * is rebuilt through Assign(Values()).
 */
#include "kvtstat/variables/CategoryOrder.h"

#include <algorithm>

namespace KVTstat {

namespace {

// The lowest set bit of i, from two's complement: 12 (1100) gives 4 (0100); 0 gives 0, so callers
// stop their loops before reaching it.
std::size_t LowBit(std::size_t i) { return i & (~i + 1); }

} // namespace

void TCategoryOrder::Assign(const std::vector<std::string>& values) {
    MSlots.clear();
    MLive.clear();
    // Node 0 is an unused placeholder that keeps the tree 1-based; slot s is counted by node s + 1
    // and the nodes above it.
    MTree.assign(1, 0);
    MSlotsOf.clear();
    MCount = 0;
    MSlots.reserve(values.size());
    for (const std::string& value : values)
        Append(value);
}

std::vector<std::string> TCategoryOrder::Values() const {
    std::vector<std::string> values;
    values.reserve(static_cast<std::size_t>(MCount));
    for (std::size_t slot = 0; slot < MSlots.size(); ++slot)
        if (MLive[slot])
            values.push_back(MSlots[slot]);
    return values;
}

// Sums the nodes along the prefix 1..slot, which counts the live slots below the 0-based slot. For
// slot 6, it adds MTree[6] (slots 5..6) and then MTree[4] (slots 1..4), and stops at 0.
int TCategoryOrder::LiveBefore(std::size_t slot) const {
    int count = 0;
    for (std::size_t i = slot; i > 0; i -= LowBit(i))
        count += MTree[i];
    return count;
}

std::size_t TCategoryOrder::SlotAt(int position) const {
    // Descends the tree to the last slot with at most Position live slots before it.
    std::size_t slot = 0;
    // The search finds the longest prefix holding fewer than position + 1 live slots; its length
    // is the 0-based slot of the wanted value. With live flags 1,0,1 and position 1, node 2 (count
    // 1 < 2) is taken, node 3 is not, and slot 2 is returned. The position is not range-checked.
    int left = position + 1;
    std::size_t step = 1;
    // Starts from the largest power of two not above the slot count, so each step halves the
    // range.
    while (step * 2 <= MSlots.size())
        step *= 2;
    for (; step > 0; step /= 2)
        if (slot + step <= MSlots.size() && MTree[slot + step] < left) {
            slot += step;
            left -= MTree[slot];
        }
    return slot;
}

int TCategoryOrder::IndexOf(const std::string& value) const {
    auto found = MSlotsOf.find(value);
    // Only the first slot is used; the live slots before it give its position.
    return found == MSlotsOf.end() ? -1 : LiveBefore(found->second.First);
}

std::size_t TCategoryOrder::PushSlot(const std::string& value) {
    const std::size_t slot = MSlots.size();
    MSlots.push_back(value);
    MLive.push_back(1);
    // The new node covers (n - lowbit(n), n]: the live slots before it in that range, and itself.
    const std::size_t n = slot + 1;
    // For n = 6, lowbit is 2, so the node covers 0-based slots 4 and 5. LiveBefore(5) -
    // LiveBefore(4) counts slot 4, and the +1 counts the new slot 5.
    MTree.push_back(LiveBefore(slot) - LiveBefore(n - LowBit(n)) + 1);
    ++MCount;
    return slot;
}

void TCategoryOrder::Append(const std::string& value) {
    const std::size_t slot = PushSlot(value);
    // Slots grow with each push, so a repeated value's More list stays ascending without sorting.
    auto [found, added] = MSlotsOf.try_emplace(value);
    if (added)
        found->second.First = slot;
    else
        found->second.More.push_back(slot);
}

void TCategoryOrder::Take(std::size_t slot) {
    // Only the slot and the tree change here; callers update MSlotsOf themselves.
    MLive[slot] = 0;
    MSlots[slot].clear();
    // Visits every node whose range covers the slot: the node slot + 1, then each parent reached
    // by adding its lowbit.
    for (std::size_t i = slot + 1; i < MTree.size(); i += LowBit(i))
        --MTree[i];
    --MCount;
}

void TCategoryOrder::MoveToEnd(const std::string& value) {
    auto found = MSlotsOf.find(value);
    if (found == MSlotsOf.end()) {
        Append(value);
        return;
    }
    // For a repeated value, the earliest remaining slot becomes First. The new slot is the highest
    // of all, so pushing it last keeps More ascending.
    TSlots& slots = found->second;
    Take(slots.First);
    if (slots.More.empty()) {
        slots.First = PushSlot(value);
    } else {
        slots.First = slots.More.front();
        slots.More.erase(slots.More.begin());
        slots.More.push_back(PushSlot(value));
    }
    CompactWhenSparse();
}

void TCategoryOrder::RemoveAll(const std::string& value) {
    auto found = MSlotsOf.find(value);
    if (found == MSlotsOf.end())
        return;
    Take(found->second.First);
    for (std::size_t slot : found->second.More)
        Take(slot);
    MSlotsOf.erase(found);
    CompactWhenSparse();
}

void TCategoryOrder::RenameAll(const std::string& from, const std::string& to) {
    if (from == to || !MSlotsOf.count(from))
        return;
    // The extracted node keeps the slot lists after the key is gone. The slot texts are rewritten
    // first, so they are right in both branches below.
    auto node = MSlotsOf.extract(from);
    MSlots[node.mapped().First] = to;
    for (std::size_t slot : node.mapped().More)
        MSlots[slot] = to;
    auto present = MSlotsOf.find(to);
    if (present == MSlotsOf.end()) {
        node.key() = to;
        MSlotsOf.insert(std::move(node));
        return;
    }
    // Merging the two slot lists and sorting them keeps First as the earliest position of the
    // merged value.
    std::vector<std::size_t> all{present->second.First};
    all.insert(all.end(), present->second.More.begin(), present->second.More.end());
    all.push_back(node.mapped().First);
    all.insert(all.end(), node.mapped().More.begin(), node.mapped().More.end());
    std::sort(all.begin(), all.end());
    present->second.First = all.front();
    present->second.More.assign(all.begin() + 1, all.end());
}

// Holes beyond the number of values are dropped in one pass, so that every
// slot is dropped at most once for each time it was filled.
void TCategoryOrder::CompactWhenSparse() {
    // Holes are size minus count. With 10 live values, the order is rebuilt only once the holes
    // exceed 74, so a rebuild always follows many removals.
    if (MSlots.size() - static_cast<std::size_t>(MCount) <= static_cast<std::size_t>(MCount) + 64)
        return;
    Assign(Values());
}

} // namespace KVTstat
