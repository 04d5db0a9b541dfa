#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The selection of the cases an export writes: relations over the values of
// named variables of the current case, joined left to right by AND and OR.
//
// There is no selection language: Parse keeps the text and marks the selection
// as not compiled, and testing a case against it throws ExcInfo 2. A compiled
// expression (State COMPILED) can be built directly; its values are read
// through the current export (KVTstatExport::EXPORT::GetCurrent).
namespace CaseSelect {

// One test of a value: for a single value Op 1 =, 2 <>, 3 <, 4 <=, 5 >, 6 >=;
// for a range 1 inside, 2 outside (both ends included in the range).
struct simpleRel {
    std::int32_t Op = 0;
    bool IsRange = false;
    double Low = 0;
    double High = 0;
    std::string LowText;
    std::string HighText;

    bool Accepts(double value) const;
    // Texts compare without regard to case.
    bool Accepts(const std::string& text) const;
};

// The tests of one variable's value; true when any test accepts it. A numeric
// value equal to MissingValue passes no test.
struct VarRelation {
    std::string VarName;
    std::vector<simpleRel> Tests;
    bool IsNumeric = true;
    double MissingValue = 0;

    bool Evaluate() const;
};

struct Expression;

// Link: 1 starts the expression, 2 AND, 3 OR; other values count for nothing.
struct Relation {
    std::int32_t Link = 1;
    VarRelation Test;
    std::unique_ptr<Expression> Sub; // when present, its value replaces Test's

    bool Evaluate() const;
};

// Relations combined strictly from left to right; grouping is nesting.
struct Expression {
    std::vector<Relation> Relations;

    bool Evaluate() const;
};

class CaseSelection {
public:
    enum TState : std::int32_t { NONE = 0, NOT_COMPILED = 1, COMPILED = 2 };

    // Keeps the text and activates the selection; always true. The text is not compiled.
    bool Parse(const std::string& text);
    bool IsActive() const { return MActive; }
    // Whether the case with that 1-based number is selected; throws ExcInfo 2
    // while the selection is not compiled.
    bool IsSelected(std::uint32_t caseNumber) const;

    // Installs a compiled expression and activates the selection.
    void SetExpression(Expression expression);
    TState GetState() const { return MState; }
    const std::string& GetText() const { return MText; }

private:
    TState MState = NONE;
    bool MActive = false;
    Expression MExpression;
    std::string MText;
};

// The values of the current case as the selection reads them: the numeric
// value of the named variable (system-missing when it is missing, not numeric
// or there is no export), and its text (at most 299 characters; empty for a
// numeric variable).
double NumericValue(const std::string& name);
std::string TextValue(const std::string& name);

} // namespace CaseSelect
