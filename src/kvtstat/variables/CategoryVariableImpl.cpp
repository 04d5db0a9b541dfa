/*
 * Owns a category variable's value labels, created on first use, either empty or from the
 * documentation block named by MCategoriesBlock. An edit marks that block modified and tells the
 * dataset that documentation is pending. Saving takes two phases: PrepareCategories reserves room
 * for the packed Category element, then SaveCategories writes the block. PackCategories is an
 * alternative that packs the same bytes into a copy of the block. Labels are dropped only on a
 * read-only dataset, where they can be read again.
 */
#include "kvtstat/variables/CategoryVariableImpl.h"

#include "foundation/XmlElement.h"
#include "kvtstat/variables/CategoriesImpl.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/StoredXml.h"

namespace KVTstat {

ACategoryVariableImpl::~ACategoryVariableImpl() = default;

void ACategoryVariableImpl::CategoriesChanged() {
    MCategoriesBlock.Modified = true;
    GetDataset()->NotifyDocumentationPending();
}

void ACategoryVariableImpl::ReleaseCategories() {
    if (GetDataset()->IsReadOnly())
        MCategories.reset();
}

TCategories& ACategoryVariableImpl::GetCategories() {
    if (!MCategories) {
        std::unique_ptr<TCategoriesImpl> impl;
        // A block ID of zero or below means there are no stored labels, so the labels start empty.
        if (MCategoriesBlock.ID <= 0)
            impl = std::make_unique<TCategoriesImpl>(this);
        else
            impl = std::make_unique<TCategoriesImpl>(this, GetDataset()->ReadDocumentationBlock(MCategoriesBlock.ID));
        MCategories = std::make_unique<TCategories>(impl.release());
        // Labels that were just loaded match their block, so they need no save.
        MCategoriesBlock.Modified = false;
    }
    return *MCategories;
}

bool ACategoryVariableImpl::PrepareCategories() {
    // Labels that were never loaded, or that are unchanged, need no room; true lets the save go
    // on.
    if (!MCategories || !MCategoriesBlock.Modified)
        return true;
    const XML::TElement* element = MCategories->GetImpl().GetElement();
    // Without an element, the block is reserved for an empty string.
    return ReserveBlock(MCategoriesBlock, element ? PackDocumentation(*element) : std::string());
}

void ACategoryVariableImpl::PackCategories(std::vector<TVariableBlock>& blocks) {
    if (!MCategories || !MCategoriesBlock.Modified)
        return;
    const XML::TElement* element = MCategories->GetImpl().GetElement();
    blocks.push_back(PackedCopy(MCategoriesBlock, element ? PackDocumentation(*element) : std::string()));
}

bool ACategoryVariableImpl::SaveCategories() {
    // The case window is flushed before the early return, so it is written back even when the
    // labels did not change.
    FlushCaseBlock();
    if (!MCategories || !MCategoriesBlock.Modified)
        return true;
    return WriteBlock(MCategoriesBlock);
}

} // namespace KVTstat
