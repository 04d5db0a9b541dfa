/*
 * Reads and writes dates that sit as a Date child inside a named wrapper element.
 */
#include "study/docs/DocumentationValues.h"

#include "foundation/XmlDocument.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

Utils::TDate ReadWrappedDate(XML::TElement& parent, const std::string& wrapper) {
    if (!parent.HasElement(wrapper))
        return Utils::TDate();
    Utils::TDate date = ReadDate(parent.GetElement(wrapper), "Date", true);
    // The wrapper is removed after reading, so the clone built from the source does not hold it a
    // second time.
    parent.RemoveElement(wrapper);
    return date;
}

void InsertWrappedDate(XML::TElement& parent, const std::string& wrapper, const Utils::TDate& date) {
    if (date.HasYear())
        InsertDate(parent.AddElement(wrapper), "Date", date);
}

} // namespace DravonoImpl
