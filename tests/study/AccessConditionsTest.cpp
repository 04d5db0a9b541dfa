/*
 * Tests the access-conditions part of a study's documentation. An AccessConditions element is read
 * into its availability, use statement and access permissions, each field is read back, and the
 * element is rebuilt from those values. Every impl is built over a test owner whose Notices count
 * shows how many changes were reported upward. This lets the tests tell a real change from a
 * setting that leaves a value as it was. Rebuilt elements are compared as text, and bad boolean
 * attributes and wrong element names are checked to fail.
 */
#include "DocumentationSupport.h"

#include "study/docs/AccessConditionsImpl.h"
#include "study/docs/AccessPermissionsImpl.h"
#include "study/docs/AvailabilityImpl.h"
#include "study/Exceptions.h"
#include "study/docs/UseStatementImpl.h"

using namespace DocTest;

namespace {

// Builds the impl over the parsed xml, with owner as the object it reports changes to, and wraps
// it in the public type the tests call.
std::unique_ptr<Dravono::TAccessConditions> ConditionsOf(TOwner& owner, const std::string& xml) {
    return std::make_unique<Dravono::TAccessConditions>(new DravonoImpl::TAccessConditionsImpl(&owner, Element(xml)));
}

// Unknown parts fare two ways here: the Lost attributes and the Lost child are dropped on rebuild,
// while the second ConfDecl and the Other attribute of Availability are kept.
TEST(AccessConditions, RichElementRoundTripsAndAnswersEveryField) {
    TOwner owner;
    auto conditions = ConditionsOf(owner, R"(
<AccessConditions>
  <Notes>access notes</Notes>
  <UseStmt>
    <Disclaimer>no warranty</Disclaimer>
    <Conditions>research only</Conditions>
    <DepositReq>send copies</DepositReq>
    <CitationReq>cite the study</CitationReq>
    <Contacts><Contact Name="Desk" EMail="desk@x"/></Contacts>
    <Restrictions>none</Restrictions>
    <SpecialPerm><AccessPerm Required="TRUE" FormNumber="F2"><Text>ask first</Text></AccessPerm></SpecialPerm>
    <ConfDecl Lost="x"><AccessPerm Required="FALSE" URI="http://form"/><Lost/></ConfDecl>
    <ConfDecl><AccessPerm/></ConfDecl>
  </UseStmt>
  <Availability Media="CD-ROM" Other="kept">
    <Notes>n</Notes>
    <FileCount>3</FileCount>
    <Completeness>complete</Completeness>
    <Extent>2 MB</Extent>
    <Status>available</Status>
    <OrigArchive>Archive</OrigArchive>
    <StorageLocations Lost="x"><StorageLoc Name="Shelf" URI="http://shelf"/><Place Name="Other"/></StorageLocations>
  </Availability>
</AccessConditions>)");
    const Dravono::TAvailability& availability = conditions->GetAvailability();
    EXPECT_EQ(availability.GetMedia().GetValue(), "CD-ROM");
    // The Place element is read as a location too, so index 1 is it, with Name Other and an empty
    // URI since it gives none.
    ASSERT_EQ(availability.GetStorageLocations().Count(), 2);
    EXPECT_EQ(availability.GetStorageLocations().Get(1).Name.GetValue(), "Other");
    EXPECT_EQ(availability.GetStorageLocations().Get(1).URI.GetValue(), "");
    EXPECT_EQ(availability.GetOriginatingArchive().GetText().GetValue(), "Archive");
    EXPECT_EQ(availability.GetStatus().GetText().GetValue(), "available");
    EXPECT_EQ(availability.GetExtent().GetText().GetValue(), "2 MB");
    EXPECT_EQ(availability.GetCompleteness().GetText().GetValue(), "complete");
    EXPECT_EQ(availability.GetFileCount().GetText().GetValue(), "3");
    EXPECT_EQ(availability.GetNotes().GetText().GetValue(), "n");
    const Dravono::TUseStatement& use = conditions->GetUseStatement();
    // The first ConfDecl is the one read; the second, holding an empty AccessPerm, survives only
    // as kept content.
    EXPECT_FALSE(use.GetConfidentialityDeclaration().GetRequired());
    EXPECT_EQ(use.GetConfidentialityDeclaration().GetURI().GetValue(), "http://form");
    EXPECT_TRUE(use.GetSpecialPermissions().GetRequired());
    EXPECT_EQ(use.GetSpecialPermissions().GetText().GetValue(), "ask first");
    EXPECT_EQ(use.GetSpecialPermissions().GetFormNumber().GetValue(), "F2");
    EXPECT_EQ(use.GetRestrictions().GetText().GetValue(), "none");
    EXPECT_EQ(use.GetContacts().Get(0).EMail.GetValue(), "desk@x");
    EXPECT_EQ(use.GetCitationRequirement().GetText().GetValue(), "cite the study");
    EXPECT_EQ(use.GetDepositRequirement().GetText().GetValue(), "send copies");
    EXPECT_EQ(use.GetConditions().GetText().GetValue(), "research only");
    EXPECT_EQ(use.GetDisclaimer().GetText().GetValue(), "no warranty");
    EXPECT_EQ(conditions->GetNotes().GetText().GetValue(), "access notes");
    // In the rebuilt element, the kept second ConfDecl precedes the one read. Availability's
    // children come out in the reverse of their input order, and Other="kept" precedes Media.
    EXPECT_EQ(Text(conditions->GetImpl()->GetElement()), Canonical(R"(
<AccessConditions>
  <Availability Other="kept" Media="CD-ROM">
    <StorageLocations><StorageLoc Name="Shelf" URI="http://shelf"/><Place Name="Other"/></StorageLocations>
    <OrigArchive>Archive</OrigArchive>
    <Status>available</Status>
    <Extent>2 MB</Extent>
    <Completeness>complete</Completeness>
    <FileCount>3</FileCount>
    <Notes>n</Notes>
  </Availability>
  <UseStmt>
    <ConfDecl><AccessPerm/></ConfDecl>
    <ConfDecl><AccessPerm Required="FALSE" URI="http://form"/></ConfDecl>
    <SpecialPerm><AccessPerm Required="TRUE" FormNumber="F2"><Text>ask first</Text></AccessPerm></SpecialPerm>
    <Restrictions>none</Restrictions>
    <Contacts><Contact Name="Desk" EMail="desk@x"/></Contacts>
    <CitationReq>cite the study</CitationReq>
    <DepositReq>send copies</DepositReq>
    <Conditions>research only</Conditions>
    <Disclaimer>no warranty</Disclaimer>
  </UseStmt>
  <Notes>access notes</Notes>
</AccessConditions>)"));
    // Reading every getter and building the element report nothing to the owner.
    EXPECT_EQ(owner.Notices, 0);
}

TEST(AccessConditions, EmptyPartsAndPermissionsAreLeftOut) {
    TOwner owner;
    auto conditions = ConditionsOf(owner, "<AccessConditions><Availability/>"
                                          "<UseStmt><ConfDecl><Other/></ConfDecl></UseStmt></AccessConditions>");
    // An Availability with no children and a ConfDecl with no AccessPerm give no content.
    EXPECT_FALSE(conditions->HasContent());
    auto onlyAttribute = ConditionsOf(owner, R"(<AccessConditions x="1"><Availability/></AccessConditions>)");
    // An unknown attribute keeps the element on its own, while the empty Availability is still
    // dropped.
    EXPECT_EQ(Text(onlyAttribute->GetImpl()->GetElement()), R"(<AccessConditions x="1"/>)");
}

TEST(AccessPermissions, RequiredIsWrittenAsFalseOrLeftOut) {
    TOwner owner;
    auto conditions = ConditionsOf(owner, R"(<AccessConditions><UseStmt><ConfDecl><AccessPerm Required="TRUE">)"
                                          R"(<Text>t</Text></AccessPerm></ConfDecl></UseStmt></AccessConditions>)");
    Dravono::TAccessPermissions& permission = conditions->GetUseStatement().GetConfidentialityDeclaration();
    auto element = [&] { return Text(permission.GetImpl()->GetElement()); };
    // Setting true where Required already reads TRUE is no change: the element stays as parsed and
    // no notice is sent.
    permission.SetRequired(true);
    EXPECT_EQ(element(), R"(<AccessPerm Required="TRUE"><Text>t</Text></AccessPerm>)");
    EXPECT_EQ(owner.Notices, 0);
    permission.SetRequired(false);
    EXPECT_EQ(element(), R"(<AccessPerm Required="FALSE"><Text>t</Text></AccessPerm>)");
    // Going back to true leaves Required out instead of writing TRUE; the two real changes so far
    // give Notices 2.
    permission.SetRequired(true);
    EXPECT_EQ(element(), "<AccessPerm><Text>t</Text></AccessPerm>");
    EXPECT_EQ(owner.Notices, 2);
    // With its text gone the permission is empty, and the whole conditions element then writes as
    // empty text.
    permission.SetText("");
    EXPECT_EQ(element(), "<AccessPerm/>");
    EXPECT_FALSE(permission.HasContent());
    EXPECT_EQ(Text(conditions->GetImpl()->GetElement()), "");
    permission.SetFormNumber("F1");
    permission.SetRequired(false);
    permission.SetText("two  spaces");
    // The double space sends the text out as CDATA; Required, set after FormNumber, follows it.
    EXPECT_EQ(element(),
              R"(<AccessPerm FormNumber="F1" Required="FALSE"><Text><![CDATA[two  spaces]]></Text></AccessPerm>)");
    permission.SetFormNumber("");
    EXPECT_EQ(element(), R"(<AccessPerm Required="FALSE"><Text><![CDATA[two  spaces]]></Text></AccessPerm>)");
    // Each later change adds one notice: empty text, F1, false, the spaced text and clearing F1
    // make 7.
    EXPECT_EQ(owner.Notices, 7);
}

TEST(AccessPermissions, AnIllegalBooleanFailsEveryUseAndLeavesTheElementAlone) {
    TOwner owner;
    // Only the exact uppercase words pass, so lowercase, a leading blank and the empty string are
    // all refused.
    for (const char* value : {"yes", "true", " TRUE", ""}) {
        auto conditions =
            ConditionsOf(owner, std::string(R"(<AccessConditions><UseStmt><SpecialPerm><AccessPerm Required=")") +
                                    value + R"("/></SpecialPerm></UseStmt></AccessConditions>)");
        Dravono::TAccessPermissions& permission = conditions->GetUseStatement().GetSpecialPermissions();
        try {
            permission.GetText();
            ADD_FAILURE() << value;
        } catch (const Dravono::EInvalidFile& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("\"") + value + "\" is not a legal value for a boolean attribute.");
        }
        // The setter throws as the getter does and writes nothing, so the bad attribute stays as
        // parsed.
        EXPECT_THROW(permission.SetURI("u"), Dravono::EInvalidFile);
        EXPECT_EQ(Text(permission.GetImpl()->GetElement()),
                  std::string(R"(<AccessPerm Required=")") + value + R"("/>)");
    }
}

TEST(Availability, ChangesDropTheBuiltElementsUpToTheOwner) {
    TOwner owner;
    auto conditions = ConditionsOf(owner, "<AccessConditions><Availability><Status>s</Status></Availability>"
                                          "</AccessConditions>");
    XML::TElement* built = conditions->GetImpl()->GetElement();
    ASSERT_NE(built, nullptr);
    // Clearing a Media that was never set is no change and sends no notice.
    conditions->GetAvailability().SetMedia("");
    EXPECT_EQ(owner.Notices, 0);
    conditions->GetAvailability().SetStatus(Dravono::TLinkedText("gone"));
    EXPECT_EQ(owner.Notices, 1);
    Dravono::TStorageLocations locations;
    // A location with empty name and URI is still written, as a bare StorageLoc.
    locations.Add({"", ""});
    conditions->GetAvailability().SetStorageLocations(locations);
    EXPECT_EQ(owner.Notices, 2);
    // Adding to the contacts list reaches the owner too, and the contact writes only its Name.
    conditions->GetUseStatement().GetContacts().Add({"c", "", "", ""});
    EXPECT_EQ(owner.Notices, 3);
    EXPECT_EQ(Text(conditions->GetImpl()->GetElement()),
              "<AccessConditions><Availability><StorageLocations><StorageLoc/></StorageLocations>"
              "<Status>gone</Status></Availability><UseStmt><Contacts><Contact Name=\"c\"/></Contacts></UseStmt>"
              "</AccessConditions>");
}

// Each impl constructor checks the element name it is given. FailedCheckText returns the failed
// check's text, which for the permissions also names the checking function.
TEST(AccessConditions, ConstructorChecks) {
    TCatchFailedChecks checks;
    TOwner owner;
    auto wrong = Parse("<Wrong/>");
    EXPECT_NE(FailedCheckText([&] { DravonoImpl::TAccessPermissionsImpl impl(&owner, wrong.get()); })
                  .find("Expected 'AccessPerm' element, got 'Wrong' element.\n"
                        "Function=TAccessPermissionsImpl::TAccessPermissionsImpl"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::TUseStatementImpl impl(&owner, wrong.get());
              }).find("Expected 'UseStmt' element, got 'Wrong' element."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::TAvailabilityImpl impl(&owner, wrong.get());
              }).find("Expected 'Availability' element, got 'Wrong' element."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::TAccessConditionsImpl impl(&owner, wrong.get());
              }).find("Expected 'AccessConditions' element, got 'Wrong' element."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::TStorageLocationsImpl impl(&owner, wrong.get());
              }).find("Expected 'StorageLocations' element, got 'Wrong' element."),
              std::string::npos);
}

} // namespace
