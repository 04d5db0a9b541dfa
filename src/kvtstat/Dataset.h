#pragma once

#include "kvtstat/variables/NewVarInfo.h"
#include "kvtstat/variables/Variable.h"

#include <set>
#include <string>
#include <vector>

namespace FileUtils {
class TFileName;
struct TFileTime;
} // namespace FileUtils

namespace KVTstat {

class TDatasetImpl;
class TDocumentDescription;
class TStudyDescription;
class TFileDescription;
class TOtherMaterials;
class TVarGroups;

// One KVTstat dataset file. The handle owns its implementation and forwards
// every call to it.
//
// Whoever writes a dataset saves it by calling Save and checks the result: the
// destructor never throws and never looks at a request to stop. It saves what
// is left unsaved as well as it can, but not while an exception is in flight,
// not once a stop was requested and not after Abandon, and says nothing when
// that fails; the file, its lock and the memory are released in every case.
class TDataset {
public:
    // Opens an existing dataset file, read-only or for writing.
    TDataset(const FileUtils::TFileName& name, bool readOnly);
    // Creates a new dataset file of type 1 or 4; an existing file is refused.
    TDataset(const FileUtils::TFileName& name, int type);
    ~TDataset();
    TDataset(const TDataset&) = delete;
    TDataset& operator=(const TDataset&) = delete;

    // The two-phase save; false when the file could not take it.
    bool Save();
    // For a file that is deleted after this object: its destruction then saves
    // nothing, and the file is left incomplete.
    void Abandon();
    int GetType() const;
    bool IsReadOnly() const;
    FileUtils::TFileTime GetLastWriteTime() const;

    TDocumentDescription& GetDocumentDescription();
    const TDocumentDescription& GetDocumentDescription() const;
    TStudyDescription& GetStudyDescription();
    const TStudyDescription& GetStudyDescription() const;
    TFileDescription& GetFileDescription();
    const TFileDescription& GetFileDescription() const;
    TOtherMaterials& GetOtherMaterials();
    const TOtherMaterials& GetOtherMaterials() const;
    // The variable groups, loaded on first use; the dataset keeps ownership.
    TVarGroups& GetVarGroups();

    // The dataset's weight variables: stored numeric variables without weights
    // of their own. Their use counts follow every change.
    void SetWeighting(const std::set<std::string>& names);
    std::set<std::string> GetWeighting() const;
    // The name must be a stored variable of the dataset.
    void SetDefaultMapVariable(const std::string& name);

    int VariableCount() const;
    int CaseCount() const;
    // The documentation text of a case; empty when the case has none.
    std::string GetCaseDocumentation(int index) const;
    bool IsVirtualVariable(const std::string& name) const;
    // Names are compared upper-cased.
    bool HasVariable(const std::string& name) const;
    int GetVariableIndex(const std::string& name) const;

    // Appends one variable per description; false when the file cannot grow.
    // Initialise sets the values of the present cases to missing (the
    // dynamic-string values are always made empty).
    bool AddVariables(const TNewVarInfoList& list, bool initialise);
    // Appends Count cases; false when the file cannot grow.
    bool AddCases(int count, bool initialise);
    // The handles stay valid while the dataset exists; the dataset owns them.
    TVariable* GetVariable(int index);
    const TVariable* GetVariable(int index) const;
    TVariable* GetVariable(const std::string& name);
    const TVariable* GetVariable(const std::string& name) const;
    // TVariable::TType of a variable.
    int GetVariableType(int index) const;
    // A read-only dataset forgets what variable Index has read from its
    // blocks (label, documentation, extended information, value labels) until
    // they are asked for again, so that a pass over many variables holds only
    // the one at hand. References to those parts taken before become invalid.
    // A writable dataset keeps everything.
    void ReleaseVariableParts(int index);
    // A read-only dataset forgets the handle of variable Index with all it
    // has read; the next GetVariable builds a new one. Pointers to the old
    // handle become invalid. A writable dataset keeps its handles.
    void ReleaseVariable(int index);
    // A writable dataset writes the case values of variable Index back,
    // packs the pieces its next save stores of it (label, documentation,
    // extended information, value labels) and forgets the handle, so that a
    // copy of many variables holds only the one at hand. Until that save the
    // variable's type is known but GetVariable refuses it. Dynamic-string
    // variables, and every variable of a read-only dataset, keep their handles.
    void SettleVariable(int index);
    bool IsNumericVariable(int index) const;
    bool IsNumericVariable(const std::string& name) const;
    TNumericVariable* GetNumericVariable(int index) const;
    TFixedStringVariable* GetFixedStringVariable(int index) const;
    TDynamicStringVariable* GetDynamicStringVariable(int index) const;
    TDateVariable* GetDateVariable(int index) const;

    // The implementation, for the classes of the dataset module.
    TDatasetImpl& GetImpl() { return *MImpl; }
    const TDatasetImpl& GetImpl() const { return *MImpl; }

private:
    TDatasetImpl* MImpl;
};

// The names of the variables from the first named one to the second, in index
// order, whichever of the two comes first in the dataset.
std::vector<std::string> GetVariableNamesBetween(const TDataset& dataset, const std::string& first,
                                                 const std::string& last);

} // namespace KVTstat
