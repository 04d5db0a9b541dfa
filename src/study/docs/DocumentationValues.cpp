#include "study/docs/DocumentationValues.h"

#include "foundation/StringUtils.h"
#include "foundation/XmlDocument.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

bool StoreIfDiffers(TUnicode& member, const TUnicode& value) {
    if (!StringsDiffer(member.GetValue(), value.GetValue()))
        return false;
    member = value;
    return true;
}

bool StoreIfDiffers(Utils::TDate& member, const Utils::TDate& value) {
    if (!(member != value))
        return false;
    member = value;
    return true;
}

Utils::TDate ReadWrappedDate(XML::TElement& parent, const std::string& wrapper) {
    if (!parent.HasElement(wrapper))
        return Utils::TDate();
    Utils::TDate date = ReadDate(parent.GetElement(wrapper), "Date", true);
    parent.RemoveElement(wrapper);
    return date;
}

void InsertWrappedDate(XML::TElement& parent, const std::string& wrapper, const Utils::TDate& date) {
    if (date.HasYear())
        InsertDate(parent.AddElement(wrapper), "Date", date);
}

} // namespace DravonoImpl
