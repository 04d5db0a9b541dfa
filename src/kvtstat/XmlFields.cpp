#include "kvtstat/XmlFields.h"

#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "kvtstat/Errors.h"

namespace KVTstat {

namespace {

bool ReadPart(const XML::TElement& child, const char* name, int& value) {
    return TypeConversion::TryFromString<int>(child.GetAttribute(TName(name))->GetValue().GetValue(), value);
}

} // namespace

TDate ReadDate(XML::TElement& element, const std::string& name, bool remove) {
    if (!element.HasElement(TName(name)))
        return TDate();
    XML::TElement* child = element.GetElement(TName(name));
    // Any part that is no decimal integer or that the date refuses gives the empty date.
    auto read = [child]() -> TDate {
        TDate date;
        int value = 0;
        if (child->HasAttribute(TName("y"))) {
            if (!ReadPart(*child, "y", value))
                return TDate();
            date.SetYear(value);
        }
        if (child->HasAttribute(TName("m"))) {
            if (!ReadPart(*child, "m", value))
                return TDate();
            date.SetMonth(value);
            if (child->HasAttribute(TName("d"))) {
                if (!ReadPart(*child, "d", value))
                    return TDate();
                date.SetDay(value);
            }
        }
        return date;
    };
    TDate date;
    try {
        date = read();
    } catch (const EDatasetError&) {
        date = TDate();
    }
    if (remove)
        element.RemoveElement(child);
    return date;
}

TDate ReadDate(XML::TElement& element) {
    return ReadDate(element, "Date", true);
}

void InsertDate(XML::TElement& element, const std::string& name, const TDate& date) {
    if (!date.HasYear())
        return;
    XML::TElement* child = element.AddElement(TName(name));
    child->AddAttribute(TName("y"), TAttributeValue(std::to_string(date.GetYear())));
    if (date.HasMonth())
        child->AddAttribute(TName("m"), TAttributeValue(std::to_string(date.GetMonth())));
    if (date.HasDay())
        child->AddAttribute(TName("d"), TAttributeValue(std::to_string(date.GetDay())));
}

void InsertDate(XML::TElement& element, const TDate& date) {
    InsertDate(element, "Date", date);
}

} // namespace KVTstat
