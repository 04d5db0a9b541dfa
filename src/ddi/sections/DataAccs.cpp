/*
 * Writes the access conditions of the study description as a "dataAccs" element. It holds the
 * availability with its storage places, the use statement with its permissions, contacts and
 * requirements, and then the notes. Each wrapper element is added only when its model object
 * reports content. The order of the calls fixes the order of the child elements in the document.
 */
#include "ddi/sections/DataAccs.h"

#include "ddi/CitationWriter.h"
#include "ddi/ElementWriters.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlElement.h"
#include "study/docs/AccessConditions.h"
#include "study/docs/AccessPermissions.h"
#include "study/docs/Availability.h"
#include "study/docs/UseStatement.h"

namespace DDI {

namespace {

// Adds one "accsPlac" per storage location in index order, each with its "URI" attribute only when
// that value is set.
void WriteAccsPlac(XML::TElement& parent, const Dravono::TStorageLocations& locations) {
    for (int i = 0; i < locations.Count(); ++i) {
        const Dravono::TStorageLocation location = locations.Get(i);
        XML::TElement* element = AddTextElement(parent, "accsPlac", location.Name);
        AddAttributeIfSet(*element, "URI", location.URI);
    }
}

void WriteSetAvail(XML::TElement& parent, const Dravono::TAvailability& availability) {
    if (!availability.HasContent())
        return;
    XML::TElement* setAvail = parent.AddElement("setAvail");
    // The "media" attribute is set before any child is added. Every child is then written only
    // when its own text has content.
    AddAttributeIfSet(*setAvail, "media", availability.GetMedia());
    WriteAccsPlac(*setAvail, availability.GetStorageLocations());
    WriteLinkedText(*setAvail, "origArch", availability.GetOriginatingArchive());
    WriteLinkedText(*setAvail, "avlStatus", availability.GetStatus());
    WriteLinkedText(*setAvail, "collSize", availability.GetExtent());
    WriteLinkedText(*setAvail, "complete", availability.GetCompleteness());
    WriteLinkedText(*setAvail, "fileQnty", availability.GetFileCount());
    WriteLinkedText(*setAvail, "notes", availability.GetNotes());
}

void WriteAccessPermission(XML::TElement& parent, const char* name, const Dravono::TAccessPermissions& permission) {
    if (!permission.HasContent())
        return;
    // Trailing whitespace is trimmed from the permission text. "required" is always written, as
    // "yes" or "no", because it comes from a boolean.
    XML::TElement* element = AddTextElement(parent, name, TUnicode(TrimRight(permission.GetText().GetValue())));
    element->AddAttribute("required", permission.GetRequired() ? "yes" : "no");
    AddAttributeIfSet(*element, "formNo", permission.GetFormNumber());
    AddAttributeIfSet(*element, "URI", permission.GetURI());
}

void WriteUseStmt(XML::TElement& parent, const Dravono::TUseStatement& use) {
    if (!use.HasContent())
        return;
    XML::TElement* useStmt = parent.AddElement("useStmt");
    // "confDec" comes before "specPerm", and both come before the restrictions and contacts.
    WriteAccessPermission(*useStmt, "confDec", use.GetConfidentialityDeclaration());
    WriteAccessPermission(*useStmt, "specPerm", use.GetSpecialPermissions());
    WriteLinkedText(*useStmt, "restrctn", use.GetRestrictions());
    WriteContacts(*useStmt, use.GetContacts());
    WriteLinkedText(*useStmt, "citReq", use.GetCitationRequirement());
    WriteLinkedText(*useStmt, "deposReq", use.GetDepositRequirement());
    WriteLinkedText(*useStmt, "conditions", use.GetConditions());
    WriteLinkedText(*useStmt, "disclaimer", use.GetDisclaimer());
}

} // namespace

// When the conditions have no content, the stdyDscr element is left untouched.
void WriteDataAccs(const Dravono::TAccessConditions& conditions, XML::TElement& stdyDscr) {
    if (!conditions.HasContent())
        return;
    XML::TElement* dataAccs = stdyDscr.AddElement("dataAccs");
    WriteSetAvail(*dataAccs, conditions.GetAvailability());
    WriteUseStmt(*dataAccs, conditions.GetUseStatement());
    // The notes follow "setAvail" and "useStmt", so they are the last child of "dataAccs".
    WriteLinkedText(*dataAccs, "notes", conditions.GetNotes());
}

} // namespace DDI
