/*
 * Checks TDataset and TDatasetImpl against files built on disk, often from TRawDataset headers and
 * blocks. The tests cover the layout of a new file, the checks that refuse to open a damaged or
 * foreign file without changing it, and how the state byte at header offset 47 follows pending
 * work. Further tests cover how short records and headers are widened only when opened for
 * writing, and how documentation is saved into its blocks. They also check read-only and
 * shared-use rules, and how stop requests and destruction interact with saving.
 */
#include "DatasetFixture.h"
#include "Expect.h"
#include "foundation/BlockManager.h"
#include "foundation/File.h"
#include "foundation/FileUtils.h"
#include "foundation/Huffman.h"
#include "foundation/StopRequest.h"
#include "foundation/XmlParser.h"
#include "kvtstat/AddressTable.h"
#include "kvtstat/DataBuffer.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/FileProbes.h"
#include "kvtstat/Module.h"
#include "kvtstat/StoredXml.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include <sys/wait.h>
#include <unistd.h>

using namespace KVTstat;

namespace {

// Writes all three attributes, which suits a date with month and day such as Today.
std::string DateAttributes(const TDate& date) {
    return "y=\"" + std::to_string(date.GetYear()) + "\" m=\"" + std::to_string(date.GetMonth()) + "\" d=\"" +
           std::to_string(date.GetDay()) + "\"";
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

} // namespace

// A new file is a 10-byte signature, a 66-byte header, the two documentation blocks, and then the
// address table.
TEST(KVTstatDataset, NewFileLayout) {
    TTempFolder folder;
    std::string path = folder.Path("new.KVTstat");
    TDate today = Today();
    {
        TDataset dataset(path, 1);
        EXPECT_EQ(dataset.GetType(), 1);
        EXPECT_FALSE(dataset.IsReadOnly());
        EXPECT_FALSE(dataset.GetImpl().IsModified());
        EXPECT_NO_THROW(dataset.GetImpl().ClearModified());
    }
    std::string file = TTempFolder::Read(path);
    ASSERT_GE(file.size(), 76u);
    EXPECT_EQ(file.substr(0, 10), std::string("KVTS\xA9\xB5\x22\x01\x42\x00", 10));

    std::string expected(66, '\0');
    // The version 200401 is stored at header offsets 0, 4 and 8. The table position is at 25, the
    // documentation block IDs 1 and 2 at 31 and 35, and the record size 128 at 48. Every other
    // header byte is zero.
    for (int offset : {0, 4, 8})
        PutLE(expected, offset, 200401, 4);
    PutLE(expected, 25, HeaderField(file, 25, 6), 6);
    PutLE(expected, 31, 1, 4);
    PutLE(expected, 35, 2, 4);
    PutLE(expected, 48, 128, 2);
    EXPECT_EQ(file.substr(10, 66), expected);

    // The address table is the last block and lists the two documentation blocks.
    std::uint64_t table = HeaderField(file, 25, 6);
    EXPECT_EQ(TableCount(file), 2u);
    // The table ends the file: 4 count bytes plus two 15-byte entries.
    EXPECT_EQ(table + 4 + 2 * 15, file.size());
    // The first entry's offset is 76, which is right after the 76 bytes of signature and header.
    EXPECT_EQ(GetLE(file, table + 4 + 4, 6), 76u);
    const std::string date = DateAttributes(today);
    // Each block unpacks to XML holding only a production date of today.
    EXPECT_EQ(UnpackDocumentationText(BlockBytes(file, 1)),
              "<?xml version='1.0'?><DocDesc>\n<Citation>\n<ProdStmt>\n<ProdDate " + date +
                  "/>\n</ProdStmt>\n</Citation>\n</DocDesc>");
    EXPECT_EQ(UnpackDocumentationText(BlockBytes(file, 2)),
              "<?xml version='1.0'?><StudyDesc>\n<Citation>\n<ProdStmt>\n<ProdDate " + date +
                  "/>\n</ProdStmt>\n</Citation>\n</StudyDesc>");
}

TEST(KVTstatDataset, ReopenedFileReadsBackEveryField) {
    TTempFolder folder;
    std::string path = folder.Path("back.KVTstat");
    { TDataset created(path, 4); }
    // Type 4 is stored as 3, so byte 12 holds the type minus one; the cases below rely on this.
    EXPECT_EQ(HeaderField(TTempFolder::Read(path), 12, 1), 3);
    for (bool readOnly : {true, false}) {
        TDataset dataset(path, readOnly);
        EXPECT_EQ(dataset.IsReadOnly(), readOnly);
        EXPECT_EQ(dataset.GetType(), 4);
        EXPECT_EQ(dataset.GetImpl().GetVersion(), 200401);
        EXPECT_EQ(dataset.GetImpl().GetState(), 0);
        EXPECT_EQ(dataset.GetImpl().GetRecordSize(), 128);
        EXPECT_EQ(dataset.VariableCount(), 0);
        EXPECT_EQ(dataset.CaseCount(), 0);
        EXPECT_EQ(dataset.GetImpl().CaseCapacity(), 0);
        EXPECT_EQ(DocProduction(dataset).GetProductionDate(), Today());
        EXPECT_EQ(StudyProduction(dataset).GetProductionDate(), Today());
        // Opening, in either mode, does not mark the dataset modified.
        EXPECT_FALSE(dataset.GetImpl().IsModified());
    }
}

TEST(KVTstatDataset, CreationRefusals) {
    TTempFolder folder;
    std::string existing = folder.Write("there.KVTstat", "keep me");
    // Creating over an existing file is refused, and the file's content survives.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TDataset d(existing, 1); }),
              "The file " + Quoted(existing) + " already exist.");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TDatasetImpl::InvalidOp");
    EXPECT_EQ(TTempFolder::Read(existing), "keep me");
    // These types are refused at creation, and no file is left behind.
    for (int type : {0, 2, 3, 5}) {
        std::string path = folder.Path("typed.KVTstat");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TDataset d(path, type); }),
                  "The dataset " + Quoted(path) + " is of an unknown type(" + std::to_string(type) +
                      ") and cannot be used.");
        EXPECT_FALSE(FileUtils::FileExists(path));
    }
}

TEST(KVTstatDataset, OpeningChecksInOrder) {
    TTempFolder folder;
    struct Case {
        std::string name;
        std::string content;
        std::string message; // after the quoted path, or whole when it starts with '='
    };
    // Builds a raw file after the given change is applied to a default TRawDataset.
    auto raw = [](auto change) {
        TRawDataset dataset;
        change(dataset);
        return dataset.Build();
    };
    // The table lists the refusals in the order the checks run. Each message is matched after the
    // quoted path, except "="-prefixed ones, which are whole.
    const Case cases[] = {
        {"short", "KVTS\xA9\xB5\x22\x01\x42", " is not a KVTstat dataset."},
        {"check", raw([](TRawDataset& d) { (void)d; }).replace(4, 4, "\x01\x22\xB5\xA9"),
         " is not a KVTstat dataset."},
        {"state2", raw([](TRawDataset& d) { d.SetU8(47, 2); }), " is corrupt."},
        {"state6", raw([](TRawDataset& d) { d.SetU8(47, 6); }), " is corrupt."},
        {"old", raw([](TRawDataset& d) { d.SetI32(0, 200202); }), ". Version=200202."},
        {"compat", raw([](TRawDataset& d) { d.SetI32(4, 200402); }), ". Version=200401."},
        {"type5", raw([](TRawDataset& d) { d.SetU8(12, 4); }), " is of an unknown type(5) and cannot be used."},
        {"type2", raw([](TRawDataset& d) { d.SetU8(12, 1); }), " is of an unknown type(2) and cannot be used."},
        {"capacity", raw([](TRawDataset& d) { d.SetI32(17, 5); d.SetI32(21, 4); }),
         "=Case capacity is less than case count."},
        {"negative", raw([](TRawDataset& d) { d.SetI32(17, -1); d.SetI32(21, 4); }),
         "=Case count(-1) out of bounds."},
        {"indices", raw([](TRawDataset& d) {
             // Four variables of 128 bytes expected in block 1, which holds three, so the sizes
             // disagree.
             d.SetI32(13, 4);
             d.SetI32(50, 1);
             d.Blocks = {{1, RawRecord("a") + RawRecord("b") + RawRecord("c")}};
         }),
         "=Variable indices are corrupted. Estimated block size != actual size."},
        // Opened for writing, the upgrade of short records finds the same before it changes anything.
        {"shortindices", raw([](TRawDataset& d) {
             // With 100-byte records, four variables need 400 bytes but the block has 300.
             d.SetI32(13, 4);
             d.SetI32(50, 1);
             d.SetU16(48, 100);
             d.Blocks = {{1, std::string(300, 'r')}};
         }),
         "=Variable indices are corrupted. Estimated block size != actual size."},
    };
    for (const auto& c : cases) {
        for (bool readOnly : {true, false}) {
            std::string path = folder.Write(c.name + ".KVTstat", c.content);
            std::string message = RaisedMessage<EDatasetError>([&] { TDataset d(path, readOnly); });
            if (c.message[0] == '=')
                EXPECT_EQ(message, c.message.substr(1)) << c.name;
            else if (c.name == "old" || c.name == "compat")
                EXPECT_EQ(message, "Incompatible version of dataset " + Quoted(path) + c.message) << c.name;
            else if (c.name == "short" || c.name == "check")
                EXPECT_EQ(message, "The file " + Quoted(path) + c.message) << c.name;
            else
                EXPECT_EQ(message, "The dataset " + Quoted(path) + c.message) << c.name;
            // A refused open, read-only or not, leaves the file byte for byte as it was.
            EXPECT_EQ(TTempFolder::Read(path), c.content) << c.name << " was changed";
        }
    }
    std::string missing = folder.Path("missing.KVTstat");
    // A missing file is refused even when read-only.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TDataset d(missing, true); }),
              "The file " + Quoted(missing) + " does not exists.");
}

TEST(KVTstatDataset, NoVariableBlockMeansNoVariables) {
    TTempFolder folder;
    TRawDataset raw;
    // A variable count of 4 with no variable block set opens with no variables.
    raw.SetI32(13, 4);
    std::string path = folder.Write("novars.KVTstat", raw.Build());
    TDataset dataset(path, true);
    EXPECT_EQ(dataset.VariableCount(), 0);
}

TEST(KVTstatDataset, NameLookups) {
    TTempFolder folder;
    TRawDataset raw;
    raw.SetI32(13, 3);
    raw.SetI32(50, 1);
    raw.Blocks = {{1, RawRecord("age") + RawRecord("AGE") + RawRecord("V3")}};
    std::string path = folder.Write("names.KVTstat", raw.Build());
    TDataset dataset(path, true);
    TDatasetImpl& impl = dataset.GetImpl();
    EXPECT_EQ(dataset.VariableCount(), 3);
    // Names are matched without regard to case.
    EXPECT_TRUE(dataset.HasVariable("Age"));
    EXPECT_EQ(dataset.GetVariableIndex("aGe"), 0);
    EXPECT_EQ(dataset.GetVariableIndex("v3"), 2);
    EXPECT_FALSE(dataset.HasVariable("V4"));
    EXPECT_FALSE(dataset.IsVirtualVariable("age"));
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetVariableIndex("nope"); }),
              "Variable 'nope' doesn't exist.");
    EXPECT_EQ(impl.MakeUniqueVariableName(0), "V1");
    // With V3 already taken, the name made for index 2 comes out as V4.
    EXPECT_EQ(impl.MakeUniqueVariableName(2), "V4");
    EXPECT_TRUE(impl.AreAllInEntryMode());
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { impl.GetVariableRecord(3); }), "Variable index(3) out of bounds.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { impl.CheckCaseIndex(-1); }), "Case index(-1) out of bounds.");

    using TNames = std::vector<std::string>;
    // The range is inclusive and returned in index order whichever end is named first; naming the
    // same variable twice gives just that one.
    EXPECT_EQ(GetVariableNamesBetween(dataset, "age", "v3"), (TNames{"age", "AGE", "V3"}));
    EXPECT_EQ(GetVariableNamesBetween(dataset, "V3", "AGE"), (TNames{"age", "AGE", "V3"}));
    EXPECT_EQ(GetVariableNamesBetween(dataset, "V3", "v3"), (TNames{"V3"}));
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { GetVariableNamesBetween(dataset, "age", "x"); }),
              "Variable 'x' doesn't exist.");
}

TEST(KVTstatDataset, RecordsAreWrittenBackInPlace) {
    TTempFolder folder;
    TRawDataset raw;
    raw.SetI32(13, 2);
    raw.SetI32(50, 4);
    raw.Blocks = {{4, RawRecord("first") + RawRecord("second")}};
    std::string path = folder.Write("records.KVTstat", raw.Build());
    {
        TDataset dataset(path, false);
        TDatasetImpl& impl = dataset.GetImpl();
        // Variable 1's record starts at byte 128 of block 4. Saving it changes only that record,
        // and variable 0's bytes stay as they were.
        impl.GetVariableRecord(1).Write_uint8(100, 7);
        impl.SaveVariableIndex(1);
        std::string block = BlockBytes(TTempFolder::Read(path), 4);
        EXPECT_EQ(block.substr(0, 128), RawRecord("first"));
        EXPECT_EQ(block[128 + 100], 7);
        impl.GetVariableRecord(0).Write_uint8(100, 9);
        EXPECT_TRUE(impl.SaveVariableIndices());
        EXPECT_EQ(BlockBytes(TTempFolder::Read(path), 4)[100], 9);
    }
    TDataset readOnly(path, true);
    // Saving a record of a read-only dataset is refused.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { readOnly.GetImpl().SaveVariableIndex(0); }),
              "Cannot modify a read-only dataset.");
}

TEST(KVTstatDataset, ShortRecordsReadWidenedAndAreUpgradedForWriting) {
    TTempFolder folder;
    TRawDataset raw;
    raw.SetI32(13, 3);
    raw.SetI32(50, 1);
    // Records are 100 bytes here, with a 'z' marking their last byte.
    raw.SetU16(48, 100);
    std::string records;
    for (const char* name : {"a", "b", "c"}) {
        std::string record = RawRecord(name, 5, 100);
        record[99] = 'z';
        records += record;
    }
    raw.Blocks = {{1, records}};
    std::string content = raw.Build();
    std::string path = folder.Write("short.KVTstat", content);
    {
        TDataset dataset(path, true);
        ASSERT_EQ(dataset.VariableCount(), 3);
        // Read-only, each record is widened in memory to 128 bytes: the old 100 bytes come first
        // and the rest is zero.
        EXPECT_EQ(dataset.GetImpl().GetRecordSize(), 128);
        TDataBuffer& record = dataset.GetImpl().GetVariableRecord(1);
        EXPECT_EQ(record.GetSize(), 128);
        EXPECT_EQ(record.ReadString(56, 32), "b");
        EXPECT_EQ(record.Read_uint8(99), 'z');
        EXPECT_EQ(record.Read_uint8(100), 0);
    }
    // Reading left the file untouched.
    EXPECT_EQ(TTempFolder::Read(path), content);
    { TDataset dataset(path, false); }
    std::string upgraded = TTempFolder::Read(path);
    EXPECT_EQ(HeaderField(upgraded, 48, 2), 128);
    EXPECT_EQ(HeaderField(upgraded, 47, 1), 0);
    std::string block = BlockBytes(upgraded, 1);
    ASSERT_EQ(block.size(), 3u * 128);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(block.substr(i * 128, 100), records.substr(i * 100, 100));
        EXPECT_EQ(block.substr(i * 128 + 100, 28), std::string(28, '\0'));
    }
    TDataset reopened(path, true);
    EXPECT_EQ(reopened.GetVariableIndex("c"), 2);
}

TEST(KVTstatDataset, ShortHeaderIsWidenedInPlace) {
    TTempFolder folder;
    // A documentation block written by this module, behind a 60-byte header.
    std::string packed;
    {
        std::string scratch = folder.Path("scratch.KVTstat");
        { TDataset dataset(scratch, 1); }
        packed = BlockBytes(TTempFolder::Read(scratch), 1);
    }
    TRawDataset raw;
    // Cut to 60 bytes, the header ends before fields the reader needs.
    raw.Header.resize(60);
    raw.SetI32(31, 7);
    raw.Blocks = {{7, packed}};
    std::string path = folder.Write("head60.KVTstat", raw.Build());
    // Read-only, the short header cannot be loaded.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TDataset d(path, true); }), "Position(62) out of bounds.");
    {
        TDataset dataset(path, false);
        EXPECT_EQ(DocProduction(dataset).GetProductionDate(), Today());
    }
    std::string upgraded = TTempFolder::Read(path);
    // Opening for writing widens the header to 66, recorded in signature bytes 8..9, and the
    // documentation block moves to 76 unchanged.
    EXPECT_EQ(GetLE(upgraded, 8, 2), 66u);
    EXPECT_EQ(upgraded.substr(76, packed.size()), packed);
    TDataset reopened(path, true);
    EXPECT_EQ(DocProduction(reopened).GetProductionDate(), Today());
}

TEST(KVTstatDataset, ReadOnlyDatasets) {
    TTempFolder folder;
    std::string path = folder.Path("ro.KVTstat");
    { TDataset created(path, 1); }
    ::chmod(path.c_str(), 0444);
    std::string before = TTempFolder::Read(path);
    std::int64_t time = ModificationTime(path);
    {
        TDataset dataset(path, false);
        EXPECT_TRUE(dataset.IsReadOnly());
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.Save(); }), "Cannot modify a read-only dataset.");
        // A part changed in memory never reaches the file of a read-only dataset.
        DocProduction(dataset).SetProductionDate(MakeDate(2004));
    }
    EXPECT_EQ(TTempFolder::Read(path), before);
    // Neither the content nor the modification time changed, so nothing was written on closing.
    EXPECT_EQ(ModificationTime(path), time);
}

TEST(KVTstatDataset, FileInUseByAnotherOpener) {
    TTempFolder folder;
    std::string path = folder.Path("busy.KVTstat");
    { TDataset created(path, 1); }
    {
        TDataset writer(path, false);
        // While a writer holds the file, every other open is refused.
        for (bool readOnly : {true, false})
            EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TDataset d(path, readOnly); }),
                      "The file " + Quoted(path) + " is open in another program.");
    }
    TDataset reader(path, true);
    // Readers can share the file, but a reader still shuts out a writer.
    EXPECT_NO_THROW(TDataset(path, true));
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TDataset d(path, false); }),
              "The file " + Quoted(path) + " is open in another program.");
}

TEST(KVTstatDataset, StateByteFollowsEveryChange) {
    TTempFolder folder;
    std::string path = folder.Path("state.KVTstat");
    TDataset dataset(path, 1);
    TDatasetImpl& impl = dataset.GetImpl();
    // The state byte on disk goes 0, then 3 with data pending, 1 after flushing, 4 with
    // documentation pending, and 5 with both. Save returns it to 0.
    EXPECT_EQ(StateOnDisk(path), 0);
    impl.NotifyDataPending();
    EXPECT_EQ(StateOnDisk(path), 3);
    impl.FlushVariables(false);
    EXPECT_EQ(StateOnDisk(path), 1);
    impl.NotifyDocumentationPending();
    EXPECT_EQ(StateOnDisk(path), 4);
    impl.NotifyDataPending();
    EXPECT_EQ(StateOnDisk(path), 5);
    // ClearModified is refused while data is unsaved, and the state stays 5.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { impl.ClearModified(); }),
              "Cannot call ClearModified before unsaved data has been saved.");
    EXPECT_EQ(StateOnDisk(path), 5);
    EXPECT_TRUE(dataset.Save());
    EXPECT_EQ(StateOnDisk(path), 0);
    // Save leaves the dataset marked modified until ClearModified.
    EXPECT_TRUE(impl.IsModified());
    impl.ClearModified();
    EXPECT_FALSE(impl.IsModified());
    impl.NotifyModified();
    EXPECT_EQ(StateOnDisk(path), 1);
    // A second NotifyModified leaves the state at 1.
    impl.NotifyModified();
    EXPECT_EQ(StateOnDisk(path), 1);
}

TEST(KVTstatDataset, UpdateModeDoesNotNest) {
    TTempFolder folder;
    std::string path = folder.Path("nest.KVTstat");
    TDataset dataset(path, 1);
    TDatasetImpl& impl = dataset.GetImpl();
    impl.BeginUpdate();
    EXPECT_TRUE(impl.IsUpdating());
    // Update mode writes state 2 to disk at once, and CancelUpdate returns it to 0.
    EXPECT_EQ(StateOnDisk(path), 2);
    // A second BeginUpdate is refused, and the state stays 2.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { impl.BeginUpdate(); }), "Is already in update mode.");
    EXPECT_EQ(impl.GetState(), 2);
    impl.CancelUpdate();
    EXPECT_FALSE(impl.IsUpdating());
    EXPECT_EQ(StateOnDisk(path), 0);
}

TEST(KVTstatDataset, DocumentationIsSavedInItsBlocks) {
    TTempFolder folder;
    std::string path = folder.Path("docs.KVTstat");
    { TDataset created(path, 1); }
    std::string before = TTempFolder::Read(path);
    {
        TDataset dataset(path, false);
        // A save of an unchanged dataset writes nothing but the state.
        EXPECT_TRUE(dataset.Save());
        EXPECT_EQ(TTempFolder::Read(path), before);
        DocProduction(dataset).SetProductionDate(MakeDate(2004, 5, 7));
        // Changing a documentation part writes state 4 straight away.
        EXPECT_EQ(StateOnDisk(path), 4);
        EXPECT_TRUE(dataset.Save());
        EXPECT_EQ(StateOnDisk(path), 0);
        // A second save changes nothing.
        std::string once = TTempFolder::Read(path);
        EXPECT_TRUE(dataset.Save());
        EXPECT_EQ(TTempFolder::Read(path), once);
        EXPECT_EQ(HeaderI32(once, 31), 1);
    }
    {
        TDataset dataset(path, false);
        EXPECT_EQ(DocProduction(dataset).GetProductionDate(), MakeDate(2004, 5, 7));
        EXPECT_EQ(StudyProduction(dataset).GetProductionDate(), Today());
        // A part emptied since the last save loses its block.
        StudyProduction(dataset).SetProductionDate(TDate());
        EXPECT_TRUE(dataset.Save());
    }
    std::string file = TTempFolder::Read(path);
    // Emptying the study part removes its block: header offset 35 becomes 0 and the table keeps
    // one entry.
    EXPECT_EQ(HeaderI32(file, 35), 0);
    EXPECT_EQ(TableCount(file), 1u);
    {
        TDataset dataset(path, false);
        EXPECT_TRUE(StudyProduction(dataset).GetProductionDate().IsEmpty());
        // No Save is called here. Destruction with nothing failed writes the part again under
        // block ID 2.
        StudyProduction(dataset).SetProductionDate(MakeDate(1999));
    }
    file = TTempFolder::Read(path);
    EXPECT_EQ(HeaderI32(file, 35), 2);
    TDataset dataset(path, true);
    EXPECT_EQ(StudyProduction(dataset).GetProductionDate(), MakeDate(1999));
}

TEST(KVTstatDataset, DocumentationKeepsWhatItDoesNotRead) {
    TTempFolder folder;
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(
        "<DocDesc a=\"1\"><Guide>g</Guide><Other k=\"v\"/><Citation z=\"q\"><TitleStmt Title=\"T\"/>"
        "<ProdStmt Copyright=\"c\"><ProdDate y=\"1999\"/><Producers/></ProdStmt></Citation></DocDesc>"));
    ASSERT_TRUE(document);
    TRawDataset raw;
    raw.SetI32(31, 1);
    raw.Blocks = {{1, PackDocumentation(*document->GetRootElement())}};
    std::string path = folder.Write("rich.KVTstat", raw.Build());
    {
        TDataset dataset(path, false);
        EXPECT_EQ(DocProduction(dataset).GetProductionDate(), MakeDate(1999));
        DocProduction(dataset).SetProductionDate(MakeDate(2004, 5, 7));
    }
    // What no part reads comes first; the parts follow in their order, and
    // the empty producer list is not written.
    EXPECT_EQ(UnpackDocumentationText(BlockBytes(TTempFolder::Read(path), 1)),
              "<?xml version='1.0'?><DocDesc a=\"1\">\n<Other k=\"v\"/>\n<Citation z=\"q\">\n"
              "<TitleStmt Title=\"T\"/>\n<ProdStmt Copyright=\"c\">\n"
              "<ProdDate y=\"2004\" m=\"5\" d=\"7\"/>\n</ProdStmt>\n</Citation>\n<Guide>\ng\n</Guide>\n</DocDesc>");
}

TEST(KVTstatDataset, DamagedDocumentationBlocks) {
    TTempFolder folder;
    std::string scratch = folder.Path("scratch.KVTstat");
    { TDataset created(scratch, 1); }
    std::string good = BlockBytes(TTempFolder::Read(scratch), 1);
    std::string text = UnpackDocumentationText(good);

    Compression::THuffman huffman;
    int size = 0;
    // Removing the last three characters leaves the XML unfinished, so parsing block 1 fails.
    // Block 2 is not compressed data at all and fails earlier, in decompression.
    std::string broken = text.substr(0, text.size() - 3);
    auto compressed = Compression::CompressString(huffman, broken, size);
    TRawDataset raw;
    raw.SetI32(31, 1);
    raw.SetI32(35, 2);
    raw.Blocks = {{1, std::string(reinterpret_cast<const char*>(compressed.get()), size)}, {2, "garbage"}};
    std::string path = folder.Write("damaged.KVTstat", raw.Build());
    TDataset dataset(path, true);
    std::string message = RaisedMessage<EDatasetError>([&] { dataset.GetDocumentDescription(); });
    EXPECT_EQ(message.rfind("Failed parsing XML structure for ID=1. Parsing failed at line ", 0), 0u) << message;
    // The part stays unmade, so the next call reads the block again.
    EXPECT_THROW(dataset.GetDocumentDescription(), EDatasetError);
    EXPECT_THROW(dataset.GetStudyDescription(), Compression::ECorruptDataError);
}

TEST(KVTstatDataset, DeletedMarksSurviveASave) {
    TTempFolder folder;
    TRawDataset raw;
    raw.Blocks = {{3, "old", true}};
    std::string path = folder.Write("marked.KVTstat", raw.Build());
    {
        TDataset dataset(path, false);
        DocProduction(dataset).SetProductionDate(MakeDate(2000));
        EXPECT_TRUE(dataset.Save());
    }
    {
        TDataset dataset(path, false);
        // The deleted mark on block 3 is still there after the save.
        EXPECT_EQ(dataset.GetImpl().GetAddressTable().GetDeletedBlocks(), std::set<int>{3});
        EXPECT_EQ(DocProduction(dataset).GetProductionDate(), MakeDate(2000));
        std::string before = TTempFolder::Read(path);
        dataset.GetImpl().EraseDeletedBlocks();
        std::string after = TTempFolder::Read(path);
        EXPECT_EQ(TableCount(after), TableCount(before) - 1);
        // Erasing the deleted block removes its 3 bytes and its 15-byte table entry and leaves the
        // state at 0.
        EXPECT_EQ(after.size(), before.size() - 3 - 15);
        EXPECT_EQ(HeaderField(after, 47, 1), 0);
    }
    TDataset dataset(path, true);
    EXPECT_TRUE(dataset.GetImpl().GetAddressTable().GetDeletedBlocks().empty());
    EXPECT_EQ(DocProduction(dataset).GetProductionDate(), MakeDate(2000));
}

TEST(KVTstatDataset, AProcessEndingInsideAnUpdateLeavesACorruptFile) {
    TTempFolder folder;
    std::string path = folder.Path("crash.KVTstat");
    { TDataset created(path, 1); }
    pid_t child = fork();
    if (child == 0) {
        TDataset dataset(path, false);
        dataset.GetImpl().BeginUpdate();
        // _exit skips destructors, so the state 2 written by BeginUpdate stays on disk.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // That state is refused as corrupt, like the "state2" opening case.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TDataset d(path, true); }),
              "The dataset " + Quoted(path) + " is corrupt.");
}

// A request to stop ends each pass over the variables (adding them, saving,
// opening) with TStopRequest. What it interrupted is then abandoned and goes
// without a word, and the file it left is opened as before.
TEST(KVTstatDataset, AStopRequestEndsEveryPassOverTheVariables) {
    TTempFolder folder;
    const std::string path = folder.Path("wide.KVTstat");
    TNewVarInfoList list;
    for (const char* name : {"a", "b_1", "Longer_name_2"}) {
        TNewVarInfo info;
        info.Kind = TNewVarInfo::FloatNumeric;
        info.Name = name;
        list.push_back(info);
    }
    struct TInterrupted {
        const char* Step;
        std::function<void(TDataset&)> Prepare, Run;
    } cases[] = {
        {"adding", [](TDataset& d) { EXPECT_TRUE(d.AddCases(5, true)); },
         [&](TDataset& d) { d.AddVariables(list, true); }},
        {"saving", [&](TDataset& d) { EXPECT_TRUE(d.AddVariables(list, true)); }, [](TDataset& d) { d.Save(); }},
    };
    for (const TInterrupted& c : cases) {
        SCOPED_TRACE(c.Step);
        std::remove(path.c_str());
        auto dataset = std::make_unique<TDataset>(path, 1);
        c.Prepare(*dataset);
        // The stop is requested just before the step, so the step itself must raise TStopRequest.
        Shell::RequestStop();
        EXPECT_THROW(c.Run(*dataset), Shell::TStopRequest);
        Shell::ClearStopRequest();
        dataset->Abandon();
        // After Abandon, destroying the dataset raises nothing.
        EXPECT_NO_THROW(dataset.reset());
    }

    std::remove(path.c_str());
    {
        TDataset dataset(path, 1);
        EXPECT_TRUE(dataset.AddVariables(list, true));
        EXPECT_TRUE(dataset.Save());
    }
    Shell::RequestStop();
    // Opening a file with variables also answers the stop. Once the request is cleared, the same
    // file opens with all three variables.
    EXPECT_THROW(TDataset(path, true), Shell::TStopRequest);
    Shell::ClearStopRequest();
    TDataset reopened(path, true);
    EXPECT_EQ(reopened.VariableCount(), 3);
    EXPECT_EQ(reopened.GetVariableIndex("LONGER_NAME_2"), 2);
}

// Destruction must not throw, since it can run while another exception is in flight.
static_assert(std::is_nothrow_destructible_v<TDataset>, "a raise from a destructor ends the program");

// Whoever writes a dataset saves it by calling Save. Destruction raises
// nothing and looks at no request to stop: it saves what was left unsaved
// only when no exception is in flight and no stop was requested; otherwise
// the file keeps the last save's content and the state that says it was not
// saved since.
TEST(KVTstatDataset, DestructionRaisesNothingAndSavesOnlyWhenNothingFailedOrStopped) {
    TTempFolder folder;
    const std::string path = folder.Path("close.KVTstat");
    struct TClosing {
        const char* How;
        // Destroys the dataset, which holds a variable added after its last save.
        std::function<void(std::unique_ptr<TDataset>&)> Close;
        bool SavedOnClosing;
    } cases[] = {
        {"by its owner, nothing pending", [](std::unique_ptr<TDataset>& d) { d.reset(); }, true},
        {"by its owner, a stop pending",
         [](std::unique_ptr<TDataset>& d) {
             Shell::RequestStop();
             EXPECT_NO_THROW(d.reset());
         },
         false},
        {"on the way out of a stop the save raised",
         [](std::unique_ptr<TDataset>& d) {
             try {
                 std::unique_ptr<TDataset> held = std::move(d);
                 Shell::RequestStop();
                 held->Save();
                 ADD_FAILURE() << "the save did not answer the stop";
             } catch (const Shell::TStopRequest&) {
             }
         },
         false},
        {"on the way out of a failure",
         [](std::unique_ptr<TDataset>& d) {
             try {
                 std::unique_ptr<TDataset> held = std::move(d);
                 throw std::runtime_error("the copy failed");
             } catch (const std::runtime_error&) {
             }
         },
         false},
    };
    for (const TClosing& c : cases) {
        SCOPED_TRACE(c.How);
        std::remove(path.c_str());
        auto dataset = std::make_unique<TDataset>(path, 1);
        // The first variable and its values are saved, giving state 0; the second variable is
        // added after that save.
        ASSERT_TRUE(dataset->AddCases(3, false));
        ASSERT_TRUE(dataset->AddVariables({TNewVarInfo(TNewVarInfo::FloatNumeric, "saved")}, false));
        dataset->GetNumericVariable(0)->SetValues({1.5, -2, 3});
        ASSERT_TRUE(dataset->Save());
        ASSERT_EQ(StateOnDisk(path), 0);
        ASSERT_TRUE(dataset->AddVariables({TNewVarInfo(TNewVarInfo::FloatNumeric, "later")}, false));
        dataset->GetNumericVariable(1)->SetValues({7, 8, 9});

        c.Close(dataset);
        Shell::ClearStopRequest();
        // In every case the file is released on destruction.
        EXPECT_FALSE(IsFileInUse(path, false));
        if (c.SavedOnClosing)
            EXPECT_EQ(StateOnDisk(path), 0);
        else
            EXPECT_NE(StateOnDisk(path), 0) << "an unsaved dataset was stamped clean";
        // The file opens with at least what the owner's save stored.
        TDataset reopened(path, true);
        EXPECT_EQ(reopened.GetNumericVariable(0)->GetValue(0), 1.5);
        EXPECT_EQ(reopened.GetNumericVariable(0)->GetValue(2), 3);
        if (c.SavedOnClosing) {
            ASSERT_EQ(reopened.VariableCount(), 2);
            EXPECT_EQ(reopened.GetNumericVariable(1)->GetValue(2), 9);
        }
    }
}
