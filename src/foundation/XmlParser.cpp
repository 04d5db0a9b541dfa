#include "foundation/XmlParser.h"

#include "foundation/File.h"
#include "foundation/FileUtils.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/XmlImpl.h"

#include <climits>
#include <exception>
#include <expat.h>
#include <istream>

namespace XML {

using Impl::TAccess;

namespace {

constexpr std::size_t ChunkSize = 4096;

struct TParserState {
    XML_Parser Parser = nullptr;
    TDocument* Document = nullptr;
    TElement* Element = nullptr; // the element whose content is being read
    int Depth = 0;               // elements open around the current point
    bool TooDeep = false;        // stopped at an element nested deeper than MaxElementDepth
    bool InCdata = false;
    std::string Pending;         // character data not yet turned into a node
    std::exception_ptr Failure;  // raised inside a callback, rethrown after expat returns
};

// Turns the pending character data into one node of the current element.
void FlushPending(TParserState& state) {
    if (state.Pending.empty())
        return;
    if (!state.Element)
        _assert("ParserState->Element!=NULL", __FILE__, __LINE__);
    std::unique_ptr<TElementContent> node;
    if (state.InCdata) {
        // Every line break becomes a carriage return and a line feed.
        std::string text;
        text.reserve(state.Pending.size() + state.Pending.size() / 16);
        for (char c : state.Pending) {
            if (c == '\r')
                continue;
            if (c == '\n')
                text += '\r';
            text += c;
        }
        node.reset(new TCdataSection(TUnicode(std::move(text))));
    } else {
        node.reset(TAccess::NewCharData(state.Pending));
    }
    Impl::AttachContent(*state.Element, node.get());
    node.release();
    state.Pending.clear();
}

// A comment or processing instruction goes to the current element, or outside the root.
void Place(TParserState& state, TElementContent* node, TMisc* misc) {
    std::unique_ptr<TElementContent> owned(node);
    if (state.Element) {
        Impl::AttachContent(*state.Element, node);
    } else {
        state.Document->GetMisc(state.Document->GetRootElement() ? 2 : 0).Add(misc);
    }
    owned.release();
}

// Runs a callback body; an exception stops expat and is kept for the caller.
template <class F>
void Guarded(void* data, F&& body) {
    TParserState& state = *static_cast<TParserState*>(data);
    // expat may report a little more after it was stopped.
    if (state.Failure || state.TooDeep)
        return;
    try {
        body(state);
    } catch (...) {
        state.Failure = std::current_exception();
        XML_StopParser(state.Parser, XML_FALSE);
    }
}

void XMLCALL OnStartElement(void* data, const XML_Char* name, const XML_Char** attributes) {
    Guarded(data, [&](TParserState& state) {
        // Every reader of a tree walks it recursively: a depth far beyond any
        // real document is refused as a parse failure before it is built.
        if (++state.Depth > MaxElementDepth) {
            state.TooDeep = true;
            XML_StopParser(state.Parser, XML_FALSE);
            return;
        }
        FlushPending(state);
        std::unique_ptr<TElement> element(new TElement(TName(name)));
        // expat has refused duplicate attributes already.
        std::size_t count = 0;
        while (attributes[2 * count])
            ++count;
        Impl::TAccess::Of(*element).Attributes.reserve(count);
        for (; attributes[0]; attributes += 2) {
            std::unique_ptr<TAttribute> attribute(
                new TAttribute(TName(attributes[0]), TAttributeValue(attributes[1])));
            Impl::AttachAttribute(*element, attribute.get());
            attribute.release();
        }
        TElement* created = element.get();
        if (state.Element)
            Impl::AttachChild(*state.Element, created);
        else
            state.Document->SetRootElement(created);
        element.release();
        state.Element = created;
    });
}

void XMLCALL OnEndElement(void* data, const XML_Char*) {
    Guarded(data, [&](TParserState& state) {
        FlushPending(state);
        --state.Depth;
        state.Element = state.Element ? state.Element->GetParent() : nullptr;
    });
}

void XMLCALL OnCharacterData(void* data, const XML_Char* text, int length) {
    Guarded(data, [&](TParserState& state) { state.Pending.append(text, static_cast<std::size_t>(length)); });
}

void XMLCALL OnStartCdata(void* data) {
    Guarded(data, [&](TParserState& state) {
        FlushPending(state);
        state.InCdata = true;
    });
}

void XMLCALL OnEndCdata(void* data) {
    Guarded(data, [&](TParserState& state) {
        FlushPending(state);
        state.InCdata = false;
    });
}

void XMLCALL OnProcessingInstruction(void* data, const XML_Char* target, const XML_Char* text) {
    Guarded(data, [&](TParserState& state) {
        FlushPending(state);
        auto* pi = new TProcessingInstruction(TPITarget(target), TPIData(text));
        Place(state, pi, pi);
    });
}

void XMLCALL OnComment(void* data, const XML_Char* text) {
    Guarded(data, [&](TParserState& state) {
        FlushPending(state);
        auto* comment = new TComment(TUnicode(text));
        Place(state, comment, comment);
    });
}

} // namespace

namespace Impl {

// The error code of a document nested too deeply; expat's codes are positive.
constexpr int TooDeepError = -1;

class TParserImpl {
public:
    TParserImpl() {
        MParser = XML_ParserCreate(nullptr);
        if (!MParser)
            throw std::bad_alloc();
        Register();
    }

    virtual ~TParserImpl() { XML_ParserFree(MParser); }

    virtual TDocument* Parse(std::istream& stream) {
        Tracker::TTracker guard("TParserImpl::Parse", __FILE__, __LINE__);
        Begin();
        char buffer[ChunkSize];
        for (;;) {
            stream.read(buffer, ChunkSize);
            const std::size_t count = static_cast<std::size_t>(stream.gcount());
            const bool final = count < ChunkSize;
            if (!Feed(buffer, count, final))
                return nullptr;
            if (final)
                break;
        }
        return Finish();
    }

    virtual TDocument* ParseFile(const std::string& fileName) {
        Tracker::TTracker guard("TParserImpl::ParseFile", __FILE__, __LINE__, fileName);
        const FileUtils::TFileName name(fileName);
        if (!FileUtils::FileExists(name))
            _assert("FileExists(FileName)", __FILE__, __LINE__);
        std::string text;
        {
            FileUtils::TFile file(name, FileUtils::READ, FileUtils::SHARE_READ_WRITE);
            // An empty file is an empty text, which the parser refuses with its own message.
            if (file.GetSize() > 0)
                text = file.ReadString(0, file.GetSize());
        }
        return ParseString(text);
    }

    virtual TDocument* ParseString(const std::string& text) {
        Tracker::TTracker guard("TParserImpl::ParseString", __FILE__, __LINE__);
        Begin();
        // expat takes an int length: a text beyond that goes in pieces, the last marked final.
        constexpr std::size_t MaxPiece = 1u << 30;
        std::size_t pos = 0;
        do {
            const std::size_t count = std::min(MaxPiece, text.size() - pos);
            const bool final = pos + count == text.size();
            if (!Feed(text.data() + pos, count, final))
                return nullptr;
            pos += count;
        } while (pos < text.size());
        return Finish();
    }

    virtual TParseError GetError() const { return {MErrorCode, MErrorLine, MErrorColumn}; }

    virtual std::string GetErrorString() const {
        if (MErrorCode == TooDeepError)
            return "elements nested deeper than " + std::to_string(MaxElementDepth) + " levels";
        const XML_LChar* message = XML_ErrorString(static_cast<XML_Error>(MErrorCode));
        return MErrorCode != 0 && message ? std::string(message) : std::string();
    }

private:
    void Register() {
        XML_SetUserData(MParser, &MState);
        XML_SetElementHandler(MParser, OnStartElement, OnEndElement);
        XML_SetCharacterDataHandler(MParser, OnCharacterData);
        XML_SetCdataSectionHandler(MParser, OnStartCdata, OnEndCdata);
        XML_SetProcessingInstructionHandler(MParser, OnProcessingInstruction);
        XML_SetCommentHandler(MParser, OnComment);
    }

    void Begin() {
        // A parser object may be used again: expat starts afresh for every parse.
        if (MUsed) {
            XML_ParserReset(MParser, nullptr);
            Register();
        }
        MUsed = true;
        MErrorCode = 0;
        MErrorLine = 1;
        MErrorColumn = 1;
        MResult.reset(new TDocument);
        MState = TParserState();
        MState.Parser = MParser;
        MState.Document = MResult.get();
    }

    // Hands one piece to expat; false after a parse error, which is then recorded.
    bool Feed(const char* data, std::size_t count, bool final) {
        const XML_Status status = XML_Parse(MParser, data, static_cast<int>(count), final ? XML_TRUE : XML_FALSE);
        if (MState.Failure) {
            MResult.reset();
            std::exception_ptr failure = MState.Failure;
            MState = TParserState();
            std::rethrow_exception(failure);
        }
        if (status == XML_STATUS_ERROR) {
            MErrorCode = MState.TooDeep ? TooDeepError : static_cast<int>(XML_GetErrorCode(MParser));
            MErrorLine = static_cast<int>(XML_GetCurrentLineNumber(MParser));
            MErrorColumn = static_cast<int>(XML_GetCurrentColumnNumber(MParser));
            MResult.reset();
            MState = TParserState();
            return false;
        }
        return true;
    }

    TDocument* Finish() {
        MState = TParserState();
        return MResult.release();
    }

    XML_Parser MParser = nullptr;
    bool MUsed = false;
    int MErrorCode = 0;
    int MErrorLine = 1;
    int MErrorColumn = 1;
    std::unique_ptr<TDocument> MResult;
    TParserState MState;
};

} // namespace Impl

TParser::TParser() : MImpl(new Impl::TParserImpl) {}
TParser::~TParser() = default;
TDocument* TParser::Parse(std::istream& stream) { return MImpl->Parse(stream); }
TDocument* TParser::ParseFile(const std::string& fileName) { return MImpl->ParseFile(fileName); }
TDocument* TParser::ParseString(const std::string& text) { return MImpl->ParseString(text); }
TParseError TParser::GetError() const { return MImpl->GetError(); }
std::string TParser::GetErrorString() const { return MImpl->GetErrorString(); }

std::string ParseFailureText(const TParser& parser) {
    const TParseError error = parser.GetError();
    return "Parsing failed at line " + std::to_string(error.Line) + " column " + std::to_string(error.Column) +
           " : " + parser.GetErrorString();
}

} // namespace XML
