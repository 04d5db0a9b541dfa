#include "templates/TemplateEditItems.h"

#include "templates/TemplatesError.h"

#include <map>

// The value types that the field kinds hand in and out.
#include "study/LinkedText.h"
#include "study/LinkedTextList.h"
#include "study/ListParts.h"
#include "study/TimeSpans.h"

namespace Templates {

namespace {

[[noreturn]] void InvalidOp(const std::string& Message) {
    throw ETemplatesError(EXCEPTION_INFO("InvalidOp", Message));
}

// The study model does not yet lead from a study to its documentation parts,
// so the value operations of the fields cannot reach their model fields; they
// refuse instead of pretending to read or store anything.
[[noreturn]] void Unconnected(const std::string& ID) {
    InvalidOp("The field with ID='" + ID + "' is not connected to the study documentation model.");
}

// One accessor class per documentation field, named after its field ID.

class TDocumentDescriptionCitationAcknowledgmentsEdit : public TStudyAcknowledgmentsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Acknowledgments"; }
    void SetValue(TStudyPointer, const Dravono::TAcknowledgments&) const override { Unconnected(GetID()); }
    const Dravono::TAcknowledgments& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationAuthorsEdit : public TStudyAuthorsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Authors"; }
    void SetValue(TStudyPointer, const Dravono::TAuthors&) const override { Unconnected(GetID()); }
    const Dravono::TAuthors& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationBiblCitationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_BiblCitation"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationDistributorStatementContactsEdit : public TStudyContactsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_Contacts"; }
    void SetValue(TStudyPointer, const Dravono::TContacts&) const override { Unconnected(GetID()); }
    const Dravono::TContacts& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationDistributorStatementDepositDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_DepositDate"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationDistributorStatementDepositorAbbreviationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_DepositorAbbreviation"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationDistributorStatementDepositorAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_DepositorAffiliation"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationDistributorStatementDepositorNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_DepositorName"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationDistributorStatementDistributionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_DistributionDate"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationDistributorStatementDistributorsEdit : public TStudyDistributorsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_Distributors"; }
    void SetValue(TStudyPointer, const Dravono::TDistributors&) const override { Unconnected(GetID()); }
    const Dravono::TDistributors& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationHoldingsCallNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Holdings_CallNumber"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationHoldingsLocationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Holdings_Location"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationHoldingsTextEdit : public TStudyTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Holdings_Text"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationHoldingsURIEdit : public TStudyURIEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Holdings_URI"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Notes"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationProductionStatementCopyrightEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_ProductionStatement_Copyright"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationProductionStatementFundingsEdit : public TStudyFundingsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_ProductionStatement_Fundings"; }
    void SetValue(TStudyPointer, const Dravono::TFundings&) const override { Unconnected(GetID()); }
    const Dravono::TFundings& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationProductionStatementProducersEdit : public TStudyProducersEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_ProductionStatement_Producers"; }
    void SetValue(TStudyPointer, const Dravono::TProducers&) const override { Unconnected(GetID()); }
    const Dravono::TProducers& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationProductionStatementProductionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_ProductionStatement_ProductionDate"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationProductionStatementProductionPlaceEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_ProductionStatement_ProductionPlace"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationSeriesInformationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_SeriesInformation"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationSeriesNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_SeriesName"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationSeriesURIEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_SeriesURI"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationTitleStatementAlternativeTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_TitleStatement_AlternativeTitle"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationTitleStatementIDNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_TitleStatement_IDNumber"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationTitleStatementParallelTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_TitleStatement_ParallelTitle"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationTitleStatementSubTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_TitleStatement_SubTitle"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationTitleStatementTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_TitleStatement_Title"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationVersionAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Affiliation"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationVersionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Date"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationVersionNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Notes"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationVersionResponsibilityEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Responsibility"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationVersionTextEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Text"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionCitationVersionTypeEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Type"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceAcknowledgmentsEdit : public TStudyAcknowledgmentsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Acknowledgments"; }
    void SetValue(TStudyPointer, const Dravono::TAcknowledgments&) const override { Unconnected(GetID()); }
    const Dravono::TAcknowledgments& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceAuthorsEdit : public TStudyAuthorsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Authors"; }
    void SetValue(TStudyPointer, const Dravono::TAuthors&) const override { Unconnected(GetID()); }
    const Dravono::TAuthors& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceBiblCitationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_BiblCitation"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceDistributorStatementContactsEdit : public TStudyContactsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_Contacts"; }
    void SetValue(TStudyPointer, const Dravono::TContacts&) const override { Unconnected(GetID()); }
    const Dravono::TContacts& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceDistributorStatementDepositDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_DepositDate"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceDistributorStatementDepositorAbbreviationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_DepositorAbbreviation"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceDistributorStatementDepositorAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_DepositorAffiliation"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceDistributorStatementDepositorNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_DepositorName"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceDistributorStatementDistributionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_DistributionDate"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceDistributorStatementDistributorsEdit : public TStudyDistributorsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_Distributors"; }
    void SetValue(TStudyPointer, const Dravono::TDistributors&) const override { Unconnected(GetID()); }
    const Dravono::TDistributors& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceHoldingsCallNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Holdings_CallNumber"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceHoldingsLocationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Holdings_Location"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceHoldingsTextEdit : public TStudyTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Holdings_Text"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceHoldingsURIEdit : public TStudyURIEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Holdings_URI"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Notes"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceProductionStatementCopyrightEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_ProductionStatement_Copyright"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceProductionStatementFundingsEdit : public TStudyFundingsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_ProductionStatement_Fundings"; }
    void SetValue(TStudyPointer, const Dravono::TFundings&) const override { Unconnected(GetID()); }
    const Dravono::TFundings& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceProductionStatementProducersEdit : public TStudyProducersEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_ProductionStatement_Producers"; }
    void SetValue(TStudyPointer, const Dravono::TProducers&) const override { Unconnected(GetID()); }
    const Dravono::TProducers& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceProductionStatementProductionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_ProductionStatement_ProductionDate"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceProductionStatementProductionPlaceEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_ProductionStatement_ProductionPlace"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceSeriesInformationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_SeriesInformation"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceSeriesNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_SeriesName"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceSeriesURIEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_SeriesURI"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceTitleStatementAlternativeTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_TitleStatement_AlternativeTitle"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceTitleStatementIDNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_TitleStatement_IDNumber"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceTitleStatementParallelTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_TitleStatement_ParallelTitle"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceTitleStatementSubTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_TitleStatement_SubTitle"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceTitleStatementTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_TitleStatement_Title"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceVersionAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Affiliation"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceVersionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Date"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceVersionNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Notes"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceVersionResponsibilityEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Responsibility"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceVersionTextEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Text"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionDocSourceVersionTypeEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Type"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionGuideEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Guide"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Notes"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TDocumentDescriptionStatusEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Status"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TFileDescriptionFileContentsEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_FileContents"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TFileDescriptionMissingDataEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_MissingData"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TFileDescriptionNotesEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_Notes"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TFileDescriptionProcessingChecksEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_ProcessingChecks"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TFileDescriptionProcessingStatusEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_ProcessingStatus"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TFileDescriptionProductionPlaceEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_ProductionPlace"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TFileDescriptionVersionAffiliationEdit : public TDatasetAttributeEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Affiliation"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TFileDescriptionVersionDateEdit : public TDatasetDateEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Date"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TFileDescriptionVersionNotesEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Notes"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TFileDescriptionVersionResponsibilityEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Responsibility"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TFileDescriptionVersionTextEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Text"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TFileDescriptionVersionTypeEdit : public TDatasetAttributeEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Type"; }
    void SetValue(TStudyPointer, int /*DatasetID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*DatasetID*/) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsAvailabilityCompletenessEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_Completeness"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsAvailabilityExtentEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_Extent"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsAvailabilityFileCountEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_FileCount"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsAvailabilityMediaEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_Media"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsAvailabilityNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_Notes"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsAvailabilityOriginatingArchiveEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_OriginatingArchive"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsAvailabilityStatusEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_Status"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsAvailabilityStorageLocationsEdit : public TStudyStorageLocationsEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_StorageLocations"; }
    void SetValue(TStudyPointer, const Dravono::TStorageLocations&) const override { Unconnected(GetID()); }
    const Dravono::TStorageLocations& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Notes"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementCitationRequirementEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_CitationRequirement"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementConditionsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_Conditions"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationFormNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_ConfidentialityDeclaration_FormNumber"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationRequiredEdit : public TStudyBooleanEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_ConfidentialityDeclaration_Required"; }
    void SetValue(TStudyPointer, bool) const override { Unconnected(GetID()); }
    bool GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationTextEdit : public TStudyTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_ConfidentialityDeclaration_Text"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationURIEdit : public TStudyURIEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_ConfidentialityDeclaration_URI"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementContactsEdit : public TStudyContactsEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_Contacts"; }
    void SetValue(TStudyPointer, const Dravono::TContacts&) const override { Unconnected(GetID()); }
    const Dravono::TContacts& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementDepositRequirementEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_DepositRequirement"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementDisclaimerEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_Disclaimer"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementRestrictionsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_Restrictions"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsFormNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_SpecialPermissions_FormNumber"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsRequiredEdit : public TStudyBooleanEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_SpecialPermissions_Required"; }
    void SetValue(TStudyPointer, bool) const override { Unconnected(GetID()); }
    bool GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsTextEdit : public TStudyTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_SpecialPermissions_Text"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsURIEdit : public TStudyURIEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_SpecialPermissions_URI"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationAcknowledgmentsEdit : public TStudyAcknowledgmentsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Acknowledgments"; }
    void SetValue(TStudyPointer, const Dravono::TAcknowledgments&) const override { Unconnected(GetID()); }
    const Dravono::TAcknowledgments& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationAuthorsEdit : public TStudyAuthorsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Authors"; }
    void SetValue(TStudyPointer, const Dravono::TAuthors&) const override { Unconnected(GetID()); }
    const Dravono::TAuthors& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationBiblCitationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_BiblCitation"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationDistributorStatementContactsEdit : public TStudyContactsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_Contacts"; }
    void SetValue(TStudyPointer, const Dravono::TContacts&) const override { Unconnected(GetID()); }
    const Dravono::TContacts& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationDistributorStatementDepositDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_DepositDate"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationDistributorStatementDepositorAbbreviationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_DepositorAbbreviation"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationDistributorStatementDepositorAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_DepositorAffiliation"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationDistributorStatementDepositorNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_DepositorName"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationDistributorStatementDistributionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_DistributionDate"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationDistributorStatementDistributorsEdit : public TStudyDistributorsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_Distributors"; }
    void SetValue(TStudyPointer, const Dravono::TDistributors&) const override { Unconnected(GetID()); }
    const Dravono::TDistributors& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationHoldingsCallNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Holdings_CallNumber"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationHoldingsLocationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Holdings_Location"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationHoldingsTextEdit : public TStudyTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Holdings_Text"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationHoldingsURIEdit : public TStudyURIEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Holdings_URI"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Notes"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationProductionStatementCopyrightEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_ProductionStatement_Copyright"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationProductionStatementFundingsEdit : public TStudyFundingsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_ProductionStatement_Fundings"; }
    void SetValue(TStudyPointer, const Dravono::TFundings&) const override { Unconnected(GetID()); }
    const Dravono::TFundings& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationProductionStatementProducersEdit : public TStudyProducersEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_ProductionStatement_Producers"; }
    void SetValue(TStudyPointer, const Dravono::TProducers&) const override { Unconnected(GetID()); }
    const Dravono::TProducers& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationProductionStatementProductionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_ProductionStatement_ProductionDate"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationProductionStatementProductionPlaceEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_ProductionStatement_ProductionPlace"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationSeriesInformationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_SeriesInformation"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationSeriesNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_SeriesName"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationSeriesURIEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_SeriesURI"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationTitleStatementAlternativeTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_TitleStatement_AlternativeTitle"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationTitleStatementIDNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_TitleStatement_IDNumber"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationTitleStatementParallelTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_TitleStatement_ParallelTitle"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationTitleStatementSubTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_TitleStatement_SubTitle"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationTitleStatementTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_TitleStatement_Title"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationVersionAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Affiliation"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationVersionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Date"; }
    void SetValue(TStudyPointer, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationVersionNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Notes"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationVersionResponsibilityEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Responsibility"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationVersionTextEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Text"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionCitationVersionTypeEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Type"; }
    void SetValue(TStudyPointer, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyCleaningOperationsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_CleaningOperations"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyCollectionMethodEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_CollectionMethod"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyCollectionSituationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_CollectionSituation"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyControlOperationsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_ControlOperations"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyDataAppraisalEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_DataAppraisal"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyDataCollectorsEdit : public TStudyDataCollectorsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_DataCollectors"; }
    void SetValue(TStudyPointer, const Dravono::TDataCollectors&) const override { Unconnected(GetID()); }
    const Dravono::TDataCollectors& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyDeviationsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Deviations"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyFrequencyEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Frequency"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyMinimizeLossActionsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_MinimizeLossActions"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Notes"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyResearchInstrumentEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_ResearchInstrument"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyResponseRateEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_ResponseRate"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologySamplingEdit : public TStudyLinkedTextListEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Sampling"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedTextList&) const override { Unconnected(GetID()); }
    const Dravono::TLinkedTextList& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologySamplingErrorEstimatesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_SamplingErrorEstimates"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologySourcesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Sources"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyStudyClassEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_StudyClass"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyTimeMethodEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_TimeMethod"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionMethodologyWeightingEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Weighting"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeAbstractEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_Abstract"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeKeywordsEdit : public TStudyKeywordsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_Keywords"; }
    void SetValue(TStudyPointer, const Dravono::TKeywords&) const override { Unconnected(GetID()); }
    const Dravono::TKeywords& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_Notes"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeSummaryDataDescriptionAnalysisUnitEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_AnalysisUnit"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeSummaryDataDescriptionCollectionDatesEdit : public TStudyTimeSpansEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_CollectionDates"; }
    void SetValue(TStudyPointer, const Dravono::TTimeSpans&) const override { Unconnected(GetID()); }
    const Dravono::TTimeSpans& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeSummaryDataDescriptionCountriesEdit : public TStudyCountriesEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_Countries"; }
    void SetValue(TStudyPointer, const Dravono::TCountries&) const override { Unconnected(GetID()); }
    const Dravono::TCountries& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeSummaryDataDescriptionDataKindEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_DataKind"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeSummaryDataDescriptionGeographicCoverageEdit : public TStudyLinkedTextListEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_GeographicCoverage"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedTextList&) const override { Unconnected(GetID()); }
    const Dravono::TLinkedTextList& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeSummaryDataDescriptionGeographicUnitEdit : public TStudyLinkedTextListEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_GeographicUnit"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedTextList&) const override { Unconnected(GetID()); }
    const Dravono::TLinkedTextList& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeSummaryDataDescriptionTimePeriodsEdit : public TStudyTimeSpansEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_TimePeriods"; }
    void SetValue(TStudyPointer, const Dravono::TTimeSpans&) const override { Unconnected(GetID()); }
    const Dravono::TTimeSpans& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeSummaryDataDescriptionUniverseEdit : public TStudyLinkedTextListEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_Universe"; }
    void SetValue(TStudyPointer, const Dravono::TLinkedTextList&) const override { Unconnected(GetID()); }
    const Dravono::TLinkedTextList& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TStudyDescriptionScopeTopicClassificationsEdit : public TStudyKeywordsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_TopicClassifications"; }
    void SetValue(TStudyPointer, const Dravono::TKeywords&) const override { Unconnected(GetID()); }
    const Dravono::TKeywords& GetValue(TStudyPointer) const override { Unconnected(GetID()); }
};

class TVarDocAnalysisUnitEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_AnalysisUnit"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocCodingInstructionsEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_CodingInstructions"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocConceptsEdit : public TVarKeywordsEdit {
public:
    std::string GetID() const override { return "VarDoc_Concepts"; }
    void SetValue(TStudyPointer, int /*VarID*/, const Dravono::TKeywords&) const override { Unconnected(GetID()); }
    const Dravono::TKeywords& GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocEmbargoEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Embargo"; }
    void SetValue(TStudyPointer, int /*VarID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocEmbargoDateEdit : public TVarDateEdit {
public:
    std::string GetID() const override { return "VarDoc_EmbargoDate"; }
    void SetValue(TStudyPointer, int /*VarID*/, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocImputationEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Imputation"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocInterviewerInstructionsEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_InterviewerInstructions"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocLiteralQuestionEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_LiteralQuestion"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocNotesEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Notes"; }
    void SetValue(TStudyPointer, int /*VarID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocPostQuestionEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_PostQuestion"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocPreQuestionEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_PreQuestion"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocResponseUnitEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_ResponseUnit"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocSecurityEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Security"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocStdCategoriesEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_StdCategories"; }
    void SetValue(TStudyPointer, int /*VarID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocStdCategoriesDateEdit : public TVarDateEdit {
public:
    std::string GetID() const override { return "VarDoc_StdCategoriesDate"; }
    void SetValue(TStudyPointer, int /*VarID*/, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocTextEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Text"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocTotalResponsesEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_TotalResponses"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocUndocumentedCodesEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_UndocumentedCodes"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocUniverseEdit : public TVarUniverseEdit {
public:
    std::string GetID() const override { return "VarDoc_Universe"; }
    void SetValue(TStudyPointer, int /*VarID*/, const Dravono::TUniverse&) const override { Unconnected(GetID()); }
    const Dravono::TUniverse& GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocVersionAffiliationEdit : public TVarAttributeEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Affiliation"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocVersionDateEdit : public TVarDateEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Date"; }
    void SetValue(TStudyPointer, int /*VarID*/, const Utils::TDate&) const override { Unconnected(GetID()); }
    Utils::TDate GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocVersionNotesEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Notes"; }
    void SetValue(TStudyPointer, int /*VarID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocVersionResponsibilityEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Responsibility"; }
    void SetValue(TStudyPointer, int /*VarID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocVersionTextEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Text"; }
    void SetValue(TStudyPointer, int /*VarID*/, const Dravono::TLinkedText&) const override { Unconnected(GetID()); }
    Dravono::TLinkedText GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

class TVarDocVersionTypeEdit : public TVarAttributeEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Type"; }
    void SetValue(TStudyPointer, int /*VarID*/, const std::string&) const override { Unconnected(GetID()); }
    std::string GetValue(TStudyPointer, int /*VarID*/) const override { Unconnected(GetID()); }
};

} // namespace

class TItemEditManager::TImpl : public TCopyProtected {
public:
    std::map<std::string, TSharedItemEdit> Items;
};

TItemEditManager::TItemEditManager() : MImpl(new TImpl) {}

TItemEditManager::~TItemEditManager() { delete MImpl; }

void TItemEditManager::Install(const TSharedItemEdit& Item) {
    std::string ID = Item->GetID();
    if (MImpl->Items.count(ID) != 0)
        InvalidOp("An edit item with ID='" + ID + "' already exists.");
    MImpl->Items.emplace(ID, Item);
}

bool TItemEditManager::Contains(const std::string& ID) const { return MImpl->Items.count(ID) != 0; }

TSharedItemEdit TItemEditManager::Get(const std::string& ID) const {
    auto i = MImpl->Items.find(ID);
    if (i == MImpl->Items.end())
        InvalidOp("There is no edit item with ID='" + ID + "'.");
    return i->second;
}

int TItemEditManager::GetKind(const std::string& ID) const { return Get(ID)->GetKind(); }

namespace {

void InstallDocumentDescriptionEditItems(TItemEditManager& Manager) {
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationAcknowledgmentsEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationAuthorsEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationBiblCitationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationDistributorStatementContactsEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationDistributorStatementDepositDateEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationDistributorStatementDepositorAbbreviationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationDistributorStatementDepositorAffiliationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationDistributorStatementDepositorNameEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationDistributorStatementDistributionDateEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationDistributorStatementDistributorsEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationHoldingsCallNumberEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationHoldingsLocationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationHoldingsTextEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationHoldingsURIEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationNotesEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationProductionStatementCopyrightEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationProductionStatementFundingsEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationProductionStatementProducersEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationProductionStatementProductionDateEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationProductionStatementProductionPlaceEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationSeriesInformationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationSeriesNameEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationSeriesURIEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationTitleStatementAlternativeTitleEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationTitleStatementIDNumberEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationTitleStatementParallelTitleEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationTitleStatementSubTitleEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationTitleStatementTitleEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationVersionAffiliationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationVersionDateEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationVersionNotesEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationVersionResponsibilityEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationVersionTextEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionCitationVersionTypeEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceAcknowledgmentsEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceAuthorsEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceBiblCitationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceDistributorStatementContactsEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceDistributorStatementDepositDateEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceDistributorStatementDepositorAbbreviationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceDistributorStatementDepositorAffiliationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceDistributorStatementDepositorNameEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceDistributorStatementDistributionDateEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceDistributorStatementDistributorsEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceHoldingsCallNumberEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceHoldingsLocationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceHoldingsTextEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceHoldingsURIEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceNotesEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceProductionStatementCopyrightEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceProductionStatementFundingsEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceProductionStatementProducersEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceProductionStatementProductionDateEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceProductionStatementProductionPlaceEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceSeriesInformationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceSeriesNameEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceSeriesURIEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceTitleStatementAlternativeTitleEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceTitleStatementIDNumberEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceTitleStatementParallelTitleEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceTitleStatementSubTitleEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceTitleStatementTitleEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceVersionAffiliationEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceVersionDateEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceVersionNotesEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceVersionResponsibilityEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceVersionTextEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionDocSourceVersionTypeEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionGuideEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionNotesEdit));
    Manager.Install(TSharedItemEdit(new TDocumentDescriptionStatusEdit));
}

void InstallStudyDescriptionEditItems(TItemEditManager& Manager) {
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsAvailabilityCompletenessEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsAvailabilityExtentEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsAvailabilityFileCountEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsAvailabilityMediaEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsAvailabilityNotesEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsAvailabilityOriginatingArchiveEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsAvailabilityStatusEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsAvailabilityStorageLocationsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsNotesEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementCitationRequirementEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementConditionsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationFormNumberEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationRequiredEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationTextEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationURIEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementContactsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementDepositRequirementEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementDisclaimerEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementRestrictionsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsFormNumberEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsRequiredEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsTextEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsURIEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationAcknowledgmentsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationAuthorsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationBiblCitationEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationDistributorStatementContactsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationDistributorStatementDepositDateEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationDistributorStatementDepositorAbbreviationEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationDistributorStatementDepositorAffiliationEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationDistributorStatementDepositorNameEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationDistributorStatementDistributionDateEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationDistributorStatementDistributorsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationHoldingsCallNumberEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationHoldingsLocationEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationHoldingsTextEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationHoldingsURIEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationNotesEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationProductionStatementCopyrightEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationProductionStatementFundingsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationProductionStatementProducersEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationProductionStatementProductionDateEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationProductionStatementProductionPlaceEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationSeriesInformationEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationSeriesNameEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationSeriesURIEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationTitleStatementAlternativeTitleEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationTitleStatementIDNumberEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationTitleStatementParallelTitleEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationTitleStatementSubTitleEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationTitleStatementTitleEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationVersionAffiliationEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationVersionDateEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationVersionNotesEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationVersionResponsibilityEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationVersionTextEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionCitationVersionTypeEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyCleaningOperationsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyCollectionMethodEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyCollectionSituationEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyControlOperationsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyDataAppraisalEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyDataCollectorsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyDeviationsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyFrequencyEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyMinimizeLossActionsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyNotesEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyResearchInstrumentEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyResponseRateEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologySamplingEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologySamplingErrorEstimatesEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologySourcesEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyStudyClassEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyTimeMethodEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionMethodologyWeightingEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeAbstractEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeKeywordsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeNotesEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeSummaryDataDescriptionAnalysisUnitEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeSummaryDataDescriptionCollectionDatesEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeSummaryDataDescriptionCountriesEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeSummaryDataDescriptionDataKindEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeSummaryDataDescriptionGeographicCoverageEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeSummaryDataDescriptionGeographicUnitEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeSummaryDataDescriptionTimePeriodsEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeSummaryDataDescriptionUniverseEdit));
    Manager.Install(TSharedItemEdit(new TStudyDescriptionScopeTopicClassificationsEdit));
}

void InstallFileDescriptionEditItems(TItemEditManager& Manager) {
    Manager.Install(TSharedItemEdit(new TFileDescriptionFileContentsEdit));
    Manager.Install(TSharedItemEdit(new TFileDescriptionMissingDataEdit));
    Manager.Install(TSharedItemEdit(new TFileDescriptionNotesEdit));
    Manager.Install(TSharedItemEdit(new TFileDescriptionProcessingChecksEdit));
    Manager.Install(TSharedItemEdit(new TFileDescriptionProcessingStatusEdit));
    Manager.Install(TSharedItemEdit(new TFileDescriptionProductionPlaceEdit));
    Manager.Install(TSharedItemEdit(new TFileDescriptionVersionAffiliationEdit));
    Manager.Install(TSharedItemEdit(new TFileDescriptionVersionDateEdit));
    Manager.Install(TSharedItemEdit(new TFileDescriptionVersionNotesEdit));
    Manager.Install(TSharedItemEdit(new TFileDescriptionVersionResponsibilityEdit));
    Manager.Install(TSharedItemEdit(new TFileDescriptionVersionTextEdit));
    Manager.Install(TSharedItemEdit(new TFileDescriptionVersionTypeEdit));
}

void InstallVarDocEditItems(TItemEditManager& Manager) {
    Manager.Install(TSharedItemEdit(new TVarDocAnalysisUnitEdit));
    Manager.Install(TSharedItemEdit(new TVarDocCodingInstructionsEdit));
    Manager.Install(TSharedItemEdit(new TVarDocConceptsEdit));
    Manager.Install(TSharedItemEdit(new TVarDocEmbargoEdit));
    Manager.Install(TSharedItemEdit(new TVarDocEmbargoDateEdit));
    Manager.Install(TSharedItemEdit(new TVarDocImputationEdit));
    Manager.Install(TSharedItemEdit(new TVarDocInterviewerInstructionsEdit));
    Manager.Install(TSharedItemEdit(new TVarDocLiteralQuestionEdit));
    Manager.Install(TSharedItemEdit(new TVarDocNotesEdit));
    Manager.Install(TSharedItemEdit(new TVarDocPostQuestionEdit));
    Manager.Install(TSharedItemEdit(new TVarDocPreQuestionEdit));
    Manager.Install(TSharedItemEdit(new TVarDocResponseUnitEdit));
    Manager.Install(TSharedItemEdit(new TVarDocSecurityEdit));
    Manager.Install(TSharedItemEdit(new TVarDocStdCategoriesEdit));
    Manager.Install(TSharedItemEdit(new TVarDocStdCategoriesDateEdit));
    Manager.Install(TSharedItemEdit(new TVarDocTextEdit));
    Manager.Install(TSharedItemEdit(new TVarDocTotalResponsesEdit));
    Manager.Install(TSharedItemEdit(new TVarDocUndocumentedCodesEdit));
    Manager.Install(TSharedItemEdit(new TVarDocUniverseEdit));
    Manager.Install(TSharedItemEdit(new TVarDocVersionAffiliationEdit));
    Manager.Install(TSharedItemEdit(new TVarDocVersionDateEdit));
    Manager.Install(TSharedItemEdit(new TVarDocVersionNotesEdit));
    Manager.Install(TSharedItemEdit(new TVarDocVersionResponsibilityEdit));
    Manager.Install(TSharedItemEdit(new TVarDocVersionTextEdit));
    Manager.Install(TSharedItemEdit(new TVarDocVersionTypeEdit));
}
} // namespace

TItemEditManager* CreateItemEditManager() {
    auto* Manager = new TItemEditManager;
    try {
        InstallDocumentDescriptionEditItems(*Manager);
        InstallStudyDescriptionEditItems(*Manager);
        InstallFileDescriptionEditItems(*Manager);
        InstallVarDocEditItems(*Manager);
    } catch (...) {
        delete Manager;
        throw;
    }
    return Manager;
}

} // namespace Templates
