// Lists of weight variables ("Vars"), read and validated against a dataset.

#include "StudyFixture.h"
#include "studywriter/Kinds.h"

#include "foundation/Date.h"
#include "foundation/XmlElement.h"
#include "study/Dataset.h"
#include "study/variables/Missing.h"
#include "study/variables/VarList.h"

#include <sstream>

using namespace DravonoImpl;

namespace {

// A "Vars" element with one "Var" child per ID text, plus whatever extra children are named.
XML::TElement* VarsElement(std::initializer_list<const char*> ids, std::initializer_list<const char*> others = {}) {
    // Children named in others are added before the Var children, so any extra element comes first
    // in document order; no ID is checked here, which lets the tests pass malformed IDs straight
    // through.
    auto* element = new XML::TElement("Vars");
    for (const char* other : others)
        element->AddElement(other);
    for (const char* id : ids)
        element->AddElement("Var")->AddAttribute("ID", id);
    return element;
}

} // namespace

// The three IDs arrive out of order, and one has spaces around it, yet they read back as one
// sorted set; the list keeps the very element it was given.
TEST_F(StudyTest, WeightListsReadTheirIdsAndKeepTheirElement) {
    TWriterStudy study;
    StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
    // Each name is 'v' plus a single digit computed as u'0' + id, which only works for IDs below
    // 10.
    for (std::uint32_t id : {3, 5, 7})
        dataset.Add(Numeric(id, u"v" + std::u16string(1, u'0' + id)));
    Write(study);
    auto opened = Open();
    TDatasetImpl* impl = &opened->GetDatasetAtIndex(0).GetImpl();

    XML::TElement* element = VarsElement({"5", " 7 ", "3"}, {"Other"});
    TVarList list(impl, element);
    EXPECT_EQ(list.GetVarIDs(), (std::set<int>{3, 5, 7}));
    EXPECT_EQ(list.GetElement(), element);
    // Four children means three Var plus 'Other': reading does not strip children it ignores.
    EXPECT_EQ(element->GetElementCount(), 4u);

    // Built without an element, a list holds no IDs and answers a null element.
    TVarList empty(impl);
    EXPECT_TRUE(empty.GetVarIDs().empty());
    EXPECT_EQ(empty.GetElement(), nullptr);
}

TEST_F(StudyTest, MalformedWeightListsAreRefused) {
    TWriterStudy study;
    StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
    dataset.Add(Numeric(3, u"a"));
    dataset.Add(std::make_shared<StudyWriter::TFixedStringVariable>(4, u"s", 1));
    // Variable 9 exists only in this second dataset, so listing it against dataset 0 must fail as
    // unknown there.
    study.Datasets.emplace_back().ID = 2;
    study.Datasets[1].Add(Numeric(9, u"other"));
    Write(study);
    auto opened = Open();
    TDatasetImpl* impl = &opened->GetDatasetAtIndex(0).GetImpl();
    const struct {
        XML::TElement* Element;
        std::string Message;
    } cases[] = {
        {VarsElement({}, {"Other"}), "'Var' element is missing from 'Vars' element."},
        {VarsElement({"7a"}), "ID was not a number."},
        {VarsElement({""}), "ID was not a number."},
        {VarsElement({"2.5"}), "ID was not a number."},
        {VarsElement({"0"}), "ID (0) was out of range."},
        {VarsElement({"-4"}), "ID (-4) was out of range."},
        {VarsElement({"3", "3"}), "Variable with ID '3' appeared twice in the set of variables."},
        {VarsElement({"4"}), "The weighting variable '4' must be a numeric variable."},
        {VarsElement({"9"}), "The dataset doesn't contain a variable with ID '9'."},
    };
    // Each list is built inside the lambda so that InvalidFileMessage sees the exception thrown by
    // the constructor.
    for (const auto& c : cases)
        EXPECT_EQ(InvalidFileMessage([&] { TVarList list(impl, c.Element); }), c.Message);

    // Built by hand because VarsElement always gives each Var an ID attribute.
    auto* noID = new XML::TElement("Vars");
    noID->AddElement("Var");
    EXPECT_EQ(InvalidFileMessage([&] { TVarList list(impl, noID); }), "'ID' attribute is missing from 'Var' element.");

    // A wrong root element is reported as a failed check, not as an invalid file; the message is
    // searched for inside the text rather than compared whole.
    TCatchFailedChecks catching;
    EXPECT_NE(FailedCheckText([&] { TVarList list(impl, new XML::TElement("Var")); })
                  .find("Expected 'Vars' element, got 'Var' element."),
              std::string::npos);
}

// A default date has no year and counts as missing; setting a year alone is enough to make it
// present.
TEST(Missing, DatesWithoutAYearAreMissing) {
    Utils::TDate date;
    EXPECT_TRUE(IsDateMissing(date));
    date.SetYear(2004);
    EXPECT_FALSE(IsDateMissing(date));
}
