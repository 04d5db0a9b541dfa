#pragma once

#include "foundation/CopyProtected.h"
#include "kvtstat/Date.h"
#include "kvtstat/variables/Missing.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

// The public handles of the variables of a KVTstat dataset. The dataset makes
// each handle on the first access to its variable and owns it; a handle owns
// its implementation parts and forwards every call to one of them. All checks
// and all storage live in the parts.
namespace KVTstat {

class TCategories;
struct TStoredRun;
struct TStoredColumn;
class TGeoMap;
class TVariableDocumentation;
class TStatisticsOptions;

class TVariableImpl;
class TNumericVariableImpl;
class TFixedStringVariableImpl;
class TDynamicStringVariableImpl;
class TDateVariableImpl;

// What every variable offers, stored or not.
class AVariable : public TCopyProtected {
public:
    virtual void SetName(const std::string& name) = 0;
    virtual void SetLabel(const std::string& label) = 0;
    // Copies the given documentation into the variable's own.
    virtual void SetDocumentation(const TVariableDocumentation& documentation) = 0;
    virtual std::string GetName() const = 0;
    virtual std::string GetLabel() const = 0;
    // The variable's documentation, loaded on first use and owned by the variable.
    virtual TVariableDocumentation& GetDocumentation() = 0;
    virtual const TVariableDocumentation& GetDocumentation() const = 0;
    virtual void SetWeighting(const std::set<std::string>& names) = 0;
    virtual std::set<std::string> GetWeighting() const = 0;
};

// A stored variable: the common part of every kind.
class TVariable : public AVariable {
public:
    // The kinds of variable.
    enum TType : int { NUMERIC = 0, FIXED_STRING = 1, DYNAMIC_STRING = 2, DATE = 3 };

    // Takes ownership of the common part; made by the dataset only.
    explicit TVariable(TVariableImpl* common);
    ~TVariable() override;

    void SetName(const std::string& name) override;
    void SetLabel(const std::string& label) override;
    void SetDocumentation(const TVariableDocumentation& documentation) override;
    std::string GetName() const override;
    std::string GetLabel() const override;
    TVariableDocumentation& GetDocumentation() override;
    const TVariableDocumentation& GetDocumentation() const override;
    // The measure code of the record: 1, 2 or 3, any other stored value reads as 0.
    virtual int GetMeasure() const;
    virtual int SetIndex(int index);

    TType GetType() const;

    // Where the values sat in a fixed-column source layout; 2147483647 when not set.
    void SetRecord(int record);
    int GetRecord() const;
    void SetStartPos(int position);
    int GetStartPos() const;
    void SetWidth(int width);
    int GetWidth() const;
    // A one-byte code that the dataset keeps for the writers without reading it.
    void SetFormatCode(int code);
    int GetFormatCode() const;

    // The names of the variable's weight variables: stored numeric variables
    // without weights of their own, other than this one.
    void SetWeighting(const std::set<std::string>& names) override;
    std::set<std::string> GetWeighting() const override;
    // Widths of the value and label columns of a data view, 5 to 1000 (a
    // smaller width is raised to 5); 40 and 90 by default.
    void SetValueColWidth(int width);
    void SetLabelColWidth(int width);
    int GetValueColWidth() const;
    int GetLabelColWidth() const;
    void SetTimeDimension(bool value);
    // Owned by the variable; changed through its setters.
    TStatisticsOptions& GetStatisticsOptions();

    // The common part, for the classes of the dataset module.
    TVariableImpl& GetCommonImpl() const { return *MCommon; }

private:
    std::unique_ptr<TVariableImpl> MCommon;
};

class TNumericVariable : public TVariable {
public:
    TNumericVariable(TVariableImpl* common, TNumericVariableImpl* numeric);
    ~TNumericVariable() override;

    int GetMeasure() const override;
    int SetIndex(int index) override;

    void SetMeasure(int measure);
    // The system-missing value clears a bound.
    void SetMin(double min);
    double GetMin() const;
    void SetMax(double max);
    double GetMax() const;
    // 0 to 16, or 2147483647 when not set.
    void SetDecimals(int decimals);
    int GetDecimals() const;
    void SetImplicitDecimals(bool implicit);
    bool GetImplicitDecimals() const;
    // Slot 0 to 2.
    void SetMissing(int index, const TMissing& missing);
    TMissing GetMissing(int index) const;
    // The system-missing value, or a value that one of the definitions covers.
    bool IsMissing(double value) const;

    // The value labels, loaded on first use.
    TCategories& GetCategories();
    const TCategories& GetCategories() const;
    // The variable's own map: the map of level -1 of its categories' level descriptions.
    void SetGeoMap(const TGeoMap& map);
    void SetGeographical(bool value);

    double GetValue(int index) const;
    void SetValue(int index, double value);
    // Writes the values to the cases from case 0, or from First.
    void SetValues(const std::vector<double>& values);
    void SetValues(int first, const std::vector<double>& values);
    // The values of the cases First to Last, both included, in case order.
    void GetValues(int first, int last, std::vector<double>& values) const;
    // The same cases as the file stores them, decoded by the caller when it
    // uses them (StoredRun.h).
    void GetStoredRun(int first, int last, TStoredRun& run) const;
    // Where those runs lie in the file, for a reader that outlives this handle.
    TStoredColumn GetStoredColumn() const;
    // The TDataType the values are stored in.
    int GetDataType() const;

    TNumericVariableImpl& GetNumericImpl() const { return *MNumeric; }

private:
    std::unique_ptr<TNumericVariableImpl> MNumeric;
};

class TFixedStringVariable : public TVariable {
public:
    TFixedStringVariable(TVariableImpl* common, TFixedStringVariableImpl* fixed);
    ~TFixedStringVariable() override;

    int SetIndex(int index) override;

    // Characters per value, 1 to 255.
    int GetLength() const;
    // Bytes each value takes in the file: its UTF-8 never needs more.
    int GetBytes() const;
    void SetMissing(int index, const TStringMissing& missing);
    // As SetMissing, but the value keeps the blanks around it: a copy of a
    // study keeps the texts its reader compares values with.
    void SetMissingAsIs(int index, const TStringMissing& missing);
    TStringMissing GetMissing(int index) const;

    // The value labels, loaded on first use.
    TCategories& GetCategories();
    const TCategories& GetCategories() const;

    std::string GetValue(int index) const;
    void SetValue(int index, const std::string& value);
    void SetValues(const std::vector<std::string>& values);
    void SetValues(int first, const std::vector<std::string>& values);

    TFixedStringVariableImpl& GetFixedStringImpl() const { return *MFixed; }

private:
    std::unique_ptr<TFixedStringVariableImpl> MFixed;
};

class TDynamicStringVariable : public TVariable {
public:
    TDynamicStringVariable(TVariableImpl* common, TDynamicStringVariableImpl* dynamic);
    ~TDynamicStringVariable() override;

    int SetIndex(int index) override;

    std::string GetValue(int index) const;
    void SetValues(const std::vector<std::string>& values);
    void SetValues(int first, const std::vector<std::string>& values);

    TDynamicStringVariableImpl& GetDynamicStringImpl() const { return *MDynamic; }

private:
    std::unique_ptr<TDynamicStringVariableImpl> MDynamic;
};

class TDateVariable : public TVariable {
public:
    TDateVariable(TVariableImpl* common, TDateVariableImpl* date);
    ~TDateVariable() override;

    int SetIndex(int index) override;

    // The empty date clears a bound.
    void SetMin(const TDate& min);
    TDate GetMin() const;
    void SetMax(const TDate& max);
    TDate GetMax() const;

    TDate GetValue(int index) const;
    void SetValue(int index, const TDate& value);

    TDateVariableImpl& GetDateImpl() const { return *MDate; }

private:
    std::unique_ptr<TDateVariableImpl> MDate;
};

} // namespace KVTstat
