/*
 * Helpers for export tests: builders for variable descriptions and dates, a dataset file in its
 * own temporary folder, and a writer that logs each export step as a line of text. A test builds a
 * TDatasetFile, hands its dataset to a TRecordingWriter, sets the writer's switches, FailAt and
 * FailCode, runs the export and then compares Log, CaseTextsSeen and HeaderDescs with what it
 * expects.
 */
#pragma once

#include "export/Export.h"
#include "foundation/TempFolder.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/variables/NewVarInfo.h"
#include "kvtstat/variables/Variable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

inline KVTstat::TNewVarInfo NumVar(const std::string& name) { return {KVTstat::TNewVarInfo::FloatNumeric, name}; }
// Uses the name-and-length constructor; the other builders pass a kind first.
inline KVTstat::TNewVarInfo FixedVar(const std::string& name, int length) { return {name, length}; }
inline KVTstat::TNewVarInfo TextVar(const std::string& name) { return {KVTstat::TNewVarInfo::DynamicString, name}; }
inline KVTstat::TNewVarInfo DateVar(const std::string& name) { return {KVTstat::TNewVarInfo::Date, name}; }

inline KVTstat::TDate MakeDate(int y, int m, int d) {
    KVTstat::TDate date;
    date.Set(y, m, d);
    return date;
}

// A fresh dataset file of Type with Cases cases and the given variables, open for writing.
struct TDatasetFile {
    // Folder is declared before Dataset, so it exists when Folder.Path names the data file; that
    // order must stay. Zero cases or an empty list skips the call, and a failed call is reported
    // without stopping construction.
    TDatasetFile(int cases, const KVTstat::TNewVarInfoList& variables, int type = 1)
        : Dataset(std::make_unique<KVTstat::TDataset>(Folder.Path("data.KVTstat"), type)) {
        if (cases > 0) {
            EXPECT_TRUE(Dataset->AddCases(cases, false));
        }
        if (!variables.empty()) {
            EXPECT_TRUE(Dataset->AddVariables(variables, true));
        }
    }
    KVTstat::TDataset& operator*() { return *Dataset; }
    KVTstat::TDataset* operator->() { return Dataset.get(); }

    TTempFolder Folder;
    std::unique_ptr<KVTstat::TDataset> Dataset;
};

// A writer that records every call it receives as a line of text, and answers
// a chosen nonzero code at a chosen line.
class TRecordingWriter : public KVTstatExport::EXPORT {
public:
    // Log binds to the caller's vector when one is given, so several writers can share one log;
    // otherwise it binds to OwnLog.
    TRecordingWriter(KVTstat::TDataset& dataset, const std::string& varSelection = "",
                     const std::string& caseSelection = "", std::vector<std::string>* log = nullptr,
                     const std::string& target = "out.rec")
        : EXPORT(target, &dataset, 0, varSelection, caseSelection), Log(log ? *log : OwnLog) {}
    // A writer removes what it created when its export did not complete.
    ~TRecordingWriter() override {
        RunIfNotRun();
        if (CreateTarget && !Completed())
            RemoveOutputFiles();
    }

    std::vector<std::string> OwnLog;
    std::vector<std::string>& Log;
    // The line at which to answer a code, and the code.
    std::string FailAt;
    int FailCode = 0;
    // Switches applied in Reset.
    bool RecodeStrings = false;
    bool SumTextSizes = false;
    bool WriteCaseTexts = false;
    bool MinMaxWanted = true;
    bool NumericCases = false;
    // OpenOutput creates the target file.
    bool CreateTarget = false;
    // What writers see: each case's texts, and the descriptions as WriteHeader found them.
    std::vector<std::vector<std::string>> CaseTextsSeen;
    std::vector<KVTstatExport::VarDesc> HeaderDescs;
    std::function<void(TRecordingWriter&)> OnFixVarNames;

    void SelectCases(CaseSelect::Expression expression) { MSelection.SetExpression(std::move(expression)); }

protected:
    // Each run starts with "Reset" in the log, followed by the switches taken over.
    void Reset() override {
        Log.push_back("Reset");
        MRecodeStrings = RecodeStrings;
        MSumTextSizes = SumTextSizes;
        MWriteCaseTexts = WriteCaseTexts;
        MMinMaxWanted = MinMaxWanted;
        MNumericCases = NumericCases;
    }
    int PrepareVarDescs() override { return Record("PrepareVarDescs", EXPORT::PrepareVarDescs()); }
    int OpenOutput() override {
        // Writes "partial" so a test can see whether the destructor removed the file after an
        // incomplete export.
        if (CreateTarget)
            std::ofstream(TargetName().GetFullName()) << "partial";
        return Record("OpenOutput");
    }
    void FixVarNames() override {
        Log.push_back("FixVarNames");
        if (OnFixVarNames)
            OnFixVarNames(*this);
    }
    int WriteHeader() override {
        // Description numbers run from 1 to DescCount inclusive.
        for (std::uint32_t n = 1; n <= DescCount(); ++n)
            HeaderDescs.push_back(Desc(n));
        return Record("WriteHeader");
    }
    int AfterHeader() override { return Record("AfterHeader"); }
    int BeginCase() override { return Record("BeginCase " + std::to_string(GetCaseNumber())); }
    int WriteCaseText() override {
        CaseTextsSeen.push_back(MCaseTexts);
        return Record("WriteCaseText");
    }
    int WriteNumeric(int n, double value, bool missing) override {
        // With n 3, value 1.5 and missing true, this records "N 3 1.5 missing", or "N 3 (not
        // current) 1.5 missing" while another description is current.
        return Record(Line("N", n) + " " + Number(value) + (missing ? " missing" : ""));
    }
    int WriteString(int n, const char* text, bool fixed) override {
        return Record(Line(fixed ? "F" : "S", n) + " '" + text + "'");
    }
    int WriteDate(int n, const KVTstat::TDate& date) override { return Record(Line("D", n) + " " + date.ToString()); }
    int EndCase() override { return Record("EndCase"); }
    int AfterData() override { return Record("AfterData"); }
    int CloseOutput() override { return Record("CloseOutput"); }

private:
    // The line of a value, with the description current while it is written.
    std::string Line(const char* what, int n) {
        // Appends the marker whenever GetCurrent differs from n, so a value written under the
        // wrong description shows in the log.
        return std::string(what) + " " + std::to_string(n) +
               (GetCurrent() == static_cast<std::uint32_t>(n) ? "" : " (not current)");
    }
    static std::string Number(double value) {
        // The system missing value is recorded as "sysmis" instead of its number; others use %g,
        // so 1e20 becomes "1e+20".
        if (value == KVTstat::SysMissValue)
            return "sysmis";
        char text[64];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    int Record(const std::string& line, int code = 0) {
        Log.push_back(line);
        // Only an exact match with FailAt answers FailCode. For example, FailAt "BeginCase 2" with
        // FailCode 5 fails only the case numbered 2. Otherwise the given code passes through,
        // which for PrepareVarDescs is the base class's result.
        return line == FailAt ? FailCode : code;
    }
};
