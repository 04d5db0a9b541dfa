/*
 * Tests for variable group definitions (TVarGroupDef), their occurrences (TVarGroup) and the set
 * that holds both (TVarGroupsImpl, reached through TVarGroups). Definitions are made with new and
 * handed to a set with AddVarGroupDef; only after that do their changes reach the set's Changed.
 * Each TVarGroup occurrence raises its definition's usage count while it lives. On reading, the
 * set resolves DEFREF to DEFID. On writing, it erases unused definitions and renumbers the IDs as
 * VG1, VG2 and so on. The last tests store the set in a dataset block and reopen it.
 */
#include "DocPartsFixture.h"
#include "Expect.h"
#include "VariablesFixture.h"
#include "foundation/FailedCheck.h"
#include "kvtstat/StoredXml.h"
#include "kvtstat/variables/UniverseImpl.h"
#include "kvtstat/variables/Universe.h"
#include "kvtstat/variables/VarGroups.h"
#include "kvtstat/variables/VarGroupsImpl.h"

using namespace KVTstat;
using namespace DocParts;

namespace {

// A group set without dataset that counts the notices it hears.
struct TCountingSet : TVarGroupsImpl {
    // The null dataset lets the set be built without any file.
    TCountingSet() : TVarGroupsImpl(nullptr) {}
    // Counts first, then passes the notice on, so the base class still sees every notice.
    void Changed() override {
        ++Changes;
        TVarGroupsImpl::Changed();
    }
    int Changes = 0;
};

// Builds a set from XML text. The parsed element is released rather than deleted, and the raw
// pointer stays with the set.
std::unique_ptr<TVarGroupsImpl> ReadSet(const std::string& xml) {
    auto element = Parse(xml);
    auto set = std::make_unique<TVarGroupsImpl>(nullptr, element.get());
    (void)element.release();
    return set;
}

// GetElement builds the element now, and that also prunes the set itself, as the document tests
// below show.
std::string Written(TVarGroupsImpl& set) {
    return Text(set.GetElement());
}

// Variable names in the definition's stored order, read through VarCount and GetVariable.
std::vector<std::string> Names(const TVarGroupDef& def) {
    std::vector<std::string> names;
    for (int k = 0; k < def.VarCount(); ++k)
        names.push_back(def.GetVariable(k));
    return names;
}

TEST(KVTstatVarGroups, DefinitionsNotifyTheirSetOnlyOnceAdded) {
    TCountingSet set;
    // Created with new and handed to the set below; the test never deletes it.
    auto* def = new TVarGroupDef();
    // A new definition starts as SUBJECT with an empty universe.
    EXPECT_EQ(def->GetType(), TVarGroupDef::SUBJECT);
    EXPECT_FALSE(def->GetUniverse().HasContent());
    def->SetLabel("filled before");
    def->AddVariable("A");
    // Changes made before the definition is in a set reach no counter.
    EXPECT_EQ(set.Changes, 0);
    set.AddVarGroupDef(def);
    EXPECT_EQ(set.Changes, 1);

    // Re-adding A moves it to the end instead of repeating it, so A, B becomes B, A. The name a is
    // separate because names differ by case here. Each of the three calls notifies, taking the
    // count from 1 to 4.
    def->AddVariable("B");
    def->AddVariable("A");
    def->AddVariable("a");
    EXPECT_EQ(Names(*def), (std::vector<std::string>{"B", "A", "a"}));
    EXPECT_EQ(set.Changes, 4);
    // Equal type and label say nothing; linked texts and the universe always do.
    def->SetType(TVarGroupDef::SUBJECT);
    def->SetLabel("filled before");
    EXPECT_EQ(set.Changes, 4);
    def->SetText(TLinkedText());
    def->SetUniverse(TUniverse());
    EXPECT_EQ(set.Changes, 6);
    // GetText gives a copy that is not tied to the definition.
    def->SetNotes(Linked("n"));
    // Only the SetNotes call above counts, taking 6 to 7; changing the returned copy sends
    // nothing.
    TLinkedText notes = def->GetNotes();
    notes.SetText("changed");
    EXPECT_EQ(def->GetNotes().GetText().GetValue(), "n");
    EXPECT_EQ(set.Changes, 7);
}

TEST(KVTstatVarGroups, OccurrencesCountInTheirDefinition) {
    TCountingSet set;
    auto* a = new TVarGroupDef();
    auto* b = new TVarGroupDef();
    set.AddVarGroupDef(a);
    set.AddVarGroupDef(b);
    {
        // Constructing an occurrence raises its definition's count at once.
        TVarGroup temporary(a);
        EXPECT_EQ(a->GetUsageCount(), 1);
        TVarGroup other(b);
        // Assignment moves the occurrence from b to a, so b drops to 0 and a rises to 2.
        other = temporary;
        EXPECT_EQ(a->GetUsageCount(), 2);
        EXPECT_EQ(b->GetUsageCount(), 0);
        // Self-assignment leaves the count where it was.
        other = other;
        EXPECT_EQ(a->GetUsageCount(), 2);
    }
    // Both occurrences have left scope, and their destructors brought a back to 0.
    EXPECT_EQ(a->GetUsageCount(), 0);
    // The temporaries are kept as stored copies, so the counts stay raised afterwards. That gives
    // a 1, and b 2: one occurrence inside b itself and one in the set.
    b->AddVarGroup(TVarGroup(a));
    b->AddVarGroup(TVarGroup(b));
    set.AddVarGroup(TVarGroup(b));
    EXPECT_EQ(a->GetUsageCount(), 1);
    EXPECT_EQ(b->GetUsageCount(), 2);
    EXPECT_EQ(b->GetVarGroup(1)->GetVarGroupDef(), b);
    // Removing the stored occurrence of a drops a's count to 0 and leaves only b's occurrence of
    // itself.
    b->RemoveVarGroup(0);
    EXPECT_EQ(a->GetUsageCount(), 0);
    EXPECT_EQ(b->VarGroupCount(), 1);
}

TEST(KVTstatVarGroups, RefusalsChangeNothing) {
    TCountingSet set;
    TCountingSet other;
    auto* def = new TVarGroupDef();
    set.AddVarGroupDef(def);
    def->AddVariable("X");
    TVarGroupDef outside;
    // Snapshot taken after the setup notices, so only the refused calls are measured.
    int changes = set.Changes;
    struct TCase {
        std::function<void()> Run;
        std::string Message;
    } cases[] = {
        {[&] { set.AddVarGroupDef(def); }, "Already contains 'Def'."},
        {[&] { other.AddVarGroupDef(def); }, "The definition belongs to another group set."},
        {[&] { set.GetVarGroupDef(-1); }, "Variable group definition index (-1) out of bounds."},
        {[&] { set.GetVarGroupDef(1); }, "Variable group definition index (1) out of bounds."},
        {[&] { set.GetVarGroup(0); }, "Variable group index (0) out of bounds."},
        {[&] { def->GetVariable(1); }, "Variable index (1) out of bounds."},
        {[&] { def->SetVariable(-1, "Y"); }, "Variable index (-1) out of bounds."},
        {[&] { def->GetVarGroup(0); }, "Variable group index (0) out of bounds."},
        {[&] { def->RemoveVarGroup(-1); }, "Variable group index (-1) out of bounds."},
        {[&] { outside.GetImpl().DecrementUsageCount(); }, "Can't decrement UsageCount when UsageCount==0"},
    };
    // Every case must throw EVarGroupsError with exactly its message. The checks after the loop
    // show that none of them sent a notice, added a definition or changed a count.
    for (const TCase& c : cases)
        EXPECT_EQ(RaisedMessage<EVarGroupsError>(c.Run), c.Message);
    EXPECT_EQ(set.Changes, changes);
    EXPECT_EQ(set.VarGroupDefCount(), 1);
    EXPECT_EQ(other.VarGroupDefCount(), 0);
    EXPECT_EQ(outside.GetUsageCount(), 0);
}

TEST(KVTstatVarGroups, SetVariableKeepsEveryNameOnce) {
    TVarGroupDef def;
    for (const char* name : {"A", "B", "C"})
        def.AddVariable(name);
    // Replacing index 1 with a new name keeps its position.
    def.SetVariable(1, "Z");
    EXPECT_EQ(Names(def), (std::vector<std::string>{"A", "Z", "C"}));
    // A name held elsewhere already absorbs the entry.
    def.SetVariable(2, "A");
    EXPECT_EQ(Names(def), (std::vector<std::string>{"A", "Z"}));
    // C was dropped by the merge, so it can be added again and goes to the end.
    def.AddVariable("C");
    EXPECT_EQ(Names(def), (std::vector<std::string>{"A", "Z", "C"}));
}

TEST(KVTstatVarGroups, BrokenPreconditionsAreFailedChecks) {
    // Kept active for the test, so that FailedCheckText can capture the text of each failed check.
    TCatchFailedChecks checks;
    EXPECT_NE(FailedCheckText([] { TVarGroup group(nullptr); }).find("Def!=NULL"), std::string::npos);
    EXPECT_NE(FailedCheckText([] { TUniverseImpl universe(nullptr); }).find("Element!=NULL"), std::string::npos);
    // A type value that has no word trips a check whose text contains false.
    EXPECT_NE(FailedCheckText([] { TVarGroupsImpl::GroupTypeToString(static_cast<TVarGroupDef::TType>(14)); })
                  .find("false"),
              std::string::npos);
}

// ---------------------------------------------------------------- the document

TEST(KVTstatVarGroupsDocument, ReadingResolvesReferencesAndWritingRenumbers) {
    // The root's name is not checked, and unknown attributes and children are skipped. A refers to
    // B before B is defined, so references are resolved only after all definitions have been read.
    auto set = ReadSet(
        "<Anything X=\"1\"><Skipped/>"
        "<VarGroupDefs><Other/>"
        "<VarGroupDef DEFID=\"A\" Extra=\"e\"><Description Type=\"section\" Label=\"Demography\" Unknown=\"u\">"
        "<Text>About people<ExtLink URI=\"http://t\"><!--kept--></ExtLink></Text>"
        "<Definition><ExtLink Title=\"only a link\"/></Definition>"
        "<Universe IncludedInUniverse=\"false\">Adults</Universe><Notes><ExtLink/></Notes><Junk/></Description>"
        "<Variables><Var Name=\"X\"/><Var Name=\"Y\"/><Other/><Var Name=\"X\"/></Variables>"
        "<VarGroup DEFREF=\"B\"/></VarGroupDef>"
        "<VarGroupDef DEFID=\"B\"><Description/></VarGroupDef>"
        "</VarGroupDefs><VarGroup DEFREF=\"A\"/></Anything>");
    ASSERT_EQ(set->VarGroupDefCount(), 2);
    TVarGroupDef& a = *set->GetVarGroupDef(0);
    EXPECT_EQ(a.GetType(), TVarGroupDef::SECTION);
    // The Var list X, Y, X reads as Y, X: the repeated X moves to the end, as AddVariable does.
    EXPECT_EQ(Names(a), (std::vector<std::string>{"Y", "X"}));
    EXPECT_EQ(a.GetVarGroup(0)->GetVarGroupDef(), set->GetVarGroupDef(1));
    // An empty Description gives the default SUBJECT type and an empty label.
    EXPECT_EQ(set->GetVarGroupDef(1)->GetType(), TVarGroupDef::SUBJECT);
    EXPECT_TRUE(set->GetVarGroupDef(1)->GetLabel().IsEmpty());
    // Writing renames the root VarGroups and drops the unknown attributes and elements. It also
    // drops the Notes that holds only a bare ExtLink. DEFIDs become VG1 and VG2 in list order,
    // with every DEFREF rewritten to match. B's default type is now written out explicitly.
    EXPECT_EQ(Written(*set),
              "<VarGroups><VarGroupDefs>"
              "<VarGroupDef DEFID=\"VG1\"><Description Type=\"section\" Label=\"Demography\">"
              "<Text>About people<ExtLink URI=\"http://t\"><!--kept--></ExtLink></Text>"
              "<Definition><ExtLink Title=\"only a link\"/></Definition>"
              "<Universe IncludedInUniverse=\"false\">Adults</Universe></Description>"
              "<Variables><Var Name=\"Y\"/><Var Name=\"X\"/></Variables><VarGroup DEFREF=\"VG2\"/></VarGroupDef>"
              "<VarGroupDef DEFID=\"VG2\"><Description Type=\"subject\"/></VarGroupDef>"
              "</VarGroupDefs><VarGroup DEFREF=\"VG1\"/></VarGroups>");

    // Empty definitions list: an empty set, written as nothing.
    EXPECT_EQ(Written(*ReadSet("<VarGroups><VarGroupDefs/></VarGroups>")), "<none>");
}

TEST(KVTstatVarGroupsDocument, EveryTypeWordAndVariableNamesInTheAnsiCodePage) {
    // Each type from SECTION through OTHER round-trips through its word.
    for (int type = TVarGroupDef::SECTION; type <= TVarGroupDef::OTHER; ++type) {
        std::string word = TVarGroupsImpl::GroupTypeToString(static_cast<TVarGroupDef::TType>(type));
        EXPECT_EQ(TVarGroupsImpl::StringToGroupType(word), type) << word;
    }
    EXPECT_EQ(TVarGroupsImpl::GroupTypeToString(TVarGroupDef::MULTIPLERESP), "multipleresp");
    EXPECT_EQ(TVarGroupsImpl::GroupTypeToString(TVarGroupDef::RANDOMIZED), "randomized");

    TVarGroupsImpl set(nullptr);
    auto* def = new TVarGroupDef();
    set.AddVarGroupDef(def);
    set.AddVarGroup(TVarGroup(def));
    def->AddVariable("caf\xE9"); // Windows-1252
    // Writing converts the name to UTF-8, where é becomes C3 A9, and reading converts it back.
    std::string written = Written(set);
    EXPECT_NE(written.find("<Var Name=\"caf\xC3\xA9\"/>"), std::string::npos) << written;
    auto read = ReadSet(written);
    EXPECT_EQ(read->GetVarGroupDef(0)->GetVariable(0), "caf\xE9");
}

TEST(KVTstatVarGroupsDocument, ReadingRefusesWithItsMessages) {
    // A minimal valid definition, used twice for the duplicate-ID case.
    const std::string defs = "<VarGroupDef DEFID=\"A\"><Description/></VarGroupDef>";
    struct TCase {
        std::string Xml;
        std::string Message;
    } cases[] = {
        {"<VarGroups/>", "Element 'VarGroupDefs' is missing from VarGroups element."},
        {"<VarGroups><VarGroupDefs><VarGroupDef/></VarGroupDefs></VarGroups>",
         "VarGroupDef element is missing attribute \"DEFID\"."},
        {"<VarGroups><VarGroupDefs>" + defs + defs + "</VarGroupDefs></VarGroups>",
         "Value of ID attribute \"DEFID\" is already used by another element (Value=A)."},
        {"<VarGroups><VarGroupDefs>" + defs + "</VarGroupDefs><VarGroup/></VarGroups>",
         "VarGroup element is missing attribute \"DEFREF\"."},
        {"<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"A\"><VarGroup DEFREF=\"B\"/></VarGroupDef>"
         "</VarGroupDefs></VarGroups>",
         "Value of IDREF attribute \"DEFREF\" is not used as an ID (Value=B)."},
        {"<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"A\"><Variables><Var/></Variables></VarGroupDef>"
         "</VarGroupDefs></VarGroups>",
         "Var element is missing attribute \"Name\"."},
        {"<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"A\"><Description Type=\"Section\"/></VarGroupDef>"
         "</VarGroupDefs></VarGroups>",
         "\"Section\" is not a legal value for a group type attribute."},
    };
    // Each malformed document must be refused by ReadSet with EVarGroupsError and this exact
    // message. Type words are case-sensitive, so Section fails.
    for (const TCase& c : cases)
        EXPECT_EQ(RaisedMessage<EVarGroupsError>([&] { ReadSet(c.Xml); }), c.Message) << c.Xml;
    // A bad universe flag raises the universe's own EDatasetError, not an EVarGroupsError, so it
    // is checked on its own.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] {
                  ReadSet("<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"A\"><Description>"
                          "<Universe IncludedInUniverse=\"yes\"/></Description></VarGroupDef></VarGroupDefs>"
                          "<VarGroup DEFREF=\"A\"/></VarGroups>");
              }),
              "\"yes\" is not a legal value for a boolean attribute.");
}

TEST(KVTstatVarGroupsDocument, UnusedDefinitionsAreErasedInOnePass) {
    // D1 is used by D3 only, D3 is unused; D4 is used by D2 only, D2 unused.
    // D1 was passed before D3 went and stays; D4 comes after D2 and goes.
    // D5 and D6 hold each other and both stay.
    TVarGroupsImpl set(nullptr);
    std::vector<TVarGroupDef*> d;
    // Seven definitions labelled D0 to D6, all added to the set; only D0 has an occurrence in the
    // set itself.
    for (int k = 0; k < 7; ++k) {
        d.push_back(new TVarGroupDef());
        d.back()->SetLabel("D" + std::to_string(k));
        set.AddVarGroupDef(d.back());
    }
    d[3]->AddVarGroup(TVarGroup(d[1]));
    d[2]->AddVarGroup(TVarGroup(d[4]));
    d[5]->AddVarGroup(TVarGroup(d[6]));
    d[6]->AddVarGroup(TVarGroup(d[5]));
    set.AddVarGroup(TVarGroup(d[0]));
    // Writing prunes the set itself, not just the output: the labels read afterwards lack D2, D3
    // and D4.
    std::string written = Written(set);
    std::vector<std::string> labels;
    for (int k = 0; k < set.VarGroupDefCount(); ++k)
        labels.push_back(set.GetVarGroupDef(k)->GetLabel().GetValue());
    EXPECT_EQ(labels, (std::vector<std::string>{"D0", "D1", "D5", "D6"}));
    // D5 and D6 end up third and fourth, so they are numbered VG3 and VG4. D5's reference to D6 is
    // written as VG4.
    EXPECT_NE(written.find("<VarGroupDef DEFID=\"VG3\"><Description Type=\"subject\" Label=\"D5\"/>"
                           "<VarGroup DEFREF=\"VG4\"/></VarGroupDef>"),
              std::string::npos)
        << written;

    // No definition in use: an empty list, but still an element.
    TVarGroupsImpl unused(nullptr);
    unused.AddVarGroupDef(new TVarGroupDef());
    EXPECT_EQ(Written(unused), "<VarGroups><VarGroupDefs/></VarGroups>");
    EXPECT_EQ(unused.VarGroupDefCount(), 0);
}

TEST(KVTstatVarGroupsDocument, OccurrencesOfDefinitionsOutsideTheSetAreNotWritten) {
    TVarGroupDef outside;
    TVarGroupsImpl set(nullptr);
    auto* def = new TVarGroupDef();
    set.AddVarGroupDef(def);
    set.AddVarGroup(TVarGroup(def));
    // An occurrence of a definition that was never added to the set, held both by def and by the
    // set itself.
    def->AddVarGroup(TVarGroup(&outside));
    set.AddVarGroup(TVarGroup(&outside));
    std::string written = Written(set);
    // Both occurrences of outside are left out. def is still written, because the set's own
    // occurrence keeps it in use.
    EXPECT_EQ(written, "<VarGroups><VarGroupDefs><VarGroupDef DEFID=\"VG1\"><Description Type=\"subject\"/>"
                       "</VarGroupDef></VarGroupDefs><VarGroup DEFREF=\"VG1\"/></VarGroups>");
    // The written text reads back without any unresolved-reference refusal.
    ReadSet(written);
    def->RemoveVarGroup(0);
}

TEST(KVTstatVarGroupsDocument, DeepNestingAndCyclesAreWrittenReadAndTakenApart) {
    // Fifty thousand definitions, each holding an occurrence of the next and the last holding the
    // first.
    const int depth = 50000;
    std::string written;
    {
        TVarGroupsImpl set(nullptr);
        std::vector<TVarGroupDef*> chain;
        for (int k = 0; k < depth; ++k) {
            chain.push_back(new TVarGroupDef());
            set.AddVarGroupDef(chain.back());
            if (k > 0)
                chain[static_cast<std::size_t>(k - 1)]->AddVarGroup(TVarGroup(chain.back()));
        }
        chain.back()->AddVarGroup(TVarGroup(chain.front())); // closes a cycle
        set.AddVarGroup(TVarGroup(chain.front()));
        // Leaving the block destroys the set with its whole chain and cycle.
        written = Written(set);
    }
    auto read = ReadSet(written);
    ASSERT_EQ(read->VarGroupDefCount(), depth);
    // The first definition is used twice: by the set's occurrence and by the last definition's.
    EXPECT_EQ(read->GetVarGroupDef(0)->GetUsageCount(), 2);
    EXPECT_EQ(read->GetVarGroupDef(depth - 1)->GetVarGroup(0)->GetVarGroupDef(), read->GetVarGroupDef(0));
    // Writing the read set gives the same text, so the IDs are numbered the same way again.
    EXPECT_EQ(Written(*read), written);
}

// ---------------------------------------------------------------- in a dataset

void FillGroups(TDataset& dataset) {
    // Gives a Demography section with text, universe and two variables, holding an occurrence of
    // an unlabelled definition with three names that differ in case. Only Demography has an
    // occurrence in the set itself.
    TVarGroups& groups = dataset.GetVarGroups();
    auto* demography = new TVarGroupDef();
    demography->SetType(TVarGroupDef::SECTION);
    demography->SetLabel("Demography");
    demography->SetText(Linked("About people", "http://example.org"));
    TUniverse universe;
    universe.SetText(Linked("Adults"));
    demography->SetUniverse(universe);
    demography->AddVariable("AGE");
    demography->AddVariable("SEX");
    auto* child = new TVarGroupDef();
    child->AddVariable("Age");
    child->AddVariable("age");
    child->AddVariable("INCOME");
    // Added after filling, so the settings above raise no notices.
    groups.AddVarGroupDef(demography);
    groups.AddVarGroupDef(child);
    demography->AddVarGroup(TVarGroup(child));
    groups.AddVarGroup(TVarGroup(demography));
}

TEST(KVTstatVarGroupsBlock, GroupsComeBackAfterSaveAndReopen) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "groups.KVTstat", 0, {IntVar("AGE", 0, 99), IntVar("SEX", 1, 2)});
    std::string written;
    {
        TDataset dataset(path, false);
        FillGroups(dataset);
        EXPECT_EQ(StateOnDisk(path), 4);
        // Text of the element as built now, kept to compare with what is stored and read back.
        written = Text(dataset.GetVarGroups().GetImpl().GetElement());
        EXPECT_TRUE(dataset.Save());
    }
    std::string file = TTempFolder::Read(path);
    // The header value at offset 62 is used as the id of the block holding the groups.
    int id = HeaderI32(file, 62);
    ASSERT_GT(id, 0);
    std::string error;
    // The stored block parses to the same text as the element had before saving.
    EXPECT_EQ(Text(ParseDocumentation(BlockBytes(file, id), error).get()), written);
    {
        TDataset dataset(path, true);
        TVarGroups& groups = dataset.GetVarGroups();
        ASSERT_EQ(groups.VarGroupDefCount(), 2);
        EXPECT_EQ(groups.GetVarGroupDef(0)->GetLabel().GetValue(), "Demography");
        EXPECT_EQ(Text(groups.GetImpl().GetElement()), written);
    }
    {
        // Reading for writing and closing changes nothing.
        TDataset dataset(path, false);
        dataset.GetVarGroups();
    }
    EXPECT_EQ(TTempFolder::Read(path), file);
}

TEST(KVTstatVarGroupsBlock, RenamingAVariableRenamesItInEveryDefinitionInPlace) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "rename.KVTstat", 0, {IntVar("AGE", 0, 99), IntVar("SEX", 1, 2)});
    {
        TDataset dataset(path, false);
        FillGroups(dataset);
        EXPECT_TRUE(dataset.Save());
    }
    {
        // The groups are loaded by the rename itself.
        TDataset dataset(path, false);
        // Matching ignores case, so AGE here and Age and age in the child all become age2. The
        // change is on disk when reopened, though there is no Save call.
        dataset.GetVariable(0)->SetName("age2");
    }
    TDataset dataset(path, true);
    TVarGroups& groups = dataset.GetVarGroups();
    EXPECT_EQ(Names(*groups.GetVarGroupDef(0)), (std::vector<std::string>{"age2", "SEX"}));
    // Age and age both become age2, which the definition then holds once.
    EXPECT_EQ(Names(*groups.GetVarGroupDef(1)), (std::vector<std::string>{"age2", "INCOME"}));
}

TEST(KVTstatVarGroupsBlock, UnusedDefinitionsGoAtTheSaveAndDamagedBlocksAreRefused) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "emptied.KVTstat", 0, {IntVar("AGE", 0, 99)});
    {
        TDataset dataset(path, false);
        FillGroups(dataset);
    }
    std::string file = TTempFolder::Read(path);
    // Closed without a Save call, yet the header already points at a groups block.
    ASSERT_GT(HeaderI32(file, 62), 0);
    {
        // A definition without occurrences is erased when saved.
        TDataset dataset(path, false);
        // Removing Demography's occurrence of the child leaves the child unused, so Save erases
        // it.
        dataset.GetVarGroups().GetVarGroupDef(0)->RemoveVarGroup(0);
        EXPECT_TRUE(dataset.Save());
        EXPECT_EQ(dataset.GetVarGroups().VarGroupDefCount(), 1);
    }
    // The groups stay in a block with the same id.
    EXPECT_EQ(HeaderI32(TTempFolder::Read(path), 62), HeaderI32(file, 62));
    EXPECT_EQ(TDataset(path, true).GetVarGroups().VarGroupDefCount(), 1);

    // A dataset built by hand, whose header points at block 1 holding a VarGroupDef without DEFID.
    TRawDataset raw;
    raw.SetI32(62, 1);
    raw.Blocks = {{1, PackDocumentation(*Parse("<VarGroups><VarGroupDefs><VarGroupDef/></VarGroupDefs></VarGroups>"))}};
    std::string damaged = folder.Write("damaged.KVTstat", raw.Build());
    TDataset dataset(damaged, true);
    // Both calls raise the same refusal: a failed read leaves nothing behind for a later call to
    // return.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(RaisedMessage<EVarGroupsError>([&] { dataset.GetVarGroups(); }),
                  "VarGroupDef element is missing attribute \"DEFID\".");
}

} // namespace
