#include "FakeStudyOwner.h"
#include "XmlText.h"
#include "foundation/FailedCheck.h"
#include "study/docs/LinkedText.h"
#include "study/variables/Universe.h"
#include "study/variables/UniverseImpl.h"
#include "study/variables/VarGroups.h"
#include "study/variables/VarGroupsImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Dravono;
using DravonoImpl::TVarGroupsImpl;

// ---------------------------------------------------------------- universe

TUniverse ReadUniverse(XML::TElement& element) { return TUniverse(new DravonoImpl::TUniverseImpl(&element)); }

std::string Built(const TUniverse& universe) { return XmlText::Write(*universe.GetImpl()->BuildElement()); }

TEST(Universe, ReadsTextFlagAndFirstLink) {
    auto empty = XmlText::Parse("<Universe/>");
    TUniverse none = ReadUniverse(*empty);
    EXPECT_TRUE(none.IsIncludedInUniverse());
    EXPECT_FALSE(none.HasContent());

    auto excluded = XmlText::Parse("<Universe IncludedInUniverse=\"FALSE\"/>");
    TUniverse out = ReadUniverse(*excluded);
    EXPECT_TRUE(out.HasContent());
    EXPECT_EQ(Built(out), "<Universe IncludedInUniverse=\"FALSE\"/>");

    auto linked = XmlText::Parse("<Universe IncludedInUniverse=\"TRUE\">Adults<ExtLink URI=\"a\"/>"
                                 "<ExtLink URI=\"b\"/></Universe>");
    TUniverse adults = ReadUniverse(*linked);
    EXPECT_EQ(adults.GetText().GetText().GetValue(), "Adults");
    EXPECT_EQ(adults.GetText().GetLink().GetURI().GetValue(), "a");
    EXPECT_EQ(XmlText::Write(*linked), "<Universe IncludedInUniverse=\"TRUE\">Adults<ExtLink URI=\"b\"/></Universe>")
        << "only the first ExtLink is taken out";
    EXPECT_EQ(Built(adults), "<Universe IncludedInUniverse=\"TRUE\">Adults<ExtLink URI=\"a\"/></Universe>");
}

TEST(Universe, RefusesBooleansOtherThanTrueAndFalse) {
    auto element = XmlText::Parse("<Universe IncludedInUniverse=\"true\"/>");
    try {
        ReadUniverse(*element);
        FAIL();
    } catch (const EInvalidFile& error) {
        EXPECT_STREQ(error.what(), "\"true\" is not a legal value for a boolean attribute.");
    }
}

TEST(Universe, CopiesAreIndependentValues) {
    TUniverse universe;
    universe.SetText(TLinkedText(TUnicode("Households")));
    universe.SetIncludedInUniverse(false);
    TUniverse copy(universe);
    copy.SetIncludedInUniverse(true);
    EXPECT_FALSE(universe.IsIncludedInUniverse());
    universe = universe;
    EXPECT_EQ(universe.GetText().GetText().GetValue(), "Households");
    copy = universe;
    EXPECT_FALSE(copy.IsIncludedInUniverse());
}

// ---------------------------------------------------------------- groups

std::unique_ptr<TVarGroups> Load(TFakeStudyOwner& study, const std::string& text) {
    return std::make_unique<TVarGroups>(new TVarGroupsImpl(&study, XmlText::Parse(text).release()));
}

std::string LoadError(const std::string& text) {
    TFakeStudyOwner study;
    try {
        Load(study, text);
    } catch (const EInvalidFile& error) {
        return error.what();
    }
    return "no error";
}

std::string Rebuilt(TVarGroups& groups) {
    const XML::TElement* element = groups.GetImpl()->GetElement();
    return element ? XmlText::Write(*element) : "none";
}

std::vector<int> Members(const TVarGroupDef& def) {
    std::vector<int> ids;
    for (int i = 0; i < def.VarCount(); ++i)
        ids.push_back(def.GetVar(i));
    return ids;
}

const char* const Sample =
    "<VarGroups><VarGroupDefs>"
    "<VarGroupDef DEFID=\"P\"><Description Type=\"section\" Label=\"Person\">"
    "<Text>Respondent<ExtLink URI=\"http://example.org/p\" Title=\"P\"/></Text><Definition>Demography</Definition>"
    "<Universe IncludedInUniverse=\"FALSE\">Children</Universe><Notes>Wave 1</Notes><Unknown/></Description>"
    "<Vars><Var ID=\"1\"/><Var ID=\"2\"/><Var ID=\"1\"/><Var ID=\"99\"/></Vars>"
    "<VarGroup DEFREF=\"E\"/><Skip/></VarGroupDef>"
    "<VarGroupDef DEFID=\"E\"/>"
    "<VarGroupDef DEFID=\"unused\"><Description Label=\"Unused\"/></VarGroupDef>"
    "</VarGroupDefs><VarGroup DEFREF=\"P\"/><VarGroup DEFREF=\"E\"/></VarGroups>";

TEST(VarGroups, ReadsDefinitionsMembersAndNesting) {
    TFakeStudyOwner study;
    auto groups = Load(study, Sample);
    EXPECT_EQ(study.VarGroupsChanges, 0);
    ASSERT_EQ(groups->VarGroupDefCount(), 3);
    const TVarGroupDef* person = groups->GetVarGroupDef(0);
    EXPECT_EQ(person->GetType(), VARGROUP_SECTION);
    EXPECT_EQ(person->GetLabel().GetValue(), "Person");
    EXPECT_EQ(person->GetText().GetText().GetValue(), "Respondent");
    EXPECT_EQ(person->GetText().GetLink().GetTitle().GetValue(), "P");
    EXPECT_EQ(person->GetDefinition().GetText().GetValue(), "Demography");
    EXPECT_EQ(person->GetNotes().GetText().GetValue(), "Wave 1");
    EXPECT_FALSE(person->GetUniverse().IsIncludedInUniverse());
    EXPECT_EQ(person->GetUniverse().GetText().GetText().GetValue(), "Children");
    EXPECT_EQ(Members(*person), (std::vector<int>{2, 1, 99})) << "a repeated ID moves to its last place";
    EXPECT_TRUE(person->ContainsVar(99)) << "IDs that no dataset holds are kept";
    ASSERT_EQ(person->VarGroupCount(), 1);
    EXPECT_EQ(person->GetVarGroup(0).GetVarGroupDef(), groups->GetVarGroupDef(1)) << "a later definition";

    const TVarGroupDef* plain = groups->GetVarGroupDef(1);
    EXPECT_EQ(plain->GetType(), VARGROUP_SUBJECT);
    EXPECT_TRUE(plain->GetLabel().IsEmpty());
    EXPECT_FALSE(plain->GetUniverse().HasContent());
    EXPECT_EQ(plain->GetUsageCount(), 2);
    EXPECT_EQ(groups->GetVarGroupDef(2)->GetUsageCount(), 0);
    EXPECT_EQ(groups->GetVarGroupDef(2)->GetType(), VARGROUP_SUBJECT) << "a Description without Type";
    ASSERT_EQ(groups->VarGroupCount(), 2);
    EXPECT_EQ(groups->IndexOfVarGroupDef(groups->GetVarGroup(1).GetVarGroupDef()), 1);
    EXPECT_EQ(groups->IndexOfVarGroupDef(nullptr), -1);
}

TEST(VarGroups, RebuildsFromTheModelWithoutUnreferencedDefinitions) {
    TFakeStudyOwner study;
    auto groups = Load(study, Sample);
    EXPECT_EQ(Rebuilt(*groups),
              "<VarGroups><VarGroupDefs>"
              "<VarGroupDef DEFID=\"VG1\"><Description Type=\"section\" Label=\"Person\">"
              "<Text><ExtLink URI=\"http://example.org/p\" Title=\"P\"/>Respondent</Text>"
              "<Definition>Demography</Definition>"
              "<Universe IncludedInUniverse=\"FALSE\">Children</Universe><Notes>Wave 1</Notes></Description>"
              "<Vars><Var ID=\"2\"/><Var ID=\"1\"/><Var ID=\"99\"/></Vars><VarGroup DEFREF=\"VG2\"/></VarGroupDef>"
              "<VarGroupDef DEFID=\"VG2\"><Description Type=\"subject\"/></VarGroupDef>"
              "</VarGroupDefs><VarGroup DEFREF=\"VG1\"/><VarGroup DEFREF=\"VG2\"/></VarGroups>");
    EXPECT_EQ(groups->VarGroupDefCount(), 2);

    // A collection whose definitions nobody refers to.
    auto orphans = Load(study, "<Other><VarGroupDefs><VarGroupDef DEFID=\"A\"/></VarGroupDefs></Other>");
    EXPECT_EQ(Rebuilt(*orphans), "<VarGroups><VarGroupDefs/></VarGroups>");
    auto empty = Load(study, "<VarGroups><VarGroupDefs/></VarGroups>");
    EXPECT_EQ(Rebuilt(*empty), "none");
}

TEST(VarGroups, RemovingAnUnreferencedDefinitionRenumbersTheRest) {
    TFakeStudyOwner study;
    auto groups = Load(study, "<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"C\"/><VarGroupDef DEFID=\"B\"/>"
                              "<VarGroupDef DEFID=\"A\"><VarGroup DEFREF=\"C\"/></VarGroupDef></VarGroupDefs>"
                              "<VarGroup DEFREF=\"B\"/></VarGroups>");
    groups->RemoveUnreferencedVarGroupDefs();
    // A went; C, before it in the list, reached 0 only then and stays until the next pass.
    ASSERT_EQ(groups->VarGroupDefCount(), 2);
    EXPECT_EQ(groups->GetVarGroupDef(0)->GetUsageCount(), 0);
    groups->RemoveUnreferencedVarGroupDefs();
    EXPECT_EQ(Rebuilt(*groups), "<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"VG1\"><Description Type=\"subject\"/>"
                                "</VarGroupDef></VarGroupDefs><VarGroup DEFREF=\"VG1\"/></VarGroups>");
}

TEST(VarGroups, RefusesStructuralFaults) {
    struct TCase {
        const char* Text;
        const char* Message;
    };
    const TCase cases[] = {
        {"<VarGroups><VarGroup DEFREF=\"A\"/></VarGroups>",
         "Element 'VarGroupDefs' is missing from VarGroups element."},
        {"<VarGroups><VarGroupDefs><VarGroupDef/></VarGroupDefs></VarGroups>",
         "VarGroupDef element is missing attribute \"DEFID\"."},
        {"<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"A\"/><VarGroupDef DEFID=\"A\"/></VarGroupDefs></VarGroups>",
         "Value of ID attribute \"DEFID\" is already used by another element (Value=A)."},
        {"<VarGroups><VarGroupDefs/><VarGroup/></VarGroups>", "VarGroup element is missing attribute \"DEFREF\"."},
        {"<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"A\"><VarGroup DEFREF=\"a\"/></VarGroupDef></VarGroupDefs>"
         "</VarGroups>",
         "Value of IDREF attribute \"DEFREF\" is not used as an ID (Value=a)."},
        {"<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"A\"><Vars><Var/></Vars></VarGroupDef></VarGroupDefs>"
         "</VarGroups>",
         "Var element is missing attribute \"ID\"."},
        {"<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"A\"><Vars><Var ID=\"x\"/></Vars></VarGroupDef>"
         "</VarGroupDefs></VarGroups>",
         "ID was not a number."},
        {"<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"A\"><Vars><Var ID=\"0\"/></Vars></VarGroupDef>"
         "</VarGroupDefs></VarGroups>",
         "ID (0) was out of range."},
        {"<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"A\"><Description Type=\"Subject\"/></VarGroupDef>"
         "</VarGroupDefs></VarGroups>",
         "\"Subject\" is not a legal value for a group type attribute."},
        {"<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"A\"><Description><Universe IncludedInUniverse=\"yes\"/>"
         "</Description></VarGroupDef></VarGroupDefs></VarGroups>",
         "\"yes\" is not a legal value for a boolean attribute."},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LoadError(c.Text), c.Message) << c.Text;
}

TEST(VarGroups, ChangeNoticesFollowTheSetterRules) {
    TFakeStudyOwner study;
    auto groups = Load(study, Sample);
    TVarGroupDef& def = *groups->GetVarGroupDef(0);
    auto notices = [&](auto change) {
        int before = study.VarGroupsChanges;
        change();
        return study.VarGroupsChanges - before;
    };
    EXPECT_EQ(notices([&] { def.SetLabel("Person"); }), 0);
    EXPECT_EQ(notices([&] { def.SetType(VARGROUP_SECTION); }), 0);
    EXPECT_EQ(notices([&] { def.SetLabel("People"); }), 1);
    EXPECT_EQ(notices([&] { def.SetText(def.GetText()); }), 1) << "linked texts notify even when equal";
    EXPECT_EQ(notices([&] { def.SetUniverse(def.GetUniverse()); }), 1);
    EXPECT_EQ(notices([&] { def.GetUniverse().SetIncludedInUniverse(true); }), 0);
    EXPECT_EQ(notices([&] { def.AddVar(7); }), 1);
    EXPECT_EQ(notices([&] { def.EraseVarGroup(0); }), 1);
    EXPECT_EQ(groups->GetVarGroupDef(1)->GetUsageCount(), 1);

    const XML::TElement* cached = groups->GetImpl()->GetElement();
    EXPECT_EQ(groups->GetImpl()->GetElement(), cached);
    def.SetNotes(TLinkedText(TUnicode("Changed")));
    EXPECT_NE(Rebuilt(*groups).find("<Notes>Changed</Notes>"), std::string::npos);
}

TEST(VarGroups, OccurrencesCountAndBreakPreconditions) {
    TCatchFailedChecks checks;
    TFakeStudyOwner study;
    auto groups = Load(study, Sample);
    TVarGroupDef* unused = groups->GetVarGroupDef(2);
    {
        TVarGroup one(unused);
        TVarGroup two(one);
        EXPECT_EQ(unused->GetUsageCount(), 2);
        two = two;
        EXPECT_EQ(unused->GetUsageCount(), 2);
        two = groups->GetVarGroup(0);
        EXPECT_EQ(unused->GetUsageCount(), 1);
    }
    EXPECT_EQ(unused->GetUsageCount(), 0);

    TVarGroupsImpl& impl = *groups->GetImpl();
    EXPECT_NE(FailedCheckText([&] { impl.GetVarGroupDef(3); })
                  .find("Variable group definition index (3) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { groups->GetVarGroup(-1); }).find("Variable group index (-1) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { unused->GetVar(0); }).find("Variable index (0) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { impl.AddVarGroupDef(unused); }).find("Already contains 'Def'."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { TVarGroup none(nullptr); }).find("Def!=NULL"), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { TVarGroupsImpl::GroupTypeToString(static_cast<TVarGroupType>(14)); })
                  .find("'14' is not a legal value for a group type attribute."),
              std::string::npos);
}

std::vector<std::string> Walk(const TVarGroups& groups) {
    std::vector<std::string> steps;
    ForEachVarGroup(groups, [&](const TVarGroupVisit& visit) {
        steps.push_back(std::to_string(visit.Depth) + ":" + visit.Group->GetVarGroupDef()->GetLabel().GetValue() +
                        (visit.Repeated ? " again" : ""));
    });
    return steps;
}

TEST(VarGroups, NestingBackIntoThePathIsReadAndWalkedOnce) {
    TFakeStudyOwner study;
    auto groups = Load(study, "<VarGroups><VarGroupDefs>"
                              "<VarGroupDef DEFID=\"a\"><Description Label=\"a\"/><VarGroup DEFREF=\"a\"/>"
                              "<VarGroup DEFREF=\"b\"/></VarGroupDef>"
                              "<VarGroupDef DEFID=\"b\"><Description Label=\"b\"/><VarGroup DEFREF=\"a\"/>"
                              "</VarGroupDef></VarGroupDefs><VarGroup DEFREF=\"a\"/></VarGroups>");
    EXPECT_EQ(Walk(*groups), (std::vector<std::string>{"0:a", "1:a again", "1:b", "2:a again"}));
    EXPECT_EQ(groups->GetVarGroupDef(0)->GetUsageCount(), 3);
    groups->RemoveUnreferencedVarGroupDefs();
    EXPECT_EQ(groups->VarGroupDefCount(), 2);
}

// A chain of definitions, each holding the next copies times; the last
// holds the first.
std::string Chain(int count, int copies) {
    std::string text = "<VarGroups><VarGroupDefs>";
    for (int i = 0; i < count; ++i) {
        text += "<VarGroupDef DEFID=\"" + std::to_string(i) + "\"><Vars><Var ID=\"1\"/></Vars>";
        for (int c = 0; c < copies; ++c)
            text += "<VarGroup DEFREF=\"" + std::to_string((i + 1) % count) + "\"/>";
        text += "</VarGroupDef>";
    }
    return text + "</VarGroupDefs><VarGroup DEFREF=\"0\"/></VarGroups>";
}

TEST(VarGroups, NestingUpToTheDepthLimitIsWalked) {
    TFakeStudyOwner study;
    auto groups = Load(study, Chain(MaxGroupTreeDepth, 1));
    int visits = 0;
    int deepest = 0;
    ForEachVarGroup(*groups, [&](const TVarGroupVisit& visit) {
        ++visits;
        deepest = std::max(deepest, visit.Depth);
    });
    EXPECT_EQ(visits, MaxGroupTreeDepth + 1);
    EXPECT_EQ(deepest, MaxGroupTreeDepth);
    EXPECT_NE(groups->GetImpl()->GetElement(), nullptr);
}

TEST(VarGroups, WalksStopPastTheDepthAndNodeLimits) {
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {Chain(20000, 1), "The variable groups nest deeper than 100 levels."},
        // 2^26 groups when expanded, from 26 definitions.
        {Chain(26, 2), "The variable groups expand to more than 100000 groups and member variables."},
    };
    for (const auto& c : cases) {
        TFakeStudyOwner study;
        auto groups = Load(study, c.Text);
        int visits = 0;
        try {
            ForEachVarGroup(*groups, [&](const TVarGroupVisit&) { ++visits; });
            ADD_FAILURE() << c.Message;
        } catch (const EInvalidFile& error) {
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
        EXPECT_LE(visits, MaxGroupTreeNodes);
    }
}

} // namespace
