#pragma once

#include <memory>

namespace XML {
class TElement;
}

namespace DDI {

// Where the codeBook goes while it is built: kept as a tree, or written out
// piece by piece so that only the piece in hand is held. The section writers
// append complete elements to the innermost open element; Flush tells that
// those are final.
class ACodeBookSink {
public:
    virtual ~ACodeBookSink() = default;
    // Starts an element inside the innermost open one; the first is the root.
    virtual void Open(std::unique_ptr<XML::TElement> element) = 0;
    // The innermost open element, for the section writers to append to; valid
    // until the next Flush or Close.
    virtual XML::TElement& Current() = 0;
    // The elements appended to Current so far are complete.
    virtual void Flush() = 0;
    // Ends the innermost open element, flushing it first.
    virtual void Close() = 0;
};

} // namespace DDI
