#pragma once

#include "foundation/XmlDocument.h"
#include "foundation/XmlParser.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

// Small helpers for tests that read and write XML elements.
namespace XmlText {

// The root element of a document text; the test fails when it does not parse.
inline std::unique_ptr<XML::TElement> Parse(const std::string& text) {
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
    if (!document) {
        ADD_FAILURE() << "does not parse: " << text;
        return nullptr;
    }
    return std::unique_ptr<XML::TElement>(document->ReleaseRootElement());
}

// The element on one line, without indentation.
inline std::string Write(const XML::TElement& element) {
    std::ostringstream text;
    element.Write(text, "", true, false);
    return text.str();
}

} // namespace XmlText
