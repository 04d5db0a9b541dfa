#include "templates/TemplateEditItems.h"

#include "study/docs/AccessConditions.h"
#include "study/docs/AccessPermissions.h"
#include "study/docs/Availability.h"
#include "study/docs/Citation.h"
#include "study/Dataset.h"
#include "study/docs/DistributorStatement.h"
#include "study/docs/DocumentDescription.h"
#include "study/docs/FileDescription.h"
#include "study/docs/Holdings.h"
#include "study/docs/LinkedText.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/ListParts.h"
#include "study/docs/Methodology.h"
#include "study/docs/ProductionStatement.h"
#include "study/Study.h"
#include "study/docs/StudyDescription.h"
#include "study/docs/StudyScope.h"
#include "study/docs/SummaryDataDescription.h"
#include "study/docs/TimeSpans.h"
#include "study/docs/TitleStatement.h"
#include "study/docs/UseStatement.h"
#include "study/variables/Universe.h"
#include "study/variables/Variable.h"
#include "study/variables/VariableDocumentation.h"
#include "study/docs/Version.h"
#include "templates/TemplatesError.h"

#include <map>
#include <utility>

namespace Templates {

namespace {

[[noreturn]] void InvalidOp(const std::string& Message) {
    throw ETemplatesError(EXCEPTION_INFO("InvalidOp", Message));
}

std::string Text(const TUnicode& Value) { return Value.GetValue(); }

// The documentation of the variable with this ID, found among all datasets of
// the study: through the study's read-only access for reading, through its
// writable access for changing. An ID that no dataset holds fails the study's
// own check.
const Dravono::TVariableDocumentation& ReadDocumentation(const TStudyPointer& Study, int VarID) {
    const Dravono::TStudy& Model = Study;
    return Model.GetVar(VarID).GetDocumentation();
}

Dravono::TVariableDocumentation& ChangedDocumentation(const TStudyPointer& Study, int VarID) {
    return Study->GetVar(VarID).GetDocumentation();
}

// One accessor class per documentation field, named after its field ID. A
// getter borrows the study through its read-only access and walks the const
// forms of the path; a setter takes the writable access.

class TDocumentDescriptionCitationAcknowledgmentsEdit : public TStudyAcknowledgmentsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Acknowledgments"; }
    void SetValue(TStudyPointer Study, const Dravono::TAcknowledgments& Value) const override {
        Study->GetDocumentDescription().GetCitation().SetAcknowledgments(Value);
    }
    const Dravono::TAcknowledgments& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetAcknowledgments();
    }
};

class TDocumentDescriptionCitationAuthorsEdit : public TStudyAuthorsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Authors"; }
    void SetValue(TStudyPointer Study, const Dravono::TAuthors& Value) const override {
        Study->GetDocumentDescription().GetCitation().SetAuthors(Value);
    }
    const Dravono::TAuthors& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetAuthors();
    }
};

class TDocumentDescriptionCitationBiblCitationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_BiblCitation"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetCitation().SetBiblCitation(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetBiblCitation();
    }
};

class TDocumentDescriptionCitationDistributorStatementContactsEdit : public TStudyContactsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_Contacts"; }
    void SetValue(TStudyPointer Study, const Dravono::TContacts& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetDistributorStatement().SetContacts(Value);
    }
    const Dravono::TContacts& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetDistributorStatement().GetContacts();
    }
};

class TDocumentDescriptionCitationDistributorStatementDepositDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_DepositDate"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetDistributorStatement().SetDepositDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetDistributorStatement().GetDepositDate();
    }
};

class TDocumentDescriptionCitationDistributorStatementDepositorAbbreviationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_DepositorAbbreviation"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetDistributorStatement().SetDepositorAbbreviation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetDistributorStatement().GetDepositorAbbreviation());
    }
};

class TDocumentDescriptionCitationDistributorStatementDepositorAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_DepositorAffiliation"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetDistributorStatement().SetDepositorAffiliation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetDistributorStatement().GetDepositorAffiliation());
    }
};

class TDocumentDescriptionCitationDistributorStatementDepositorNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_DepositorName"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetDistributorStatement().SetDepositorName(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetDistributorStatement().GetDepositorName());
    }
};

class TDocumentDescriptionCitationDistributorStatementDistributionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_DistributionDate"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetDistributorStatement().SetDistributionDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetDistributorStatement().GetDistributionDate();
    }
};

class TDocumentDescriptionCitationDistributorStatementDistributorsEdit : public TStudyDistributorsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_DistributorStatement_Distributors"; }
    void SetValue(TStudyPointer Study, const Dravono::TDistributors& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetDistributorStatement().SetDistributors(Value);
    }
    const Dravono::TDistributors& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetDistributorStatement().GetDistributors();
    }
};

class TDocumentDescriptionCitationHoldingsCallNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Holdings_CallNumber"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetHoldings().SetCallNumber(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetHoldings().GetCallNumber());
    }
};

class TDocumentDescriptionCitationHoldingsLocationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Holdings_Location"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetHoldings().SetLocation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetHoldings().GetLocation());
    }
};

class TDocumentDescriptionCitationHoldingsTextEdit : public TStudyTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Holdings_Text"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetHoldings().SetText(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetHoldings().GetText());
    }
};

class TDocumentDescriptionCitationHoldingsURIEdit : public TStudyURIEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Holdings_URI"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetHoldings().SetURI(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetHoldings().GetURI());
    }
};

class TDocumentDescriptionCitationNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Notes"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetCitation().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetNotes();
    }
};

class TDocumentDescriptionCitationProductionStatementCopyrightEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_ProductionStatement_Copyright"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetProductionStatement().SetCopyright(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetProductionStatement().GetCopyright());
    }
};

class TDocumentDescriptionCitationProductionStatementFundingsEdit : public TStudyFundingsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_ProductionStatement_Fundings"; }
    void SetValue(TStudyPointer Study, const Dravono::TFundings& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetProductionStatement().SetFundings(Value);
    }
    const Dravono::TFundings& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetProductionStatement().GetFundings();
    }
};

class TDocumentDescriptionCitationProductionStatementProducersEdit : public TStudyProducersEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_ProductionStatement_Producers"; }
    void SetValue(TStudyPointer Study, const Dravono::TProducers& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetProductionStatement().SetProducers(Value);
    }
    const Dravono::TProducers& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetProductionStatement().GetProducers();
    }
};

class TDocumentDescriptionCitationProductionStatementProductionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_ProductionStatement_ProductionDate"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetProductionStatement().SetProductionDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetProductionStatement().GetProductionDate();
    }
};

class TDocumentDescriptionCitationProductionStatementProductionPlaceEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_ProductionStatement_ProductionPlace"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetProductionStatement().SetProductionPlace(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetProductionStatement().GetProductionPlace();
    }
};

class TDocumentDescriptionCitationSeriesInformationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_SeriesInformation"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetCitation().SetSeriesInformation(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetSeriesInformation();
    }
};

class TDocumentDescriptionCitationSeriesNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_SeriesName"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().SetSeriesName(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetSeriesName());
    }
};

class TDocumentDescriptionCitationSeriesURIEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_SeriesURI"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().SetSeriesURI(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetSeriesURI());
    }
};

class TDocumentDescriptionCitationTitleStatementAlternativeTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_TitleStatement_AlternativeTitle"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetTitleStatement().SetAlternativeTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetTitleStatement().GetAlternativeTitle());
    }
};

class TDocumentDescriptionCitationTitleStatementIDNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_TitleStatement_IDNumber"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetTitleStatement().SetIDNumber(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetTitleStatement().GetIDNumber());
    }
};

class TDocumentDescriptionCitationTitleStatementParallelTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_TitleStatement_ParallelTitle"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetTitleStatement().SetParallelTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetTitleStatement().GetParallelTitle());
    }
};

class TDocumentDescriptionCitationTitleStatementSubTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_TitleStatement_SubTitle"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetTitleStatement().SetSubTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetTitleStatement().GetSubTitle());
    }
};

class TDocumentDescriptionCitationTitleStatementTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_TitleStatement_Title"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetTitleStatement().SetTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetTitleStatement().GetTitle());
    }
};

class TDocumentDescriptionCitationVersionAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Affiliation"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetVersion().SetAffiliation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetVersion().GetAffiliation());
    }
};

class TDocumentDescriptionCitationVersionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Date"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetVersion().SetDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetVersion().GetDate();
    }
};

class TDocumentDescriptionCitationVersionNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Notes"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetVersion().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetVersion().GetNotes();
    }
};

class TDocumentDescriptionCitationVersionResponsibilityEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Responsibility"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetVersion().SetResponsibility(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetVersion().GetResponsibility();
    }
};

class TDocumentDescriptionCitationVersionTextEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Text"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetVersion().SetText(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetCitation().GetVersion().GetText();
    }
};

class TDocumentDescriptionCitationVersionTypeEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Citation_Version_Type"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetCitation().GetVersion().SetType(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetCitation().GetVersion().GetType());
    }
};

class TDocumentDescriptionDocSourceAcknowledgmentsEdit : public TStudyAcknowledgmentsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Acknowledgments"; }
    void SetValue(TStudyPointer Study, const Dravono::TAcknowledgments& Value) const override {
        Study->GetDocumentDescription().GetDocSource().SetAcknowledgments(Value);
    }
    const Dravono::TAcknowledgments& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetAcknowledgments();
    }
};

class TDocumentDescriptionDocSourceAuthorsEdit : public TStudyAuthorsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Authors"; }
    void SetValue(TStudyPointer Study, const Dravono::TAuthors& Value) const override {
        Study->GetDocumentDescription().GetDocSource().SetAuthors(Value);
    }
    const Dravono::TAuthors& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetAuthors();
    }
};

class TDocumentDescriptionDocSourceBiblCitationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_BiblCitation"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetDocSource().SetBiblCitation(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetBiblCitation();
    }
};

class TDocumentDescriptionDocSourceDistributorStatementContactsEdit : public TStudyContactsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_Contacts"; }
    void SetValue(TStudyPointer Study, const Dravono::TContacts& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetDistributorStatement().SetContacts(Value);
    }
    const Dravono::TContacts& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetDistributorStatement().GetContacts();
    }
};

class TDocumentDescriptionDocSourceDistributorStatementDepositDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_DepositDate"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetDistributorStatement().SetDepositDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetDistributorStatement().GetDepositDate();
    }
};

class TDocumentDescriptionDocSourceDistributorStatementDepositorAbbreviationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_DepositorAbbreviation"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetDistributorStatement().SetDepositorAbbreviation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetDistributorStatement().GetDepositorAbbreviation());
    }
};

class TDocumentDescriptionDocSourceDistributorStatementDepositorAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_DepositorAffiliation"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetDistributorStatement().SetDepositorAffiliation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetDistributorStatement().GetDepositorAffiliation());
    }
};

class TDocumentDescriptionDocSourceDistributorStatementDepositorNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_DepositorName"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetDistributorStatement().SetDepositorName(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetDistributorStatement().GetDepositorName());
    }
};

class TDocumentDescriptionDocSourceDistributorStatementDistributionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_DistributionDate"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetDistributorStatement().SetDistributionDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetDistributorStatement().GetDistributionDate();
    }
};

class TDocumentDescriptionDocSourceDistributorStatementDistributorsEdit : public TStudyDistributorsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_DistributorStatement_Distributors"; }
    void SetValue(TStudyPointer Study, const Dravono::TDistributors& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetDistributorStatement().SetDistributors(Value);
    }
    const Dravono::TDistributors& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetDistributorStatement().GetDistributors();
    }
};

class TDocumentDescriptionDocSourceHoldingsCallNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Holdings_CallNumber"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetHoldings().SetCallNumber(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetHoldings().GetCallNumber());
    }
};

class TDocumentDescriptionDocSourceHoldingsLocationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Holdings_Location"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetHoldings().SetLocation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetHoldings().GetLocation());
    }
};

class TDocumentDescriptionDocSourceHoldingsTextEdit : public TStudyTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Holdings_Text"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetHoldings().SetText(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetHoldings().GetText());
    }
};

class TDocumentDescriptionDocSourceHoldingsURIEdit : public TStudyURIEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Holdings_URI"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetHoldings().SetURI(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetHoldings().GetURI());
    }
};

class TDocumentDescriptionDocSourceNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Notes"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetDocSource().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetNotes();
    }
};

class TDocumentDescriptionDocSourceProductionStatementCopyrightEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_ProductionStatement_Copyright"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetProductionStatement().SetCopyright(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetProductionStatement().GetCopyright());
    }
};

class TDocumentDescriptionDocSourceProductionStatementFundingsEdit : public TStudyFundingsEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_ProductionStatement_Fundings"; }
    void SetValue(TStudyPointer Study, const Dravono::TFundings& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetProductionStatement().SetFundings(Value);
    }
    const Dravono::TFundings& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetProductionStatement().GetFundings();
    }
};

class TDocumentDescriptionDocSourceProductionStatementProducersEdit : public TStudyProducersEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_ProductionStatement_Producers"; }
    void SetValue(TStudyPointer Study, const Dravono::TProducers& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetProductionStatement().SetProducers(Value);
    }
    const Dravono::TProducers& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetProductionStatement().GetProducers();
    }
};

class TDocumentDescriptionDocSourceProductionStatementProductionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_ProductionStatement_ProductionDate"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetProductionStatement().SetProductionDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetProductionStatement().GetProductionDate();
    }
};

class TDocumentDescriptionDocSourceProductionStatementProductionPlaceEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_ProductionStatement_ProductionPlace"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetProductionStatement().SetProductionPlace(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetProductionStatement().GetProductionPlace();
    }
};

class TDocumentDescriptionDocSourceSeriesInformationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_SeriesInformation"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetDocSource().SetSeriesInformation(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetSeriesInformation();
    }
};

class TDocumentDescriptionDocSourceSeriesNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_SeriesName"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().SetSeriesName(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetSeriesName());
    }
};

class TDocumentDescriptionDocSourceSeriesURIEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_SeriesURI"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().SetSeriesURI(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetSeriesURI());
    }
};

class TDocumentDescriptionDocSourceTitleStatementAlternativeTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_TitleStatement_AlternativeTitle"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetTitleStatement().SetAlternativeTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetTitleStatement().GetAlternativeTitle());
    }
};

class TDocumentDescriptionDocSourceTitleStatementIDNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_TitleStatement_IDNumber"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetTitleStatement().SetIDNumber(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetTitleStatement().GetIDNumber());
    }
};

class TDocumentDescriptionDocSourceTitleStatementParallelTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_TitleStatement_ParallelTitle"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetTitleStatement().SetParallelTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetTitleStatement().GetParallelTitle());
    }
};

class TDocumentDescriptionDocSourceTitleStatementSubTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_TitleStatement_SubTitle"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetTitleStatement().SetSubTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetTitleStatement().GetSubTitle());
    }
};

class TDocumentDescriptionDocSourceTitleStatementTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_TitleStatement_Title"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetTitleStatement().SetTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetTitleStatement().GetTitle());
    }
};

class TDocumentDescriptionDocSourceVersionAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Affiliation"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetVersion().SetAffiliation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetVersion().GetAffiliation());
    }
};

class TDocumentDescriptionDocSourceVersionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Date"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetVersion().SetDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetVersion().GetDate();
    }
};

class TDocumentDescriptionDocSourceVersionNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Notes"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetVersion().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetVersion().GetNotes();
    }
};

class TDocumentDescriptionDocSourceVersionResponsibilityEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Responsibility"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetVersion().SetResponsibility(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetVersion().GetResponsibility();
    }
};

class TDocumentDescriptionDocSourceVersionTextEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Text"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetVersion().SetText(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetDocSource().GetVersion().GetText();
    }
};

class TDocumentDescriptionDocSourceVersionTypeEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "DocumentDescription_DocSource_Version_Type"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetDocumentDescription().GetDocSource().GetVersion().SetType(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetDocumentDescription()).GetDocSource().GetVersion().GetType());
    }
};

class TDocumentDescriptionGuideEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Guide"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().SetGuide(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetGuide();
    }
};

class TDocumentDescriptionNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Notes"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetNotes();
    }
};

class TDocumentDescriptionStatusEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "DocumentDescription_Status"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetDocumentDescription().SetStatus(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDocumentDescription()).GetStatus();
    }
};

class TFileDescriptionFileContentsEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_FileContents"; }
    void SetValue(TStudyPointer Study, int DatasetID, const Dravono::TLinkedText& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().SetFileContents(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int DatasetID) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDataset(DatasetID).GetFileDescription()).GetFileContents();
    }
};

class TFileDescriptionMissingDataEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_MissingData"; }
    void SetValue(TStudyPointer Study, int DatasetID, const Dravono::TLinkedText& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().SetMissingData(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int DatasetID) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDataset(DatasetID).GetFileDescription()).GetMissingData();
    }
};

class TFileDescriptionNotesEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_Notes"; }
    void SetValue(TStudyPointer Study, int DatasetID, const Dravono::TLinkedText& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int DatasetID) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDataset(DatasetID).GetFileDescription()).GetNotes();
    }
};

class TFileDescriptionProcessingChecksEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_ProcessingChecks"; }
    void SetValue(TStudyPointer Study, int DatasetID, const Dravono::TLinkedText& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().SetProcessingChecks(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int DatasetID) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDataset(DatasetID).GetFileDescription()).GetProcessingChecks();
    }
};

class TFileDescriptionProcessingStatusEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_ProcessingStatus"; }
    void SetValue(TStudyPointer Study, int DatasetID, const Dravono::TLinkedText& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().SetProcessingStatus(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int DatasetID) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDataset(DatasetID).GetFileDescription()).GetProcessingStatus();
    }
};

class TFileDescriptionProductionPlaceEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_ProductionPlace"; }
    void SetValue(TStudyPointer Study, int DatasetID, const Dravono::TLinkedText& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().SetProductionPlace(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int DatasetID) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetDataset(DatasetID).GetFileDescription()).GetProductionPlace();
    }
};

class TFileDescriptionVersionAffiliationEdit : public TDatasetAttributeEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Affiliation"; }
    void SetValue(TStudyPointer Study, int DatasetID, const std::string& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().GetVersion().SetAffiliation(Value);
    }
    std::string GetValue(TStudyPointer Study, int DatasetID) const override {
        return Text(Study->GetDataset(DatasetID).GetFileDescription().GetVersion().GetAffiliation());
    }
};

class TFileDescriptionVersionDateEdit : public TDatasetDateEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Date"; }
    void SetValue(TStudyPointer Study, int DatasetID, const Utils::TDate& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().GetVersion().SetDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study, int DatasetID) const override {
        return Study->GetDataset(DatasetID).GetFileDescription().GetVersion().GetDate();
    }
};

class TFileDescriptionVersionNotesEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Notes"; }
    void SetValue(TStudyPointer Study, int DatasetID, const Dravono::TLinkedText& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().GetVersion().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int DatasetID) const override {
        return Study->GetDataset(DatasetID).GetFileDescription().GetVersion().GetNotes();
    }
};

class TFileDescriptionVersionResponsibilityEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Responsibility"; }
    void SetValue(TStudyPointer Study, int DatasetID, const Dravono::TLinkedText& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().GetVersion().SetResponsibility(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int DatasetID) const override {
        return Study->GetDataset(DatasetID).GetFileDescription().GetVersion().GetResponsibility();
    }
};

class TFileDescriptionVersionTextEdit : public TDatasetLinkedTextEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Text"; }
    void SetValue(TStudyPointer Study, int DatasetID, const Dravono::TLinkedText& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().GetVersion().SetText(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int DatasetID) const override {
        return Study->GetDataset(DatasetID).GetFileDescription().GetVersion().GetText();
    }
};

class TFileDescriptionVersionTypeEdit : public TDatasetAttributeEdit {
public:
    std::string GetID() const override { return "FileDescription_Version_Type"; }
    void SetValue(TStudyPointer Study, int DatasetID, const std::string& Value) const override {
        Study->GetDataset(DatasetID).GetFileDescription().GetVersion().SetType(Value);
    }
    std::string GetValue(TStudyPointer Study, int DatasetID) const override {
        return Text(Study->GetDataset(DatasetID).GetFileDescription().GetVersion().GetType());
    }
};

class TStudyDescriptionAccessConditionsAvailabilityCompletenessEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_Completeness"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetAvailability().SetCompleteness(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetAvailability().GetCompleteness();
    }
};

class TStudyDescriptionAccessConditionsAvailabilityExtentEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_Extent"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetAvailability().SetExtent(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetAvailability().GetExtent();
    }
};

class TStudyDescriptionAccessConditionsAvailabilityFileCountEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_FileCount"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetAvailability().SetFileCount(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetAvailability().GetFileCount();
    }
};

class TStudyDescriptionAccessConditionsAvailabilityMediaEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_Media"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetAvailability().SetMedia(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetAvailability().GetMedia());
    }
};

class TStudyDescriptionAccessConditionsAvailabilityNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_Notes"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetAvailability().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetAvailability().GetNotes();
    }
};

class TStudyDescriptionAccessConditionsAvailabilityOriginatingArchiveEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_OriginatingArchive"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetAvailability().SetOriginatingArchive(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetAvailability().GetOriginatingArchive();
    }
};

class TStudyDescriptionAccessConditionsAvailabilityStatusEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_Status"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetAvailability().SetStatus(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetAvailability().GetStatus();
    }
};

class TStudyDescriptionAccessConditionsAvailabilityStorageLocationsEdit : public TStudyStorageLocationsEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Availability_StorageLocations"; }
    void SetValue(TStudyPointer Study, const Dravono::TStorageLocations& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetAvailability().SetStorageLocations(Value);
    }
    const Dravono::TStorageLocations& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetAvailability().GetStorageLocations();
    }
};

class TStudyDescriptionAccessConditionsNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_Notes"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetNotes();
    }
};

class TStudyDescriptionAccessConditionsUseStatementCitationRequirementEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_CitationRequirement"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().SetCitationRequirement(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetCitationRequirement();
    }
};

class TStudyDescriptionAccessConditionsUseStatementConditionsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_Conditions"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().SetConditions(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetConditions();
    }
};

class TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationFormNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_ConfidentialityDeclaration_FormNumber"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().GetConfidentialityDeclaration().SetFormNumber(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetConfidentialityDeclaration().GetFormNumber());
    }
};

class TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationRequiredEdit : public TStudyBooleanEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_ConfidentialityDeclaration_Required"; }
    void SetValue(TStudyPointer Study, bool Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().GetConfidentialityDeclaration().SetRequired(Value);
    }
    bool GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetConfidentialityDeclaration().GetRequired();
    }
};

class TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationTextEdit : public TStudyTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_ConfidentialityDeclaration_Text"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().GetConfidentialityDeclaration().SetText(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetConfidentialityDeclaration().GetText());
    }
};

class TStudyDescriptionAccessConditionsUseStatementConfidentialityDeclarationURIEdit : public TStudyURIEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_ConfidentialityDeclaration_URI"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().GetConfidentialityDeclaration().SetURI(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetConfidentialityDeclaration().GetURI());
    }
};

class TStudyDescriptionAccessConditionsUseStatementContactsEdit : public TStudyContactsEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_Contacts"; }
    void SetValue(TStudyPointer Study, const Dravono::TContacts& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().SetContacts(Value);
    }
    const Dravono::TContacts& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetContacts();
    }
};

class TStudyDescriptionAccessConditionsUseStatementDepositRequirementEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_DepositRequirement"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().SetDepositRequirement(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetDepositRequirement();
    }
};

class TStudyDescriptionAccessConditionsUseStatementDisclaimerEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_Disclaimer"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().SetDisclaimer(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetDisclaimer();
    }
};

class TStudyDescriptionAccessConditionsUseStatementRestrictionsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_Restrictions"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().SetRestrictions(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetRestrictions();
    }
};

class TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsFormNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_SpecialPermissions_FormNumber"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().GetSpecialPermissions().SetFormNumber(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetSpecialPermissions().GetFormNumber());
    }
};

class TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsRequiredEdit : public TStudyBooleanEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_SpecialPermissions_Required"; }
    void SetValue(TStudyPointer Study, bool Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().GetSpecialPermissions().SetRequired(Value);
    }
    bool GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetSpecialPermissions().GetRequired();
    }
};

class TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsTextEdit : public TStudyTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_SpecialPermissions_Text"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().GetSpecialPermissions().SetText(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetSpecialPermissions().GetText());
    }
};

class TStudyDescriptionAccessConditionsUseStatementSpecialPermissionsURIEdit : public TStudyURIEdit {
public:
    std::string GetID() const override { return "StudyDescription_AccessConditions_UseStatement_SpecialPermissions_URI"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetAccessConditions().GetUseStatement().GetSpecialPermissions().SetURI(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetAccessConditions().GetUseStatement().GetSpecialPermissions().GetURI());
    }
};

class TStudyDescriptionCitationAcknowledgmentsEdit : public TStudyAcknowledgmentsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Acknowledgments"; }
    void SetValue(TStudyPointer Study, const Dravono::TAcknowledgments& Value) const override {
        Study->GetStudyDescription().GetCitation().SetAcknowledgments(Value);
    }
    const Dravono::TAcknowledgments& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetAcknowledgments();
    }
};

class TStudyDescriptionCitationAuthorsEdit : public TStudyAuthorsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Authors"; }
    void SetValue(TStudyPointer Study, const Dravono::TAuthors& Value) const override {
        Study->GetStudyDescription().GetCitation().SetAuthors(Value);
    }
    const Dravono::TAuthors& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetAuthors();
    }
};

class TStudyDescriptionCitationBiblCitationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_BiblCitation"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetCitation().SetBiblCitation(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetBiblCitation();
    }
};

class TStudyDescriptionCitationDistributorStatementContactsEdit : public TStudyContactsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_Contacts"; }
    void SetValue(TStudyPointer Study, const Dravono::TContacts& Value) const override {
        Study->GetStudyDescription().GetCitation().GetDistributorStatement().SetContacts(Value);
    }
    const Dravono::TContacts& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetDistributorStatement().GetContacts();
    }
};

class TStudyDescriptionCitationDistributorStatementDepositDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_DepositDate"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetStudyDescription().GetCitation().GetDistributorStatement().SetDepositDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetDistributorStatement().GetDepositDate();
    }
};

class TStudyDescriptionCitationDistributorStatementDepositorAbbreviationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_DepositorAbbreviation"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetDistributorStatement().SetDepositorAbbreviation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetDistributorStatement().GetDepositorAbbreviation());
    }
};

class TStudyDescriptionCitationDistributorStatementDepositorAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_DepositorAffiliation"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetDistributorStatement().SetDepositorAffiliation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetDistributorStatement().GetDepositorAffiliation());
    }
};

class TStudyDescriptionCitationDistributorStatementDepositorNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_DepositorName"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetDistributorStatement().SetDepositorName(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetDistributorStatement().GetDepositorName());
    }
};

class TStudyDescriptionCitationDistributorStatementDistributionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_DistributionDate"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetStudyDescription().GetCitation().GetDistributorStatement().SetDistributionDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetDistributorStatement().GetDistributionDate();
    }
};

class TStudyDescriptionCitationDistributorStatementDistributorsEdit : public TStudyDistributorsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_DistributorStatement_Distributors"; }
    void SetValue(TStudyPointer Study, const Dravono::TDistributors& Value) const override {
        Study->GetStudyDescription().GetCitation().GetDistributorStatement().SetDistributors(Value);
    }
    const Dravono::TDistributors& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetDistributorStatement().GetDistributors();
    }
};

class TStudyDescriptionCitationHoldingsCallNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Holdings_CallNumber"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetHoldings().SetCallNumber(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetHoldings().GetCallNumber());
    }
};

class TStudyDescriptionCitationHoldingsLocationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Holdings_Location"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetHoldings().SetLocation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetHoldings().GetLocation());
    }
};

class TStudyDescriptionCitationHoldingsTextEdit : public TStudyTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Holdings_Text"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetHoldings().SetText(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetHoldings().GetText());
    }
};

class TStudyDescriptionCitationHoldingsURIEdit : public TStudyURIEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Holdings_URI"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetHoldings().SetURI(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetHoldings().GetURI());
    }
};

class TStudyDescriptionCitationNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Notes"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetCitation().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetNotes();
    }
};

class TStudyDescriptionCitationProductionStatementCopyrightEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_ProductionStatement_Copyright"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetProductionStatement().SetCopyright(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetProductionStatement().GetCopyright());
    }
};

class TStudyDescriptionCitationProductionStatementFundingsEdit : public TStudyFundingsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_ProductionStatement_Fundings"; }
    void SetValue(TStudyPointer Study, const Dravono::TFundings& Value) const override {
        Study->GetStudyDescription().GetCitation().GetProductionStatement().SetFundings(Value);
    }
    const Dravono::TFundings& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetProductionStatement().GetFundings();
    }
};

class TStudyDescriptionCitationProductionStatementProducersEdit : public TStudyProducersEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_ProductionStatement_Producers"; }
    void SetValue(TStudyPointer Study, const Dravono::TProducers& Value) const override {
        Study->GetStudyDescription().GetCitation().GetProductionStatement().SetProducers(Value);
    }
    const Dravono::TProducers& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetProductionStatement().GetProducers();
    }
};

class TStudyDescriptionCitationProductionStatementProductionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_ProductionStatement_ProductionDate"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetStudyDescription().GetCitation().GetProductionStatement().SetProductionDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetProductionStatement().GetProductionDate();
    }
};

class TStudyDescriptionCitationProductionStatementProductionPlaceEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_ProductionStatement_ProductionPlace"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetCitation().GetProductionStatement().SetProductionPlace(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetProductionStatement().GetProductionPlace();
    }
};

class TStudyDescriptionCitationSeriesInformationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_SeriesInformation"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetCitation().SetSeriesInformation(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetSeriesInformation();
    }
};

class TStudyDescriptionCitationSeriesNameEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_SeriesName"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().SetSeriesName(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetSeriesName());
    }
};

class TStudyDescriptionCitationSeriesURIEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_SeriesURI"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().SetSeriesURI(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetSeriesURI());
    }
};

class TStudyDescriptionCitationTitleStatementAlternativeTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_TitleStatement_AlternativeTitle"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetTitleStatement().SetAlternativeTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetTitleStatement().GetAlternativeTitle());
    }
};

class TStudyDescriptionCitationTitleStatementIDNumberEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_TitleStatement_IDNumber"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetTitleStatement().SetIDNumber(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetTitleStatement().GetIDNumber());
    }
};

class TStudyDescriptionCitationTitleStatementParallelTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_TitleStatement_ParallelTitle"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetTitleStatement().SetParallelTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetTitleStatement().GetParallelTitle());
    }
};

class TStudyDescriptionCitationTitleStatementSubTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_TitleStatement_SubTitle"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetTitleStatement().SetSubTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetTitleStatement().GetSubTitle());
    }
};

class TStudyDescriptionCitationTitleStatementTitleEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_TitleStatement_Title"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetTitleStatement().SetTitle(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetTitleStatement().GetTitle());
    }
};

class TStudyDescriptionCitationVersionAffiliationEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Affiliation"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetVersion().SetAffiliation(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetVersion().GetAffiliation());
    }
};

class TStudyDescriptionCitationVersionDateEdit : public TStudyDateEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Date"; }
    void SetValue(TStudyPointer Study, const Utils::TDate& Value) const override {
        Study->GetStudyDescription().GetCitation().GetVersion().SetDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetVersion().GetDate();
    }
};

class TStudyDescriptionCitationVersionNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Notes"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetCitation().GetVersion().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetVersion().GetNotes();
    }
};

class TStudyDescriptionCitationVersionResponsibilityEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Responsibility"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetCitation().GetVersion().SetResponsibility(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetVersion().GetResponsibility();
    }
};

class TStudyDescriptionCitationVersionTextEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Text"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetCitation().GetVersion().SetText(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetCitation().GetVersion().GetText();
    }
};

class TStudyDescriptionCitationVersionTypeEdit : public TStudyAttributeEdit {
public:
    std::string GetID() const override { return "StudyDescription_Citation_Version_Type"; }
    void SetValue(TStudyPointer Study, const std::string& Value) const override {
        Study->GetStudyDescription().GetCitation().GetVersion().SetType(Value);
    }
    std::string GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return Text(std::as_const(Model.GetStudyDescription()).GetCitation().GetVersion().GetType());
    }
};

class TStudyDescriptionMethodologyCleaningOperationsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_CleaningOperations"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetCleaningOperations(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetCleaningOperations();
    }
};

class TStudyDescriptionMethodologyCollectionMethodEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_CollectionMethod"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetCollectionMethod(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetCollectionMethod();
    }
};

class TStudyDescriptionMethodologyCollectionSituationEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_CollectionSituation"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetCollectionSituation(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetCollectionSituation();
    }
};

class TStudyDescriptionMethodologyControlOperationsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_ControlOperations"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetControlOperations(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetControlOperations();
    }
};

class TStudyDescriptionMethodologyDataAppraisalEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_DataAppraisal"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetDataAppraisal(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetDataAppraisal();
    }
};

class TStudyDescriptionMethodologyDataCollectorsEdit : public TStudyDataCollectorsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_DataCollectors"; }
    void SetValue(TStudyPointer Study, const Dravono::TDataCollectors& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetDataCollectors(Value);
    }
    const Dravono::TDataCollectors& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetDataCollectors();
    }
};

class TStudyDescriptionMethodologyDeviationsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Deviations"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetDeviations(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetDeviations();
    }
};

class TStudyDescriptionMethodologyFrequencyEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Frequency"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetFrequency(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetFrequency();
    }
};

class TStudyDescriptionMethodologyMinimizeLossActionsEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_MinimizeLossActions"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetMinimizeLossActions(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetMinimizeLossActions();
    }
};

class TStudyDescriptionMethodologyNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Notes"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetNotes();
    }
};

class TStudyDescriptionMethodologyResearchInstrumentEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_ResearchInstrument"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetResearchInstrument(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetResearchInstrument();
    }
};

class TStudyDescriptionMethodologyResponseRateEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_ResponseRate"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetResponseRate(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetResponseRate();
    }
};

class TStudyDescriptionMethodologySamplingEdit : public TStudyLinkedTextListEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Sampling"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedTextList& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetSampling(Value);
    }
    const Dravono::TLinkedTextList& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetSampling();
    }
};

class TStudyDescriptionMethodologySamplingErrorEstimatesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_SamplingErrorEstimates"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetSamplingErrorEstimates(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetSamplingErrorEstimates();
    }
};

class TStudyDescriptionMethodologySourcesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Sources"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetSources(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetSources();
    }
};

class TStudyDescriptionMethodologyStudyClassEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_StudyClass"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetStudyClass(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetStudyClass();
    }
};

class TStudyDescriptionMethodologyTimeMethodEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_TimeMethod"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetTimeMethod(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetTimeMethod();
    }
};

class TStudyDescriptionMethodologyWeightingEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Methodology_Weighting"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetMethodology().SetWeighting(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetMethodology().GetWeighting();
    }
};

class TStudyDescriptionScopeAbstractEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_Abstract"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetScope().SetAbstract(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetAbstract();
    }
};

class TStudyDescriptionScopeKeywordsEdit : public TStudyKeywordsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_Keywords"; }
    void SetValue(TStudyPointer Study, const Dravono::TKeywords& Value) const override {
        Study->GetStudyDescription().GetScope().SetKeywords(Value);
    }
    const Dravono::TKeywords& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetKeywords();
    }
};

class TStudyDescriptionScopeNotesEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_Notes"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetScope().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetNotes();
    }
};

class TStudyDescriptionScopeSummaryDataDescriptionAnalysisUnitEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_AnalysisUnit"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetScope().GetSummaryDataDescription().SetAnalysisUnit(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetSummaryDataDescription().GetAnalysisUnit();
    }
};

class TStudyDescriptionScopeSummaryDataDescriptionCollectionDatesEdit : public TStudyTimeSpansEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_CollectionDates"; }
    void SetValue(TStudyPointer Study, const Dravono::TTimeSpans& Value) const override {
        Study->GetStudyDescription().GetScope().GetSummaryDataDescription().SetCollectionDates(Value);
    }
    const Dravono::TTimeSpans& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetSummaryDataDescription().GetCollectionDates();
    }
};

class TStudyDescriptionScopeSummaryDataDescriptionCountriesEdit : public TStudyCountriesEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_Countries"; }
    void SetValue(TStudyPointer Study, const Dravono::TCountries& Value) const override {
        Study->GetStudyDescription().GetScope().GetSummaryDataDescription().SetCountries(Value);
    }
    const Dravono::TCountries& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetSummaryDataDescription().GetCountries();
    }
};

class TStudyDescriptionScopeSummaryDataDescriptionDataKindEdit : public TStudyLinkedTextEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_DataKind"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedText& Value) const override {
        Study->GetStudyDescription().GetScope().GetSummaryDataDescription().SetDataKind(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetSummaryDataDescription().GetDataKind();
    }
};

class TStudyDescriptionScopeSummaryDataDescriptionGeographicCoverageEdit : public TStudyLinkedTextListEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_GeographicCoverage"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedTextList& Value) const override {
        Study->GetStudyDescription().GetScope().GetSummaryDataDescription().SetGeographicCoverage(Value);
    }
    const Dravono::TLinkedTextList& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetSummaryDataDescription().GetGeographicCoverage();
    }
};

class TStudyDescriptionScopeSummaryDataDescriptionGeographicUnitEdit : public TStudyLinkedTextListEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_GeographicUnit"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedTextList& Value) const override {
        Study->GetStudyDescription().GetScope().GetSummaryDataDescription().SetGeographicUnit(Value);
    }
    const Dravono::TLinkedTextList& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetSummaryDataDescription().GetGeographicUnit();
    }
};

class TStudyDescriptionScopeSummaryDataDescriptionTimePeriodsEdit : public TStudyTimeSpansEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_TimePeriods"; }
    void SetValue(TStudyPointer Study, const Dravono::TTimeSpans& Value) const override {
        Study->GetStudyDescription().GetScope().GetSummaryDataDescription().SetTimePeriods(Value);
    }
    const Dravono::TTimeSpans& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetSummaryDataDescription().GetTimePeriods();
    }
};

class TStudyDescriptionScopeSummaryDataDescriptionUniverseEdit : public TStudyLinkedTextListEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_SummaryDataDescription_Universe"; }
    void SetValue(TStudyPointer Study, const Dravono::TLinkedTextList& Value) const override {
        Study->GetStudyDescription().GetScope().GetSummaryDataDescription().SetUniverse(Value);
    }
    const Dravono::TLinkedTextList& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetSummaryDataDescription().GetUniverse();
    }
};

class TStudyDescriptionScopeTopicClassificationsEdit : public TStudyKeywordsEdit {
public:
    std::string GetID() const override { return "StudyDescription_Scope_TopicClassifications"; }
    void SetValue(TStudyPointer Study, const Dravono::TKeywords& Value) const override {
        Study->GetStudyDescription().GetScope().SetTopicClassifications(Value);
    }
    const Dravono::TKeywords& GetValue(TStudyPointer Study) const override {
        const Dravono::TStudy& Model = Study;
        return std::as_const(Model.GetStudyDescription()).GetScope().GetTopicClassifications();
    }
};

class TVarDocAnalysisUnitEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_AnalysisUnit"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetAnlysUnit(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetAnlysUnit());
    }
};

class TVarDocCodingInstructionsEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_CodingInstructions"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetCodingInstr(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetCodingInstr());
    }
};

class TVarDocConceptsEdit : public TVarKeywordsEdit {
public:
    std::string GetID() const override { return "VarDoc_Concepts"; }
    void SetValue(TStudyPointer Study, int VarID, const Dravono::TKeywords& Value) const override {
        ChangedDocumentation(Study, VarID).SetKeywords(Value);
    }
    const Dravono::TKeywords& GetValue(TStudyPointer Study, int VarID) const override {
        return ReadDocumentation(Study, VarID).GetKeywords();
    }
};

class TVarDocEmbargoEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Embargo"; }
    void SetValue(TStudyPointer Study, int VarID, const Dravono::TLinkedText& Value) const override {
        ChangedDocumentation(Study, VarID).SetEmbargo(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int VarID) const override {
        return ReadDocumentation(Study, VarID).GetEmbargo();
    }
};

class TVarDocEmbargoDateEdit : public TVarDateEdit {
public:
    std::string GetID() const override { return "VarDoc_EmbargoDate"; }
    void SetValue(TStudyPointer Study, int VarID, const Utils::TDate& Value) const override {
        ChangedDocumentation(Study, VarID).SetEmbargoDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study, int VarID) const override {
        return ReadDocumentation(Study, VarID).GetEmbargoDate();
    }
};

class TVarDocImputationEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Imputation"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetImputation(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetImputation());
    }
};

class TVarDocInterviewerInstructionsEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_InterviewerInstructions"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetIntrvInstr(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetIntrvInstr());
    }
};

class TVarDocLiteralQuestionEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_LiteralQuestion"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetLitQuest(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetLitQuest());
    }
};

class TVarDocNotesEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Notes"; }
    void SetValue(TStudyPointer Study, int VarID, const Dravono::TLinkedText& Value) const override {
        ChangedDocumentation(Study, VarID).SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int VarID) const override {
        return ReadDocumentation(Study, VarID).GetNotes();
    }
};

class TVarDocPostQuestionEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_PostQuestion"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetPostQuest(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetPostQuest());
    }
};

class TVarDocPreQuestionEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_PreQuestion"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetPreQuest(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetPreQuest());
    }
};

class TVarDocResponseUnitEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_ResponseUnit"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetRespUnit(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetRespUnit());
    }
};

class TVarDocSecurityEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Security"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetSecurity(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetSecurity());
    }
};

class TVarDocStdCategoriesEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_StdCategories"; }
    void SetValue(TStudyPointer Study, int VarID, const Dravono::TLinkedText& Value) const override {
        ChangedDocumentation(Study, VarID).SetStdCats(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int VarID) const override {
        return ReadDocumentation(Study, VarID).GetStdCats();
    }
};

class TVarDocStdCategoriesDateEdit : public TVarDateEdit {
public:
    std::string GetID() const override { return "VarDoc_StdCategoriesDate"; }
    void SetValue(TStudyPointer Study, int VarID, const Utils::TDate& Value) const override {
        ChangedDocumentation(Study, VarID).SetStdCatsDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study, int VarID) const override {
        return ReadDocumentation(Study, VarID).GetStdCatsDate();
    }
};

class TVarDocTextEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Text"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetText(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetText());
    }
};

class TVarDocTotalResponsesEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_TotalResponses"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetTotalResp(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetTotalResp());
    }
};

class TVarDocUndocumentedCodesEdit : public TVarTextEdit {
public:
    std::string GetID() const override { return "VarDoc_UndocumentedCodes"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).SetUndocCodes(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetUndocCodes());
    }
};

class TVarDocUniverseEdit : public TVarUniverseEdit {
public:
    std::string GetID() const override { return "VarDoc_Universe"; }
    void SetValue(TStudyPointer Study, int VarID, const Dravono::TUniverse& Value) const override {
        ChangedDocumentation(Study, VarID).SetUniverse(Value);
    }
    const Dravono::TUniverse& GetValue(TStudyPointer Study, int VarID) const override {
        return ReadDocumentation(Study, VarID).GetUniverse();
    }
};

class TVarDocVersionAffiliationEdit : public TVarAttributeEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Affiliation"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).GetVersion().SetAffiliation(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetVersion().GetAffiliation());
    }
};

class TVarDocVersionDateEdit : public TVarDateEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Date"; }
    void SetValue(TStudyPointer Study, int VarID, const Utils::TDate& Value) const override {
        ChangedDocumentation(Study, VarID).GetVersion().SetDate(Value);
    }
    Utils::TDate GetValue(TStudyPointer Study, int VarID) const override {
        return ReadDocumentation(Study, VarID).GetVersion().GetDate();
    }
};

class TVarDocVersionNotesEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Notes"; }
    void SetValue(TStudyPointer Study, int VarID, const Dravono::TLinkedText& Value) const override {
        ChangedDocumentation(Study, VarID).GetVersion().SetNotes(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int VarID) const override {
        return ReadDocumentation(Study, VarID).GetVersion().GetNotes();
    }
};

class TVarDocVersionResponsibilityEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Responsibility"; }
    void SetValue(TStudyPointer Study, int VarID, const Dravono::TLinkedText& Value) const override {
        ChangedDocumentation(Study, VarID).GetVersion().SetResponsibility(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int VarID) const override {
        return ReadDocumentation(Study, VarID).GetVersion().GetResponsibility();
    }
};

class TVarDocVersionTextEdit : public TVarLinkedTextEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Text"; }
    void SetValue(TStudyPointer Study, int VarID, const Dravono::TLinkedText& Value) const override {
        ChangedDocumentation(Study, VarID).GetVersion().SetText(Value);
    }
    Dravono::TLinkedText GetValue(TStudyPointer Study, int VarID) const override {
        return ReadDocumentation(Study, VarID).GetVersion().GetText();
    }
};

class TVarDocVersionTypeEdit : public TVarAttributeEdit {
public:
    std::string GetID() const override { return "VarDoc_Version_Type"; }
    void SetValue(TStudyPointer Study, int VarID, const std::string& Value) const override {
        ChangedDocumentation(Study, VarID).GetVersion().SetType(Value);
    }
    std::string GetValue(TStudyPointer Study, int VarID) const override {
        return Text(ReadDocumentation(Study, VarID).GetVersion().GetType());
    }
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
