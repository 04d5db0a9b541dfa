#pragma once

#include "export/CaseSelection.h"
#include "export/ExcInfo.h"
#include "export/VarCollection.h"
#include "foundation/FileName.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace KVTstat {
class TDataset;
class TDate;
class TVariable;
class TNumericVariable;
} // namespace KVTstat

namespace KVTstatExport {

class TCaseBatch;
class TOutputFile;
struct TStringLabel;

// The base of every dataset writer. Writers live in subfolders by format
// family (spss/, stata/, dbase/, text/, ...) beside the rules they share
// (spss/SpssMissingValues.h, spss/SpssNames.h, stata/StataMissing.h,
// NameRepair.h); each overrides the pure operations below. A writer is built over an open KVTstat
// dataset of type 1 (not owned: the caller keeps it open for the writer's whole
// life) and driven by Run, which calls the writer's operations in this order,
// each step only while every result so far was 0:
//
//   Reset, PrepareDataset, CountSelectedCases, PrepareVarDescs, AdjustWidths,
//   ScanValues (only with RecodeStrings or SumTextSizes), OpenOutput,
//   FixVarNames, WriteHeader, Rewind, AfterHeader,
//   per selected case: BeginCase, [ReadCaseText, WriteCaseText],
//     [WriteNumericCase (with MNumericCases: all numeric variables)],
//     WriteNumeric / WriteString / WriteDate per selected variable, EndCase;
//   AfterData, CloseOutput.
//
// The first nonzero result is Run's result; CloseOutput is then not called,
// so a writer's destructor must close (and, as a failed export, remove) what it
// opened. While a value is written, CurrentDesc() is the description of its
// variable. Variables are numbered from 1; description n belongs to variable n.
//
// Values reach the writers like this: numeric values as they are stored, with
// the missing flag set for system-missing; NaN and infinite values arrive as the
// system-missing value with the flag set. Every text is UTF-8: fixed-string
// values unchanged, dynamic-string values cut to the description's Width
// (never inside a character; in characters with MSingleByteTexts). A writer
// whose format has another encoding converts at its output.
// With RecodeStrings, string values arrive as WriteNumeric with their recode
// code. Dates as they are stored.
//
// A writer whose Run was never called runs from its destructor, unless it is
// destroyed by a failure or after a request to stop: every derived destructor
// calls RunIfNotRun() first.
//
// A request to stop (foundation/StopRequest.h) ends Run with Shell::TStopRequest
// within a fraction of a second: Run checks it per variable and per case, and a
// writer checks it in every longer loop of its own. The writer is then left as
// after a failed step, and its destructor removes what it wrote.
//
// Only one export exists at a time: the case selection reads the values of the
// current case through the export constructed last.
class EXPORT : public VarCollection {
public:
    // Throws ExcInfo for a variable-selection text that names no variables
    // (1 "Empty variable selection", 104 for unknown names or bad syntax).
    // Empty selection texts select every variable and every case; the flag
    // word belongs to the writer.
    EXPORT(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
           const std::string& varSelection, const std::string& caseSelection);
    ~EXPORT() override;

    // Runs the export once; the first nonzero result code, else 0.
    std::int32_t Run();

    int SelectedVarCount() override;
    int SelectedCaseCount() override;
    bool IsVarSelected(int number) override;

    std::uint32_t VarCount() const { return MVarCount; }
    std::uint32_t GetCaseNumber() const { return MCaseNumber; }
    bool HasVariable(const std::string& name) const;
    // Variable number from 1 of the named variable, 0 when there is none.
    std::uint32_t VariableNumber(const std::string& name) const;
    // Last-write time of the dataset file in UTC; always 0.
    int GetFileDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
    const FileUtils::TFileName& TargetName() const { return MTargetName; }
    KVTstat::TDataset* Dataset() const { return MDataset; }
    std::int32_t Flags() const { return MFlags; }
    // The target file first, then every further file the writer created.
    const std::vector<FileUtils::TFileName>& OutputFiles() const { return MOutputFiles; }
    // Where a writer keeps temporary files of its own while it writes (the
    // folder of the export's temporary copy); empty: beside the target.
    void SetTemporaryFolder(const std::string& folder) { MTemporaryFolder = folder; }
    const std::string& TemporaryFolder() const { return MTemporaryFolder; }
    bool HasRun() const { return MHasRun; }
    // True once Run came back with 0: CloseOutput finished the files.
    bool Completed() const { return MCompleted; }
    // Minimum and maximum of variable Number (system-missing when unknown).
    double Min(std::uint32_t number) const { return MMins.at(number); }
    double Max(std::uint32_t number) const { return MMaxes.at(number); }
    // KVTstat variable kind of variable Number.
    std::int32_t Kind(std::uint32_t number) const { return MKinds.at(number); }

    // The words of a result code this export returned: the text its writer
    // gave the failure (a file library's own status text), else the general
    // error text of the code.
    std::string ResultText(std::int32_t code) const;

    // For the companion files a writer writes besides its target: records the
    // failure of File (naming it and the cause) and returns its code.
    int OutputFailure(const TOutputFile& file);

    // The export constructed last, or null.
    static EXPORT* CurrentExport();

    // For a writer whose format cannot say every missing value of a variable:
    // records what it left out, in the format's words ("1 THRU 5"), for the
    // warning of the finished export. File names the file ("SPSS file").
    void NoteMissingLeftOut(const std::string& file, const std::string& variable,
                            const std::vector<std::string>& leftOut);
    // For a writer whose file counts as missing values the reader counts as
    // valid (a missing value "a" also takes "a " where texts are padded with
    // blanks): records those values of variable Number, in the format's words
    // ("'a '", "3 blanks"), for the same warning, which names the variables
    // in their order whenever a writer notes them.
    void NoteMissingTakenIn(const std::string& file, std::uint32_t number, const std::vector<std::string>& takenIn);
    // For a writer whose file holds some missing values of variable Number
    // (range ends too) in digits that some of its readers take back as a
    // neighbouring number: records those values for the same warning, since
    // those readers count a value beside them otherwise than the reader does.
    void NoteMissingMisread(const std::string& file, std::uint32_t number, const std::vector<double>& values);
    // Gives a text as a file compares it: a view of Value, or of Scratch
    // where the file holds the text changed (converted, cut).
    using TTextKey = std::function<std::string_view(const std::string& value, std::string& scratch)>;
    // The texts of string variable Number that the reader counts as valid but
    // that a file counts as missing: the distinct values, in the order of
    // their first case, whose Key equals one of MissingKeys (the keys of the
    // texts the file declares missing), and where BlankIsMissing those whose
    // Key is empty: texts of blanks alone, which such a file counts as missing
    // whatever the variable's missing values (the reader counts only the empty
    // text). Reads the variable's values only when it has string missing
    // values: texts of blanks alone are otherwise those a writer's own pass
    // noted in the description's BlankTexts.
    std::vector<std::string> ValidTextsTakenAsMissing(std::uint32_t number, const std::vector<std::string>& missingKeys,
                                                      const TTextKey& key, bool blankIsMissing = false);
    // For the writers that store texts as codes of the texts without the
    // blanks around them: notes the valid texts of variable Number that so
    // share the code of a string missing value, and the texts of blanks alone,
    // which have no code and are written missing.
    void NoteRecodedTextsTakenAsMissing(const std::string& file, std::uint32_t number);
    // SPSS's system-missing value, the lowest double, and its LO, the double
    // above it: data values the reader counts as valid.
    static constexpr double SpssSysmis = std::numeric_limits<double>::lowest();
    static constexpr double SpssLo = -1.7976931348623155e+308; // the next double up
    // For the SPSS writers, with each value they write that is SpssLo or
    // lower: notes that variable Number holds it (infinities are
    // system-missing to the reader and are not noted).
    void NoteLowValue(std::uint32_t number, double value) {
        // One comparison for the values of every case.
        if (value <= SpssLo && (value == SpssSysmis || value == SpssLo))
            NoteHeldLowValue(number, value);
    }
    // Once the data is written: names in the warning, for File, the values
    // noted by NoteLowValue that the reader counts as valid: the lowest
    // double, which SPSS files hold as system-missing, and with LoToo SpssLo,
    // which a peer reading the file counts as missing.
    void NoteLowValuesTakenIn(const std::string& file, bool loToo);
    // For a writer that leaves out the value labels of string categories
    // whose values its file writes as blanks (StringValueLabels' Blanked):
    // records them, value and label as NamedText names them ("'\t' = 'tab'"),
    // for the same warning.
    void NoteLabelsLeftOut(const std::string& file, std::uint32_t number, const std::vector<TStringLabel>& labels);
    // What the export's files count as valid though the reader counts it as
    // missing, and the other way round, and the value labels they leave out,
    // as one warning for the user, naming every variable; "" when every value
    // keeps its meaning and its label.
    std::string MissingLeftOutWarning() const;

    // Fills Mins, Maxes and Kinds; 30 when the dataset is not of type 1.
    int PrepareDataset();

protected:
    // Builds one description per dataset variable; 0.
    virtual int PrepareVarDescs();
    virtual int AfterHeader() { return 0; }
    virtual int AfterData() { return 0; }
    // Called first by Run: where a writer sets its switches.
    virtual void Reset() {}
    virtual int WriteHeader() = 0;
    virtual int BeginCase() { return 0; }
    virtual int EndCase() { return 0; }
    virtual int WriteCaseText() { return 0; }
    virtual int WriteNumeric(int number, double value, bool missing) = 0;
    // Fixed is true for fixed-string and false for dynamic-string variables.
    virtual int WriteString(int number, const char* text, bool fixed) = 0;
    virtual int WriteDate(int number, const KVTstat::TDate& date) = 0;
    // With MNumericCases: every numeric value of the current case in one call,
    // Batch's slot i holding variable Numbers[i], each as WriteNumeric would
    // get it; the other values still come one call each. CurrentDesc() is
    // not set for these values.
    virtual int WriteNumericCase(const TCaseBatch& batch, const std::vector<std::uint32_t>& numbers);
    virtual int OpenOutput() = 0;
    virtual int CloseOutput() = 0;
    virtual int DateWidth() { return 10; }
    // Writers whose format restricts names call MakeNamesLegal here.
    virtual void FixVarNames() {}
    // Minimum and maximum of the variable's non-missing values; both
    // system-missing when it has none. NaN and infinite values count as missing.
    virtual void ComputeMinMax(KVTstat::TNumericVariable* variable, int caseCount, double& min, double& max);

    // The words of a failure of the writer's own output file, when it writes
    // through one; ResultText takes them for a code no Failure recorded.
    virtual std::string OutputFailureText() const { return {}; }

    // VarDesc::IsMissingValue of variable Number's description. Asked for
    // every value: while the cases are written, a variable without missing
    // values is answered without reading its description, which a wide
    // dataset's cache does not keep.
    bool IsMissingValueOf(int number, double value) {
        const auto n = static_cast<std::size_t>(number);
        if (n < MMayHaveMissing.size() && !MMayHaveMissing[n])
            return IsSystemMissing(value);
        return Desc(static_cast<std::uint32_t>(number)).IsMissingValue(value);
    }

    // For a writer whose result codes mean something of their own: records the
    // words of Code for ResultText and returns Code (0 records nothing).
    int Failure(int code, const std::string& text);
    // Code 1 for the target that the writer's file library could not create
    // or write: "The <Format> file cannot be created" ("... written"), with
    // the target's name and the cause when the error number Error is known.
    int CreateFailure(const std::string& format, int error);
    int WriteFailure(const std::string& format, int error);

    // For derived destructors: runs the export when Run was never called, but
    // not while an exception is in flight or once a stop was requested. A stop
    // requested during that run ends it as a failed one; an exception is
    // recorded in the trace, never thrown out of the destructor. Callers that
    // want the export call Run.
    void RunIfNotRun() noexcept;
    // For derived destructors of a writer whose export did not complete: deletes
    // every file of OutputFiles, so that no partial output looks like a result.
    // Call it only after closing the files, and only for files the writer created.
    void RemoveOutputFiles() noexcept;

    // Fills the current description from variable Number.
    void FillVarDesc(std::uint32_t number);
    // Widens numeric widths to hold Min, Max and the missing values.
    void AdjustWidths();
    // The pre-pass over the values for the recode tables and text sizes.
    int ScanValues();
    int Rewind();
    // Moves to the next case; true when there was none.
    bool AtEnd();
    bool IsCaseSelected();
    int ReadCaseText();
    int CountSelectedCases();

    // Switches a writer sets in Reset or its constructor.
    bool MMinMaxWanted = true;    // PrepareDataset computes numeric minima and maxima
    bool MWriteCaseTexts = false; // Run reads every case's text and calls WriteCaseText
    bool MRecodeStrings = false;  // string values are written as recode codes
    bool MSumTextSizes = false;   // ScanValues sums long-string and date sizes into TextSize
    bool MNumericCases = false;   // numeric values reach WriteNumericCase, a case at a time
    // The writer converts texts to a single-byte encoding and cuts them to their
    // width after that: dynamic-string values reach it cut to Width characters,
    // not bytes, so that nothing that fits once converted is lost.
    bool MSingleByteTexts = false;

    // The texts of the current case for WriteCaseText: ReadCaseText puts the
    // case's text there (when it has one); the writer empties it.
    std::vector<std::string> MCaseTexts;
    std::string MCaseText;
    std::vector<FileUtils::TFileName> MOutputFiles;
    CaseSelect::CaseSelection MSelection;

private:
    void ParseVarSelection(const std::string& text);
    void SelectBetween(const std::string& first, const std::string& last);
    int RunSteps();
    int WriteCases();
    // WriteNumeric of a value as read: NaN and infinite values become system-missing.
    int PassNumeric(int number, double value);
    // The variable's decimals, or the count its values need when they were never set.
    int NumericDecimals(KVTstat::TNumericVariable* variable);

    std::vector<std::uint8_t> MVarSelected; // empty: every variable is selected
    // Per variable number while the cases are written: whether its description has missing values.
    std::vector<std::uint8_t> MMayHaveMissing;
    std::int32_t MSelectedCases = 0;
    std::uint32_t MCaseNumber = 0;
    std::uint32_t MVarCount = 0;
    KVTstat::TDataset* MDataset;
    std::vector<double> MMins;
    std::vector<double> MMaxes;
    std::vector<std::int32_t> MKinds;
    FileUtils::TFileName MTargetName;
    std::string MTemporaryFolder;
    std::int32_t MFlags;
    bool MHasRun = false;
    bool MCompleted = false;
    std::int32_t MFailureCode = 0;
    std::string MFailureText;
    // What NoteMissingLeftOut, NoteMissingTakenIn, NoteMissingMisread and
    // NoteLabelsLeftOut recorded: the file and a line per variable.
    std::string MLeftOutFile;
    std::vector<std::string> MLeftOutLines;
    std::vector<std::pair<std::uint32_t, std::string>> MTakenInLines;       // by variable number
    std::vector<std::pair<std::uint32_t, std::string>> MMisreadLines;       // by variable number
    std::vector<std::pair<std::uint32_t, std::string>> MLabelsLeftOutLines; // by variable number
    // Per variable number, what NoteLowValue met: 1 the lowest double, 2 SpssLo.
    std::vector<std::uint8_t> MLowValues;
    void NoteHeldLowValue(std::uint32_t number, double value);
};

// Text pieces between the occurrences of Separator; the search resumes one
// character after an occurrence starts, so with ", " the next piece begins
// with the blank. An empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, const std::string& separator);

// The number of decimals (0..16) that prints each of the values exactly:
// 0 when they are all integral, 16 when no smaller count does. System-missing,
// NaN and infinite values are skipped.
int DecimalsNeeded(const std::vector<double>& values, int decimals = 0);

} // namespace KVTstatExport
