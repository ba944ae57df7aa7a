// Tallywick platform layer: a file operation that failed, with its DOS error
// number, and the numbers the system names. Small on purpose: what only
// reports or answers an error includes this, not the whole file model.
#pragma once

#include <stdexcept>
#include <string>

namespace tw::platform {

// DOS error numbers used by the system.
namespace dos_error {
inline constexpr int kOverflow = 6;  // a value too large for its field of a record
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
inline constexpr int kFileExists = 58;
inline constexpr int kPathFileAccess = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace dos_error

class FileError : public std::runtime_error {
 public:
  FileError(int code, std::string name);
  // With what went wrong in words (what() is then `detail`), for the errors
  // the file layer raises itself: a record beyond the end of a file (63), a
  // value that does not fit its field (6).
  FileError(int code, std::string name, std::string detail);
  int code() const { return code_; }
  const std::string& name() const { return name_; }
  const std::string& detail() const { return detail_; }

 private:
  int code_;
  std::string name_;
  std::string detail_;
};

// The DOS error number for an errno value. `parent_missing` tells ENOENT on
// a file (53) from ENOENT on its directory (76).
int DosErrorFromErrno(int err, bool parent_missing = false);

}  // namespace tw::platform
