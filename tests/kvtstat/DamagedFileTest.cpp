// Damaged dataset files: every truncation and many single-byte changes of a
// valid file either open or raise one of the system's exceptions; nothing
// crashes or reads out of bounds (run under the sanitizer build).
#include "DatasetFixture.h"
#include "Expect.h"
#include "kvtstat/DatasetImpl.h"

using namespace KVTstat;

namespace {

// Opens the file and reads everything this module can read from it; "" when it
// opened or raised an EException, else what went wrong.
std::string OpenAndRead(const std::string& path, bool readOnly) {
    try {
        TDataset dataset(path, readOnly);
        dataset.GetDocumentDescription();
        dataset.GetStudyDescription();
        for (int i = 0; i < dataset.VariableCount(); ++i)
            dataset.HasVariable(dataset.GetImpl().GetVariableName(i));
        dataset.GetWeighting();
        if (dataset.CaseCount() > 0)
            dataset.GetCaseDocumentation(0);
        if (!readOnly)
            dataset.Save();
    } catch (const Exceptions::EException&) {
    } catch (const std::exception& e) {
        return std::string("foreign exception: ") + e.what();
    }
    return "";
}

std::string ValidFile(const TTempFolder& folder) {
    std::string scratch = folder.Path("valid.KVTstat");
    { TDataset created(scratch, 1); }
    std::string file = TTempFolder::Read(scratch);
    TRawDataset raw;
    raw.Header = file.substr(10, 66);
    raw.SetI32(13, 2);
    raw.SetI32(50, 3);
    raw.SetI32(17, 1);
    raw.SetI32(21, 2);
    raw.Blocks = {{1, BlockBytes(file, 1)},
                  {2, BlockBytes(file, 2)},
                  {3, RawRecord("a") + RawRecord("b", 8)},
                  {4, "gone", true}};
    return raw.Build();
}

} // namespace

TEST(KVTstatDamagedFiles, EveryTruncation) {
    TTempFolder folder;
    const std::string valid = ValidFile(folder);
    ASSERT_EQ(OpenAndRead(folder.Write("valid-copy.KVTstat", valid), true), "");
    // Every case gets a file of its own: rewriting one file in place is slow on some disks.
    int number = 0;
    auto write = [&](const std::string& content) {
        return folder.Write("case" + std::to_string(++number) + ".KVTstat", content);
    };
    for (std::size_t length = 0; length < valid.size(); ++length) {
        EXPECT_EQ(OpenAndRead(write(valid.substr(0, length)), true), "") << "length " << length;
        EXPECT_EQ(OpenAndRead(write(valid.substr(0, length)), false), "") << "length " << length;
    }
}

TEST(KVTstatDamagedFiles, SingleByteChanges) {
    TTempFolder folder;
    const std::string valid = ValidFile(folder);
    int number = 0;
    auto write = [&](const std::string& content) {
        return folder.Write("case" + std::to_string(++number) + ".KVTstat", content);
    };
    for (std::size_t offset = 0; offset < valid.size(); ++offset) {
        for (int value : {0x00, 0xFF, 0x80, 0x7F, (static_cast<unsigned char>(valid[offset]) + 1) & 0xFF}) {
            std::string changed = valid;
            changed[offset] = static_cast<char>(value);
            EXPECT_EQ(OpenAndRead(write(changed), true), "") << "offset " << offset << " value " << value;
            // The head and the table also go through the writable path (upgrade, save).
            if (offset < 76 || offset + 64 >= valid.size()) {
                EXPECT_EQ(OpenAndRead(write(changed), false), "") << "offset " << offset << " value " << value;
            }
        }
    }
}
