#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/XmlDocument.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace XML {

// The deepest nesting of elements that the parser reads. Real documents stay
// below a few dozen levels; a deeper one fails to parse (error code -1).
inline constexpr int MaxElementDepth = 1000;

// Where and why the last parse failed: expat's error code (-1 for nesting
// deeper than MaxElementDepth), the line (from 1) and the column (from 0).
struct TParseError {
    int Code;
    int Line;
    int Column;
};

namespace Impl {
class TParserImpl;
}

// Reads XML text into a new document over expat. A failed parse returns NULL
// and keeps the error; nothing of the partial document survives. Character data
// is stored normalized (TCharData), CDATA sections unchanged with every line
// break as carriage return and line feed.
class TParser : public TCopyProtected {
public:
    TParser();
    ~TParser() override;

    // Reads the stream to its end in chunks of 4096 bytes. The caller owns the result.
    virtual TDocument* Parse(std::istream& stream);
    // Reads the whole file and parses it as ParseString does. The file must exist:
    // a missing file is a broken precondition (_assert). The caller owns the result.
    virtual TDocument* ParseFile(const std::string& fileName);
    // Parses the whole text in one call. The caller owns the result.
    virtual TDocument* ParseString(const std::string& text);
    virtual TParseError GetError() const;
    // expat's message for the error code; empty when no parse has failed.
    virtual std::string GetErrorString() const;

private:
    std::unique_ptr<Impl::TParserImpl> MImpl;
};

// "Parsing failed at line L column C : message" for the parser's last failure.
std::string ParseFailureText(const TParser& parser);

} // namespace XML
