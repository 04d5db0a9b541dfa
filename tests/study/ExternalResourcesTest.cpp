/*
 * Tests the external-resources collection: group definitions and resource definitions read from
 * XML, occurrences that refer to them by DEFREF, and usage counts of how many occurrences point at
 * each definition. Load hands a parsed element to TExternalResourcesImpl, which resolves the
 * references and reports structural faults as EInvalidFile. GetElement rebuilds the element with
 * new IDs and keeps it until a change, which is reported to the fake study owner. Resource
 * descriptions are read from the owner's blocks on first request and then held. ForEachExtRes
 * walks the group tree depth first, cutting cycles and stopping at depth and node limits.
 */
#include "FakeStudyOwner.h"
#include "XmlText.h"
#include "foundation/FailedCheck.h"
#include "study/resources/ExternalResources.h"
#include "study/resources/ExternalResourcesImpl.h"
#include "study/resources/ResourceDescription.h"
#include "study/resources/ResourceDescriptionIO.h"
#include "study/resources/ResourceDescriptionImpl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Dravono;
using DravonoImpl::TExternalResourcesImpl;

// release hands the parsed root to the impl. The impl keeps a pointer to the study owner (GetOwner
// returns it), so the owner must outlive the collection.
std::unique_ptr<TExternalResources> Load(TFakeStudyOwner& study, const std::string& text) {
    return std::make_unique<TExternalResources>(
        new TExternalResourcesImpl(&study, XmlText::Parse(text).release()));
}

// Gives the EInvalidFile text, or "no error" if loading succeeds. Any other exception passes
// through and fails the test.
std::string LoadError(const std::string& text) {
    TFakeStudyOwner study;
    try {
        Load(study, text);
    } catch (const EInvalidFile& error) {
        return error.what();
    }
    return "no error";
}

// Gives "none" when the impl has no element, as for a collection with nothing in it.
std::string Rebuilt(const TExternalResources& resources) {
    const XML::TElement* element = resources.GetImpl()->GetElement();
    return element ? XmlText::Write(*element) : "none";
}

// Group and resource IDs are apart, so group A's ExtRes "A" means resource A, not group A. Group
// "unused" and resource "orphan" are referenced by nothing. Skip and Other are unknown elements.
// At top level there is one resource (q2) and one group (A).
const char* const Sample =
    "<ExternalResources>"
    "<ExtResGroupDefs>"
    "<ExtResGroupDef DEFID=\"A\"><Description Label=\"Questionnaires\"><Text>All waves</Text></Description>"
    "<ExtRes DEFREF=\"A\"/><ExtResGroup DEFREF=\"B\"/><ExtRes DEFREF=\"q2\"/></ExtResGroupDef>"
    "<Skip/>"
    "<ExtResGroupDef DEFID=\"B\"/>"
    "<ExtResGroupDef DEFID=\"unused\"><Description Label=\"Unused\"/></ExtResGroupDef>"
    "</ExtResGroupDefs>"
    "<ExtResDefs>"
    "<ExtResDef DEFID=\"A\" ResID=\"7\" FileID=\"0\" Label=\"Wave 1\"/>"
    "<ExtResDef DEFID=\"q2\" ResID=\"8\" FileID=\"12\"/>"
    "<ExtResDef DEFID=\"orphan\" ResID=\"9\" FileID=\"0\"/>"
    "</ExtResDefs>"
    "<ExtRes DEFREF=\"q2\"/><ExtResGroup DEFREF=\"A\"/><Other/>"
    "</ExternalResources>";

TEST(ExternalResources, ReadsDefinitionsAndOccurrences) {
    TFakeStudyOwner study;
    auto resources = Load(study, Sample);
    // Reading must not count as a change, so the owner has seen no notices.
    EXPECT_EQ(study.ExternalResourcesChanges, 0) << "reading tells the study nothing";
    EXPECT_EQ(resources->GetImpl()->GetOwner(), &study);

    const TExternalResourcesImpl& impl = *resources->GetImpl();
    ASSERT_EQ(impl.ExtResGroupDefCount(), 3);
    ASSERT_EQ(resources->ExtResDefCount(), 3);
    TExtResGroupDef* a = impl.GetExtResGroupDef(0);
    EXPECT_EQ(a->GetLabel().GetValue(), "Questionnaires");
    EXPECT_EQ(a->GetText().GetValue(), "All waves");
    // Group A's usage count is 1, from the single top-level reference to it.
    EXPECT_EQ(a->GetUsageCount(), 1);
    ASSERT_EQ(a->ExtResGroupCount(), 1);
    EXPECT_EQ(a->GetExtResGroup(0).GetExtResGroupDef(), impl.GetExtResGroupDef(1));
    ASSERT_EQ(a->ExtResCount(), 2);
    EXPECT_EQ(a->GetExtRes(0).GetExtResDef(), resources->GetExtResDef(0)) << "group and resource IDs are apart";
    EXPECT_EQ(a->GetExtRes(1).GetExtResDef(), resources->GetExtResDef(1));
    EXPECT_EQ(impl.GetExtResGroupDef(2)->GetUsageCount(), 0);

    TExtResDef* wave1 = resources->GetExtResDef(0);
    EXPECT_EQ(wave1->GetLabel().GetValue(), "Wave 1");
    EXPECT_EQ(wave1->GetImpl()->GetResID(), 7);
    EXPECT_EQ(resources->GetExtResDef(1)->GetImpl()->GetFileID(), 12);
    // q2 is referenced twice, once inside group A and once at top level. Orphan is referenced
    // nowhere.
    EXPECT_EQ(resources->GetExtResDef(1)->GetUsageCount(), 2);
    EXPECT_EQ(resources->GetExtResDef(2)->GetUsageCount(), 0);
    EXPECT_TRUE(wave1->GetImpl()->IsModified()) << "every definition read starts out modified";

    ASSERT_EQ(resources->ExtResGroupCount(), 1);
    ASSERT_EQ(resources->ExtResCount(), 1);
    EXPECT_EQ(resources->GetExtRes(0).GetExtResDef(), resources->GetExtResDef(1));
}

// The rebuild numbers definitions ERG1.. and ER1.. by position. Inside a group and at top level,
// group occurrences come before resource occurrences. Unreferenced definitions are kept, unknown
// elements dropped, and group B gains an empty Description.
TEST(ExternalResources, RebuildsWithNewIDsGroupsBeforeResourcesAndRemovesNothing) {
    TFakeStudyOwner study;
    auto resources = Load(study, Sample);
    EXPECT_EQ(Rebuilt(*resources),
              "<ExternalResources><ExtResGroupDefs>"
              "<ExtResGroupDef DEFID=\"ERG1\"><Description Label=\"Questionnaires\"><Text>All waves</Text></Description>"
              "<ExtResGroup DEFREF=\"ERG2\"/><ExtRes DEFREF=\"ER1\"/><ExtRes DEFREF=\"ER2\"/></ExtResGroupDef>"
              "<ExtResGroupDef DEFID=\"ERG2\"><Description/></ExtResGroupDef>"
              "<ExtResGroupDef DEFID=\"ERG3\"><Description Label=\"Unused\"/></ExtResGroupDef>"
              "</ExtResGroupDefs><ExtResDefs>"
              "<ExtResDef DEFID=\"ER1\" ResID=\"7\" FileID=\"0\" Label=\"Wave 1\"/>"
              "<ExtResDef DEFID=\"ER2\" ResID=\"8\" FileID=\"12\"/>"
              "<ExtResDef DEFID=\"ER3\" ResID=\"9\" FileID=\"0\"/>"
              "</ExtResDefs><ExtResGroup DEFREF=\"ERG1\"/><ExtRes DEFREF=\"ER2\"/></ExternalResources>");

    // The element is cached until the next change.
    const XML::TElement* cached = resources->GetImpl()->GetElement();
    // The same pointer twice shows that the element is cached, not rebuilt on each call.
    EXPECT_EQ(resources->GetImpl()->GetElement(), cached);
    // A new label notifies the owner once, and the next rebuild shows it.
    resources->GetImpl()->GetExtResGroupDef(1)->SetLabel("B");
    EXPECT_EQ(study.ExternalResourcesChanges, 1);
    EXPECT_NE(Rebuilt(*resources).find("<Description Label=\"B\"/>"), std::string::npos);
    resources->GetImpl()->GetExtResGroupDef(1)->SetLabel("B");
    EXPECT_EQ(study.ExternalResourcesChanges, 1) << "an equal label is no change";

    // These calls drop "unused" and "orphan", leaving two of each kind.
    resources->GetImpl()->RemoveUnreferencedExtResGroupDefs();
    resources->GetImpl()->RemoveUnreferencedExtResDefs();
    EXPECT_EQ(resources->GetImpl()->ExtResGroupDefCount(), 2);
    EXPECT_EQ(resources->ExtResDefCount(), 2);
}

// A root without known children loads as an empty collection and rebuilds to no element. A
// collection made without an element behaves the same.
TEST(ExternalResources, EmptyDocuments) {
    TFakeStudyOwner study;
    auto resources = Load(study, "<Anything/>");
    EXPECT_EQ(resources->ExtResDefCount(), 0);
    EXPECT_EQ(resources->ExtResGroupCount(), 0);
    EXPECT_EQ(Rebuilt(*resources), "none");

    TExternalResources empty(new TExternalResourcesImpl(&study));
    EXPECT_EQ(Rebuilt(empty), "none");
}

// Each body is wrapped in the root element and must fail with exactly this message. FileID 0 is
// accepted, as in Sample, while ResID 0 is not. The last two cases show that a group ID cannot be
// used as a resource reference, nor a resource ID as a group reference.
TEST(ExternalResources, RefusesStructuralFaults) {
    struct TCase {
        const char* Body;
        const char* Message;
    };
    const TCase cases[] = {
        {"<ExtResGroupDefs><ExtResGroupDef/></ExtResGroupDefs>",
         "ExtResGroupDef element is missing attribute \"DEFID\"."},
        {"<ExtResGroupDefs><ExtResGroupDef DEFID=\"a\"/><ExtResGroupDef DEFID=\"a\"/></ExtResGroupDefs>",
         "Value of ID attribute \"DEFID\" is already used by another element (Value=a)."},
        {"<ExtResDefs><ExtResDef/></ExtResDefs>", "ExtResDef element is missing attribute \"DEFID\"."},
        {"<ExtResDefs><ExtResDef DEFID=\"a\" FileID=\"0\"/></ExtResDefs>",
         "ExtResDef element is missing attribute \"ResID\"."},
        {"<ExtResDefs><ExtResDef DEFID=\"a\" ResID=\"1\"/></ExtResDefs>",
         "ExtResDef element is missing attribute \"FileID\"."},
        {"<ExtResDefs><ExtResDef DEFID=\"a\" ResID=\"x\" FileID=\"0\"/></ExtResDefs>",
         "ResID attribute for ExtResDef element is not an integer value(x)."},
        {"<ExtResDefs><ExtResDef DEFID=\"a\" ResID=\"0\" FileID=\"0\"/></ExtResDefs>",
         "ResID attribute for ExtResDef element has an out of bounds value(0)."},
        {"<ExtResDefs><ExtResDef DEFID=\"a\" ResID=\"1\" FileID=\"1.5\"/></ExtResDefs>",
         "FileID attribute for ExtResDef element is not an integer value(1.5)."},
        {"<ExtResDefs><ExtResDef DEFID=\"a\" ResID=\"1\" FileID=\"-1\"/></ExtResDefs>",
         "FileID attribute for ExtResDef element has an out of bounds value(-1)."},
        {"<ExtResDefs><ExtResDef DEFID=\"a\" ResID=\"1\" FileID=\"0\"/><ExtResDef DEFID=\"a\" ResID=\"2\" "
         "FileID=\"0\"/></ExtResDefs>",
         "Value of ID attribute \"DEFID\" is already used by another element (Value=a)."},
        {"<ExtResGroup/>", "ExtResGroup element is missing attribute \"DEFREF\"."},
        {"<ExtResGroupDefs><ExtResGroupDef DEFID=\"g\"><ExtRes/></ExtResGroupDef></ExtResGroupDefs>",
         "ExtRes element is missing attribute \"DEFREF\"."},
        {"<ExtResGroupDefs><ExtResGroupDef DEFID=\"g\"/></ExtResGroupDefs><ExtRes DEFREF=\"g\"/>",
         "Value of IDREF attribute \"DEFREF\" is not used as an ID (Value=g)."},
        {"<ExtResDefs><ExtResDef DEFID=\"r\" ResID=\"1\" FileID=\"0\"/></ExtResDefs><ExtResGroup DEFREF=\"r\"/>",
         "Value of IDREF attribute \"DEFREF\" is not used as an ID (Value=r)."},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LoadError(std::string("<ExternalResources>") + c.Body + "</ExternalResources>"), c.Message)
            << c.Body;
}

// Blocks are keyed by ResID, so definition A (ResID 7) reads block 7. Loading reads no block; the
// first request reads one, and later requests return the same object.
TEST(ExternalResources, DescriptionIsReadFromItsBlockOnFirstRequest) {
    TFakeStudyOwner study;
    study.Blocks[7] = "<ResourceDescription Version=\"1.02\" ID=\"w1\"><Titles><Title>Wave 1</Title></Titles>"
                      "</ResourceDescription>";
    study.Blocks[8] = "<ResourceDescription Version=\"9.9\"/>";
    auto resources = Load(study, Sample);
    EXPECT_EQ(study.Reads, 0);

    TExtResDef* wave1 = resources->GetExtResDef(0);
    Memory::TSafePointer<TResourceDescription> description = wave1->GetResourceDescription();
    EXPECT_EQ(description->GetTitles().GetTitle().GetValue(), "Wave 1");
    // The description's owner is the definition impl. That is how SetStatus below reaches the
    // study as a change and marks the definition modified.
    EXPECT_EQ(description->GetImpl()->GetOwner(), wave1->GetImpl());
    EXPECT_FALSE(description->GetImpl()->IsModified());
    EXPECT_EQ(wave1->GetResourceDescription().GetPointer(), description.GetPointer());
    EXPECT_EQ(study.Reads, 1) << "read once, then held";

    description->SetStatus("final");
    EXPECT_EQ(study.ExternalResourcesChanges, 1);
    EXPECT_TRUE(wave1->GetImpl()->IsModified());

    // A description that cannot be read fails only when asked for, each time.
    const TExtResDef* second = resources->GetExtResDef(1);
    // Block 8 is refused on every request, since the failure is not held the way a successful read
    // is.
    EXPECT_THROW(second->GetResourceDescription(), ResourceDescriptionIO::EParseError);
    EXPECT_THROW(second->GetResourceDescription(), ResourceDescriptionIO::EParseError);
    // ResID 9 has no block yet and is refused. Once a block is added, the same definition reads
    // it, showing that the failure was not kept.
    EXPECT_THROW(resources->GetExtResDef(2)->GetResourceDescription(), EInvalidFile);
    study.Blocks[9] = "<ResourceDescription Version=\"1.00\"/>";
    EXPECT_NO_THROW(resources->GetExtResDef(2)->GetResourceDescription());
}

// TCatchFailedChecks turns failed checks into text that the test can inspect.
TEST(ExternalResources, DescriptionPointersSeeTheDefinitionGo) {
    TCatchFailedChecks checks;
    TFakeStudyOwner study;
    Memory::TSafePointer<TResourceDescription> kept;
    {
        TExternalResources resources(new TExternalResourcesImpl(&study));
        auto* def = new TExtResDef(new DravonoImpl::TExtResDefImpl(0, 0));
        resources.GetImpl()->AddExtResDef(def);
        // This description comes from a definition made with TExtResDefImpl(0, 0) and no block,
        // and its titles are empty. The safe pointer outlives the collection, and using it after
        // the definition is destroyed reports the deallocated-object check.
        kept = def->GetResourceDescription();
        EXPECT_FALSE(kept->GetTitles().HasContent());
    }
    EXPECT_NE(FailedCheckText([&] { kept->GetID(); }).find("Trying to access an deallocated object."),
              std::string::npos);
}

TEST(ExternalResources, OccurrencesCountAndBreakPreconditions) {
    TCatchFailedChecks checks;
    TFakeStudyOwner study;
    auto resources = Load(study, Sample);
    TExtResDef* def = resources->GetExtResDef(2);
    {
        // Each occurrence, including a copy, adds one use to its definition. Reassigning an
        // occurrence to another definition, or destroying it, takes its use away.
        TExternalResource one(def);
        TExternalResource two(one);
        EXPECT_EQ(def->GetUsageCount(), 2);
        // Self-assignment must leave the count at 2.
        two = two;
        two = resources->GetExtRes(0);
        EXPECT_EQ(def->GetUsageCount(), 1);
    }
    EXPECT_EQ(def->GetUsageCount(), 0);

    DravonoImpl::TExternalResourcesImpl& impl = *resources->GetImpl();
    // The index checks quote the bad index, negative ones included. Adding a definition already
    // held and making an occurrence of null are refused as well.
    EXPECT_NE(FailedCheckText([&] { impl.GetExtResDef(3); }).find("ExtRes definition index (3) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { impl.GetExtResGroupDef(-1); })
                  .find("ExtRes group definition index (-1) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { resources->GetExtRes(1); }).find("ExtRes index (1) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { impl.GetExtResGroupDef(0)->EraseExtResGroup(5); })
                  .find("ExtRes group index (5) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { impl.AddExtResDef(def); }).find("Already contains 'Def'."), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { TExternalResource none(nullptr); }).find("Def!=NULL"), std::string::npos);
}

// Records each visit as depth, G or R, and label. A group already on the current path is marked
// "again" and is not expanded.
std::vector<std::string> Walk(const TExternalResources& resources) {
    std::vector<std::string> steps;
    ForEachExtRes(resources, [&](const TExtResVisit& visit) {
        std::string step = std::to_string(visit.Depth) + ":";
        if (visit.Group)
            step += "G " + visit.Group->GetExtResGroupDef()->GetLabel().GetValue() + (visit.Repeated ? " again" : "");
        else
            step += "R " + visit.Resource->GetExtResDef()->GetLabel().GetValue();
        steps.push_back(step);
    });
    return steps;
}

// Group a holds b and resource r; b holds a and itself. From the top-level a, the walk goes a(0),
// b(1), then a and b again at depth 2, since both are on the path, and then r(1). From the
// top-level b it goes b(0), a(1), b again(2), r(2), b again(1). Both groups stay after the removal
// because they are referenced.
TEST(ExternalResources, NestingBackIntoThePathIsReadAndWalkedOnce) {
    TFakeStudyOwner study;
    auto resources = Load(study, "<ExternalResources><ExtResGroupDefs>"
                                 "<ExtResGroupDef DEFID=\"a\"><Description Label=\"a\"/><ExtResGroup DEFREF=\"b\"/>"
                                 "<ExtRes DEFREF=\"r\"/></ExtResGroupDef>"
                                 "<ExtResGroupDef DEFID=\"b\"><Description Label=\"b\"/><ExtResGroup DEFREF=\"a\"/>"
                                 "<ExtResGroup DEFREF=\"b\"/></ExtResGroupDef>"
                                 "</ExtResGroupDefs><ExtResDefs><ExtResDef DEFID=\"r\" ResID=\"1\" FileID=\"0\" "
                                 "Label=\"r\"/></ExtResDefs>"
                                 "<ExtResGroup DEFREF=\"a\"/><ExtResGroup DEFREF=\"b\"/></ExternalResources>");
    EXPECT_EQ(Walk(*resources), (std::vector<std::string>{"0:G a", "1:G b", "2:G a again", "2:G b again", "1:R r",
                                                           "0:G b", "1:G a", "2:G b again", "2:R r", "1:G b again"}));
    resources->GetImpl()->RemoveUnreferencedExtResGroupDefs();
    EXPECT_EQ(resources->GetImpl()->ExtResGroupDefCount(), 2);
    // Destroying the collection with its cycles leaves no count below zero.
}

// Builds count groups named 0 to count-1. Each holds copies references to the next group, and the
// last points back to 0. The top level references group 0.
std::string Chain(int count, int copies) {
    std::string text = "<ExternalResources><ExtResGroupDefs>";
    for (int i = 0; i < count; ++i) {
        text += "<ExtResGroupDef DEFID=\"" + std::to_string(i) + "\">";
        for (int c = 0; c < copies; ++c)
            text += "<ExtResGroup DEFREF=\"" + std::to_string((i + 1) % count) + "\"/>";
        text += "</ExtResGroupDef>";
    }
    return text + "</ExtResGroupDefs><ExtResGroup DEFREF=\"0\"/></ExternalResources>";
}

TEST(ExternalResources, NestingUpToTheDepthLimitIsWalked) {
    TFakeStudyOwner study;
    // Groups 0 to N-1 are visited at depths 0 to N-1, and group 0 comes back at depth N marked
    // repeated and is not expanded. This gives N+1 visits and a deepest depth of N, where N is
    // MaxGroupTreeDepth.
    auto resources = Load(study, Chain(MaxGroupTreeDepth, 1));
    int visits = 0;
    int deepest = 0;
    ForEachExtRes(*resources, [&](const TExtResVisit& visit) {
        ++visits;
        deepest = std::max(deepest, visit.Depth);
    });
    EXPECT_EQ(visits, MaxGroupTreeDepth + 1);
    EXPECT_EQ(deepest, MaxGroupTreeDepth);
}

// Chain(20000, 1) is one path that passes the depth limit. Chain(26, 2) stays shallow, but depth k
// holds 2^k visits, so by depth 16 the total is 131071, past the node limit.
TEST(ExternalResources, WalksStopPastTheDepthAndNodeLimits) {
    const struct {
        std::string Text;
        std::string Message;
    } cases[] = {
        {Chain(20000, 1), "The external resources nest deeper than 100 levels."},
        {Chain(26, 2), "The external resources expand to more than 100000 groups and resources."},
    };
    for (const auto& c : cases) {
        TFakeStudyOwner study;
        auto resources = Load(study, c.Text);
        try {
            ForEachExtRes(*resources, [](const TExtResVisit&) {});
            // This line is reached only if the walk finishes without throwing.
            ADD_FAILURE() << c.Message;
        } catch (const EInvalidFile& error) {
            EXPECT_EQ(std::string(error.what()), c.Message);
        }
    }
}

} // namespace
