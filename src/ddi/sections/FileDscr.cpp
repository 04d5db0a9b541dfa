/*
 * Writes one "fileDscr" per dataset in index order. Each carries the ID "F" plus the dataset ID,
 * and a URI that points to the dataset inside the study file. Its "fileTxt" holds the data-file
 * name with the caller's extension, a relational structure only when the dataset has relations or
 * keys, and the case and variable counts. The description's texts follow, and its notes come last.
 */
#include "ddi/sections/FileDscr.h"

#include "ddi/ElementWriters.h"
#include "ddi/Identifiers.h"
#include "foundation/FileName.h"
#include "foundation/XmlElement.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/docs/FileDescription.h"

#include <exception>

namespace DDI {

namespace {

// The study model admits only relations to other datasets of the study and
// keys that are variables of the dataset, so every reference names an
// element of the document.
std::string RelationsText(const Dravono::TDataset& dataset) {
    // The referenced dataset IDs become file IDs. Example: relations 3 and 5 give "F3 F5".
    std::vector<std::string> ids;
    for (int id : dataset.GetRelations())
        ids.push_back(FileID(id));
    return IDList(ids);
}

// The base keys, then the external keys, each in ascending order.
std::string KeyVarsText(const Dravono::TDataset& dataset) {
    std::vector<std::string> ids;
    // Example: base key {1} and external keys {4, 2} give "V1 V2 V4", because each set is already
    // ascending.
    for (const std::set<int>& keys : {dataset.GetBaseKeys(), dataset.GetExternalKeys()})
        for (int id : keys)
            ids.push_back(VariableID(id));
    return IDList(ids);
}

// Any one non-empty set of relations, base keys or external keys makes the dataset relational.
bool IsRelational(const Dravono::TDataset& dataset) {
    return !dataset.GetRelations().empty() || !dataset.GetBaseKeys().empty() || !dataset.GetExternalKeys().empty();
}

// File names are UTF-8 on this platform: the address and the data-file name
// carry their characters unchanged.
std::string StudyAddress(const Dravono::TStudy& study, const Dravono::TDataset& dataset,
                         const Dravono::TFileDescription& description) {
    // Example: a study file "s.ext" with a dataset at index 2 whose description names "persons"
    // gives "s.ext?Index=2&Name=persons".
    return study.GetDisplayFileName().GetNameWithExtension() + "?Index=" + std::to_string(dataset.GetIndex()) +
           "&Name=" + description.GetFileName().GetValue();
}

void WriteFileDscr(const Dravono::TStudy& study, const Dravono::TDataset& dataset,
                   const std::string& dataFileExtension, XML::TElement& codeBook) {
    const Dravono::TFileDescription& description = dataset.GetFileDescription();
    XML::TElement* fileDscr = codeBook.AddElement("fileDscr");
    // This is the same form that RelationsText produces, so the "recGrp" references of other
    // datasets point at this element.
    fileDscr->AddAttribute("ID", FileID(dataset.GetID()));
    fileDscr->AddAttribute("URI", StudyAddress(study, dataset, description));

    XML::TElement* fileTxt = fileDscr->AddElement("fileTxt");
    AddTextElement(*fileTxt, "fileName", GetDataFileName(description.GetFileName().GetValue(), dataFileExtension));
    WriteLinkedText(*fileTxt, "fileCont", description.GetFileContents());
    if (IsRelational(dataset)) {
        XML::TElement* fileStrc = fileTxt->AddElement("fileStrc");
        fileStrc->AddAttribute("type", "relational");
        XML::TElement* recGrp = fileStrc->AddElement("recGrp");
        // An empty list leaves its attribute out. A dataset with keys but no relations therefore
        // gets only "keyvar".
        AddAttributeIfSet(*recGrp, "recGrp", RelationsText(dataset));
        AddAttributeIfSet(*recGrp, "keyvar", KeyVarsText(dataset));
    }
    XML::TElement* dimensns = fileTxt->AddElement("dimensns");
    dimensns->AddElement("caseQnty", std::to_string(dataset.CaseCount()));
    dimensns->AddElement("varQnty", std::to_string(dataset.VarCount()));
    // The file type names the study's version number after the format name.
    fileTxt->AddElement("fileType", "Dravono " + std::to_string(study.GetVersion()));
    WriteLinkedText(*fileTxt, "filePlac", description.GetProductionPlace());
    WriteLinkedText(*fileTxt, "dataChck", description.GetProcessingChecks());
    WriteLinkedText(*fileTxt, "ProcStat", description.GetProcessingStatus());
    WriteLinkedText(*fileTxt, "dataMsng", description.GetMissingData());
    WriteVerStmt(*fileTxt, description.GetVersion());
    // The notes belong to "fileDscr" itself, not to "fileTxt", so they follow the whole "fileTxt"
    // element.
    WriteLinkedText(*fileDscr, "notes", description.GetNotes());
}

} // namespace

TUnicode GetDataFileName(const std::string& fileName, const std::string& extension) {
    // Any std::exception raised while parsing the name or setting its extension gives the fixed
    // name "Illegal.FileName" instead, so the export continues.
    try {
        FileUtils::TFileName name(fileName);
        name.SetExtension(extension);
        return TUnicode(name.GetNameWithExtension());
    } catch (const std::exception&) {
        return TUnicode("Illegal.FileName");
    }
}

void WriteFileDscrs(const Dravono::TStudy& study, const std::string& dataFileExtension, const TParams&,
                    XML::TElement& codeBook) {
    // The descriptions are appended after whatever codeBook already holds, one per dataset, in the
    // study's dataset order.
    for (int i = 0; i < study.DatasetCount(); ++i)
        WriteFileDscr(study, study.GetDatasetAtIndex(i), dataFileExtension, codeBook);
}

} // namespace DDI
