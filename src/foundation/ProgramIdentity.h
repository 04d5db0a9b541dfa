#pragma once

// The reader's display name and version text, shared by the reader and the
// command-line tools that write what it writes.
namespace Identity {

inline constexpr const char* ProgramDisplayName = "Dravono Rivaravi";
inline constexpr const char* ProgramVersion = "3.5 Beta 6";

} // namespace Identity
