/*
 * Tests the documentation list parts (producers, fundings, authors, keywords and seven others) and
 * time spans. Each is read from a list element whose every child becomes one record, and is
 * written back as a list element built from those records. Impl objects take a TOwner whose
 * Notices count changes and are wrapped in public list classes. The built element is cached until
 * the next change, copies have no owner, and assignment notifies. Failed-check messages for bad
 * indices and wrong element names are checked too.
 */
#include "DocumentationSupport.h"

#include "study/docs/ListParts.h"
#include "study/docs/TimeSpans.h"
#include "study/docs/TimeSpansImpl.h"

using namespace DocTest;

namespace {

// Builds a Producers list read from xml that reports its changes to owner.
std::unique_ptr<Dravono::TProducers> ProducersOf(TOwner& owner, const std::string& xml) {
    return std::make_unique<Dravono::TProducers>(new DravonoImpl::TProducersImpl(&owner, Element(xml)));
}

// Every child becomes an item whatever its name, so the Funding child is read as a Producer with
// Name "F". The rebuilt element drops the list's own Lost attribute and its loose text and
// comment. Each child is kept whole, including Extra, its inner text and Sub. An empty attribute
// reads as "", the same as a missing one.
TEST(ListPart, EveryChildBecomesAnItemAndIsWrittenBackWholeUnderANewListElement) {
    TOwner owner;
    auto list = ProducersOf(owner, R"(<Producers Lost="yes">lost text<!-- lost -->
        <Producer Name="N" Role="R" Extra="e">inner text<Sub/></Producer>
        <Funding Name="F" Agency="A"/>
        <Producer Abbreviation=""/>
      </Producers>)");
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Get(0).Name.GetValue(), "N");
    EXPECT_EQ(list->Get(0).Role.GetValue(), "R");
    EXPECT_EQ(list->Get(0).Affiliation.GetValue(), "");
    EXPECT_EQ(list->Get(1).Name.GetValue(), "F");
    EXPECT_EQ(list->Get(2).Abbreviation.GetValue(), "");
    EXPECT_EQ(Text(list->GetImpl()->GetElement()),
              R"(<Producers><Producer Name="N" Role="R" Extra="e">inner text<Sub/></Producer>)"
              R"(<Funding Name="F" Agency="A"/><Producer Abbreviation=""/></Producers>)");
    EXPECT_EQ(owner.Notices, 0);
}

// With only text and a comment and no children, the list is empty, and GetElement gives nullptr
// rather than an empty <Producers/>.
TEST(ListPart, AListElementWithoutChildrenIsEmptyAndWritesNothing) {
    TOwner owner;
    auto list = ProducersOf(owner, R"(<Producers Lost="yes">text<!-- c --></Producers>)");
    EXPECT_FALSE(list->HasContent());
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->GetImpl()->GetElement(), nullptr);
}

// Add writes attributes only for non-empty fields, in the record's field order, so an empty record
// becomes a bare <Producer/>. Each Add notifies, 2 in all.
TEST(ListPart, AddWritesOnlyTheNonEmptyValuesInFieldOrder) {
    TOwner owner;
    Dravono::TProducers list(new DravonoImpl::TProducersImpl(&owner));
    list.Add({"Name", "", "Aff", ""});
    list.Add({});
    EXPECT_EQ(owner.Notices, 2);
    EXPECT_TRUE(list.HasContent());
    EXPECT_EQ(Text(list.GetImpl()->GetElement()),
              R"(<Producers><Producer Name="Name" Affiliation="Aff"/><Producer/></Producers>)");
}

// Two calls with no change in between return the same element. After Add, the element holds the
// new row as well.
TEST(ListPart, TheBuiltElementIsCachedUntilTheNextChange) {
    TOwner owner;
    auto list = ProducersOf(owner, R"(<Producers><Producer Name="a"/></Producers>)");
    XML::TElement* first = list->GetImpl()->GetElement();
    EXPECT_EQ(list->GetImpl()->GetElement(), first);
    list->Add({"b", "", "", ""});
    EXPECT_EQ(Text(list->GetImpl()->GetElement()),
              R"(<Producers><Producer Name="a"/><Producer Name="b"/></Producers>)");
}

// Adding to the owner-less copy sends nothing and leaves the source at one item. Self-assignment
// sends nothing. Assigning copy notifies each time (1, then 2 for the same value), and the kept
// row keeps its X attribute. Even assigning an empty list over an empty one notifies (3).
TEST(ListPart, CopiesHaveNoOwnerAndAssignmentAlwaysNotifies) {
    TOwner owner;
    auto list = ProducersOf(owner, R"(<Producers><Producer Name="a" X="kept"/></Producers>)");
    Dravono::TProducers copy(*list);
    copy.Add({"b", "", "", ""});
    EXPECT_EQ(owner.Notices, 0);
    EXPECT_EQ(list->Count(), 1);

    *list = *list;
    EXPECT_EQ(owner.Notices, 0);
    *list = copy;
    EXPECT_EQ(owner.Notices, 1);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(Text(list->GetImpl()->GetElement()),
              R"(<Producers><Producer Name="a" X="kept"/><Producer Name="b"/></Producers>)");
    *list = copy;
    EXPECT_EQ(owner.Notices, 2);

    Dravono::TProducers empty;
    Dravono::TProducers alsoEmpty(new DravonoImpl::TProducersImpl(&owner));
    alsoEmpty = empty;
    EXPECT_EQ(owner.Notices, 3);
}

TEST(ListPart, ChecksNameTheListClass) {
    TCatchFailedChecks checks;
    TOwner owner;
    Dravono::TProducers list(new DravonoImpl::TProducersImpl(&owner));
    list.Add({"a", "", "", ""});
    EXPECT_NE(FailedCheckText([&] {
                  list.Get(1);
              }).find("Index>=0&&Index<(int)MItems.size()\nIndex(1) out of bounds.\nFunction=TProducersImpl::Get"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { list.Get(-1); }).find("Index(-1) out of bounds."), std::string::npos);
    auto element = Parse("<Fundings/>");
    EXPECT_NE(FailedCheckText([&] { DravonoImpl::TProducersImpl impl(&owner, element.get()); })
                  .find("Expected 'Producers' element, got 'Fundings' element.\n"
                        "Function=TProducersImpl::TProducersImpl"),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::TKeywordsImpl impl(nullptr);
              }).find("Owner!=NULL\nInvalid parameter.\nFunction=TKeywordsImpl::TKeywordsImpl"),
              std::string::npos);
}

// Each member of the family with a record whose every field is set.
template <class TList, class TRecord>
std::string Written(TRecord record) {
    TOwner owner;
    // The impl type is taken by stripping the pointer from GetImpl's return type, so one template
    // serves every list class whose impl can be built from an owner alone. One Add should give
    // exactly one notice.
    TList list(new typename std::remove_pointer_t<decltype(std::declval<TList>().GetImpl())>(&owner));
    list.Add(record);
    EXPECT_EQ(owner.Notices, 1);
    return Text(list.GetImpl()->GetElement());
}

// Fixes the element names and attribute order of each list. The row names kw and StorageLoc differ
// from the list names. The empty second keyword field is left out, and an empty country record
// writes a bare <Country/>.
TEST(ListPart, TheTenListsWriteTheirElementsAndAttributesInOrder) {
    using namespace Dravono;
    EXPECT_EQ((Written<TProducers>(TProducer{"1", "2", "3", "4"})),
              R"(<Producers><Producer Name="1" Abbreviation="2" Affiliation="3" Role="4"/></Producers>)");
    EXPECT_EQ((Written<TFundings>(TFunding{"1", "2", "3", "4"})),
              R"(<Fundings><Funding Agency="1" Abbreviation="2" Role="3" GrantNumber="4"/></Fundings>)");
    EXPECT_EQ((Written<TAuthors>(TAuthor{"1", "2"})), R"(<Authors><Author Name="1" Affiliation="2"/></Authors>)");
    EXPECT_EQ((Written<TAcknowledgments>(TAcknowledgment{"1", "2", "3"})),
              R"(<Acknowledgments><Acknowledgment Name="1" Affiliation="2" Role="3"/></Acknowledgments>)");
    EXPECT_EQ((Written<TDistributors>(TDistributor{"1", "2", "3", "4"})),
              R"(<Distributors><Distributor Name="1" Abbreviation="2" Affiliation="3" URI="4"/></Distributors>)");
    EXPECT_EQ((Written<TContacts>(TContact{"1", "2", "3", "4"})),
              R"(<Contacts><Contact Name="1" Affiliation="2" EMail="3" URI="4"/></Contacts>)");
    EXPECT_EQ((Written<TKeywords>(TKeyword{"1", "", "3"})), R"(<Keywords><kw Text="1" VocabURI="3"/></Keywords>)");
    EXPECT_EQ((Written<TCountries>(TCountry{})), R"(<Countries><Country/></Countries>)");
    EXPECT_EQ((Written<TDataCollectors>(TDataCollector{"1", "2", "3"})),
              R"(<DataCollectors><DataCollector Name="1" Abbreviation="2" Affiliation="3"/></DataCollectors>)");
    EXPECT_EQ((Written<TStorageLocations>(TStorageLocation{"1", "2"})),
              R"(<StorageLocations><StorageLoc Name="1" URI="2"/></StorageLocations>)");
}

// Values come from row attributes by name, whatever the row is called: Other is read as a keyword
// with Text "o". Row text and unknown attributes give no value.
TEST(ListPart, ReadValuesComeFromTheRowsAttributes) {
    TOwner owner;
    Dravono::TKeywords keywords(new DravonoImpl::TKeywordsImpl(
        &owner,
        Element(R"(<Keywords><kw Text="t" Vocab="v" VocabURI="u" Extra="x">text</kw><Other Text="o"/></Keywords>)")));
    ASSERT_EQ(keywords.Count(), 2);
    EXPECT_EQ(keywords.Get(0).Vocab.GetValue(), "v");
    EXPECT_EQ(keywords.Get(0).VocabURI.GetValue(), "u");
    EXPECT_EQ(keywords.Get(1).Text.GetValue(), "o");
    Dravono::TCountries countries(new DravonoImpl::TCountriesImpl(
        &owner, Element(R"(<Countries><Country Name="Norway" Abbreviation="NO"/></Countries>)")));
    EXPECT_EQ(countries.Get(0).Abbreviation.GetValue(), "NO");
}

// ---- time spans

std::unique_ptr<Dravono::TTimeSpans> SpansOf(TOwner& owner, const std::string& xml) {
    return std::make_unique<Dravono::TTimeSpans>(new DravonoImpl::TTimeSpansImpl(&owner, Element(xml)));
}

// Renders a date as year, year-month or year-month-day from its Has flags, or "-" when it has no
// year. For example, year 2004, month 2, day 29 gives "2004-2-29".
std::string DateText(const Utils::TDate& date) {
    if (!date.HasYear())
        return "-";
    std::string text = std::to_string(date.GetYear());
    if (date.HasMonth())
        text += "-" + std::to_string(date.GetMonth());
    if (date.HasDay())
        text += "-" + std::to_string(date.GetDay());
    return text;
}

// Year 1601 and 2004-02-29 are accepted. Year 1600, year 10000, month 13, 2005-02-29, a month
// without a year and a year "x" each give no date ("-"), as the loop over spans 1 to 3 checks for
// both ends. The Other child is read as a span with cycle "c". The element text stays equal to the
// canonical input, with the Own attribute and the comment kept.
TEST(TimeSpans, DatesAreReadLenientlyAndTheElementIsKeptUnchanged) {
    TOwner owner;
    const std::string xml =
        R"(<TimeSpans Own="a"><!-- c -->)"
        R"(<TimeSpan Cycle="wave 1"><StartDate y="1601"/><EndDate y="2004" m="2" d="29"/></TimeSpan>)"
        R"(<TimeSpan><StartDate y="1600"/><EndDate y="10000"/></TimeSpan>)"
        R"(<TimeSpan><StartDate y="2004" m="13"/><EndDate y="2005" m="2" d="29"/></TimeSpan>)"
        R"(<TimeSpan><StartDate m="5"/><EndDate y="x"/></TimeSpan>)"
        R"(<Other Cycle="c"><StartDate y="2004" m="2"/></Other></TimeSpans>)";
    auto spans = SpansOf(owner, xml);
    ASSERT_EQ(spans->Count(), 5);
    EXPECT_EQ(spans->GetCycle(0).GetValue(), "wave 1");
    EXPECT_EQ(DateText(spans->GetStart(0)), "1601");
    EXPECT_EQ(DateText(spans->GetEnd(0)), "2004-2-29");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(DateText(spans->GetStart(i)), "-") << i;
        EXPECT_EQ(DateText(spans->GetEnd(i)), "-") << i;
    }
    EXPECT_EQ(DateText(spans->GetStart(4)), "2004-2");
    EXPECT_EQ(spans->GetCycle(4).GetValue(), "c");
    EXPECT_EQ(Text(spans->GetImpl()->GetElement()), Canonical(xml));
}

// Assigning the copy notifies once and rebuilds from the records. Own is dropped, the start date
// is written with y and m only, and the bare span stays <TimeSpan/>. Self-assignment sends
// nothing.
TEST(TimeSpans, AssignmentDropsTheReadElementAndBuildsFromTheRecords) {
    TOwner owner;
    auto spans = SpansOf(owner, R"(<TimeSpans Own="a"><TimeSpan Cycle="c"><StartDate y="2001" m="3"/></TimeSpan>)"
                                R"(<TimeSpan/></TimeSpans>)");
    Dravono::TTimeSpans copy(*spans);
    *spans = copy;
    EXPECT_EQ(owner.Notices, 1);
    EXPECT_EQ(Text(spans->GetImpl()->GetElement()),
              R"(<TimeSpans><TimeSpan Cycle="c"><StartDate y="2001" m="3"/></TimeSpan><TimeSpan/></TimeSpans>)");
    *spans = *spans;
    EXPECT_EQ(owner.Notices, 1);
}

// Whitespace alone gives no children, so there are no spans and no content.
TEST(TimeSpans, AnElementWithoutChildrenHasNoContent) {
    TOwner owner;
    auto spans = SpansOf(owner, "<TimeSpans>\n</TimeSpans>");
    EXPECT_FALSE(spans->HasContent());
    EXPECT_EQ(spans->Count(), 0);
}

// GetStart and GetCycle check the index and name their function. The constructor accepts only a
// TimeSpans element.
TEST(TimeSpans, IndexChecks) {
    TCatchFailedChecks checks;
    TOwner owner;
    auto spans = SpansOf(owner, "<TimeSpans><TimeSpan/></TimeSpans>");
    EXPECT_NE(FailedCheckText([&] {
                  spans->GetStart(-1);
              }).find("Index(-1) out of bounds.\nFunction=TTimeSpansImpl::GetStart"),
              std::string::npos);
    EXPECT_NE(
        FailedCheckText([&] { spans->GetCycle(1); }).find("Index(1) out of bounds.\nFunction=TTimeSpansImpl::GetCycle"),
        std::string::npos);
    auto element = Parse("<TimeSpan/>");
    EXPECT_NE(FailedCheckText([&] {
                  DravonoImpl::TTimeSpansImpl impl(&owner, element.get());
              }).find("Expected 'TimeSpans' element, got 'TimeSpan' element."),
              std::string::npos);
}

} // namespace
