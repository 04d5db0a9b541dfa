#pragma once

#include "foundation/Unicode.h"
#include "kvtstat/docs/PartsManager.h"

#include <memory>

namespace XML {
class TElement;
}

namespace KVTstat {

class TKeywordsImpl;

struct TKeyword {
    TUnicode Text;
    TUnicode Vocab;
    TUnicode VocabURI;
};

// A list of keywords, element "Keywords" with one "kw" element per keyword.
// The study scope holds two (keywords and topic classifications) and the
// variable documentation one (its concepts), each through its parts manager.
class TKeywords {
public:
    explicit TKeywords(TKeywordsImpl* impl);
    ~TKeywords();
    TKeywords(const TKeywords&) = delete;
    // Replaces every keyword by a copy of the other's, each with its whole
    // element; the owner hears of it, also when both lists were equal.
    TKeywords& operator=(const TKeywords& other);

    void Add(const TKeyword& keyword);
    bool HasContent() const;

private:
    template <class, class>
    friend class TPartsManager;
    friend struct TPartAccess;
    TKeywordsImpl* MImpl;
};

using TKeywordsManager = TPartsManager<TKeywords, TKeywordsImpl>;

// An empty keyword list owned by the manager.
std::unique_ptr<TKeywords> CreateKeywords(TKeywordsManager* owner);
// A keyword list read from a "Keywords" element, which it takes over on success.
std::unique_ptr<TKeywords> CreateKeywords(TKeywordsManager* owner, XML::TElement* element);

} // namespace KVTstat
