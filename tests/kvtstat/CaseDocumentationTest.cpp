/*
 * Checks how a dataset reads each case's documentation text. The lookup goes through a table block
 * of case indices and text block IDs, and a case with no entry reads as an empty string. Saving an
 * unrelated change must leave the table and the text blocks byte for byte as they were. Bad case
 * indices and damaged tables or entries are refused each time they are looked up.
 */
#include "DatasetFixture.h"
#include "Expect.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"

using namespace KVTstat;

namespace {

// The case-documentation table: the count, then case index and text block ID per entry.
std::string Table(std::initializer_list<std::pair<int, int>> entries) {
    // The table is built from little-endian 4-byte fields. For {{2, 3}, {0, 2}} that is a count of
    // 2 at offset 0, then 2 and 3 at offsets 4 and 8, then 0 and 2 at offsets 12 and 16: 20 bytes
    // in all.
    std::string bytes;
    PutLE(bytes, 0, entries.size(), 4);
    std::size_t at = 4;
    for (const auto& [caseIndex, id] : entries) {
        PutLE(bytes, at, static_cast<std::uint32_t>(caseIndex), 4);
        PutLE(bytes, at + 4, static_cast<std::uint32_t>(id), 4);
        at += 8;
    }
    return bytes;
}

// A dataset of three cases without variables whose table is block 1.
std::string WriteDataset(const TTempFolder& folder, const std::string& table,
                         std::vector<TRawBlock> texts = {{2, "first"}, {3, "dritte \xC3\xBC"}}) {
    TRawDataset raw;
    // Header values 17 and 21 are read back in the case tests as the case count and capacity, so
    // the dataset has three cases and room for three.
    raw.SetI32(17, 3);
    raw.SetI32(21, 3);
    raw.SetI32(54, 1);
    raw.Blocks = {{1, table}};
    for (auto& text : texts)
        raw.Blocks.push_back(std::move(text));
    return folder.Write("cases.KVTstat", raw.Build());
}

} // namespace

TEST(KVTstatCaseDocumentation, TextsAreReadOnFirstUse) {
    TTempFolder folder;
    std::string path = WriteDataset(folder, Table({{2, 3}, {0, 2}}));
    const std::string before = TTempFolder::Read(path);
    {
        TDataset dataset(path, false);
        // The table lists case 2 before case 0. Case 0 still finds block 2 and case 2 finds block
        // 3. Case 1 has no entry and reads as empty.
        EXPECT_EQ(dataset.GetCaseDocumentation(0), "first");
        EXPECT_EQ(dataset.GetCaseDocumentation(1), "");
        EXPECT_EQ(dataset.GetCaseDocumentation(2), "dritte \xC3\xBC");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetCaseDocumentation(-1); }),
                  "Case index(-1) out of bounds.");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetCaseDocumentation(3); }),
                  "Case index(3) out of bounds.");
        // A documentation change elsewhere saves the dataset without touching the table.
        dataset.GetDocumentDescription().GetCitation().GetProductionStatement().SetCopyright("(c)");
        ASSERT_TRUE(dataset.Save());
    }
    std::string after = TTempFolder::Read(path);
    EXPECT_EQ(HeaderI32(after, 54), 1);
    // Blocks 1 to 3 are compared with their bytes from before the save, so the table and both
    // texts must be written back unchanged.
    for (int id : {1, 2, 3})
        EXPECT_EQ(BlockBytes(after, id), BlockBytes(before, id)) << id;

    // Without cases every index is out of bounds.
    std::string none = folder.Path("none.KVTstat");
    { TDataset created(none, 1); }
    TDataset dataset(none, true);
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetCaseDocumentation(0); }), "Case index(0) out of bounds.");
}

TEST(KVTstatCaseDocumentation, DamagedTablesAreRefusedOnEveryLookup) {
    std::string eleven = Table({{0, 2}});
    // Cutting a one-entry table from 12 to 11 bytes leaves a count that the data can't hold. The
    // next case is a single byte, and the one after is 8 bytes longer than its count says.
    eleven.resize(11);
    struct {
        std::string Table;
        const char* Message;
    } cases[] = {
        {eleven, "Case documentation table is invalid."},
        {"\x02", "Case documentation table is invalid."},
        {Table({{0, 2}}) + std::string(8, '\0'), "Case documentation table is invalid."},
        {Table({{0, 2}, {3, 3}}), "Invalid entry in case documentation table."},
        {Table({{-1, 2}}), "Invalid entry in case documentation table."},
        {Table({{1, 0}}), "Invalid entry in case documentation table."},
    };
    for (const auto& c : cases) {
        TTempFolder folder;
        std::string path = WriteDataset(folder, c.Table);
        TDataset dataset(path, true);
        // Each damaged table is looked up twice, so a refusal must not be remembered as a loaded
        // table. Both attempts raise the same message from TDatasetImpl::InvalidOp.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.GetCaseDocumentation(0); }), c.Message)
                << c.Message << " attempt " << attempt;
            EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TDatasetImpl::InvalidOp");
        }
    }
}
