/*
 * Makes each variable handle a pure forwarder. Every accessor passes its call to the common part
 * held by TVariable or to the kind's part held by the subclass, and adds no checks or state. The
 * SetIndex overrides alone call both parts, the common part first, returning the kind's result. A
 * numeric handle's GetMeasure answers from the numeric part, while its SetGeographical goes to the
 * common part. Destructors are defaulted, so the unique_ptr members delete the parts.
 */
#include "kvtstat/variables/Variable.h"

#include "kvtstat/variables/DateVariableImpl.h"
#include "kvtstat/variables/DynamicStringVariableImpl.h"
#include "kvtstat/variables/FixedStringVariableImpl.h"
#include "kvtstat/variables/NumericVariableImpl.h"
#include "kvtstat/variables/StoredRun.h"
#include "kvtstat/variables/VariableImpl.h"

namespace KVTstat {

// ---------------------------------------------------------------- TVariable

TVariable::TVariable(TVariableImpl* common) : MCommon(common) {}
// Defaulted here, where VariableImpl.h makes the common part a complete type, so the unique_ptr
// can delete it.
TVariable::~TVariable() = default;

void TVariable::SetName(const std::string& name) { MCommon->SetName(name); }
void TVariable::SetLabel(const std::string& label) { MCommon->SetLabel(label); }
void TVariable::SetDocumentation(const TVariableDocumentation& documentation) {
    MCommon->SetDocumentation(documentation);
}
std::string TVariable::GetName() const { return MCommon->GetName(); }
TVariableDocumentation& TVariable::GetDocumentation() { return MCommon->GetDocumentation(); }
const TVariableDocumentation& TVariable::GetDocumentation() const { return MCommon->GetDocumentation(); }
std::string TVariable::GetLabel() const { return MCommon->GetLabel(); }
// The base answer from the common part; TNumericVariable overrides it.
int TVariable::GetMeasure() const { return MCommon->GetMeasure(); }
// Returns whatever the common part returns; each kind's override below calls this first.
int TVariable::SetIndex(int index) { return MCommon->SetIndex(index); }
// The common part's int is cast directly onto TType, so 0 to 3 name NUMERIC to DATE.
TVariable::TType TVariable::GetType() const { return static_cast<TType>(MCommon->GetType()); }
void TVariable::SetRecord(int record) { MCommon->SetRecord(record); }
int TVariable::GetRecord() const { return MCommon->GetRecord(); }
void TVariable::SetStartPos(int position) { MCommon->SetStartPos(position); }
int TVariable::GetStartPos() const { return MCommon->GetStartPos(); }
void TVariable::SetWidth(int width) { MCommon->SetWidth(width); }
int TVariable::GetWidth() const { return MCommon->GetWidth(); }
void TVariable::SetFormatCode(int code) { MCommon->SetFormatCode(code); }
int TVariable::GetFormatCode() const { return MCommon->GetFormatCode(); }
void TVariable::SetWeighting(const std::set<std::string>& names) { MCommon->SetWeighting(names); }
std::set<std::string> TVariable::GetWeighting() const { return MCommon->GetWeighting(); }
void TVariable::SetValueColWidth(int width) { MCommon->SetValueColWidth(width); }
void TVariable::SetLabelColWidth(int width) { MCommon->SetLabelColWidth(width); }
int TVariable::GetValueColWidth() const { return MCommon->GetValueColWidth(); }
int TVariable::GetLabelColWidth() const { return MCommon->GetLabelColWidth(); }
void TVariable::SetTimeDimension(bool value) { MCommon->SetTimeDimension(value); }
// A reference into the common part's options; the handle keeps no copy of its own.
TStatisticsOptions& TVariable::GetStatisticsOptions() { return MCommon->GetStatisticsOptions(); }

// ---------------------------------------------------------------- TNumericVariable

TNumericVariable::TNumericVariable(TVariableImpl* common, TNumericVariableImpl* numeric)
    : TVariable(common), MNumeric(numeric) {}
// The numeric part is destroyed here, before the base destructor destroys the common part.
TNumericVariable::~TNumericVariable() = default;

// Overrides the common answer, so a call through a TVariable reference to a numeric variable reads
// the numeric part's measure.
int TNumericVariable::GetMeasure() const { return MNumeric->GetMeasure(); }
TCategories& TNumericVariable::GetCategories() { return MNumeric->GetCategories(); }
const TCategories& TNumericVariable::GetCategories() const { return MNumeric->GetCategories(); }
void TNumericVariable::SetGeographical(bool value) { GetCommonImpl().SetGeographical(value); }
// Reaches the level descriptions through the categories and sets the map of level -1.
void TNumericVariable::SetGeoMap(const TGeoMap& map) { MNumeric->GetCategories().GetLevelDescriptions().SetGeoMap(-1, map); }
// The common part's return value is discarded; only the numeric part's result reaches the caller.
int TNumericVariable::SetIndex(int index) {
    TVariable::SetIndex(index);
    return MNumeric->SetIndex(index);
}
void TNumericVariable::SetMeasure(int measure) { MNumeric->SetMeasure(measure); }
// Bounds pass through unchanged; clearing with the system-missing value is done in the numeric
// part.
void TNumericVariable::SetMin(double min) { MNumeric->SetMin(min); }
double TNumericVariable::GetMin() const { return MNumeric->GetMin(); }
void TNumericVariable::SetMax(double max) { MNumeric->SetMax(max); }
double TNumericVariable::GetMax() const { return MNumeric->GetMax(); }
void TNumericVariable::SetDecimals(int decimals) { MNumeric->SetDecimals(decimals); }
int TNumericVariable::GetDecimals() const { return MNumeric->GetDecimals(); }
void TNumericVariable::SetImplicitDecimals(bool implicit) { MNumeric->SetImplicitDecimals(implicit); }
bool TNumericVariable::GetImplicitDecimals() const { return MNumeric->GetImplicitDecimals(); }
void TNumericVariable::SetMissing(int index, const TMissing& missing) { MNumeric->SetMissing(index, missing); }
TMissing TNumericVariable::GetMissing(int index) const { return MNumeric->GetMissing(index); }
bool TNumericVariable::IsMissing(double value) const { return MNumeric->IsMissing(value); }
double TNumericVariable::GetValue(int index) const { return MNumeric->GetValue(index); }
void TNumericVariable::SetValue(int index, double value) { MNumeric->SetValue(index, value); }
// Starts at case 0; the overload below starts at First.
void TNumericVariable::SetValues(const std::vector<double>& values) { MNumeric->SetValues(0, values); }
void TNumericVariable::SetValues(int first, const std::vector<double>& values) { MNumeric->SetValues(first, values); }
void TNumericVariable::GetValues(int first, int last, std::vector<double>& values) const {
    MNumeric->GetValues(first, last, values);
}

void TNumericVariable::GetStoredRun(int first, int last, TStoredRun& run) const {
    MNumeric->GetStoredRun(first, last, run);
}

// Returned by value from the numeric part.
TStoredColumn TNumericVariable::GetStoredColumn() const { return MNumeric->GetStoredColumn(); }

int TNumericVariable::GetDataType() const { return MNumeric->GetDataType(); }

// ---------------------------------------------------------------- TFixedStringVariable

TFixedStringVariable::TFixedStringVariable(TVariableImpl* common, TFixedStringVariableImpl* fixed)
    : TVariable(common), MFixed(fixed) {}
// The fixed-string part is destroyed before the common part.
TFixedStringVariable::~TFixedStringVariable() = default;

// The common part's result is discarded; the fixed-string part's is returned.
int TFixedStringVariable::SetIndex(int index) {
    TVariable::SetIndex(index);
    return MFixed->SetIndex(index);
}
int TFixedStringVariable::GetLength() const { return MFixed->GetLength(); }
int TFixedStringVariable::GetBytes() const { return MFixed->GetBytes(); }
TCategories& TFixedStringVariable::GetCategories() { return MFixed->GetCategories(); }
const TCategories& TFixedStringVariable::GetCategories() const { return MFixed->GetCategories(); }
void TFixedStringVariable::SetMissing(int index, const TStringMissing& missing) { MFixed->SetMissing(index, missing); }
void TFixedStringVariable::SetMissingAsIs(int index, const TStringMissing& missing) {
    MFixed->SetMissingAsIs(index, missing);
}
TStringMissing TFixedStringVariable::GetMissing(int index) const { return MFixed->GetMissing(index); }
std::string TFixedStringVariable::GetValue(int index) const { return MFixed->GetValue(index); }
void TFixedStringVariable::SetValue(int index, const std::string& value) { MFixed->SetValue(index, value); }
// Writes from case 0, like the numeric handle.
void TFixedStringVariable::SetValues(const std::vector<std::string>& values) { MFixed->SetValues(0, values); }
// Writes the values to consecutive cases starting at First.
void TFixedStringVariable::SetValues(int first, const std::vector<std::string>& values) {
    MFixed->SetValues(first, values);
}

// ---------------------------------------------------------------- TDynamicStringVariable

TDynamicStringVariable::TDynamicStringVariable(TVariableImpl* common, TDynamicStringVariableImpl* dynamic)
    : TVariable(common), MDynamic(dynamic) {}
// The dynamic-string part is destroyed before the common part.
TDynamicStringVariable::~TDynamicStringVariable() = default;

// The common part's result is discarded; the dynamic-string part's is returned.
int TDynamicStringVariable::SetIndex(int index) {
    TVariable::SetIndex(index);
    return MDynamic->SetIndex(index);
}
std::string TDynamicStringVariable::GetValue(int index) const { return MDynamic->GetValue(index); }
void TDynamicStringVariable::SetValues(const std::vector<std::string>& values) { MDynamic->SetValues(0, values); }
// Writes the values to consecutive cases starting at First.
void TDynamicStringVariable::SetValues(int first, const std::vector<std::string>& values) {
    MDynamic->SetValues(first, values);
}

// ---------------------------------------------------------------- TDateVariable

TDateVariable::TDateVariable(TVariableImpl* common, TDateVariableImpl* date) : TVariable(common), MDate(date) {}
// The date part is destroyed before the common part.
TDateVariable::~TDateVariable() = default;

// The common part's result is discarded; the date part's is returned.
int TDateVariable::SetIndex(int index) {
    TVariable::SetIndex(index);
    return MDate->SetIndex(index);
}
void TDateVariable::SetMin(const TDate& min) { MDate->SetMin(min); }
TDate TDateVariable::GetMin() const { return MDate->GetMin(); }
void TDateVariable::SetMax(const TDate& max) { MDate->SetMax(max); }
TDate TDateVariable::GetMax() const { return MDate->GetMax(); }
TDate TDateVariable::GetValue(int index) const { return MDate->GetValue(index); }
void TDateVariable::SetValue(int index, const TDate& value) { MDate->SetValue(index, value); }

} // namespace KVTstat
