#pragma once

// Where each file dialog of the main window opens, and the export type chosen
// last, kept in the settings key "Last Dir" below the reader's settings: one
// value per dialog purpose with the folder of the file confirmed last, and
// "Last FileType <purpose>" with an export type's tag.

#include "foundation/FileName.h"

#include <string>

namespace Reader {

struct TFileDialogSettings;

// The dialog purposes, which are also the value names.
inline constexpr const char* OpenPurpose = "Dravono";
inline constexpr const char* ExportPurpose = "Export";
inline constexpr const char* ExportDDIPurpose = "Export DDI";
inline constexpr const char* ExportDCPurpose = "Export DC";

// Sets the dialog's initial directory: the remembered one while it exists,
// else the program's own folder.
void LoadInitialDirDialog(TFileDialogSettings& dialog, const std::string& purpose);
// Remembers the folder of the file the user confirmed in the dialog.
void SaveInitialDirDialog(const std::string& purpose, const FileUtils::TFileName& chosen);
// Remembers the export type's tag too, before the folder.
void SaveInitialDirDialog(const std::string& tag, const std::string& purpose, const FileUtils::TFileName& chosen);
// The remembered tag, or the empty text.
std::string GetLastUsedFileType(const std::string& purpose);
// The Export Dataset dialog's filter index (1 to 12) of the remembered tag; 1
// for an unknown tag (compared exactly) or none.
int GetLastUsedExportFileTypeIndex();
// The extension (without a dot) of a filter index from 1 to 12, else empty.
std::string GetExportExtension(int filterIndex);
// The export type's tag of a filter index from 1 to 12, else empty.
std::string GetExportTag(int filterIndex);
// The user's temporary folder, as FileUtils::TempFolder finds it.
FileUtils::TFileName GetTempDirectory();

} // namespace Reader
