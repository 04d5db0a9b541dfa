/*
 * Gives fixed-string, dynamic-string and date variables their record fields and case data, and
 * turns XML text into a block. Each kind keeps its values as a function of the case index over a
 * shared vector, so copies of the function stay valid and cases past the vector's end read as
 * empty or default. Fixed strings and dates stream their case data through a chunk buffer. Dynamic
 * strings store each text as its own block behind a table of block ids.
 */
#include "studywriter/Kinds.h"

#include "foundation/XmlDocument.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlParser.h"

#include <memory>

namespace StudyWriter {
namespace {

[[noreturn]] void Fail(const std::string& function, const std::string& message) {
    throw EWriterError(EXCEPTION_INFO(function, message));
}

// Writes a streamed block in chunks of about 64 KiB.
class TChunked {
public:
    // Appends whole pieces, so a chunk can pass 64 KiB by up to one piece before it is written.
    // The destructor does not flush, so callers must call Flush after the last Append or the tail
    // is lost.
    explicit TChunked(ABlockOut& out) : MOut(out) { MChunk.reserve(1 << 16); }
    ~TChunked() = default;
    void Append(const std::string& bytes) {
        MChunk += bytes;
        if (MChunk.size() >= (1 << 16))
            Flush();
    }
    void Flush() {
        MOut.Write(MChunk.data(), MChunk.size());
        MChunk.clear();
    }

private:
    ABlockOut& MOut;
    std::string MChunk;
};

} // namespace

TBlock XmlBlock(const std::string& xml) {
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(xml));
    // Fails with the parser's message when the text gives no document or no root element.
    if (!document || !document->GetRootElement())
        Fail("XmlBlock", "The XML text does not parse: " + parser.GetErrorString());
    return TBlock::Xml(*document->GetRootElement());
}

// --- fixed strings --------------------------------------------------------------

void TFixedStringVariable::FillRecord(TBytes& record) const {
    // Length goes at offset 14, the three missing values in 8-byte fields at 36, 44 and 52, and
    // their codes at 60 to 62; longer values fail instead of being cut.
    record.U8(14, Length);
    for (int i = 0; i < 3; ++i) {
        if (Missing[i].Value.size() > 8)
            Fail("TFixedStringVariable::FillRecord", "A missing value holds at most 8 bytes.");
        record.Text(36 + 8 * i, Missing[i].Value, 8);
        record.U8(60 + i, Missing[i].Code);
    }
}

void TFixedStringVariable::SetValues(std::vector<std::string> values) {
    auto shared = std::make_shared<std::vector<std::string>>(std::move(values));
    Values = [shared](std::uint32_t i) { return i < shared->size() ? (*shared)[i] : std::string(); };
}

std::int32_t TFixedStringVariable::AddCaseData(TBlockPlanner& planner, std::uint32_t caseCount,
                                               const std::string& role) const {
    // Copies Values, Length and ID into locals so the streamed lambda holds its own copies instead
    // of reaching through this. The size is computed in 64 bits, since Length times caseCount can
    // pass 2^32.
    auto values = Values;
    std::size_t length = Length;
    std::uint32_t id = ID;
    return planner.AddStreamed(role, std::uint64_t(length) * caseCount, [=](ABlockOut& out) {
        TChunked chunked(out);
        for (std::uint32_t i = 0; i < caseCount; ++i) {
            std::string text = values ? values(i) : std::string();
            if (text.size() > length)
                Fail("TFixedStringVariable::AddCaseData",
                     "Case " + std::to_string(i) + " of variable ID=" + std::to_string(id) + " is longer than " +
                         std::to_string(length) + " bytes.");
            // Zero-pads every case to the full width, e.g. "Berlin" at width 20 becomes 6 bytes
            // and 14 zero bytes, so the block is exactly length x caseCount bytes.
            text.resize(length, '\0');
            chunked.Append(text);
        }
        chunked.Flush();
    });
}

// --- dynamic strings ------------------------------------------------------------

void TDynamicStringVariable::SetValues(std::vector<std::string> values) {
    auto shared = std::make_shared<std::vector<std::string>>(std::move(values));
    Values = [shared](std::uint32_t i) { return i < shared->size() ? (*shared)[i] : std::string(); };
}

std::int32_t TDynamicStringVariable::AddCaseData(TBlockPlanner& planner, std::uint32_t caseCount,
                                                 const std::string& role) const {
    // Reserves the table of 4 bytes per case first and returns 0 if the planner gives 0. Each text
    // then becomes its own block, and the id that Add returns is stored at offset 4 x i before
    // SetBytes fills the table.
    std::int32_t data = planner.AddDeferred(role, 4ull * caseCount);
    if (data == 0)
        return 0;
    TBytes entries(4ull * caseCount);
    for (std::uint32_t i = 0; i < caseCount; ++i) {
        std::string text = Values ? Values(i) : std::string();
        entries.I32(4ull * i, planner.Add(role + ".text" + std::to_string(i), std::move(text)));
    }
    planner.SetBytes(data, entries.Data());
    return data;
}

// --- dates ----------------------------------------------------------------------

std::string TStoredDate::Bytes() const {
    // Four bytes per date (day, month and a 16-bit year), which is why the date block is 4 x
    // caseCount bytes.
    TBytes bytes(4);
    bytes.U8(0, Day);
    bytes.U8(1, Month);
    bytes.U16(2, Year);
    return bytes.Data();
}

void TDateVariable::FillRecord(TBytes& record) const {
    record.Raw(20, Minimum.Bytes());
    record.Raw(28, Maximum.Bytes());
}

void TDateVariable::SetValues(std::vector<TStoredDate> values) {
    auto shared = std::make_shared<std::vector<TStoredDate>>(std::move(values));
    Values = [shared](std::uint32_t i) { return i < shared->size() ? (*shared)[i] : TStoredDate(); };
}

std::int32_t TDateVariable::AddCaseData(TBlockPlanner& planner, std::uint32_t caseCount,
                                        const std::string& role) const {
    auto values = Values;
    return planner.AddStreamed(role, 4ull * caseCount, [=](ABlockOut& out) {
        TChunked chunked(out);
        for (std::uint32_t i = 0; i < caseCount; ++i)
            chunked.Append((values ? values(i) : TStoredDate()).Bytes());
        chunked.Flush();
    });
}

} // namespace StudyWriter
