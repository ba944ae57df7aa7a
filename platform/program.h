// Tallywick platform layer: program control.
// A module switch replaces the running program by the next one (exec). What
// crosses the switch travels in an anonymous memory file that the new program
// inherits; its descriptor number is in the environment variable
// TALLYWICK_HANDOVER. Nothing is written to disk, so nothing another user
// could swap in; a program started without that variable was started by hand.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tw::platform {

inline constexpr const char* kHandoverVariable = "TALLYWICK_HANDOVER";

// The largest hand-over a program takes.
inline constexpr long kMaxHandover = 4L << 20;

// The hand-over bytes left for this program, or nothing when it was not
// started by a module switch. The variable is removed, so the bytes are taken
// once. A descriptor that is no memory file, or one larger than any
// hand-over, gives empty bytes (which no decoder takes).
std::optional<std::string> TakeHandover();

// Starts `program` in place of this process with `handover` in a fresh memory
// file. Returns only when the program could not be started (errno is set).
void ExecWithHandover(const std::filesystem::path& program, const std::string& handover);

// Keeps the memory the run frees for its own later allocations instead of
// handing it back to the kernel: each report program of a run reads the
// books into new arrays, and memory handed back between is zeroed and
// faulted in again (a third of a month-end batch's page faults). Called
// first thing by every program.
void KeepFreedMemory();

// The folder of the running executable.
std::filesystem::path SelfDirectory();

}  // namespace tw::platform
