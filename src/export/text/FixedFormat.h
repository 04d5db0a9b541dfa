#pragma once

#include "export/Export.h"
#include "export/OutputFile.h"

#include <string>

namespace KVTstatExport {

// Writes the cases as fixed columns: one line per case, the selected
// variables one after the other in record 1, each in its width, without
// separators. Before the data it can write an SPSS command file and a SAS
// program that read the columns back.
//
// Numbers are right-aligned with the variable's decimals (with implied
// decimals, without the point), texts and dates left-aligned; system-missing
// gives blanks. Numeric widths are widened to the values' range and fixed
// strings to their length first, but no column is wider than the command
// file's reader takes (40 for numbers, 32767 for texts): a number too wide for
// its column is written in exponent notation, and a value that does not fit
// even so becomes "#" characters, so no column ever moves.
class EXPORT_FIXEDFORMAT : public EXPORT {
public:
    // Empty companion names mean the target's name with the extension "sps"
    // or "sas"; LibraryDirectory is where the SAS program names its files.
    EXPORT_FIXEDFORMAT(const std::string& targetName, KVTstat::TDataset* dataset, bool writeCommandFile,
                       const std::string& commandFileName, bool writeSasProgram, const std::string& programFileName,
                       const std::string& libraryDirectory, std::int32_t flags, const std::string& varSelection,
                       const std::string& caseSelection);
    ~EXPORT_FIXEDFORMAT() override;

    std::uint32_t RecordLength() const { return MRecordLength; }
    // Where the data file will stand once the export is complete, when it is
    // written elsewhere first: the command file and the SAS program name it
    // there, and are written beside the target all the same.
    void SetPublishedName(const FileUtils::TFileName& name) {
        MPublished = name;
        MHasPublished = true;
    }

protected:
    int PrepareVarDescs() override;
    int OpenOutput() override;
    void FixVarNames() override;
    int WriteHeader() override;
    int WriteNumeric(int number, double value, bool missing) override;
    int WriteString(int number, const char* text, bool fixed) override;
    int WriteDate(int number, const KVTstat::TDate& date) override;
    int EndCase() override;
    int AfterData() override;
    int CloseOutput() override;
    std::string OutputFailureText() const override { return MOut.FailureText(); }
    int DateWidth() override { return 10; }

private:
    void LayOutColumns();
    void PutText(const char* text, std::size_t length);

    std::string MCommandFileName;
    std::string MProgramFileName;
    std::string MLibraryDirectory;
    bool MWriteCommandFile;
    bool MWriteSasProgram;
    bool MCreated = false;
    FileUtils::TFileName MPublished;
    bool MHasPublished = false;
    std::uint32_t MRecordsPerCase = 1;
    std::uint32_t MRecordLength = 0;
    std::string MNumber;
    TOutputFile MOut;
};

// The SAS syntax export: the fixed columns and a SAS program beside them.
class EXPORT_SASSYNTAX : public EXPORT_FIXEDFORMAT {
public:
    EXPORT_SASSYNTAX(const std::string& targetName, KVTstat::TDataset* dataset, const std::string& programFileName,
                     const std::string& libraryDirectory, std::int32_t flags, const std::string& varSelection,
                     const std::string& caseSelection)
        : EXPORT_FIXEDFORMAT(targetName, dataset, false, "", true, programFileName, libraryDirectory, flags,
                             varSelection, caseSelection) {}
    ~EXPORT_SASSYNTAX() override { RunIfNotRun(); }
};

} // namespace KVTstatExport
