#pragma once

// Studies of one dataset written by the study-file writer, opened read-only,
// for the statistics, the cache and the statistics page.

#include "study/VariableFixture.h"
#include "study/variables/Missing.h"
#include "views/statistics/Statistics.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

inline constexpr double SM = StudyWriter::SysMissing;

class StatisticsTest : public VariableTest {
public:
    // A numeric variable of doubles with those case values.
    static StudyWriter::TNumericVariable& AddNumeric(TWriterStudy& study, std::uint32_t id, std::vector<double> values) {
        std::string name = "V" + std::to_string(id);
        auto& variable = Data(study).Add(Numeric(id, std::u16string(name.begin(), name.end())));
        variable.SetValues(std::move(values));
        return variable;
    }

    // The ExtVarInf element of a variable weighted by weightIDs, with the
    // StatOptions attributes given.
    static StudyWriter::TBlock ExtInfo(const std::vector<int>& weightIDs, const std::string& statOptions = "") {
        std::string xml = "<ExtVarInf>";
        if (!weightIDs.empty()) {
            xml += "<Weighting><Vars>";
            for (int id : weightIDs)
                xml += "<Var ID=\"" + std::to_string(id) + "\"/>";
            xml += "</Vars></Weighting>";
        }
        if (!statOptions.empty())
            xml += "<StatOptions " + statOptions + "/>";
        return StudyWriter::XmlBlock(xml + "</ExtVarInf>");
    }

    static StudyWriter::TBlock CategoriesOf(const std::vector<std::pair<std::string, std::string>>& valueLabels) {
        std::string xml = "<Categories>";
        for (const auto& [value, label] : valueLabels)
            xml += "<Category Value=\"" + value + "\" Label=\"" + label + "\"/>";
        return StudyWriter::XmlBlock(xml + "</Categories>");
    }

    Dravono::TNumericVar& NumericVar(int id) { return MStudy->GetDatasetAtIndex(0).GetNumericVar(id); }
};

// A row of a frequency table, compared field by field (NaN equal to NaN).
struct TRow {
    std::string Value;  // the value as text: the number, "SM" or the text
    std::string Label;
    double N;
    double WN;
    bool Missing;

    friend bool operator==(const TRow& a, const TRow& b) {
        return a.Value == b.Value && a.Label == b.Label && a.N == b.N && a.WN == b.WN && a.Missing == b.Missing;
    }
    friend std::ostream& operator<<(std::ostream& out, const TRow& row) {
        return out << "{" << row.Value << ", \"" << row.Label << "\", N " << row.N << ", WN " << row.WN
                   << (row.Missing ? ", missing" : "") << "}";
    }
};

inline std::string ValueText(const Statistics::TCategoryFrequency& row) {
    if (row.IsText)
        return row.Text.GetValue();
    if (IsSysMissing(row.Value))
        return "SM";
    if (std::isnan(row.Value))
        return "NaN";
    std::ostringstream text;
    text << row.Value;
    return text.str();
}

inline std::vector<TRow> Rows(const Statistics::TCategoryStatistics& table) {
    std::vector<TRow> rows;
    for (const auto& row : table.Frequencies)
        rows.push_back({ValueText(row), row.Label.GetValue(), row.N, static_cast<double>(row.WN), row.Missing});
    return rows;
}

inline double D(const Statistics::TFigure& value) { return value.ToDouble(); }
