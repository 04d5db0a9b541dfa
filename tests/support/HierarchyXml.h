#pragma once

// A Categories element written from a short list, for tables of hierarchies.

#include <sstream>
#include <string>

// Categories "value" or "value:parent", separated by blanks, in that order.
inline std::string HierarchyXml(const std::string& spec) {
    std::istringstream in(spec);
    std::string xml = "<Categories>", item;
    while (in >> item) {
        const auto colon = item.find(':');
        xml += "<Category Value=\"" + item.substr(0, colon) + "\"";
        if (colon != std::string::npos)
            xml += " Parent=\"" + item.substr(colon + 1) + "\"";
        xml += "/>";
    }
    return xml + "</Categories>";
}

// The message of a hierarchy refused at that value for a cycle.
inline std::string CycleAt(const std::string& value) {
    return "Value='" + value + "' appeared more than once in the same branch. Cycle in the hierarchy.";
}
