// Tallywick configuration: the new-diskette dialogue.
#include <array>
#include <functional>

#include "config/screens.h"
#include "framework/change/change.h"
#include "framework/dates/dates.h"
#include "framework/diskerr/diskerr.h"
#include "framework/files/new_diskette.h"
#include "framework/files/user_record.h"
#include "framework/screen/basic.h"
#include "framework/screen/input.h"
#include "framework/state/loader.h"
#include "platform/cp437.h"

namespace tw::config {

using namespace screen;

namespace {

constexpr int kQuestionRow = 9;
constexpr int kOwnerRow = 11, kOwnerColumn = 31;
constexpr int kMonthRow = 12, kYearRow = 13, kNumberColumn = 40;
constexpr int kFirstSizeRow = 16, kSizeColumn = 25;
constexpr size_t kOwnerLength = 38;

bool Is(const std::string& key, const CommandKey& command) { return !command.key.empty() && key == command.key; }

std::string Right(int n, size_t width) {
  std::string t = std::to_string(n);
  return t.size() >= width ? t : std::string(width - t.size(), ' ') + t;
}

std::string FolderOf(Session& s) {
  const auto dir = s.files().DriveDir(change::DriveOf(s, entry::kUser));
  std::string shown = dir ? platform::Utf8ToCp437(dir->string()) : std::string("(no folder)");
  if (shown.size() > 72) shown = "..." + shown.substr(shown.size() - 69);
  return shown;
}

std::string MonthWord(int month) {
  return month >= 1 && month <= 12 ? dates::FullMonthName(std::string(files::kMonthAbbreviations) + "1980", month) : "";
}

// The dialogue's answers and the fields that edit them, in order.
class Dialogue {
 public:
  explicit Dialogue(Session& s) : s_(s), folder_(FolderOf(s)) {
    const std::string clock = s.clock().Date();  // MM-DD-YYYY
    const int year = clock.size() >= 10 ? std::atoi(clock.substr(6, 4).c_str()) : 1980;
    d_.year = year >= 1980 && year <= 2079 ? year : 1980;
    if (const std::string today = dates::ClockDate(s); !today.empty()) d_.last_use = files::PackDate(today);
  }

  // Runs the dialogue; false when the user makes no diskette.
  bool Ask() {
    Draw();
    if (!Question("Make a new data diskette in this folder? (Y/N) ")) return false;
    for (;;) {
      if (!Fields()) {  // Last Menu in the first field: the first question again
        Draw();
        if (!Question("Make a new data diskette in this folder? (Y/N) ")) return false;
        continue;
      }
      if (Question("Are all the answers correct? (Y/N) ")) return true;
    }
  }

  const files::NewDiskette& Answers() const { return d_; }

  void Draw() {
    Normal(s_);
    ClearScreen(s_);
    PrintAt(s_, 2, CentreColumn(13), "THE TALLYWICK");
    PrintAt(s_, 4, CentreColumn(19), "A New Data Diskette");
    PrintAt(s_, 5, CentreColumn(23), std::string(23, static_cast<char>(196)));
    PrintAt(s_, 6, 3, "This folder holds no data diskette:");
    Bright(s_);
    PrintAt(s_, 7, 5, folder_);
    Normal(s_);
    PrintAt(s_, kOwnerRow, 3, "Owner (your report title):");
    PrintAt(s_, kMonthRow, 3, "First month of the data year (1-12):");
    PrintAt(s_, kYearRow, 3, "Calendar year it starts in:");
    PrintAt(s_, kFirstSizeRow - 1, 3, "Records allocated");
    for (size_t i = 0; i < files::kSizeRules.size(); ++i)
      PrintAt(s_, kFirstSizeRow + static_cast<int>(i), 5, files::kSizeRules[i].caption);
    ShowValues();
    DoubleRule(s_);
  }

 private:
  void ShowValues() {
    Normal(s_);
    std::string owner = d_.owner;
    owner.resize(kOwnerLength, ' ');
    PrintAt(s_, kOwnerRow, kOwnerColumn, owner);
    PrintAt(s_, kMonthRow, kNumberColumn, Right(d_.first_month, 2) + " " + MonthWord(d_.first_month) + "         ");
    PrintAt(s_, kYearRow, kNumberColumn, Right(d_.year, 4));
    for (size_t i = 0; i < files::kSizeRules.size(); ++i) {
      const files::SizeRule& r = files::kSizeRules[i];
      PrintAt(s_, kFirstSizeRow + static_cast<int>(i), kSizeColumn,
              Right(d_.sizes.*r.member, 5) + "  (at most " + std::to_string(r.maximum) + ")");
    }
  }

  // A Y/N question on the question row: true for Y; N and Last Menu false.
  bool Question(std::string_view text) {
    Normal(s_);
    PrintAt(s_, kQuestionRow, 1, std::string(79, ' '));
    PrintAt(s_, kQuestionRow, 3, text);
    ClearStatusRows(s_);
    ShowKeyAt(s_, 24, 4, s_.state.LastMenuKey.label, " No");
    const std::string answer = AskYesNo(s_, kQuestionRow, 3 + static_cast<int>(text.size()));
    PrintAt(s_, kQuestionRow, 1, std::string(79, ' '));
    return answer == "Y";
  }

  // Edits the fields in order; false when Last Menu leaves the first one.
  bool Fields() {
    constexpr int kFields = 3 + static_cast<int>(files::kSizeRules.size());
    int k = 0;
    while (k < kFields) {
      const std::optional<bool> forward = Field(k);
      if (!forward) continue;  // refused: the same field again
      if (*forward) {
        ++k;
      } else if (k == 0) {
        return false;
      } else {
        --k;
      }
    }
    return true;
  }

  // Field k: true to go on, false to go back, nullopt when refused.
  std::optional<bool> Field(int k) {
    files::NewDiskette candidate = d_;
    std::string key;
    if (k == 0) {
      s_.state.FieldLength = static_cast<Int>(kOwnerLength);
      const LineEditResult r = LineEdit(s_, kOwnerRow, kOwnerColumn, d_.owner, true);
      key = r.key;
      candidate.owner = r.value;
    } else {
      int row = 0, width = 0, *value = nullptr;
      if (k == 1) {
        row = kMonthRow, width = 2, value = &candidate.first_month;
      } else if (k == 2) {
        row = kYearRow, width = 4, value = &candidate.year;
      } else {
        const files::SizeRule& r = files::kSizeRules[static_cast<size_t>(k - 3)];
        row = kFirstSizeRow + k - 3, width = 5, value = &(candidate.sizes.*r.member);
      }
      const int column = k <= 2 ? kNumberColumn : kSizeColumn;
      const FieldResult r = NumberEdit(s_, row, column, width, Right(*value, static_cast<size_t>(width)));
      key = r.key;
      const std::string digits = r.value.substr(0, r.value.find_last_not_of(' ') + 1);
      const size_t first = digits.find_first_not_of(' ');
      *value = first == std::string::npos ? *value : std::atoi(digits.c_str() + first);
    }
    if (Is(key, s_.state.LastMenuKey)) {
      ShowValues();
      return false;
    }
    Message(s_, "");
    if (const std::string problem = files::NewDisketteProblem(candidate); !problem.empty()) {
      Beep(s_);
      std::string text = problem;
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
      Message(s_, text + ".");
      ShowValues();
      return std::nullopt;
    }
    d_ = candidate;
    ShowValues();
    return true;
  }

  Session& s_;
  std::string folder_;
  files::NewDiskette d_;
};

std::string Reason(const platform::FileError& e) {
  switch (e.code()) {
    case platform::dos_error::kWriteProtected: return "the folder is write-protected";
    case platform::dos_error::kDiskFull: return "the disk is full";
    case platform::dos_error::kNotReady:
    case platform::dos_error::kPathNotFound: return "the folder cannot be reached";
    default: return "disk error " + std::to_string(e.code());
  }
}

// Disk errors of the creation come back here instead of the dialogue.
class ThrowDiskErrors {
 public:
  explicit ThrowDiskErrors(Session& s) : s_(s), saved_(s.disk_error_handler) {
    s.disk_error_handler = [](Session&, const platform::FileError& e) -> diskerr::Answer { throw e; };
  }
  ~ThrowDiskErrors() { s_.disk_error_handler = saved_; }
  ThrowDiskErrors(const ThrowDiskErrors&) = delete;
  ThrowDiskErrors& operator=(const ThrowDiskErrors&) = delete;

 private:
  Session& s_;
  DiskErrorHandler saved_;
};

// Makes the diskette; false when the user gives up after a failure.
bool Create(Session& s, Dialogue& dialogue) {
  for (;;) {
    Message(s, "Making the new data diskette ...");
    std::string failure;
    try {
      ThrowDiskErrors rethrow(s);
      if (files::CreateNewDiskette(s, dialogue.Answers(), false)) return true;
      failure = "Nothing was written: this folder holds data files now.";
    } catch (const platform::FileError& e) {
      failure = "Nothing was written: " + Reason(e) + ".";
    }
    Beep(s);
    Message(s, failure);
    ClearStatusRows(s);
    ShowKeyAt(s, 24, 4, s.state.LastMenuKey.label, " DOS");
    ShowKeyAt(s, 25, 4, s.state.EnterKey.label, " Retry");
    const std::string key = WaitForKey(s, {s.state.EnterKey.key, s.state.LastMenuKey.key});
    if (Is(key, s.state.LastMenuKey)) return false;
  }
}

}  // namespace

void MakeNewDiskette(Session& s) {
  Dialogue dialogue(s);
  if (!dialogue.Ask() || !Create(s, dialogue)) SystemExit(s);
  s.state.SetupStage = 0;
  TakeUserRecord(s.state, files::ReadUserRecord(s));
}

}  // namespace tw::config
