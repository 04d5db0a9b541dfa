/*
 * Declares the state behind a TVersion handle: the owning versions manager, the part elements, and
 * the version's fields, with text, responsibility and notes held as linked text. Setters change
 * one field each, Assign copies another part's state, and HasContent and GetElement report and
 * build what is stored.
 */
#pragma once

#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/Version.h"

#include <memory>
#include <string>

namespace KVTstat {

class TVersionImpl : public TLinkManager {
public:
    explicit TVersionImpl(TVersionsManager* owner);
    // Takes the element over on success.
    TVersionImpl(TVersionsManager* owner, XML::TElement* element);
    ~TVersionImpl() override;
    TVersionImpl(const TVersionImpl&) = delete;
    TVersionImpl& operator=(const TVersionImpl&) = delete;

    // Assign is the only way to copy, because the copy operations are deleted.
    void Assign(const TVersionImpl& other);
    void SetText(const TLinkedText& text);
    void SetType(const TUnicode& type);
    void SetDate(const TDate& date);
    void SetResponsibility(const TLinkedText& responsibility);
    void SetAffiliation(const TUnicode& affiliation);
    void SetNotes(const TLinkedText& notes);

    bool HasContent() const;
    // The built element, owned by the part; null when the part has no content.
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    TVersionsManager* MOwner = nullptr;
    TPartElements MElements;
    std::unique_ptr<TLinkedText> MText;
    TUnicode MType;
    TDate MDate;
    std::unique_ptr<TLinkedText> MResponsibility;
    TUnicode MAffiliation;
    std::unique_ptr<TLinkedText> MNotes;
};

} // namespace KVTstat
