// Tallywick platform layer: the DOS file model on Linux.
//
// Names are DOS names: an optional drive prefix "A:".."H:" and a file name.
// Each drive letter maps to a directory; a name without prefix is on the
// current drive. Names are matched case-insensitively on disk, so files
// copied from old media in either case open. Files are used through channel
// numbers 1..15, as sequential files (input, output, append) or as
// random-access files of fixed record length. The character devices "SCRN:",
// "LPT1:" and "LPT2:" open like files.
//
// Every failure is a FileError carrying the DOS error number (see
// docs/ARCHITECTURE.md for how each errno maps). A fault-injection seam fails
// the n-th operation on a named file with a chosen number, so every disk-error
// dialogue can be driven from a test.
#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tw::platform {

class TextScreen;

// DOS error numbers used by the system.
namespace dos_error {
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kBadFileNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kDeviceIo = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kWriteProtected = 70;
inline constexpr int kNotReady = 71;
inline constexpr int kMediaError = 72;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace dos_error

class FileError : public std::runtime_error {
 public:
  FileError(int code, std::string name);
  int code() const { return code_; }
  const std::string& name() const { return name_; }

 private:
  int code_;
  std::string name_;
};

// The DOS error number for an errno value. `parent_missing` tells ENOENT on
// a file (53) from ENOENT on its directory (76).
int DosErrorFromErrno(int err, bool parent_missing = false);

class DosFiles {
 public:
  enum class Mode { kInput, kOutput, kAppend, kRandom };
  static constexpr int kMaxChannel = 15;

  DosFiles();
  ~DosFiles();
  DosFiles(const DosFiles&) = delete;
  DosFiles& operator=(const DosFiles&) = delete;

  // --- Configuration -------------------------------------------------------
  void SetDrive(char letter, std::filesystem::path dir);
  void ClearDrive(char letter);
  std::optional<std::filesystem::path> DriveDir(char letter) const;
  void SetCurrentDrive(char letter);
  char CurrentDrive() const { return current_drive_; }
  // Where program files live: "NAME.EXE" without a drive is the executable
  // "name" (lower case) in this folder.
  void SetProgramDir(std::filesystem::path dir) { program_dir_ = std::move(dir); }
  const std::filesystem::path& ProgramDir() const { return program_dir_; }
  // Printer n (1 or 2): a device or spool file path, or "|command args" to
  // pipe the output into a command started without a shell. Empty: none.
  void SetPrinter(int n, std::string target);
  const std::string& Printer(int n) const;
  void AttachScreen(TextScreen* screen) { screen_ = screen; }

  // --- Files ---------------------------------------------------------------
  void Open(int channel, std::string_view name, Mode mode, int record_length = 128);
  void Close(int channel);
  void CloseAll();
  bool IsOpen(int channel) const;

  // Random access. Records count from 1; a read past the end gives a blank
  // (zero) record.
  void Get(int channel, long record, std::span<uint8_t> out);
  std::string Get(int channel, long record);
  void Put(int channel, long record, std::span<const uint8_t> data);
  void Put(int channel, long record, std::string_view data);
  long Lof(int channel);  // length in bytes
  int RecordLength(int channel) const;

  // Sequential output: text as given, or a line ending in CR LF.
  void Print(int channel, std::string_view text);
  void PrintLine(int channel, std::string_view text);
  // Sequential input: the next line without its end, or nothing at the end.
  std::optional<std::string> LineInput(int channel);
  bool Eof(int channel);
  // Output width of a device channel: a CR LF is put in after that many
  // characters of one line. 0 or 255: no limit.
  void SetWidth(int channel, int width);

  void Kill(std::string_view name);
  void Rename(std::string_view from, std::string_view to);

  // The host path a DOS name stands for (matched case-insensitively when the
  // file exists). Throws FileError for a bad name or an unavailable drive.
  std::filesystem::path Resolve(std::string_view name) const;
  // The drive letter of a name (its prefix, or the current drive).
  char DriveOf(std::string_view name) const;

  // --- Fault injection -----------------------------------------------------
  // Operations on `file` (its name without drive, any case) count from 1;
  // operations nth .. nth + times - 1 fail with `error` before touching the
  // disk.
  void InjectFault(std::string_view file, long nth, int error, long times = 1);
  void ClearFaults();
  long OperationCount(std::string_view file) const;

 private:
  struct Channel;
  Channel& Use(int channel, std::string_view op);
  void Step(const std::string& key);
  void WriteDevice(Channel& ch, std::string_view bytes);
  void WriteRaw(Channel& ch, std::string_view bytes);
  void EnsureLoaded(Channel& ch);

  std::array<std::unique_ptr<Channel>, kMaxChannel + 1> channels_;
  std::array<std::optional<std::filesystem::path>, 8> drives_;
  char current_drive_ = 'A';
  std::filesystem::path program_dir_;
  std::array<std::string, 2> printers_;
  TextScreen* screen_ = nullptr;

  struct Fault {
    long first, last;
    int error;
  };
  std::map<std::string, std::vector<Fault>> faults_;
  std::map<std::string, long> op_counts_;
};

}  // namespace tw::platform
