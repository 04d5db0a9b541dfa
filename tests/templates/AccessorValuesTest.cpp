// Every study-level and dataset-level accessor against a written study: each
// one reads and writes its own field and no other.

#include "templates/TemplateEditItems.h"

#include "foundation/TempFolder.h"
#include "study/Dataset.h"
#include "study/Link.h"
#include "study/LinkedText.h"
#include "study/LinkedTextList.h"
#include "study/ListParts.h"
#include "study/Study.h"
#include "study/StudyImpl.h"
#include "study/TimeSpans.h"
#include "studywriter/Documentation.h"
#include "studywriter/Fixtures.h"
#include "templates/FieldKindTable.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

using namespace Templates;

const std::string ReadOnlyWrite = "Not allowed to write to a file opened in READ mode.";

// A value of the field's kind that no other field is given.
struct TValue {
    bool Flag = false;
    std::string Text;
    Utils::TDate Date;
};

TValue DistinctValue(const std::string& id, int index) {
    TValue value;
    value.Text = "value of " + id;
    value.Date.Set(1901 + index, 1 + index % 12, 1 + index % 28);
    return value;
}

template <class TList, class TRecord, auto Field = &TRecord::Name>
TList OneItemList(const std::string& tag) {
    TRecord record{};
    record.*Field = tag;
    TList list;
    list.Add(record);
    return list;
}

class AccessorValues : public ::testing::Test {
protected:
    void SetUp() override {
        StudyWriter::TStudy study = StudyWriter::SmallStudy();
        StudyWriter::AddFullDocumentation(study);
        MPath = MFolder.Path("documented.Dravono");
        StudyWriter::Write(study, MPath);
        MRegistry.reset(CreateItemEditManager());
    }

    // A new read-only study behind a safe pointer that owns it.
    std::unique_ptr<TStudyPointer> Open() const {
        auto pointer = std::make_unique<TStudyPointer>();
        pointer->SetPointer(new Dravono::TStudy(FileUtils::TFileName(MPath), true));
        return pointer;
    }

    template <class TKind>
    TKind& As(const std::string& id) const {
        TKind* kind = dynamic_cast<TKind*>(MRegistry->Get(id).operator->());
        EXPECT_NE(kind, nullptr) << id;
        return *kind;
    }

    // Sets the field to its distinct value; false when the field is of a kind
    // that takes no generated value.
    bool Set(TStudyPointer study, int datasetID, const std::string& id, int kind, const TValue& v) const {
        switch (kind) {
        case 0: As<TStudyBooleanEdit>(id).SetValue(study, !As<TStudyBooleanEdit>(id).GetValue(study)); return true;
        case 1: case 2: As<TStudyAttributeEdit>(id).SetValue(study, v.Text); return true;
        case 3: As<TStudyTextEdit>(id).SetValue(study, v.Text); return true;
        case 4: As<TStudyLinkedTextEdit>(id).SetValue(study, Dravono::TLinkedText(v.Text)); return true;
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
        }
        return false;
    }

    // What the field holds, as text: the flag, the text, the date or the
    // first item's first text of a list.
    std::string Get(TStudyPointer study, int datasetID, const std::string& id, int kind) const {
        auto date = [](const Utils::TDate& d) {
            return std::to_string(d.GetYear()) + "-" + std::to_string(d.GetMonth()) + "-" + std::to_string(d.GetDay());
        };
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
        }
        return {};
    }

    // The model object behind a field of a reference kind.
    const void* Object(TStudyPointer study, const std::string& id, int kind) const {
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
        }
        return nullptr;
    }

    // Set on a study opened read-only: the first change notice makes the
    // study record its status, which the read-only file may refuse after the
    // value has been stored.
    bool SetOnReadOnly(TStudyPointer study, int datasetID, const std::string& id, int kind, const TValue& v) const {
        try {
            return Set(study, datasetID, id, kind, v);
        } catch (const Exceptions::EException& e) {
            EXPECT_EQ(std::string(e.what()), ReadOnlyWrite) << id;
            return true;
        }
    }

    static bool Wired(const std::string& id) { return id.rfind("VarDoc_", 0) != 0; }

    TTempFolder MFolder;
    std::string MPath;
    std::unique_ptr<TItemEditManager> MRegistry;
};

// Every field set to its own value reads back that value, and no other field
// shows it: an accessor wired to a neighbour's field fails here.
TEST_F(AccessorValues, EachAccessorReadsAndWritesItsOwnField) {
    auto study = Open();
    const int datasetID = (**study).GetDatasetAtIndex(0).GetID();
    std::map<std::string, std::string> expected;
    int index = 0;
    for (const auto& [id, kind] : StudyFieldKinds()) {
        if (!Wired(id))
            continue;
        // All fields can be read from the written documentation.
        EXPECT_NO_THROW(Get(*study, datasetID, id, kind)) << id;
        const TValue value = DistinctValue(id, index++);
        if (!SetOnReadOnly(*study, datasetID, id, kind, value))
            continue;
        expected[id] = Get(*study, datasetID, id, kind);
        if (kind != 0 && kind != 6 && kind != 21)
            EXPECT_EQ(expected[id], value.Text) << id;
    }
    EXPECT_EQ(expected.size(), 168u);
    std::set<std::string> seen;
    for (const auto& [id, value] : expected) {
        const int kind = StudyFieldKinds().at(id);
        EXPECT_EQ(Get(*study, datasetID, id, kind), value) << id;
        if (kind != 0)
            EXPECT_TRUE(seen.insert(value).second) << id << " shares its value " << value;
    }
}

// Fields of the written documentation read back through their accessors,
// from each of the three citations, the study description's parts and both
// datasets' file descriptions.
TEST_F(AccessorValues, ReadTheWrittenDocumentation) {
    auto study = Open();
    const int first = (**study).GetDatasetAtIndex(0).GetID();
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
    };
    for (const auto& [id, text] : written)
        EXPECT_EQ(Get(*study, first, id, StudyFieldKinds().at(id)), text) << id;
    EXPECT_EQ(Get(*study, first, "FileDescription_Version_Date", 21), "2005-6-1");
    EXPECT_EQ(As<TDatasetLinkedTextEdit>("FileDescription_FileContents").GetValue(*study, first).GetLink().GetURI().GetValue(),
              "http://nda.example.org/117/contents");

    // One accessor serves every dataset: a change to one file description
    // leaves the other's alone.
    const std::string before = Get(*study, second, "FileDescription_MissingData", 20);
    SetOnReadOnly(*study, first, "FileDescription_MissingData", 20, DistinctValue("FileDescription_MissingData", 1));
    EXPECT_EQ(Get(*study, second, "FileDescription_MissingData", 20), before);
    EXPECT_EQ(Get(*study, first, "FileDescription_MissingData", 20), "value of FileDescription_MissingData");

    // A copy kind hands out an independent value.
    Dravono::TLinkedText copy = As<TStudyLinkedTextEdit>("DocumentDescription_Guide").GetValue(*study);
    copy.SetText("changed copy");
    EXPECT_EQ(Get(*study, first, "DocumentDescription_Guide", 4),
              "Variables are listed in the order of the questionnaire.");
}

// Lists are read in place: each field has its own list object, and the same
// one on every call.
TEST_F(AccessorValues, ListFieldsHandOutTheirOwnModelObject) {
    auto study = Open();
    std::map<const void*, std::string> owners;
    for (const auto& [id, kind] : StudyFieldKinds()) {
        const void* object = Object(*study, id, kind);
        if (!object)
            continue;
        EXPECT_EQ(Object(*study, id, kind), object) << id;
        auto [at, added] = owners.emplace(object, id);
        EXPECT_TRUE(added) << id << " and " << at->second << " hand out one object";
    }
    EXPECT_EQ(owners.size(), 30u);
}

// A set on a fresh read-only study stores the value, and its change notice
// reaches the study, whose status write the read-only file refuses.
TEST_F(AccessorValues, EverySetNotifiesTheStudy) {
    int index = 0;
    for (const auto& [id, kind] : StudyFieldKinds()) {
        if (!Wired(id) || kind == 14)
            continue;
        auto study = Open();
        const int datasetID = (**study).GetDatasetAtIndex(0).GetID();
        const TValue value = DistinctValue(id, index++);
        ASSERT_FALSE((**study).GetImpl().IsModified()) << id;
        SetOnReadOnly(*study, datasetID, id, kind, value);
        EXPECT_TRUE((**study).GetImpl().IsModified()) << id;
        if (kind != 0 && kind != 6 && kind != 21)
            EXPECT_EQ(Get(*study, datasetID, id, kind), value.Text) << id;
    }
}

} // namespace
