#pragma once

// What a peer read, from the CSV file it wrote: one line "name=value,value"
// per column, numbers in %g, so that a test sees which values stand under
// which name. Fields hold no commas; quotes around them are dropped.

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

inline std::string NamedColumns(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string>& row = rows.emplace_back();
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');) {
            if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
                field = field.substr(1, field.size() - 2);
            row.push_back(field);
        }
    }
    std::string text;
    for (std::size_t column = 0; !rows.empty() && column < rows[0].size(); ++column) {
        text += rows[0][column] + "=";
        for (std::size_t r = 1; r < rows.size(); ++r) {
            std::string value = column < rows[r].size() ? rows[r][column] : "";
            try {
                std::size_t used = 0;
                const double number = std::stod(value, &used);
                char shown[32];
                std::snprintf(shown, sizeof shown, "%g", number);
                if (used == value.size())
                    value = shown;
            } catch (const std::exception&) {
            }
            text += (r > 1 ? "," : "") + value;
        }
        text += "\n";
    }
    return text;
}
