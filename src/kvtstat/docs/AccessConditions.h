#pragma once

#include "foundation/Unicode.h"

namespace KVTstat {

class TAccessConditionsImpl;
class TUseStatementImpl;
class TAccessPermissionsImpl;
class TAvailability;
class TContacts;
class TLinkedText;

// One access permission, element "AccessPerm": a text, whether it is
// required, a form number and a URI. Every value goes into the element as it
// is set.
class TAccessPermissions {
public:
    explicit TAccessPermissions(TAccessPermissionsImpl* impl);
    ~TAccessPermissions();
    TAccessPermissions(const TAccessPermissions&) = delete;
    TAccessPermissions& operator=(const TAccessPermissions&) = delete;

    void SetText(const TUnicode& text);
    void SetRequired(bool required);
    void SetFormNumber(const TUnicode& number);
    void SetURI(const TUnicode& uri);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TAccessPermissionsImpl* MImpl;
};

// The conditions of use, element "UseStmt": confidentiality declaration,
// special permissions, restrictions, contacts, citation and deposit
// requirements, conditions and disclaimer.
class TUseStatement {
public:
    explicit TUseStatement(TUseStatementImpl* impl);
    ~TUseStatement();
    TUseStatement(const TUseStatement&) = delete;
    TUseStatement& operator=(const TUseStatement&) = delete;

    TAccessPermissions& GetConfidentialityDeclaration();
    TAccessPermissions& GetSpecialPermissions();
    void SetRestrictions(const TLinkedText& text);
    TContacts& GetContacts();
    void SetCitationRequirement(const TLinkedText& text);
    void SetDepositRequirement(const TLinkedText& text);
    void SetConditions(const TLinkedText& text);
    void SetDisclaimer(const TLinkedText& text);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TUseStatementImpl* MImpl;
};

// Under which conditions the data may be obtained and used, element
// "AccessConditions" in the study description.
class TAccessConditions {
public:
    explicit TAccessConditions(TAccessConditionsImpl* impl);
    ~TAccessConditions();
    TAccessConditions(const TAccessConditions&) = delete;
    TAccessConditions& operator=(const TAccessConditions&) = delete;

    TAvailability& GetAvailability();
    TUseStatement& GetUseStatement();
    void SetNotes(const TLinkedText& notes);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TAccessConditionsImpl* MImpl;
};

} // namespace KVTstat
