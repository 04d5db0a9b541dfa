/*
 * Declares the plain records for authors and acknowledgments and the two handle classes that
 * callers use to add them. Each handle owns a pointer to its impl and cannot be copied, so the
 * impl is never deleted twice.
 */
#pragma once

#include "foundation/Unicode.h"

// The two lists of people of a citation: authors ("Authors", items "Author")
// and acknowledgments ("Acknowledgments", items "Acknowledgment").
namespace KVTstat {

class TAuthorsImpl;
class TAcknowledgmentsImpl;

// Name and Affiliation pair with the same-named entries in TAuthorsImpl::Fields.
struct TAuthor {
    TUnicode Name;
    TUnicode Affiliation;
};

struct TAcknowledgment {
    TUnicode Name;
    TUnicode Affiliation;
    TUnicode Role;
};

class TAuthors {
public:
    explicit TAuthors(TAuthorsImpl* impl);
    ~TAuthors();
    TAuthors(const TAuthors&) = delete;
    TAuthors& operator=(const TAuthors&) = delete;

    void Add(const TAuthor& author);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TAuthorsImpl* MImpl;
};

class TAcknowledgments {
public:
    explicit TAcknowledgments(TAcknowledgmentsImpl* impl);
    ~TAcknowledgments();
    TAcknowledgments(const TAcknowledgments&) = delete;
    TAcknowledgments& operator=(const TAcknowledgments&) = delete;

    void Add(const TAcknowledgment& acknowledgment);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TAcknowledgmentsImpl* MImpl;
};

} // namespace KVTstat
