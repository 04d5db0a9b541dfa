#pragma once

// Shared by the DDI tests: studies written by the study-file writer, opened
// read-only as the reader opens them, and their codeBook documents.

#include "ddi/Generator.h"
#include "foundation/TempFolder.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlParser.h"
#include "study/Study.h"
#include "studywriter/StudyWriter.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <memory>
#include <sstream>
#include <string>

namespace DdiTest {

// The element written on one line; "" for null.
inline std::string Text(const XML::TElement* element) {
    if (element == nullptr)
        return "";
    std::ostringstream stream;
    element->Write(stream, "", true, false);
    return stream.str();
}

// The block of an XML text; "" gives no block.
inline StudyWriter::TBlock Block(const std::string& xml) {
    if (xml.empty())
        return {};
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(xml));
    if (!document)
        throw std::runtime_error("does not parse: " + xml);
    return StudyWriter::TBlock::Xml(*document->GetRootElement());
}

inline std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string SchemaPath() { return std::string(DRAVONO_SHARED_REF) + "/ddi-codebook-1.2.2/Version1-2-2.xsd"; }

inline bool HaveSchema() { return std::ifstream(SchemaPath()).good(); }

// What xmllint says about the file against the DDI schema; "" when it validates.
inline std::string SchemaErrors(const TTempFolder& folder, const std::string& path) {
    const std::string report = folder.Path("xmllint.txt");
    const std::string command = "xmllint --noout --schema " + Quote(SchemaPath()) + " " + Quote(path) + " >" +
                                Quote(report) + " 2>&1";
    const int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return "";
    return "xmllint failed:\n" + TTempFolder::Read(report);
}

#define SKIP_WITHOUT_SCHEMA()                                                                     \
    do {                                                                                          \
        if (!DdiTest::HaveSchema())                                                               \
            GTEST_SKIP() << "The DDI 1.2.2 schema is absent: " << DdiTest::SchemaPath();           \
    } while (0)

} // namespace DdiTest

class DdiTestBase : public ::testing::Test {
protected:
    // Writes the study, opens it and builds its codeBook; returns the root.
    const XML::TElement& Build(const StudyWriter::TStudy& study) {
        MDocument.reset();
        MStudy.reset();
        StudyWriter::Write(study, MPath);
        MStudy = std::make_unique<Dravono::TStudy>(FileUtils::TFileName(MPath), true);
        MDocument = DDI::BuildCodeBook(*MStudy, "", Params());
        return *MDocument->GetRootElement();
    }

    // A study without datasets whose descriptions are these XML texts ("" for none).
    const XML::TElement& Build(const std::string& docDesc, const std::string& studyDesc = "") {
        StudyWriter::TStudy study;
        study.DocumentDescription = DdiTest::Block(docDesc);
        study.StudyDescription = DdiTest::Block(studyDesc);
        return Build(study);
    }

    // The first element at a path of names below the codeBook
    // ("stdyDscr/method"), or null.
    const XML::TElement* Find(const std::string& path) const {
        const XML::TElement* element = MDocument->GetRootElement();
        std::istringstream names(path);
        std::string name;
        while (element && std::getline(names, name, '/'))
            element = element->HasElement(name) ? element->GetElement(name) : nullptr;
        return element;
    }

    // The element at the path written on one line; "" when absent.
    std::string At(const std::string& path) const { return DdiTest::Text(Find(path)); }

    static DDI::TParams Params() {
        DDI::TParams params;
        params.ProgramName = "Reader";
        params.ProgramVersion = "3.5";
        return params;
    }

    TTempFolder MFolder;
    std::string MPath = MFolder.Path("survey 2004.Dravono");
    std::unique_ptr<Dravono::TStudy> MStudy;
    std::unique_ptr<XML::TDocument> MDocument;
};
