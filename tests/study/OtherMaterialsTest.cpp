/*
 * Builds list wrappers over parsed XML elements and checks what they read, what they write back
 * and when they notify their owner. A materials list reads each OtherMaterial child and keeps
 * other children and unknown attributes, writing those kept children ahead of the materials.
 * Assigning a copy through Get notifies the owner, while self-assignment does not. The
 * study-materials object reads four wrapper elements that each hold one materials list, and failed
 * checks report the expression, the message and the function.
 */
#include "DocumentationSupport.h"

#include "study/docs/OtherMaterialsImpl.h"

using namespace DocTest;

namespace {

TEST(OtherMaterials, TheStudysListReadsItsMaterialsAndKeepsEverythingElse) {
    TStudyOwner study;
    Dravono::TOtherMaterials list(new DravonoImpl::TOtherMaterialsImpl(&study, Element(R"(
<OtherMaterials Own="o">
  <OtherMaterial URI="http://q" Title="Questionnaire" Extra="e"><Desc>The questionnaire</Desc><Notes>n</Notes></OtherMaterial>
  <Comment>kept</Comment>
  <OtherMaterial><Desc Lang="en"><ExtLink URI="http://not-a-link"/>described</Desc></OtherMaterial>
  <OtherMaterial/>
</OtherMaterials>)")));
    // The count is 3: the Comment is not a material, and the empty OtherMaterial still counts.
    ASSERT_EQ(list.Count(), 3);
    const Dravono::TOtherMaterial& first = list.Get(0);
    EXPECT_EQ(first.GetURI().GetValue(), "http://q");
    EXPECT_EQ(first.GetTitle().GetValue(), "Questionnaire");
    EXPECT_EQ(first.GetDescription().GetValue(), "The questionnaire");
    EXPECT_EQ(first.GetNotes().GetValue(), "n");
    // The description is the text alone, without the ExtLink child, which still comes back on
    // writing.
    EXPECT_EQ(list.Get(1).GetDescription().GetValue(), "described");
    // On writing, the unknown attribute Extra comes first, and the kept Comment precedes the
    // materials.
    EXPECT_EQ(Text(list.GetImpl()->GetElement()), Canonical(R"(
<OtherMaterials Own="o">
  <Comment>kept</Comment>
  <OtherMaterial Extra="e" URI="http://q" Title="Questionnaire"><Desc>The questionnaire</Desc><Notes>n</Notes></OtherMaterial>
  <OtherMaterial><Desc Lang="en"><ExtLink URI="http://not-a-link"/>described</Desc></OtherMaterial>
  <OtherMaterial/>
</OtherMaterials>)"));
    // Reading alone does not notify the study.
    EXPECT_EQ(study.OtherMaterials, 0);
}

TEST(OtherMaterials, AssigningThroughGetNotifiesTheStudy) {
    TStudyOwner study;
    Dravono::TOtherMaterials list(new DravonoImpl::TOtherMaterialsImpl(
        &study, Element(R"(<OtherMaterials><OtherMaterial Title="a"/></OtherMaterials>)")));
    XML::TElement* built = list.GetImpl()->GetElement();
    ASSERT_NE(built, nullptr);
    Dravono::TOtherMaterial copy(list.Get(0));
    list.Get(0) = copy;
    EXPECT_EQ(study.OtherMaterials, 1);
    list.Get(0) = list.Get(0);
    EXPECT_EQ(study.OtherMaterials, 1);
    // Neither assignment changed the written element.
    EXPECT_EQ(Text(list.GetImpl()->GetElement()), R"(<OtherMaterials><OtherMaterial Title="a"/></OtherMaterials>)");
}

TEST(OtherMaterials, AnEmptyListWithNothingKeptWritesNothing) {
    TStudyOwner study;
    Dravono::TOtherMaterials list(
        new DravonoImpl::TOtherMaterialsImpl(&study, Element("<OtherMaterials>\n</OtherMaterials>")));
    // Whitespace-only content counts as empty, and GetElement then gives null instead of an empty
    // element.
    EXPECT_FALSE(list.HasContent());
    EXPECT_EQ(list.GetImpl()->GetElement(), nullptr);
    // A list built without an element is empty as well.
    Dravono::TOtherMaterials newList(new DravonoImpl::TOtherMaterialsImpl(&study));
    EXPECT_FALSE(newList.HasContent());
}

TEST(OtherStudyMaterials, FourWrappedListsRoundTrip) {
    TOwner owner;
    Dravono::TOtherStudyMaterials materials(new DravonoImpl::TOtherStudyMaterialsImpl(&owner, Element(R"(
<OtherStudyMaterials>
  <References><OtherMaterials><OtherMaterial Title="Second wrapper, kept"/></OtherMaterials></References>
  <RelatedStudies><Other/></RelatedStudies>
  <RelatedMaterials><OtherMaterials><OtherMaterial Title="Codebook"/></OtherMaterials><Lost/></RelatedMaterials>
  <RelatedPublications><OtherMaterials><OtherMaterial Title="Article"/></OtherMaterials></RelatedPublications>
  <References><OtherMaterials><OtherMaterial Title="Ignored"/></OtherMaterials></References>
</OtherStudyMaterials>)")));
    EXPECT_EQ(materials.GetRelatedMaterials().Get(0).GetTitle().GetValue(), "Codebook");
    // RelatedStudies holds no OtherMaterials, so its list is empty, and the Other child is not
    // written back.
    EXPECT_EQ(materials.GetRelatedStudies().Count(), 0);
    EXPECT_EQ(materials.GetRelatedPublications().Get(0).GetTitle().GetValue(), "Article");
    // Of the two References elements, the first is read; the second is kept unchanged.
    EXPECT_EQ(materials.GetReferences().Get(0).GetTitle().GetValue(), "Second wrapper, kept");
    // The kept References is written first, then the read lists; the empty RelatedStudies and the
    // Lost child are left out.
    EXPECT_EQ(Text(materials.GetImpl()->GetElement()), Canonical(R"(
<OtherStudyMaterials>
  <References><OtherMaterials><OtherMaterial Title="Ignored"/></OtherMaterials></References>
  <RelatedMaterials><OtherMaterials><OtherMaterial Title="Codebook"/></OtherMaterials></RelatedMaterials>
  <RelatedPublications><OtherMaterials><OtherMaterial Title="Article"/></OtherMaterials></RelatedPublications>
  <References><OtherMaterials><OtherMaterial Title="Second wrapper, kept"/></OtherMaterials></References>
</OtherStudyMaterials>)"));
    materials.GetRelatedMaterials().Get(0) = Dravono::TOtherMaterial();
    // Assigning inside a nested list notifies the outer owner once.
    EXPECT_EQ(owner.Notices, 1);
    EXPECT_EQ(Text(materials.GetRelatedMaterials().GetImpl()->GetElement()),
              "<OtherMaterials><OtherMaterial/></OtherMaterials>");
}

TEST(OtherMaterials, Checks) {
    TCatchFailedChecks checks;
    TStudyOwner study;
    Dravono::TOtherMaterials list(new DravonoImpl::TOtherMaterialsImpl(&study));
    EXPECT_NE(FailedCheckText([&] {
                  // The text joins the checked expression, the message and the function name with
                  // newlines.
                  list.Get(0);
              }).find("Index>=0&&Index<(int)MItems.size()\nIndex(0) out of bounds.\nFunction=TOtherMaterialsImpl::Get"),
              std::string::npos);
    auto wrong = Parse("<OtherMaterial/>");
    EXPECT_NE(FailedCheckText([&] { DravonoImpl::TOtherMaterialsImpl impl(&study, wrong.get()); })
                  .find("Expected 'OtherMaterials' element, got 'OtherMaterial' element.\n"
                        "Function=TOtherMaterialsImpl::TOtherMaterialsImpl"),
              std::string::npos);
    TOwner owner;
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::TOtherStudyMaterialsImpl impl(&owner, wrong.get());
              }).find("Expected 'OtherStudyMaterials' element, got 'OtherMaterial' element."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([] {
                  // A null owner fails the Owner!=NULL check.
                  DravonoImpl::TOtherMaterialsImpl impl(static_cast<DravonoImpl::AStudyPartsOwner*>(nullptr));
              }).find("Owner!=NULL"),
              std::string::npos);
}

} // namespace
