/*
 * Declares the implementation classes behind the access-condition wrappers. An access permission
 * edits its own element directly as values are set. The use statement and the access conditions
 * each keep an unread remainder in TPartElements and own their sub-parts, building their element
 * on demand and caching it. A change travels upward through Changed, from permission to use
 * statement, to access conditions, to the study description. The use statement serves as link and
 * contacts manager for its children; the access conditions serve as link manager for theirs.
 */
#pragma once

#include "kvtstat/docs/AccessConditions.h"
#include "kvtstat/docs/Contacts.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/LinkManager.h"

#include <array>
#include <memory>
#include <string>

namespace KVTstat {

class TStudyDescriptionImpl;

// Reads nothing and builds nothing: the setters write into the element,
// which is what the use statement copies.
class TAccessPermissionsImpl {
public:
    explicit TAccessPermissionsImpl(TUseStatementImpl* owner);
    // Takes the element over on success.
    TAccessPermissionsImpl(TUseStatementImpl* owner, XML::TElement* element);
    ~TAccessPermissionsImpl();
    TAccessPermissionsImpl(const TAccessPermissionsImpl&) = delete;
    TAccessPermissionsImpl& operator=(const TAccessPermissionsImpl&) = delete;

    void SetText(const TUnicode& text);
    void SetRequired(bool required);
    void SetFormNumber(const TUnicode& number);
    void SetURI(const TUnicode& uri);

    bool HasContent() const;
    // The element itself, owned by the part.
    XML::TElement* GetElement() { return MElement.get(); }
    void Changed();

private:
    [[noreturn]] static void InvalidOp(const std::string& message);

    // A null owner is allowed by Changed, which then notifies nobody.
    TUseStatementImpl* MOwner = nullptr;
    std::unique_ptr<XML::TElement> MElement;
    // MText, MFormNumber and MURI hold the last values set, which the setters compare against;
    // they start empty.
    TUnicode MText;
    // True matches an element without a "Required" attribute.
    bool MRequired = true;
    TUnicode MFormNumber;
    TUnicode MURI;
};

class TUseStatementImpl : public TLinkManager, public TContactsManager {
public:
    // The linked-text children other than the restrictions, in the order of
    // reading and writing after the contacts.
    enum TText { CitationReq, DepositReq, Conditions, Disclaimer, TextCount };

    explicit TUseStatementImpl(TAccessConditionsImpl* owner);
    // Takes the element over on success.
    TUseStatementImpl(TAccessConditionsImpl* owner, XML::TElement* element);
    ~TUseStatementImpl() override;
    TUseStatementImpl(const TUseStatementImpl&) = delete;
    TUseStatementImpl& operator=(const TUseStatementImpl&) = delete;

    TAccessPermissions& GetConfidentialityDeclaration() { return *MConfidentialityDeclaration; }
    TAccessPermissions& GetSpecialPermissions() { return *MSpecialPermissions; }
    void SetRestrictions(const TLinkedText& text);
    TContacts& GetContacts() { return *MContacts; }
    void SetText(TText field, const TLinkedText& text);

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    TAccessConditionsImpl* MOwner = nullptr;
    // Holds the source remainder and the cached built element.
    TPartElements MElements;
    std::unique_ptr<TAccessPermissions> MConfidentialityDeclaration;
    std::unique_ptr<TAccessPermissions> MSpecialPermissions;
    std::unique_ptr<TLinkedText> MRestrictions;
    std::unique_ptr<TContacts> MContacts;
    // Indexed by TText, from CitationReq up to TextCount.
    std::array<std::unique_ptr<TLinkedText>, TextCount> MTexts;
};

class TAccessConditionsImpl : public TLinkManager {
public:
    explicit TAccessConditionsImpl(TStudyDescriptionImpl* owner);
    // Takes the element over on success.
    TAccessConditionsImpl(TStudyDescriptionImpl* owner, XML::TElement* element);
    ~TAccessConditionsImpl() override;
    TAccessConditionsImpl(const TAccessConditionsImpl&) = delete;
    TAccessConditionsImpl& operator=(const TAccessConditionsImpl&) = delete;

    TAvailability& GetAvailability() { return *MAvailability; }
    TUseStatement& GetUseStatement() { return *MUseStatement; }
    void SetNotes(const TLinkedText& notes);

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    TStudyDescriptionImpl* MOwner = nullptr;
    TPartElements MElements;
    std::unique_ptr<TAvailability> MAvailability;
    std::unique_ptr<TUseStatement> MUseStatement;
    // Written last in the built element, after the availability and use statement.
    std::unique_ptr<TLinkedText> MNotes;
};

} // namespace KVTstat
