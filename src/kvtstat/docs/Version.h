#pragma once

#include "foundation/Unicode.h"
#include "kvtstat/Date.h"
#include "kvtstat/docs/PartsManager.h"

#include <memory>

namespace XML {
class TElement;
}

namespace KVTstat {

class TLinkedText;
class TVersionImpl;

// A version of a document, element "Version": text, type, date,
// responsibility, affiliation and notes. The citation, the file description
// and the variable documentation each hold one through their parts manager.
class TVersion {
public:
    explicit TVersion(TVersionImpl* impl);
    ~TVersion();
    TVersion(const TVersion&) = delete;
    // Takes over the other's fields and what it kept of its element; the
    // owner hears of the change. Self-assignment does nothing.
    TVersion& operator=(const TVersion& other);

    void SetText(const TLinkedText& text);
    void SetType(const TUnicode& type);
    void SetDate(const TDate& date);
    void SetResponsibility(const TLinkedText& responsibility);
    void SetAffiliation(const TUnicode& affiliation);
    void SetNotes(const TLinkedText& notes);
    bool HasContent() const;

private:
    template <class, class>
    friend class TPartsManager;
    friend struct TPartAccess;
    TVersionImpl* MImpl;
};

using TVersionsManager = TPartsManager<TVersion, TVersionImpl>;

// An empty version part owned by the manager.
std::unique_ptr<TVersion> CreateVersion(TVersionsManager* owner);
// A version part read from a "Version" element, which it takes over on success.
std::unique_ptr<TVersion> CreateVersion(TVersionsManager* owner, XML::TElement* element);

} // namespace KVTstat
