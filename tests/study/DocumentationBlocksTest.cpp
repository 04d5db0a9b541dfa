// Documentation blocks: decompressed and parsed on first access, kept after.

#include "StudyFixture.h"

#include "foundation/Huffman.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlParser.h"
#include "study/Dataset.h"

using namespace Dravono;
using StudyWriter::TBlock;

namespace {

// Gives "(none)" for null so that a missing part shows up as a readable mismatch instead of a null
// dereference.
std::string Name(const XML::TElement* element) { return element ? element->GetName().GetValue() : "(none)"; }

} // namespace

// Writes every study-level and dataset-level documentation block, then checks that each part reads
// back under its own root name.
TEST_F(StudyTest, DocumentationPartsAreReadOnFirstAccessAndKept) {
    TWriterStudy study = TwoDatasets();
    XML::TElement docDesc("DocDesc");
    docDesc.AddElement("Notes", "first notes");
    study.DocumentDescription = TBlock::Xml(docDesc);
    study.StudyDescription = TBlock::Xml(XML::TElement("StudyDesc"));
    study.OtherMaterials = TBlock::Xml(XML::TElement("OtherMaterials"));
    study.VarGroups = TBlock::Xml(XML::TElement("VarGroups"));
    study.ExternalResources = TBlock::Xml(XML::TElement("ExternalResources"));
    study.Datasets[0].FileDescription = TBlock::Xml(XML::TElement("FileDesc"));
    study.Datasets[0].ExtendedInfo = TBlock::Xml(XML::TElement("ExtDatasetInfo"));
    Write(study);
    auto opened = Open();
    const XML::TElement* element = opened->GetPartElement(PART_DOCUMENT_DESCRIPTION);
    ASSERT_EQ(Name(element), "DocDesc");
    EXPECT_EQ(element->GetElement("Notes")->GetText().GetValue(), "first notes");
    // This compares pointers, not content: the second request must return the very element parsed
    // by the first.
    EXPECT_EQ(opened->GetPartElement(PART_DOCUMENT_DESCRIPTION), element);
    EXPECT_EQ(Name(opened->GetPartElement(PART_STUDY_DESCRIPTION)), "StudyDesc");
    EXPECT_EQ(Name(opened->GetPartElement(PART_OTHER_MATERIALS)), "OtherMaterials");
    EXPECT_EQ(Name(opened->GetPartElement(PART_VAR_GROUPS)), "VarGroups");
    EXPECT_EQ(Name(opened->GetPartElement(PART_EXTERNAL_RESOURCES)), "ExternalResources");
    EXPECT_EQ(Name(opened->GetDatasetAtIndex(0).GetFileDescriptionElement()), "FileDesc");
    EXPECT_EQ(Name(opened->GetDatasetAtIndex(0).GetExtendedInfoElement()), "ExtDatasetInfo");
    // Dataset 1 was written without a file description, so its getter gives null instead of
    // throwing.
    EXPECT_EQ(opened->GetDatasetAtIndex(1).GetFileDescriptionElement(), nullptr);
}

// Asking twice shows that the empty result stays empty on a later access as well.
TEST_F(StudyTest, APartWithoutABlockIsEmpty) {
    Write(TwoDatasets());
    auto opened = Open();
    EXPECT_EQ(opened->GetPartElement(PART_DOCUMENT_DESCRIPTION), nullptr);
    EXPECT_EQ(opened->GetPartElement(PART_DOCUMENT_DESCRIPTION), nullptr);
}

// The Title element is never closed, so parsing fails. The loop asks twice to show that a failed
// parse is raised again each time and is not kept as a null part. The last check shows that
// another dataset is still readable.
TEST_F(StudyTest, ABlockThatDoesNotParseIsRefusedOnEveryAccessAndTheRestStaysUsable) {
    TWriterStudy study = TwoDatasets();
    study.StudyDescription = TBlock::CompressedText("<?xml version='1.0'?><StudyDesc><Title></StudyDesc>");
    Write(study);
    auto opened = Open();
    // The message names the block by its layout ID, so the expected prefix is built from the entry
    // found under "study-desc".
    int id = MLayout.Find("study-desc").ID;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string message = InvalidFileMessage([&] { opened->GetPartElement(PART_STUDY_DESCRIPTION); });
        // rfind at position 0 matches only at the start, which makes this a prefix check. The line
        // and column that follow are left open.
        EXPECT_EQ(message.rfind("Failed parsing XML structure for ID=" + std::to_string(id) +
                                    ". Parsing failed at line 1 column ",
                                0),
                  0u)
            << message;
    }
    EXPECT_EQ(opened->GetDatasetAtIndex(0).VarCount(), 2);
}

// Each part expects a fixed root name. A well-formed block whose root has another name is refused
// with both names in the message.
TEST_F(StudyTest, ARootOfTheWrongNameIsRefused) {
    TWriterStudy study = TwoDatasets();
    study.DocumentDescription = TBlock::Xml(XML::TElement("StudyDesc"));
    study.Datasets[0].FileDescription = TBlock::Xml(XML::TElement("Other"));
    Write(study);
    auto opened = Open();
    EXPECT_EQ(InvalidFileMessage([&] { opened->GetPartElement(PART_DOCUMENT_DESCRIPTION); }),
              "Expected 'DocDesc' element, got 'StudyDesc' element.");
    EXPECT_EQ(InvalidFileMessage([&] { opened->GetDatasetAtIndex(0).GetFileDescriptionElement(); }),
              "Expected 'FileDesc' element, got 'Other' element.");
}

// Each byte string is stored with TBlock::Raw as the other-materials block. Reading the part must
// throw ECorruptDataError, not the invalid-file error that the parse tests expect.
TEST_F(StudyTest, CorruptCompressedBlocksAreRefused) {
    const struct {
        const char* What;
        std::string Bytes;
    } cases[] = {
        {"one byte", std::string("\x01", 1)},
        {"table cut inside an entry", std::string("\x01\x00\x61\x01", 4)},
        {"empty table, non-zero length", std::string("\x00\x00\x05\x00\x00\x00", 6)},
        {"bits run out", std::string("\x02\x00\x61\x01\x00\x00\x00\x62\x01\x00\x00\x00\x10\x00\x00\x00\x00", 17)},
    };
    // Each case gets a fresh study and file, so no case depends on another.
    for (const auto& c : cases) {
        TWriterStudy study = TwoDatasets();
        study.OtherMaterials = TBlock::Raw(c.Bytes);
        Write(study);
        auto opened = Open();
        EXPECT_THROW(opened->GetPartElement(PART_OTHER_MATERIALS), Compression::ECorruptDataError) << c.What;
    }
}

TEST_F(StudyTest, DeeplyNestedDocumentationIsReadUpToTheParsersLimitAndRefusedBeyond) {
    // The root and depth elements below it: the deepest document the parser
    // reads, and one level more.
    for (int depth : {XML::MaxElementDepth - 1, XML::MaxElementDepth}) {
        std::string text = "<?xml version='1.0'?><DocDesc>";
        // Opening tags followed by as many closing tags nest the elements depth levels deep. For
        // example, depth 2 gives <DocDesc><a><a></a></a></DocDesc>.
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        text += "</DocDesc>";
        TWriterStudy study = TwoDatasets();
        study.DocumentDescription = TBlock::CompressedText(text);
        Write(study);
        auto opened = Open();
        if (depth < XML::MaxElementDepth) {
            const XML::TElement* element = opened->GetPartElement(PART_DOCUMENT_DESCRIPTION);
            ASSERT_NE(element, nullptr);
            // Whatever the depth, only the outermost <a> is a direct child of the root.
            EXPECT_EQ(element->GetElementCount(), 1u);
        } else {
            const std::string message =
                InvalidFileMessage([&] { opened->GetPartElement(PART_DOCUMENT_DESCRIPTION); });
            // The limit is checked through the parser's own message, which the invalid-file text
            // must contain.
            EXPECT_NE(message.find("elements nested deeper than 1000 levels"), std::string::npos) << message;
        }
    }
}
