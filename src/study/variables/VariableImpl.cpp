/*
 * Reads the shared fields of one variable from its dataset's index record, checks its name, and
 * loads the label, documentation and extended information on first request from study blocks whose
 * IDs the record gives. An ID of zero or less means no stored block; then the label is empty, the
 * documentation starts new and empty, and reading falls back to the dataset's default extended
 * information. Change notices from the documentation reach the dataset through
 * DocumentationChanged and Changed.
 */
#include "study/variables/VariableImpl.h"

#include "foundation/BlockManager.h"
#include "foundation/DataBuffer.h"
#include "foundation/File.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/Unicode.h"
#include "foundation/XmlElement.h"
#include "study/DatasetImpl.h"
#include "study/Exceptions.h"
#include "study/StudyImpl.h"
#include "study/variables/ExtendedVarInfo.h"
#include "study/variables/VariableDocumentation.h"
#include "study/variables/VariableDocumentationImpl.h"

namespace DravonoImpl {

// MID is set in the initializer list because Initialize finds the record through GetIndex, which
// looks the ID up in the dataset.
TVariableImpl::TVariableImpl(TDatasetImpl* Owner, int ID) : MOwner(Owner), MID(ID) {
    TRACK_MSG("TVariableImpl::TVariableImpl", std::to_string(ID));
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TVariableImpl::TVariableImpl");
    Initialize();
}

TVariableImpl::~TVariableImpl() = default;

int TVariableImpl::GetIndex() const {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TVariableImpl::GetIndex");
    return MOwner->GetVarIndex(MID);
}

void TVariableImpl::Initialize() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TVariableImpl::Initialize");
    // Each field is read at a fixed byte offset of the record; the name is checked right after it
    // is read, so a bad name raises before any other field is read.
    const TVarRecord record = MOwner->GetVarIndexRecord(GetIndex());
    // Read as every text of the study is: as well-formed UTF-8 (Unicode::ValidUTF8).
    MName.Assign(Unicode::UTF16ToUTF8(record.ReadWCStr(63, 32)));
    CheckVarName(MName);
    MType = static_cast<Dravono::TVariable::TType>(record.Read_uint8(4));
    MRecord = static_cast<std::int32_t>(record.Read_uint32(141));
    MStartPos = static_cast<std::int32_t>(record.Read_uint32(145));
    MWidth = static_cast<std::int32_t>(record.Read_uint32(149));
    MByte159 = record.Read_uint8(159);
    MLabelID = static_cast<std::int32_t>(record.Read_uint32(127));
    MDocumentationID = static_cast<std::int32_t>(record.Read_uint32(135));
    MExtendedVarInfoID = static_cast<std::int32_t>(record.Read_uint32(155));
}

namespace {

bool IsNameLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsNameUnit(char16_t c) {
    return IsNameLetter(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'#' || c == u'@' ||
           c == u'$';
}

} // namespace

// Checks run in order and the first failure raises: "" fails as empty, a 33-unit name as too long,
// "1Q" for its first character and "Q-1" for the hyphen, while "Q1_a" passes. Length counts UTF-16
// units, and any non-ASCII unit fails the character checks.
void TVariableImpl::CheckVarName(const TUnicode& Name) {
    const std::u16string name = Name.GetWide();
    if (name.empty())
        Dravono::InvalidFile("Name must at least contain one character.");
    if (name.size() > 32)
        Dravono::InvalidFile("Length of name exceeds the 32 characters limit.");
    if (!IsNameLetter(name[0]))
        Dravono::InvalidFile("The first character in the name must be one of the following: [a-z,A-Z].");
    for (std::size_t i = 1; i < name.size(); ++i)
        if (!IsNameUnit(name[i]))
            Dravono::InvalidFile("Characters in the name must be one of the following: [a-z,A-Z,0-9,.,_,#,@,$].");
}

const TUnicode& TVariableImpl::GetLabel() {
    if (!MLabel)
        LoadLabel();
    return *MLabel;
}

void TVariableImpl::LoadLabel() {
    TRACK("TVariableImpl::LoadLabel");
    INVARIANT(MLabel==NULL, "Label already loaded.", "TVariableImpl::LoadLabel");
    // With no label block the label is empty and the study file is not read.
    if (MLabelID <= 0) {
        MLabel = std::make_unique<TUnicode>();
        return;
    }
    TStudyImpl& study = MOwner->GetStudy();
    // The block info gives position and size in the study file; the bytes read there pass through
    // Unicode::ValidUTF8 before they are kept.
    FileUtils::TBlockInfo info = study.GetBlockInfo(MLabelID);
    MLabel =
        std::make_unique<TUnicode>(Unicode::ValidUTF8(study.GetFile().ReadString(info.GetPosition(), info.GetSize())));
}

Dravono::TVariableDocumentation& TVariableImpl::GetDocumentation() {
    if (!MDocumentation)
        LoadDocumentation();
    return *MDocumentation;
}

void TVariableImpl::LoadDocumentation() {
    TRACK("TVariableImpl::LoadDocumentation");
    INVARIANT(MDocumentation==NULL, "Documentation already loaded.", "TVariableImpl::LoadDocumentation");
    // Without a stored block the documentation starts empty and already read; with one, only the
    // VarDoc element is read now and its fields wait for their first request.
    if (MDocumentationID <= 0) {
        MDocumentation = std::make_unique<Dravono::TVariableDocumentation>(new TVariableDocumentationImpl(this));
    } else {
        std::unique_ptr<XML::TElement> element = MOwner->GetStudy().ReadXMLPart(MDocumentationID, "VarDoc");
        MDocumentation =
            std::make_unique<Dravono::TVariableDocumentation>(new TVariableDocumentationImpl(this, element.release()));
    }
    // Freshly loaded documentation counts as unchanged; DocumentationChanged sets the flag again.
    MDocumentationChanged = false;
}

TExtendedVarInfo& TVariableImpl::GetExtendedVarInfo() {
    if (!MExtendedVarInfo)
        LoadExtendedVarInfo();
    return *MExtendedVarInfo;
}

void TVariableImpl::LoadExtendedVarInfo() {
    TRACK("TVariableImpl::LoadExtendedVarInfo");
    INVARIANT(MExtendedVarInfo==NULL, "ExtendedVarInfo already loaded.", "TVariableImpl::LoadExtendedVarInfo");
    if (MExtendedVarInfoID <= 0) {
        MExtendedVarInfo = std::make_unique<TExtendedVarInfo>(this);
    } else {
        std::unique_ptr<XML::TElement> element = MOwner->GetStudy().ReadXMLPart(MExtendedVarInfoID, "ExtVarInf");
        MExtendedVarInfo = std::make_unique<TExtendedVarInfo>(this, element.release());
    }
}

const TExtendedVarInfo& TVariableImpl::ReadExtendedVarInfo() {
    // With nothing loaded and no stored block, the dataset's shared default answers, so read-only
    // callers such as IsGeographical make no object per variable; once GetExtendedVarInfo has made
    // one, that one answers.
    if (!MExtendedVarInfo && MExtendedVarInfoID <= 0)
        return MOwner->DefaultExtendedVarInfo();
    return GetExtendedVarInfo();
}

bool TVariableImpl::IsGeographical() { return ReadExtendedVarInfo().IsGeographical(); }

// True goes to the dataset's DocumentationChanged, false to its Changed; virtual variables are
// refused either way.
void TVariableImpl::Changed(bool DocumentationChanged) {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TVariableImpl::Changed");
    if (DocumentationChanged)
        MOwner->DocumentationChanged();
    else
        MOwner->Changed();
}

void TVariableImpl::DocumentationChanged() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TVariableImpl::DocumentationChanged");
    // The flag is set before the dataset is told.
    MDocumentationChanged = true;
    Changed(true);
}

} // namespace DravonoImpl
