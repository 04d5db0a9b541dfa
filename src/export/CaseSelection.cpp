/*
 * Evaluates a case selection against the current case of the current export. A simpleRel tests one
 * value against a bound or an inclusive range. A VarRelation fetches the named variable's value
 * through NumericValue or TextValue and accepts it if any of its tests does. An Expression
 * combines Relations strictly left to right by their links. CaseSelection holds the state: it
 * throws until an expression is set, and selects every case when none is active.
 */
#include "export/CaseSelection.h"

#include "export/Export.h"
#include "foundation/Unicode.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/variables/Variable.h"

#include <algorithm>
#include <cmath>

#include <strings.h>

namespace CaseSelect {

namespace {

// Text values are cut to this many bytes before any comparison.
constexpr std::size_t MaxTextLength = 299;

// Operator codes: 1 equal, 2 not equal, 3 less, 4 less or equal, 5 greater, 6 greater or equal.
// Any other code rejects.
bool Compare(std::int32_t op, int order) {
    switch (op) {
    case 1: return order == 0;
    case 2: return order != 0;
    case 3: return order < 0;
    case 4: return order <= 0;
    case 5: return order > 0;
    case 6: return order >= 0;
    default: return false;
    }
}

int Order(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

// Text compares ignoring ASCII case, so "abc" equals "ABC".
int Order(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()); }

template <class T>
bool Test(const simpleRel& test, const T& value, const T& low, const T& high) {
    // A range includes both bounds. Op 1 accepts inside and op 2 accepts outside; for instance,
    // Low 1 and High 5 put 5 inside. Any other op rejects.
    if (test.IsRange) {
        const bool inside = Order(low, value) <= 0 && Order(value, high) <= 0;
        return test.Op == 1 ? inside : test.Op == 2 ? !inside : false;
    }
    return Compare(test.Op, Order(value, low));
}

// The variable index of the named variable in the current export, or -1.
int CurrentIndex(const std::string& name, KVTstatExport::EXPORT*& exporter) {
    exporter = KVTstatExport::EXPORT::CurrentExport();
    if (!exporter)
        return -1;
    return static_cast<int>(exporter->VariableNumber(name)) - 1;
}

} // namespace

bool simpleRel::Accepts(double value) const { return Test<double>(*this, value, Low, High); }

bool simpleRel::Accepts(const std::string& text) const { return Test<std::string>(*this, text, LowText, HighText); }

bool VarRelation::Evaluate() const {
    if (IsNumeric) {
        const double value = NumericValue(VarName);
        // A missing value fails every test, so the relation is false.
        if (value == MissingValue)
            return false;
        for (const simpleRel& test : Tests)
            if (test.Accepts(value))
                return true;
        return false;
    }
    const std::string text = TextValue(VarName);
    for (const simpleRel& test : Tests)
        if (test.Accepts(text))
            return true;
    return false;
}

bool Relation::Evaluate() const { return Sub ? Sub->Evaluate() : Test.Evaluate(); }

bool Expression::Evaluate() const {
    // Starts true, so a first relation linked by AND or OR gives its own value.
    bool result = true;
    // Every relation is evaluated, without a short cut, strictly left to right.
    for (const Relation& relation : Relations) {
        const bool value = relation.Evaluate();
        switch (relation.Link) {
        case 1: result = value; break;
        case 2: result = result && value; break;
        case 3: result = result || value; break;
        default: break;
        }
    }
    return result;
}

// Only the text is stored; the state stays not compiled, so IsSelected throws until SetExpression
// supplies an expression.
bool CaseSelection::Parse(const std::string& text) {
    MText = text;
    MState = NOT_COMPILED;
    MActive = true;
    return true;
}

void CaseSelection::SetExpression(Expression expression) {
    MExpression = std::move(expression);
    MState = COMPILED;
    MActive = true;
}

bool CaseSelection::IsSelected(std::uint32_t) const {
    switch (MState) {
    case NONE: return true;
    case NOT_COMPILED: throw KVTstatExport::ExcInfo(2, "Case selection not intialized for validation");
    // A compiled expression with no relations selects no case.
    default: return !MExpression.Relations.empty() && MExpression.Evaluate();
    }
}

double NumericValue(const std::string& name) {
    KVTstatExport::EXPORT* exporter = nullptr;
    // VariableNumber counts from 1, and its 0 for an unknown name becomes -1 here; a case number
    // of 0 means there is no current case.
    const int index = CurrentIndex(name, exporter);
    if (index < 0 || exporter->GetCaseNumber() == 0)
        return KVTstat::SysMissValue;
    KVTstat::TDataset& dataset = *exporter->Dataset();
    if (!dataset.IsNumericVariable(index))
        return KVTstat::SysMissValue;
    const double value = dataset.GetNumericVariable(index)->GetValue(static_cast<int>(exporter->GetCaseNumber()) - 1);
    // Infinities and NaN are reported as system missing, like values of unknown or non-numeric
    // variables.
    return std::isfinite(value) ? value : KVTstat::SysMissValue;
}

std::string TextValue(const std::string& name) {
    KVTstatExport::EXPORT* exporter = nullptr;
    const int index = CurrentIndex(name, exporter);
    if (index < 0 || exporter->GetCaseNumber() == 0)
        return "";
    KVTstat::TDataset& dataset = *exporter->Dataset();
    const int caseIndex = static_cast<int>(exporter->GetCaseNumber()) - 1;
    std::string text;
    switch (dataset.GetVariableType(index)) {
    case KVTstat::TVariable::FIXED_STRING: text = dataset.GetFixedStringVariable(index)->GetValue(caseIndex); break;
    case KVTstat::TVariable::DYNAMIC_STRING:
        text = dataset.GetDynamicStringVariable(index)->GetValue(caseIndex);
        break;
    case KVTstat::TVariable::DATE: text = dataset.GetDateVariable(index)->GetValue(caseIndex).ToString(); break;
    // Other variable types give "", which can still match tests on empty text.
    default: break;
    }
    return text.substr(0, std::min(text.size(), MaxTextLength));
}

} // namespace CaseSelect
