/*
 * Checks TResourceDescription itself: its empty defaults, its modified flag, and how its setters
 * report changes. In the fixture, the description belongs to a TExtResDef added to a
 * TExternalResourcesImpl under a fake study, and each change notice is counted on that study.
 * Scalar setters notify only when the value differs. Part and list setters notify on every call.
 * Without an owner, a setter only marks the description modified.
 */
#include "FakeStudyOwner.h"
#include "study/resources/ExternalResources.h"
#include "study/resources/ExternalResourcesImpl.h"
#include "study/resources/ResourceDescription.h"
#include "study/resources/ResourceDescriptionImpl.h"

#include <gtest/gtest.h>

namespace {

using namespace Dravono;

TEST(ResourceDescription, StartsEmptyAndUnchanged) {
    TResourceDescription description;
    EXPECT_EQ(description.GetResourceType(), TResourceDescription::URI);
    EXPECT_TRUE(description.GetID().IsEmpty());
    EXPECT_TRUE(description.GetURI().IsEmpty());
    EXPECT_TRUE(description.GetFile().IsEmpty());
    EXPECT_FALSE(description.GetTitles().HasContent());
    EXPECT_FALSE(description.GetDisposal().HasContent());
    EXPECT_EQ(description.GetCreators().Count(), 0);
    EXPECT_TRUE(description.GetStatus().IsEmpty());
    EXPECT_FALSE(description.GetImpl()->IsModified());
    EXPECT_EQ(description.GetImpl()->GetOwner(), nullptr);
}

// A description held by a definition of a collection under a fake study.
class ResourceDescriptionNotices : public ::testing::Test {
protected:
    // The counter is reset after setup, so notices caused by adding the definition are not counted
    // by the tests.
    ResourceDescriptionNotices() : MResources(&MStudy) {
        MDef = new TExtResDef(new DravonoImpl::TExtResDefImpl(0, 0));
        MResources.AddExtResDef(MDef);
        MDescription = MDef->GetResourceDescription().GetPointer();
        MStudy.ExternalResourcesChanges = 0;
    }

    // Runs the change and tells how many notices reached the study.
    template <class F>
    int Notices(F change) {
        // Notices is the rise in the study's counter across the change, so 0 means no notice
        // reached it.
        int before = MStudy.ExternalResourcesChanges;
        change(*MDescription);
        return MStudy.ExternalResourcesChanges - before;
    }

    TFakeStudyOwner MStudy;
    DravonoImpl::TExternalResourcesImpl MResources;
    TExtResDef* MDef = nullptr;
    TResourceDescription* MDescription = nullptr;
};

// The owner of the description is the definition's impl. Setting a value equal to the current one,
// such as "" on an empty field or URI as the type, sends no notice and leaves the flag cleared.
TEST_F(ResourceDescriptionNotices, TextsNotifyOnlyWhenTheyDiffer) {
    EXPECT_EQ(MDescription->GetImpl()->GetOwner(), MDef->GetImpl());
    EXPECT_EQ(MStudy.Reads, 0) << "ResID 0: made empty, not read";
    EXPECT_EQ(Notices([](TResourceDescription& d) { d.SetID("r1"); }), 1);
    EXPECT_TRUE(MDescription->GetImpl()->IsModified());
    MDescription->ClearModified();
    EXPECT_EQ(Notices([](TResourceDescription& d) {
                  d.SetID("r1");
                  d.SetURI("");
                  d.SetAccessibility("");
                  d.SetAggregation("");
                  d.SetStatus("");
                  d.SetResourceType(TResourceDescription::URI);
              }),
              0);
    EXPECT_FALSE(MDescription->GetImpl()->IsModified());
    EXPECT_EQ(Notices([](TResourceDescription& d) { d.SetStatus(" "); }), 1);
    EXPECT_EQ(Notices([](TResourceDescription& d) { d.SetResourceType(TResourceDescription::FILE); }), 1);
    EXPECT_EQ(MDescription->GetStatus().GetValue(), " ");
}

// Storing back an unchanged part or list still sends a notice and marks the definition modified.
TEST_F(ResourceDescriptionNotices, PartsAndListsAlwaysNotify) {
    EXPECT_EQ(Notices([](TResourceDescription& d) { d.SetTitles(d.GetTitles()); }), 1);
    EXPECT_EQ(Notices([](TResourceDescription& d) { d.SetCreators(d.GetCreators()); }), 1);
    EXPECT_EQ(Notices([](TResourceDescription& d) { d.SetDisposal(d.GetDisposal()); }), 1);
    EXPECT_TRUE(MDef->GetImpl()->IsModified());

    // An editor changes one field by copying the part and storing it back.
    TTitles titles = MDescription->GetTitles();
    titles.SetTitle("Codebook");
    EXPECT_FALSE(MDescription->GetTitles().HasContent()) << "the copy is not the stored part";
    EXPECT_EQ(Notices([&](TResourceDescription& d) { d.SetTitles(titles); }), 1);
    EXPECT_EQ(MDescription->GetTitles().GetTitle().GetValue(), "Codebook");
}

// Names are compared byte for byte, so an identical name sends no notice and a change in letter
// case sends one.
TEST_F(ResourceDescriptionNotices, FileNamesDifferByTheirBytes) {
    EXPECT_EQ(Notices([](TResourceDescription& d) { d.SetFile(FileUtils::TFileName("docs/Codebook.pdf")); }), 1);
    EXPECT_EQ(Notices([](TResourceDescription& d) { d.SetFile(FileUtils::TFileName("docs/Codebook.pdf")); }), 0);
    // Names that differ only in letter case are two files on this platform.
    EXPECT_EQ(Notices([](TResourceDescription& d) { d.SetFile(FileUtils::TFileName("docs/codebook.pdf")); }), 1);
    EXPECT_EQ(MDescription->GetFile().GetFullName(), "docs/codebook.pdf");
}

TEST(ResourceDescription, WithoutOwnerOnlyMarksItselfModified) {
    TResourceDescription description;
    description.SetURI("http://example.org/a");
    description.SetSources(TStringList());
    EXPECT_TRUE(description.GetImpl()->IsModified());
    description.ClearModified();
    EXPECT_FALSE(description.GetImpl()->IsModified());
    // SetFile does not switch the type to FILE, and both locators stay stored.
    description.SetFile(FileUtils::TFileName("x.txt"));
    EXPECT_EQ(description.GetResourceType(), TResourceDescription::URI) << "both locators are held";
    EXPECT_EQ(description.GetURI().GetValue(), "http://example.org/a");
    EXPECT_EQ(description.GetFile().GetFullName(), "x.txt");
}

} // namespace
