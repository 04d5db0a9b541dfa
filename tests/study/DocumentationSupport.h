#pragma once

// Helpers of the documentation-part tests: XML from text, elements as one-line
// text, and owners that count the change notices they receive.

#include "foundation/FailedCheck.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlParser.h"
#include "study/docs/LinkManager.h"
#include "study/docs/PartOwners.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace DocTest {

// The root element of the text; the test fails when it does not parse.
inline std::unique_ptr<XML::TElement> Parse(const std::string& text) {
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
    EXPECT_TRUE(document) << "does not parse: " << text;
    if (!document)
        return std::make_unique<XML::TElement>("ParseFailed");
    return std::unique_ptr<XML::TElement>(document->ReleaseRootElement());
}

// The element written on one line; "" for null.
inline std::string Text(const XML::TElement* element) {
    if (element == nullptr)
        return "";
    std::ostringstream stream;
    element->Write(stream, "", true, false);
    return stream.str();
}

// The text as the writer writes it after parsing, so that expectations may be
// written with line breaks and indentation.
inline std::string Canonical(const std::string& text) { return Text(Parse(text).get()); }

// Parses the text and hands its root over, as the owners do when they read.
inline XML::TElement* Element(const std::string& text) { return Parse(text).release(); }

struct TOwner : DravonoImpl::APartOwner {
    int Notices = 0;
    void Changed() override { ++Notices; }
};

struct TLinkOwner : DravonoImpl::TLinkManager {
    int Notices = 0;
    void Changed() override { ++Notices; }
};

struct TStudyOwner : DravonoImpl::AStudyPartsOwner {
    int DocumentDescription = 0;
    int StudyDescription = 0;
    int OtherMaterials = 0;
    void DocumentDescriptionChanged() override { ++DocumentDescription; }
    void StudyDescriptionChanged() override { ++StudyDescription; }
    void OtherMaterialsChanged() override { ++OtherMaterials; }
};

struct TDatasetOwner : DravonoImpl::ADatasetPartsOwner {
    int FileDescription = 0;
    void FileDescriptionChanged() override { ++FileDescription; }
};

} // namespace DocTest
