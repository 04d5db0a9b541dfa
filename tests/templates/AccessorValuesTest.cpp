// Every accessor against a written study: each one reads and writes its own
// field and no other, at study, dataset and variable level.

#include "templates/TemplateEditItems.h"

#include "foundation/FailedCheck.h"
#include "foundation/File.h"
#include "foundation/TempFolder.h"
#include "foundation/XmlElement.h"
#include "study/Dataset.h"
#include "study/docs/Link.h"
#include "study/docs/LinkedText.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/ListParts.h"
#include "study/Study.h"
#include "study/StudyImpl.h"
#include "study/docs/PartOwners.h"
#include "study/docs/TimeSpans.h"
#include "study/docs/TimeSpansImpl.h"
#include "study/variables/Universe.h"
#include "studywriter/Documentation.h"
#include "studywriter/Fixtures.h"
#include "templates/FieldKindTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>

namespace {

using namespace Templates;

// Tail of the EFileError text for a write to the read-only study file. The full text starts with
// the file's name (see TheFirstChangeRecordsTheStudysStatus), so most checks match only this
// ending.
const std::string ReadOnlyWrite = "Not allowed to write to a file opened in READ mode.";

// A value of the field's kind that no other field is given.
struct TValue {
    bool Flag = false;
    std::string Text;
    Utils::TDate Date;
};

// Text contains the id, so two fields get equal text only if their ids are equal. Dates come from
// Index: year 1901+index, month 1+index%12, day 1+index%28. Index 13 gives 1914-2-14. Each index
// gives its own year, and the day is capped at 28 so every month is valid.
TValue DistinctValue(const std::string& id, int index) {
    TValue value;
    value.Text = "value of " + id;
    value.Date.Set(1901 + index, 1 + index % 12, 1 + index % 28);
    return value;
}

// Where a field is read: the dataset for dataset-level fields, the variable
// for variable-level ones.
struct TPlace {
    // Dataset is a dataset ID as GetID returns it, not an index. Var is a variable ID, which the
    // variable accessors look up across all datasets.
    int Dataset = 0;
    int Var = 0;
};

// The written study's first dataset, and a variable of the second one, so
// that the variable is found among all datasets and not in the first alone.
constexpr int DocumentedVar = 10;

// Owner whose change notices go nowhere. It lets OneTimeSpan build a time span list outside any
// study before handing it to a setter.
struct TNoOwner : DravonoImpl::APartOwner {
    void Changed() override {}
};

// One TimeSpan whose Cycle attribute holds the text; Get case 14 reads it back through
// GetCycle(0). The static owner lives for the whole test program, so it outlives every list built
// here.
Dravono::TTimeSpans OneTimeSpan(const std::string& cycle) {
    static TNoOwner owner;
    auto* element = new XML::TElement("TimeSpans");
    element->AddElement("TimeSpan")->AddAttribute("Cycle", cycle);
    Dravono::TTimeSpans owned(new DravonoImpl::TTimeSpansImpl(&owner, element));
    return Dravono::TTimeSpans(owned);
}

// Year-month-day without zero padding, e.g. 2005-6-1. A part held as -1 prints as 1988-7--1, as
// the written StdCategoriesDate reads.
std::string DateText(const Utils::TDate& d) {
    return std::to_string(d.GetYear()) + "-" + std::to_string(d.GetMonth()) + "-" + std::to_string(d.GetDay());
}

// A universe as text: its text, marked when the units are excluded.
std::string UniverseText(const Dravono::TUniverse& universe) {
    // The universe's linked text as a plain string, with " (excluded)" appended when
    // IsIncludedInUniverse is false.
    return universe.GetText().GetText().GetValue() + (universe.IsIncludedInUniverse() ? "" : " (excluded)");
}

// The file's raw bytes. The tests use it to show the read-only study file is unchanged after its
// changes are refused.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A list of one value-initialised record whose member Field holds Tag. The default member is Name,
// which Get's first lambda reads back; fundings use Agency and keywords use Text, so they have
// their own Get cases.
template <class TList, class TRecord, auto Field = &TRecord::Name>
TList OneItemList(const std::string& tag) {
    TRecord record{};
    record.*Field = tag;
    TList list;
    list.Add(record);
    return list;
}

// Every test gets a fresh temporary folder holding a small study with full documentation, and its
// own registry of field accessors.
class AccessorValues : public ::testing::Test {
protected:
    // The study file is written here, before any test calls Open. The registry comes from
    // CreateItemEditManager and is owned by MRegistry from here on.
    void SetUp() override {
        StudyWriter::TStudy study = StudyWriter::SmallStudy();
        StudyWriter::AddFullDocumentation(study);
        MPath = MFolder.Path("documented.Dravono");
        StudyWriter::Write(study, MPath);
        MRegistry.reset(CreateItemEditManager());
    }

    // A new read-only study behind a safe pointer that owns it.
    std::unique_ptr<TStudyPointer> Open() const {
        // The second argument opens the study read-only. Each call reads the file anew, so a
        // change made through an earlier Open is not seen, and it never reaches the file.
        auto pointer = std::make_unique<TStudyPointer>();
        pointer->SetPointer(new Dravono::TStudy(FileUtils::TFileName(MPath), true));
        return pointer;
    }

    template <class TKind>
    TKind& As(const std::string& id) const {
        // Looks the accessor up by id and casts it to the class that the id's kind in
        // StudyFieldKinds selects. If the cast gives null, the failure names the id.
        TKind* kind = dynamic_cast<TKind*>(MRegistry->Get(id).operator->());
        EXPECT_NE(kind, nullptr) << id;
        return *kind;
    }

    // Sets the field to its distinct value; false when the field is of a kind
    // that takes no generated value.
    bool Set(TStudyPointer study, TPlace at, const std::string& id, int kind, const TValue& v) const {
        // Kind numbers are those of StudyFieldKinds. Kinds 1 and 2 share the attribute accessor.
        // Kinds up to 17 take only the study, 19 to 21 the dataset ID, and 22 to 27 the variable
        // ID.
        const int datasetID = at.Dataset;
        switch (kind) {
        // A boolean is flipped rather than set from V, so the set always differs from the stored
        // value. The tests therefore do not compare booleans with V.
        case 0: As<TStudyBooleanEdit>(id).SetValue(study, !As<TStudyBooleanEdit>(id).GetValue(study)); return true;
        case 1: case 2: As<TStudyAttributeEdit>(id).SetValue(study, v.Text); return true;
        case 3: As<TStudyTextEdit>(id).SetValue(study, v.Text); return true;
        case 4: As<TStudyLinkedTextEdit>(id).SetValue(study, Dravono::TLinkedText(v.Text)); return true;
        // A list holding one linked text; Get case 5 reads back the first item's text.
        case 5: {
            Dravono::TLinkedTextList list;
            list.Add(Dravono::TLinkedText(v.Text));
            As<TStudyLinkedTextListEdit>(id).SetValue(study, list);
            return true;
        }
        case 6: As<TStudyDateEdit>(id).SetValue(study, v.Date); return true;
        case 7: As<TStudyProducersEdit>(id).SetValue(study, OneItemList<Dravono::TProducers, Dravono::TProducer>(v.Text)); return true;
        case 8: As<TStudyFundingsEdit>(id).SetValue(study, OneItemList<Dravono::TFundings, Dravono::TFunding, &Dravono::TFunding::Agency>(v.Text)); return true;
        case 13: As<TStudyKeywordsEdit>(id).SetValue(study, OneItemList<Dravono::TKeywords, Dravono::TKeyword, &Dravono::TKeyword::Text>(v.Text)); return true;
        // OneTimeSpan turns V's text into a one-span list, so the text ends up as the cycle.
        case 14: As<TStudyTimeSpansEdit>(id).SetValue(study, OneTimeSpan(v.Text)); return true;
        case 9: As<TStudyAuthorsEdit>(id).SetValue(study, OneItemList<Dravono::TAuthors, Dravono::TAuthor>(v.Text)); return true;
        case 10: As<TStudyAcknowledgmentsEdit>(id).SetValue(study, OneItemList<Dravono::TAcknowledgments, Dravono::TAcknowledgment>(v.Text)); return true;
        case 11: As<TStudyDistributorsEdit>(id).SetValue(study, OneItemList<Dravono::TDistributors, Dravono::TDistributor>(v.Text)); return true;
        case 12: As<TStudyContactsEdit>(id).SetValue(study, OneItemList<Dravono::TContacts, Dravono::TContact>(v.Text)); return true;
        case 15: As<TStudyCountriesEdit>(id).SetValue(study, OneItemList<Dravono::TCountries, Dravono::TCountry>(v.Text)); return true;
        case 16: As<TStudyDataCollectorsEdit>(id).SetValue(study, OneItemList<Dravono::TDataCollectors, Dravono::TDataCollector>(v.Text)); return true;
        case 17: As<TStudyStorageLocationsEdit>(id).SetValue(study, OneItemList<Dravono::TStorageLocations, Dravono::TStorageLocation>(v.Text)); return true;
        case 19: As<TDatasetAttributeEdit>(id).SetValue(study, datasetID, v.Text); return true;
        case 20: As<TDatasetLinkedTextEdit>(id).SetValue(study, datasetID, Dravono::TLinkedText(v.Text)); return true;
        case 21: As<TDatasetDateEdit>(id).SetValue(study, datasetID, v.Date); return true;
        case 22: As<TVarAttributeEdit>(id).SetValue(study, at.Var, v.Text); return true;
        case 23: As<TVarTextEdit>(id).SetValue(study, at.Var, v.Text); return true;
        case 24: As<TVarLinkedTextEdit>(id).SetValue(study, at.Var, Dravono::TLinkedText(v.Text)); return true;
        case 25: As<TVarDateEdit>(id).SetValue(study, at.Var, v.Date); return true;
        case 26: {
            Dravono::TUniverse universe;
            universe.SetText(Dravono::TLinkedText(v.Text));
            // A new universe carrying only V's text. Get appends " (excluded)" according to the
            // universe's inclusion flag.
            As<TVarUniverseEdit>(id).SetValue(study, at.Var, universe);
            return true;
        }
        case 27: As<TVarKeywordsEdit>(id).SetValue(study, at.Var, OneItemList<Dravono::TKeywords, Dravono::TKeyword, &Dravono::TKeyword::Text>(v.Text)); return true;
        }
        // A kind with no case, such as 18, ends here. The first test asserts true for every field,
        // so any field of such a kind fails it.
        return false;
    }

    // What the field holds, as text: the flag, the text, the date, the
    // universe or the first item's first text of a list.
    std::string Get(TStudyPointer study, TPlace at, const std::string& id, int kind) const {
        // Each case reads back the member that the same case of Set wrote, so a correct accessor
        // shows V's text or DateText of V's date. An empty list reads as "".
        const int datasetID = at.Dataset;
        auto date = DateText;
        // Serves lists whose records keep their text in Name, matching OneItemList's default
        // member.
        auto first = [](const auto& list) { return list.Count() == 0 ? std::string() : list.Get(0).Name.GetValue(); };
        switch (kind) {
        case 0: return As<TStudyBooleanEdit>(id).GetValue(study) ? "true" : "false";
        case 1: case 2: return As<TStudyAttributeEdit>(id).GetValue(study);
        case 3: return As<TStudyTextEdit>(id).GetValue(study);
        case 4: return As<TStudyLinkedTextEdit>(id).GetValue(study).GetText().GetValue();
        case 5: {
            const auto& list = As<TStudyLinkedTextListEdit>(id).GetValue(study);
            return list.Count() == 0 ? std::string() : list.Get(0).GetText().GetValue();
        }
        case 6: return date(As<TStudyDateEdit>(id).GetValue(study));
        case 7: return first(As<TStudyProducersEdit>(id).GetValue(study));
        case 8: {
            const auto& list = As<TStudyFundingsEdit>(id).GetValue(study);
            return list.Count() == 0 ? std::string() : list.Get(0).Agency.GetValue();
        }
        case 13: {
            const auto& list = As<TStudyKeywordsEdit>(id).GetValue(study);
            return list.Count() == 0 ? std::string() : list.Get(0).Text.GetValue();
        }
        case 14: {
            const auto& spans = As<TStudyTimeSpansEdit>(id).GetValue(study);
            return spans.Count() == 0 ? std::string() : spans.GetCycle(0).GetValue();
        }
        case 9: return first(As<TStudyAuthorsEdit>(id).GetValue(study));
        case 10: return first(As<TStudyAcknowledgmentsEdit>(id).GetValue(study));
        case 11: return first(As<TStudyDistributorsEdit>(id).GetValue(study));
        case 12: return first(As<TStudyContactsEdit>(id).GetValue(study));
        case 15: return first(As<TStudyCountriesEdit>(id).GetValue(study));
        case 16: return first(As<TStudyDataCollectorsEdit>(id).GetValue(study));
        case 17: return first(As<TStudyStorageLocationsEdit>(id).GetValue(study));
        case 19: return As<TDatasetAttributeEdit>(id).GetValue(study, datasetID);
        case 20: return As<TDatasetLinkedTextEdit>(id).GetValue(study, datasetID).GetText().GetValue();
        case 21: return date(As<TDatasetDateEdit>(id).GetValue(study, datasetID));
        case 22: return As<TVarAttributeEdit>(id).GetValue(study, at.Var);
        case 23: return As<TVarTextEdit>(id).GetValue(study, at.Var);
        case 24: return As<TVarLinkedTextEdit>(id).GetValue(study, at.Var).GetText().GetValue();
        case 25: return date(As<TVarDateEdit>(id).GetValue(study, at.Var));
        case 26: return UniverseText(As<TVarUniverseEdit>(id).GetValue(study, at.Var));
        case 27: {
            const auto& list = As<TVarKeywordsEdit>(id).GetValue(study, at.Var);
            return list.Count() == 0 ? std::string() : list.Get(0).Text.GetValue();
        }
        }
        // Kinds that Set does not handle read as empty.
        return {};
    }

    // The model object behind a field of a reference kind.
    const void* Object(TStudyPointer study, int varID, const std::string& id, int kind) const {
        // Only kinds whose GetValue returns a reference into the model have a case; the address of
        // that reference is the object itself. Every other kind returns nullptr, and the third
        // test skips it. Several fields share each kind.
        switch (kind) {
        case 5: return &As<TStudyLinkedTextListEdit>(id).GetValue(study);
        case 7: return &As<TStudyProducersEdit>(id).GetValue(study);
        case 8: return &As<TStudyFundingsEdit>(id).GetValue(study);
        case 9: return &As<TStudyAuthorsEdit>(id).GetValue(study);
        case 10: return &As<TStudyAcknowledgmentsEdit>(id).GetValue(study);
        case 11: return &As<TStudyDistributorsEdit>(id).GetValue(study);
        case 12: return &As<TStudyContactsEdit>(id).GetValue(study);
        case 13: return &As<TStudyKeywordsEdit>(id).GetValue(study);
        case 14: return &As<TStudyTimeSpansEdit>(id).GetValue(study);
        case 15: return &As<TStudyCountriesEdit>(id).GetValue(study);
        case 16: return &As<TStudyDataCollectorsEdit>(id).GetValue(study);
        case 17: return &As<TStudyStorageLocationsEdit>(id).GetValue(study);
        case 26: return &As<TVarUniverseEdit>(id).GetValue(study, varID);
        case 27: return &As<TVarKeywordsEdit>(id).GetValue(study, varID);
        }
        return nullptr;
    }

    // Set on a study opened read-only: the first change notice makes the
    // study record its status, which the read-only file refuses after the
    // value has been stored.
    bool SetOnReadOnly(TStudyPointer study, TPlace at, const std::string& id, int kind, const TValue& v) const {
        // The first change on a study throws after the value is stored. The catch only checks the
        // message's ending and reports the set as done, so callers go on to read the value back.
        // Later sets on the same study return Set's own result.
        try {
            return Set(study, at, id, kind, v);
        } catch (const FileUtils::EFileError& e) {
            EXPECT_TRUE(std::string(e.what()).ends_with(ReadOnlyWrite)) << id << ": " << e.what();
            return true;
        }
    }

    // The first dataset's ID, found from index 0, together with DocumentedVar. The dataset part is
    // used only by kinds 19 to 21.
    TPlace Place(const Dravono::TStudy& study) const { return {study.GetDatasetAtIndex(0).GetID(), DocumentedVar}; }

    // Declared first, so it is destroyed last: the registry goes before the folder that holds the
    // study file.
    TTempFolder MFolder;
    std::string MPath;
    std::unique_ptr<TItemEditManager> MRegistry;
};

// Every field set to its own value reads back that value, and no other field
// shows it: an accessor wired to a neighbour's field fails here.
TEST_F(AccessorValues, EachAccessorReadsAndWritesItsOwnField) {
    // One study serves every field, so only the first set throws the read-only refusal and the
    // rest store quietly. Fields are taken in the map's sorted id order, so Index numbers them
    // alphabetically.
    auto study = Open();
    const TPlace at = Place(**study);
    std::map<std::string, std::string> expected;
    int index = 0;
    for (const auto& [id, kind] : StudyFieldKinds()) {
        // All fields can be read from the written documentation.
        EXPECT_NO_THROW(Get(*study, at, id, kind)) << id;
        // Index grows for each field, so every field's date has its own year.
        const TValue value = DistinctValue(id, index++);
        ASSERT_TRUE(SetOnReadOnly(*study, at, id, kind, value)) << id;
        // What the accessor reads just after its own set. The second loop compares this again
        // after all fields have been set.
        expected[id] = Get(*study, at, id, kind);
        if (kind != 0) {
            const bool date = kind == 6 || kind == 21 || kind == 25;
            // Booleans are skipped: a flip cannot be told apart from another field's flip.
            EXPECT_EQ(expected[id], date ? DateText(value.Date) : value.Text) << id;
        }
    }
    // The number of fields in StudyFieldKinds. Adding or removing a field changes it.
    EXPECT_EQ(expected.size(), 195u);
    std::set<std::string> seen;
    for (const auto& [id, value] : expected) {
        const int kind = StudyFieldKinds().at(id);
        // Re-read after every set. A setter that wrote into another field's storage changes that
        // field's earlier reading here.
        EXPECT_EQ(Get(*study, at, id, kind), value) << id;
        if (kind != 0) {
            // Text holds the id and dates have distinct years, so two fields that show one value
            // share their storage.
            EXPECT_TRUE(seen.insert(value).second) << id << " shares its value " << value;
        }
    }
}

// Fields of the written documentation read back through their accessors,
// from each of the three citations, the study description's parts, both
// datasets' file descriptions and every field of a variable's documentation.
TEST_F(AccessorValues, ReadTheWrittenDocumentation) {
    // The texts are what AddFullDocumentation wrote. The ids cover the document citation, the
    // study description, file descriptions and a variable's documentation.
    auto study = Open();
    const TPlace at = Place(**study);
    // The second dataset, used below to show that a dataset field changed in the first is
    // unchanged there.
    const int second = (**study).GetDatasetAtIndex(1).GetID();
    const std::pair<const char*, const char*> written[] = {
        {"DocumentDescription_Citation_TitleStatement_Title", "Codebook: Regional Living Conditions Survey 2004"},
        {"DocumentDescription_Citation_SeriesName", "Regional Living Conditions Surveys"},
        {"DocumentDescription_Citation_Version_Responsibility", "Ingrid Dahl"},
        {"DocumentDescription_Guide", "Variables are listed in the order of the questionnaire."},
        {"DocumentDescription_DocSource_TitleStatement_Title", "Field report of the Regional Living Conditions Survey 2004"},
        {"DocumentDescription_DocSource_TitleStatement_IDNumber", "RSO-FR-2004-9"},
        {"StudyDescription_Citation_TitleStatement_Title", "Regional Living Conditions Survey 2004"},
        {"StudyDescription_Citation_TitleStatement_IDNumber", "RLCS-2004"},
        {"StudyDescription_Methodology_TimeMethod", "Repeated cross-section"},
        {"StudyDescription_AccessConditions_Availability_Media", "Download"},
        {"StudyDescription_AccessConditions_UseStatement_Restrictions", "Data may not be linked to other registers."},
        {"StudyDescription_AccessConditions_UseStatement_CitationRequirement",
         "Publications cite the study and the archive."},
        {"FileDescription_FileContents", "Interview data, one case per respondent."},
        {"FileDescription_Version_Type", "release"},
        {"FileDescription_Version_Text", "2.0"},
        {"FileDescription_Version_Notes", "Second release"},
        {"FileDescription_Version_Date", "2005-6-1"},
        {"VarDoc_Imputation", "No imputation for variable 10"},
        {"VarDoc_Security", "Public use of variable 10"},
        {"VarDoc_Embargo", "Embargo of variable 10"},
        {"VarDoc_EmbargoDate", "2006-1-31"},
        {"VarDoc_ResponseUnit", "Respondent answering variable 10"},
        {"VarDoc_AnalysisUnit", "Person described by variable 10"},
        {"VarDoc_PreQuestion", "Before the question on variable 10"},
        {"VarDoc_LiteralQuestion", "The question on variable 10?"},
        {"VarDoc_PostQuestion", "After the question on variable 10"},
        {"VarDoc_InterviewerInstructions", "Read the question on variable 10 slowly"},
        {"VarDoc_UndocumentedCodes", "Undocumented codes of variable 10"},
        {"VarDoc_Universe", "Persons asked for variable 10 (excluded)"},
        {"VarDoc_TotalResponses", "Responses to variable 10"},
        {"VarDoc_Text", "Remarks on variable 10"},
        {"VarDoc_StdCategories", "Standard categories of variable 10"},
        {"VarDoc_StdCategoriesDate", "1988-7--1"},
        {"VarDoc_CodingInstructions", "Coding of variable 10"},
        {"VarDoc_Version_Text", "Version of variable 10"},
        {"VarDoc_Version_Type", "revision of variable 10"},
        {"VarDoc_Version_Date", "2005-2-28"},
        {"VarDoc_Version_Responsibility", "Reviser of variable 10"},
        {"VarDoc_Version_Affiliation", "Archive revising variable 10"},
        {"VarDoc_Version_Notes", "Version notes on variable 10"},
        {"VarDoc_Concepts", "Concept of variable 10"},
        {"VarDoc_Notes", "Notes on variable 10"},
    };
    std::set<std::string> variableFields;
    // Each id's kind comes from the table, so a kind wrongly entered there reads the wrong way and
    // fails here.
    for (const auto& [id, text] : written) {
        EXPECT_EQ(Get(*study, at, id, StudyFieldKinds().at(id)), text) << id;
        if (std::string(id).starts_with("VarDoc_"))
            variableFields.insert(id);
    }
    // Checks that the list above covers 25 distinct variable fields.
    EXPECT_EQ(variableFields.size(), 25u);
    // Linked texts also keep their link, read here through GetLink().GetURI().
    EXPECT_EQ(As<TDatasetLinkedTextEdit>("FileDescription_FileContents").GetValue(*study, at.Dataset).GetLink().GetURI().GetValue(),
              "http://nda.example.org/117/contents");
    EXPECT_EQ(As<TVarLinkedTextEdit>("VarDoc_Embargo").GetValue(*study, at.Var).GetLink().GetURI().GetValue(),
              "http://nda.example.org/117/embargo/variable 10");
    EXPECT_EQ(As<TVarUniverseEdit>("VarDoc_Universe").GetValue(*study, at.Var).GetText().GetLink().GetURI().GetValue(),
              "http://nda.example.org/117/universe");
    // Concepts holds two keywords, while Get shows only the first.
    EXPECT_EQ(As<TVarKeywordsEdit>("VarDoc_Concepts").GetValue(*study, at.Var).Count(), 2);

    // One accessor serves every dataset and every variable: a change to one
    // leaves the others alone.
    const std::string before = Get(*study, {second, 0}, "FileDescription_MissingData", 20);
    // The first set on this study, so SetOnReadOnly catches the refusal. Kind 20 is written by
    // hand and must match the table.
    SetOnReadOnly(*study, at, "FileDescription_MissingData", 20, DistinctValue("FileDescription_MissingData", 1));
    EXPECT_EQ(Get(*study, {second, 0}, "FileDescription_MissingData", 20), before);
    EXPECT_EQ(Get(*study, at, "FileDescription_MissingData", 20), "value of FileDescription_MissingData");
    // Set on variable 10. Variable 1 is read through {0, 1}, whose dataset part variable kinds
    // ignore.
    SetOnReadOnly(*study, at, "VarDoc_LiteralQuestion", 23, DistinctValue("VarDoc_LiteralQuestion", 2));
    EXPECT_EQ(Get(*study, {0, 1}, "VarDoc_LiteralQuestion", 23), "The question on variable 1?");
    EXPECT_EQ(Get(*study, at, "VarDoc_LiteralQuestion", 23), "value of VarDoc_LiteralQuestion");

    // A copy kind hands out an independent value.
    Dravono::TLinkedText copy = As<TStudyLinkedTextEdit>("DocumentDescription_Guide").GetValue(*study);
    // Changing the returned copy must leave the study's value as written.
    copy.SetText("changed copy");
    EXPECT_EQ(Get(*study, at, "DocumentDescription_Guide", 4),
              "Variables are listed in the order of the questionnaire.");
}

// Lists, keyword lists and universes are read in place: each field has its
// own object, and the same one on every call.
TEST_F(AccessorValues, ReferenceFieldsHandOutTheirOwnModelObject) {
    // Object is called twice per field: equal addresses show GetValue returns the stored object,
    // not a fresh one. The emplace refuses a repeated address and names both fields.
    auto study = Open();
    std::map<const void*, std::string> owners;
    for (const auto& [id, kind] : StudyFieldKinds()) {
        const void* object = Object(*study, DocumentedVar, id, kind);
        if (!object)
            continue;
        EXPECT_EQ(Object(*study, DocumentedVar, id, kind), object) << id;
        auto [at, added] = owners.emplace(object, id);
        EXPECT_TRUE(added) << id << " and " << at->second << " hand out one object";
    }
    // The number of fields whose kind Object handles.
    EXPECT_EQ(owners.size(), 32u);
    // Another variable has its own.
    EXPECT_NE(Object(*study, 1, "VarDoc_Concepts", 27), Object(*study, DocumentedVar, "VarDoc_Concepts", 27));
}

// A set on a fresh read-only study stores the value, and its change notice
// reaches the study, whose status write the read-only file refuses.
TEST_F(AccessorValues, EverySetNotifiesTheStudy) {
    // A new study for every field, so each set is that study's first change: it throws and must
    // flag the documentation as modified.
    int index = 0;
    for (const auto& [id, kind] : StudyFieldKinds()) {
        auto study = Open();
        const TPlace at = Place(**study);
        const TValue value = DistinctValue(id, index++);
        // The flag must start false, so the set itself is what raises it.
        ASSERT_FALSE((**study).GetImpl().IsDocumentationModified()) << id;
        SetOnReadOnly(*study, at, id, kind, value);
        EXPECT_TRUE((**study).GetImpl().IsDocumentationModified()) << id;
        if (kind != 0) {
            const bool date = kind == 6 || kind == 21 || kind == 25;
            // The value is readable even though the set threw.
            EXPECT_EQ(Get(*study, at, id, kind), date ? DateText(value.Date) : value.Text) << id;
        }
    }
}

// The first change of a read-only study fails with the file's refusal to
// record the study's status, after the value is stored; later changes store
// quietly, and the file stays as it was.
TEST_F(AccessorValues, TheFirstChangeRecordsTheStudysStatus) {
    // Bytes of the study file before any change, compared after the study is closed.
    const std::string original = ReadFile(MPath);
    auto& question = As<TVarTextEdit>("VarDoc_LiteralQuestion");
    auto& concepts = As<TVarKeywordsEdit>("VarDoc_Concepts");
    {
        auto study = Open();
        try {
            // The first change must throw; reaching the next line means the status write was
            // accepted.
            question.SetValue(*study, DocumentedVar, "Asked first");
            ADD_FAILURE() << "the read-only file took the status";
        } catch (const FileUtils::EFileError& e) {
            // The full message: the file's path in quotes, then the read-only refusal.
            EXPECT_EQ(std::string(e.what()), "Error occured using the file \"" + MPath + "\". " + ReadOnlyWrite);
        }
        // The value was stored before the refusal.
        EXPECT_EQ(question.GetValue(*study, DocumentedVar), "Asked first");
        // Later changes on the same study do not try the status again, so they do not throw.
        EXPECT_NO_THROW(question.SetValue(*study, DocumentedVar, "Asked second"));
        EXPECT_NO_THROW(concepts.SetValue(*study, 1, Dravono::TKeywords()));
        EXPECT_EQ(question.GetValue(*study, DocumentedVar), "Asked second");
        EXPECT_EQ(concepts.GetValue(*study, 1).Count(), 0);
    }
    // The study is closed at the end of the block above, and the file must still hold the original
    // bytes.
    EXPECT_EQ(ReadFile(MPath), original);

    // An equal text sends no notice, so nothing is tried.
    {
        auto study = Open();
        // The text the file already holds, so no change notice is sent.
        EXPECT_NO_THROW(question.SetValue(*study, DocumentedVar, "The question on variable 10?"));
        EXPECT_FALSE((**study).GetImpl().IsModified());
    }
    // Read from the file: nothing recorded a status.
    EXPECT_EQ(Dravono::GetStudyStatus(FileUtils::TFileName(MPath)), Dravono::STATUS_NOT_MODIFIED);
}

// Which setters notify: an equal text or handing a keyword list its own
// object sends nothing, the universe notifies even then. A variable ID that
// no dataset holds fails the study's check, for reading and for changing.
TEST_F(AccessorValues, VariableFieldsNotifyAsTheModelDoes) {
    // A single study for the whole test, so the first notice that reaches it throws.
    auto& question = As<TVarTextEdit>("VarDoc_LiteralQuestion");
    auto& concepts = As<TVarKeywordsEdit>("VarDoc_Concepts");
    auto& universe = As<TVarUniverseEdit>("VarDoc_Universe");
    auto study = Open();
    const auto& modified = [&] { return (**study).GetImpl().IsDocumentationModified(); };

    // Both sets hand the field what it already holds and send no notice.
    question.SetValue(*study, DocumentedVar, "The question on variable 10?");
    const Dravono::TKeywords& own = concepts.GetValue(*study, DocumentedVar);
    concepts.SetValue(*study, DocumentedVar, own);
    EXPECT_FALSE(modified());
    // The keyword list was left in place, not replaced by a copy.
    EXPECT_EQ(&concepts.GetValue(*study, DocumentedVar), &own);
    EXPECT_EQ(own.Count(), 2);

    // The universe notifies even when given its own value, so this is the first change and it
    // throws.
    EXPECT_THROW(universe.SetValue(*study, DocumentedVar, universe.GetValue(*study, DocumentedVar)),
                 FileUtils::EFileError);
    EXPECT_TRUE(modified());
    // The universe keeps its written text and exclusion.
    EXPECT_EQ(UniverseText(universe.GetValue(*study, DocumentedVar)), "Persons asked for variable 10 (excluded)");

    // Variable ID 999 is in no dataset. Both the get and the set fail the study's check, and
    // FailedCheckText gives its message.
    TCatchFailedChecks checks;
    for (const auto& access : std::vector<std::function<void()>>{
             [&] { question.GetValue(*study, 999); }, [&] { question.SetValue(*study, 999, "x"); }}) {
        EXPECT_NE(FailedCheckText(access).find("There is no variable with ID='999'."), std::string::npos);
    }
}

} // namespace
