/*
 * Forwards each public dataset call to the TDatasetImpl that the handle creates in its constructor
 * and deletes in its destructor, so the handle holds no state but that pointer. The two
 * constructors differ only in which implementation constructor they pick: a bool argument opens an
 * existing file, an int argument creates a new one of that type. GetVariableNamesBetween is the
 * only function here that does work of its own: it resolves both names to indices and reads each
 * name in between back through the implementation.
 */
#include "kvtstat/Dataset.h"

#include "foundation/File.h"
#include "kvtstat/DatasetImpl.h"

#include <utility>

namespace KVTstat {

// Overload resolution picks the constructor by argument type: true or false selects opening, so a
// bool passed here never creates a file, and only an int reaches the creating constructor.
TDataset::TDataset(const FileUtils::TFileName& name, bool readOnly) : MImpl(new TDatasetImpl(this, name, readOnly)) {}

TDataset::TDataset(const FileUtils::TFileName& name, int type) : MImpl(new TDatasetImpl(this, name, type)) {}

// Copying is deleted, so each implementation is reached by one handle and deleted once; its
// destructor runs the save on close and releases the file and its lock.
TDataset::~TDataset() { delete MImpl; }

bool TDataset::Save() { return MImpl->Save(); }
void TDataset::Abandon() { MImpl->Abandon(); }
int TDataset::GetType() const { return MImpl->GetType(); }
bool TDataset::IsReadOnly() const { return MImpl->IsReadOnly(); }
FileUtils::TFileTime TDataset::GetLastWriteTime() const { return MImpl->GetLastWriteTime(); }

TDocumentDescription& TDataset::GetDocumentDescription() { return MImpl->GetDocumentDescription(); }
const TDocumentDescription& TDataset::GetDocumentDescription() const { return MImpl->GetDocumentDescription(); }
TStudyDescription& TDataset::GetStudyDescription() { return MImpl->GetStudyDescription(); }
const TStudyDescription& TDataset::GetStudyDescription() const { return MImpl->GetStudyDescription(); }
TFileDescription& TDataset::GetFileDescription() { return MImpl->GetFileDescription(); }
const TFileDescription& TDataset::GetFileDescription() const { return MImpl->GetFileDescription(); }
TOtherMaterials& TDataset::GetOtherMaterials() { return MImpl->GetOtherMaterials(); }
const TOtherMaterials& TDataset::GetOtherMaterials() const { return MImpl->GetOtherMaterials(); }
// Only a non-const accessor exists for the groups, because the first call loads them into the
// implementation.
TVarGroups& TDataset::GetVarGroups() { return MImpl->GetVarGroups(); }

void TDataset::SetWeighting(const std::set<std::string>& names) { MImpl->SetWeighting(names); }
std::set<std::string> TDataset::GetWeighting() const { return MImpl->GetWeighting(); }
void TDataset::SetDefaultMapVariable(const std::string& name) { MImpl->SetDefaultMapVariable(name); }
std::string TDataset::GetCaseDocumentation(int index) const { return MImpl->GetCaseDocumentation(index); }

int TDataset::VariableCount() const { return MImpl->VariableCount(); }
int TDataset::CaseCount() const { return MImpl->CaseCount(); }
bool TDataset::IsVirtualVariable(const std::string& name) const { return MImpl->IsVirtualVariable(name); }
bool TDataset::HasVariable(const std::string& name) const { return MImpl->HasVariable(name); }
int TDataset::GetVariableIndex(const std::string& name) const { return MImpl->GetVariableIndex(name); }

bool TDataset::AddVariables(const TNewVarInfoList& list, bool initialise) {
    return MImpl->AddVariables(list, initialise);
}
bool TDataset::AddCases(int count, bool initialise) { return MImpl->AddCases(count, initialise); }
TVariable* TDataset::GetVariable(int index) { return MImpl->GetVariable(index); }
const TVariable* TDataset::GetVariable(int index) const { return MImpl->GetVariable(index); }
TVariable* TDataset::GetVariable(const std::string& name) { return MImpl->GetVariable(name); }
const TVariable* TDataset::GetVariable(const std::string& name) const { return MImpl->GetVariable(name); }
int TDataset::GetVariableType(int index) const { return MImpl->GetVariableType(index); }
void TDataset::ReleaseVariableParts(int index) { MImpl->ReleaseVariableParts(index); }
void TDataset::ReleaseVariable(int index) { MImpl->ReleaseVariable(index); }
void TDataset::SettleVariable(int index) { MImpl->SettleVariable(index); }
bool TDataset::IsNumericVariable(int index) const { return MImpl->IsNumericVariable(index); }
bool TDataset::IsNumericVariable(const std::string& name) const { return MImpl->IsNumericVariable(name); }
TNumericVariable* TDataset::GetNumericVariable(int index) const { return MImpl->GetNumericVariable(index); }
TFixedStringVariable* TDataset::GetFixedStringVariable(int index) const { return MImpl->GetFixedStringVariable(index); }
TDynamicStringVariable* TDataset::GetDynamicStringVariable(int index) const {
    return MImpl->GetDynamicStringVariable(index);
}
TDateVariable* TDataset::GetDateVariable(int index) const { return MImpl->GetDateVariable(index); }

// An unknown name makes GetVariableIndex raise, so both names must exist. The swap makes the range
// inclusive at both ends whatever the order: with first at index 7 and last at index 3, the loop
// yields the names at 3, 4, 5, 6 and 7. Two equal names yield a single name.
std::vector<std::string> GetVariableNamesBetween(const TDataset& dataset, const std::string& first,
                                                 const std::string& last) {
    int from = dataset.GetVariableIndex(first);
    int to = dataset.GetVariableIndex(last);
    if (to < from)
        std::swap(from, to);
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i)
        names.push_back(dataset.GetImpl().GetVariableName(i));
    return names;
}

} // namespace KVTstat
