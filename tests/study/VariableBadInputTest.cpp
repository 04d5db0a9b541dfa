// Damaged variable records, case data and parts: each is refused with an
// exception whose message names what is wrong (EInvalidFile for file content,
// the decompressor's own error for a block that is not compressed), either when
// the variable is made or when the damaged part is first read, never by ending
// the program.

#include "VariableFixture.h"
#include "foundation/Huffman.h"
#include "study/variables/Categories.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using StudyWriter::TBlock;

struct TBadCase {
    const char* What;
    // Adds the one variable of a dataset of 4 cases.
    std::function<void(StudyWriter::TDataset&)> Build;
    // Damages the written file; may be empty.
    std::function<void(VariableTest&)> Damage;
    // Reads what is damaged; empty: making the variable is enough.
    std::function<void(Dravono::TVariable&)> Read;
    std::string Message;  // the error starts with this: the exception class, ": ", its message
};

// "EInvalidFile: message", "ECorruptDataError: message", or "" when f raises neither.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Dravono::EInvalidFile& error) {
        return std::string("EInvalidFile: ") + error.what();
    } catch (const Compression::ECorruptDataError& error) {
        return std::string("ECorruptDataError: ") + error.what();
    }
    return "";
}

void AddNumeric(StudyWriter::TDataset& dataset, std::uint8_t dataType, TBlock categories = {}) {
    auto& variable = dataset.Add(std::make_shared<StudyWriter::TNumericVariable>(1, u"V"));
    variable.DataType = dataType;
    variable.Categories = std::move(categories);
}

void AddFixed(StudyWriter::TDataset& dataset, std::uint8_t length, TBlock categories = {}) {
    dataset.Add(FixedString(1, u"V", length)).Categories = std::move(categories);
}

// The dataset claims one case more than the case-data blocks hold.
void OneCaseMore(VariableTest& test) {
    test.PatchBlock("dataset-index", 8, 5, 4);
    test.PatchBlock("dataset-index", 12, 5, 4);
}

void ReadCategories(Dravono::TVariable& variable) {
    if (variable.GetType() == Dravono::TVariable::NUMERIC)
        static_cast<Dravono::TNumericVar&>(variable).GetCategories();
    else
        static_cast<Dravono::TFixedStringVar&>(variable).GetCategories();
}

} // namespace

TEST_F(VariableTest, DamagedVariablesAreInvalidFilesWithAClearMessage) {
    const std::string needs = "EInvalidFile: The case data block ID=";
    const TBadCase cases[] = {
        {"unknown kind", [](auto& d) { AddNumeric(d, 3); },
         [](VariableTest& t) { t.PatchRecord(0, 4, 4, 1); }, {}, "EInvalidFile: Unsupported var type(4)."},
        {"unknown data type", [](auto& d) { AddNumeric(d, 3); },
         [](VariableTest& t) { t.PatchRecord(0, 5, 255, 1); }, {}, "EInvalidFile: Unsupported data type(255)."},
        {"fixed-string length 0", [](auto& d) { AddFixed(d, 2); },
         [](VariableTest& t) { t.PatchRecord(0, 14, 0, 1); }, {}, "EInvalidFile: Fixed String Length(0) out of bounds."},
        {"fixed-string missing type", [](auto& d) { AddFixed(d, 2); },
         [](VariableTest& t) { t.PatchRecord(0, 60, 3, 1); }, {}, "EInvalidFile: Unsupported missing type(3)."},
        // 4 cases of 4 bits take 2 bytes; 5 cases need 3.
        {"4-bit case data short by half a byte", [](auto& d) { AddNumeric(d, 2); }, OneCaseMore, {},
         needs},
        {"48-bit case data short", [](auto& d) { AddNumeric(d, 8); }, OneCaseMore, {}, needs},
        {"fixed-string case data short", [](auto& d) { AddFixed(d, 7); }, OneCaseMore, {}, needs},
        {"date case data short", [](auto& d) { d.Add(Date(1, u"V")); }, OneCaseMore, {}, needs},
        {"dynamic-string case data short", [](auto& d) { d.Add(DynamicString(1, u"V")); }, OneCaseMore, {},
         needs},
        {"categories block that is not compressed XML",
         [](auto& d) { AddNumeric(d, 3, TBlock::Raw("<Categories/>")); }, {}, ReadCategories,
         "ECorruptDataError: The compressed data was corrupt."},
        {"categories element cut off",
         [](auto& d) { AddFixed(d, 2, TBlock::CompressedText("<?xml version='1.0'?><Categories><Category")); },
         {}, ReadCategories, "EInvalidFile: Failed parsing XML structure for ID="},
        {"category without a value",
         [](auto& d) { AddFixed(d, 2, StudyWriter::XmlBlock("<Categories><Category Label=\"x\"/></Categories>")); },
         {}, ReadCategories, "EInvalidFile: 'Category' element is missing attribute 'Value'."},
        {"categories with a cycle",
         [](auto& d) {
             AddFixed(d, 2, StudyWriter::XmlBlock("<Categories><Category Value=\"a\" Parent=\"b\"/>"
                                                  "<Category Value=\"b\" Parent=\"a\"/></Categories>"));
         },
         {}, ReadCategories, "EInvalidFile: Value='a' appeared more than once in the same branch. Cycle in the hierarchy."},
        {"categories of another root", [](auto& d) { AddNumeric(d, 3, StudyWriter::XmlBlock("<VarDoc/>")); }, {},
         ReadCategories, "EInvalidFile: Expected 'Categories' element, got 'VarDoc' element."},
    };
    for (const TBadCase& c : cases) {
        SCOPED_TRACE(c.What);
        TWriterStudy study = OneDataset(4);
        c.Build(Data(study));
        Write(study);
        if (c.Damage)
            c.Damage(*this);
        std::string message = ErrorOf([&] {
            Dravono::TVariable& variable = Reopen().GetVarAtIndex(0);
            if (c.Read)
                c.Read(variable);
        });
        EXPECT_EQ(message.rfind(c.Message, 0), 0u) << message;
        // A part that failed to load fails again on the next read; the variable itself stays usable.
        if (c.Read) {
            Dravono::TVariable& variable = MStudy->GetDatasetAtIndex(0).GetVarAtIndex(0);
            EXPECT_EQ(ErrorOf([&] { c.Read(variable); }).rfind(c.Message, 0), 0u);
            EXPECT_EQ(variable.GetName().GetValue(), "V");
        }
    }
}
