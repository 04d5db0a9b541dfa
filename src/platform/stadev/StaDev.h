#pragma once

// The Statistica file library the Statistica writer calls: one function per
// entry the writer uses, each answering 1 on success (the creation answers a
// handle, 0 on failure). The file layout is this project's own, described in
// docs/sta-file-layout.md; it is not the vendor's layout.

#include <cstdint>

namespace StaDev {

using THandle = std::uint32_t;

// The most variables a file holds, and its largest size in bytes.
inline constexpr std::uint32_t MaxVariables = 65535;
inline constexpr std::uint64_t MaxFileSize = 0xFFFFFFFFull;

// Creates the file with room for VarCount x CaseCount values; 0 when it
// cannot be created or would hold more than MaxVariables variables or grow
// past MaxFileSize.
THandle StaCreateFile(std::uint32_t varCount, std::uint32_t caseCount, const char* path);
// Why the last StaCreateFile of this thread answered 0 (StaCreated when it did not).
enum TCreateFailure { StaCreated, StaNoVariables, StaTooManyVariables, StaTooLarge, StaNotOpened };
TCreateFailure StaLastCreateFailure();
std::int16_t StaSetVarName(THandle file, std::uint32_t column, const char* name);
std::int16_t StaSetVarLongName(THandle file, std::uint32_t column, const char* label);
// DateFlag 1 marks a date column whose values are Julian day numbers; the
// date format code is stored for the reader.
std::int16_t StaSetVarFormat(THandle file, std::uint32_t column, std::int32_t width, std::int32_t decimals,
                             std::int32_t dateFlag, std::int32_t dateFormat);
std::int16_t StaSetVarMd(THandle file, std::uint32_t column, double code);
// A value label: its short text and, when not null, its long label.
std::int16_t StaAddTextLabel(THandle file, std::uint32_t column, double value, const char* shortText,
                             const char* longLabel);
// Case numbers count from 1.
std::int16_t StaSetData(THandle file, std::uint32_t column, std::uint32_t caseNumber, double value);
// Writes the dictionary and the header and closes the file; 1 only when
// every write succeeded. The handle is gone afterwards.
std::int16_t StaCloseFile(THandle file);
// The error number (errno) behind the last failed write of this thread that a
// 0 of StaSetData or StaCloseFile reported, or behind StaNotOpened; 0 when unknown.
int StaLastWriteError();

} // namespace StaDev
