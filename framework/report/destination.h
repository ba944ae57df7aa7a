// Tallywick framework: where a report's lines go.
// The destination is the screen, printer 1 or 2 or the .PRN disk file, all
// written through file 1. It chooses and names the device, opens and closes
// file 1 and writes each line; a write that fails gets the device's own
// dialogue (the disk-report dialogue, or "PRINTER NOT AVAILABLE") and is
// written again, or the report is left with BackToReportMenu.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/state/session.h"

namespace tw::report {

// Output devices, as held in OutputDevice.
namespace device {
inline constexpr int kScreen = 1;
inline constexpr int kPrinter = 2;
inline constexpr int kDisk = 3;
inline constexpr int kPrinter2 = 4;
}  // namespace device

// The device menu's captions and the device labels and names, by device.
inline constexpr std::array<std::string_view, 5> kDeviceCaptions = {
    "", "Report to Screen", "Report to Printer", "Report to Disk", "Report to Printer 2"};
inline constexpr std::array<std::string_view, 5> kDeviceLabels = {"", " Screen ", " Printer ", " Disk ",
                                                                  " Printer 2 "};
inline constexpr std::array<std::string_view, 5> kDeviceNames = {"", "SCRN:", "LPT1:", "", "LPT2:"};
inline constexpr std::string_view kNewDiskLabel = " Disk    ";  // right after a name was entered
inline constexpr std::string_view kChangeOutputCaption = "Change Report Output From";
inline constexpr std::string_view kSpaceBarLabel = "Space Bar";
inline constexpr std::string_view kSpaceBar = " ";

// Unwinds from deep inside a report back to its report menu. Not a
// std::exception, so no handler inside a report swallows it.
struct BackToReportMenu {};
// The report is to run again from its beginning with the same selections.
struct RestartReport {};

// The devices the device menu offers, in menu order: Screen and Disk always,
// Printer with a printer configured, Printer 2 with two printers in the
// Professional edition or test mode.
std::vector<int> DeviceMenuDevices(const SharedState& state);
bool DeviceOffered(const SharedState& state, int device);
// The device menu as a menu layout string over a module's entry numbers:
// `first_entry` is the number of "Report to Screen", the next three follow.
std::string DeviceMenuLayout(const SharedState& state, int first_entry);

// The disk file name question of "Report to Disk", also asked for other
// files written beside the reports (the interchange files): the label at
// row 20, column 5, the 10-character name field at column 30, the
// extension at column 40; a drive may be typed in front ("A:NAME"). An
// existing file is asked " File exists...Add to it? (Y/N) " (only where
// adding makes sense), then " Overwrite it? (Y/N) "; N to both asks for
// another name.
struct DiskFileQuestion {
  std::string_view label = "Enter name of Disk file:";
  std::string_view extension = ".PRN";
  bool offer_append = true;
  // Overwrite Y deletes the old file at once; without it the caller
  // replaces the file whole (inside its own change).
  bool delete_on_overwrite = true;
};
struct DiskFileAnswer {
  std::string file;   // drive, name and extension
  std::string stem;   // drive, name and "."
  bool exists = false;  // and is to be added to or replaced
};
// `offered` is what the field shows first (the last name typed comes back
// in it); `drive` where a name without a drive goes. Empty on Last Menu.
std::optional<DiskFileAnswer> AskDiskFileName(Session& s, std::string& offered, const std::string& drive,
                                              const DiskFileQuestion& question = {});

class Destination {
 public:
  // `resumed` redraws the status rows of a running report after the printer
  // dialogue was answered with Space Bar.
  Destination(Session& s, std::function<void()> resumed);

  // Label and name from OutputDevice (at module start and after a change). A
  // device this configuration does not offer falls back to the screen.
  void PrepareDevice();
  // The caption of the menu entry that opens the device menu.
  std::string OutputCaption() const;
  // A device menu choice. Disk asks for the file name; false when cancelled.
  bool ChooseDevice(int device);
  // "Enter name of Disk file:": false when cancelled with the Last Menu key.
  bool EnterDiskFileName();

  int Device() const { return device_; }
  bool OnScreen() const { return device_ == device::kScreen; }
  bool OnPaper() const { return device_ != device::kScreen; }  // printer or disk
  const std::string& Label() const { return label_; }
  const std::string& Name() const { return name_; }
  // The printer set-up string of this device, for normal or wide lines.
  std::string SetupString(bool wide) const;

  // Opens file 1: the disk file to add to, a printer (or the screen) at
  // `page_width`.
  void Open(int page_width);
  // One line to file 1; on the screen placed at `row` and blanking the rest
  // of it. Without `line_end` the text goes out with no line end.
  void Write(std::string_view text, int row, bool line_end = true);
  // The printer back to normal width (the last page of a wide report).
  void NormalWidth();
  void CloseFile() noexcept;
  // Writes what file 1 still holds in memory and, on a printer, ends the
  // printer's job (a command must end with status 0); a failure goes to the
  // trap.
  void FinishFile();

 private:
  void Trap(const platform::FileError& error);
  void PrinterErrorRecovery();
  std::string DiskFileStem() const;

  Session& s_;
  std::function<void()> resumed_;
  int device_ = device::kScreen;
  std::string label_;
  std::string name_;
};

}  // namespace tw::report
