// Tallywick framework: the standard help pages.
#include "framework/files/help_pages.h"

#include <algorithm>
#include <map>

#include "framework/files/records.h"
#include "framework/screen/help.h"

namespace tw::files {

namespace {

// Colour routines of the help viewer.
constexpr int kNormal = 1;
// Key uses this for the label alone; the explanation beside it is written in kNormal.
constexpr int kKeyLabel = 4;
constexpr int kBright = 6;

// The keys as the launcher labels them by default, each shown as
// "(" label ")" in the key-label colour.
constexpr const char* kEnterLabel = "(\x11\xc4\xd9)";
// Five characters, like the other label constants here (an escape counts as one). Key derives the
// column of the explanation from the label's length, so equal lengths keep the explanations in one
// straight column: 10 + 5 + 1 = 16. A label of another length would shift its line.
constexpr const char* kLastMenuLabel = "(Esc)";
constexpr const char* kUpLabel = "( \x18 )";
constexpr const char* kDownLabel = "( \x19 )";
constexpr const char* kLeftLabel = "(\x11\xc4\xc4)";
constexpr const char* kRightLabel = "(\xc4\xc4\x10)";
constexpr const char* kPageUpLabel = "(PgU)";
constexpr const char* kPageDownLabel = "(PgD)";
constexpr const char* kMasterMenuLabel = "(F3 )";
constexpr const char* kExpertModeLabel = "(F2 )";
constexpr const char* kDeletePrevLabel = "(\x1b\xc4\xc4)";

// Collects one help page as a list of placed, coloured texts. Each call returns the writer itself,
// so a page is written as one chained expression ending in Done. Nothing checks for overlapping
// texts or counts them: rows and columns are set by hand, and a page has to stay within the 21
// texts that an index record lists (see help_files.h). Title and Text use one of these each, Key
// uses two.
class PageWriter {
 public:
  explicit PageWriter(int page) { page_.page = page; }
  PageWriter& Title(int row, const std::string& text) {
    // Centres the title on column 41. A title of 23 characters starts at 41 - 11 = 30 and ends at
    // 52; one of 18 starts at 32 and ends at 49, the odd column falling on the left.
    return Put(row, 41 - static_cast<int>(text.size()) / 2, kBright, text);
  }
  PageWriter& Text(int row, int column, const std::string& text) { return Put(row, column, kNormal, text); }
  // Adds two items, because an item has a single colour. One blank column separates them: a label
  // of 5 characters at column 10 covers 10 to 14, and its explanation starts at 16.
  PageWriter& Key(int row, int column, const std::string& label, const std::string& text) {
    Put(row, column, kKeyLabel, label);
    return Put(row, column + static_cast<int>(label.size()) + 1, kNormal, text);
  }
  // Returns a copy, so the page outlives the temporary writer that the page functions build it
  // with.
  HelpPageText Done() { return page_; }

 private:
  // The one place where items are added. Their order is the order of the calls, and
  // EncodeHelpFiles keeps it for both the index entries and the texts. The braces fill the item's
  // members by position, so row, column, colour and text must stay in this order.
  PageWriter& Put(int row, int column, int colour, const std::string& text) {
    page_.items.push_back({row, column, colour, text});
    return *this;
  }
  HelpPageText page_;
};

// The sentence on row 16 is made of a text and a key: "and press" fills columns 6 to 14, the label
// stands at 16 and its explanation goes on at 22. Rewording the first part means moving the key.
HelpPageText ActiveMonthPage() {
  return PageWriter(screen::help_topic::kActiveMonth)
      .Title(3, "Selecting Another Month")
      .Text(5, 6, "The active month is the month you work with. New transactions are")
      .Text(6, 6, "entered in it, and the reports start from it until you choose another.")
      .Text(7, 6, "The twelve months of your data year are listed; the active month is")
      .Text(8, 6, "marked \"Active\".")
      .Key(10, 10, kUpLabel, "Move the highlight to the month before")
      .Key(11, 10, kDownLabel, "Move the highlight to the month after")
      .Key(12, 10, kEnterLabel, "Make the highlighted month the active month")
      .Key(13, 10, kLastMenuLabel, "Return to the menu and keep the active month")
      .Text(15, 6, "In Expert Mode you may also type the first three letters of a month")
      .Text(16, 6, "and press")
      .Key(16, 16, kEnterLabel, "to choose it at once.")
      .Done();
}

// Each status line is a plain text with the letter and two blanks written into the string, so the
// letters appear in the normal colour and not in that of a key label. With 19 items there is room
// for two more texts or one more key.
HelpPageText TransactionStatusPage() {
  return PageWriter(screen::help_topic::kTransactionStatus)
      .Title(3, "Selecting the Transaction Status")
      .Text(5, 6, "Every transaction carries a status letter that tells what has become")
      .Text(6, 6, "of it:")
      .Text(8, 10, "C  Cleared: the bank has paid or credited it")
      .Text(9, 10, "O  Outstanding: written or deposited, not yet cleared")
      .Text(10, 10, "T  Transmitted: sent to the bank, not yet cleared")
      .Text(11, 10, "R  Printed: a check printed, not yet cleared")
      .Text(12, 10, "P  For Printing: a check still to be printed")
      .Text(13, 10, "E  Electronic Banking: paid or received electronically")
      .Text(14, 10, "F  Future: a transaction that takes effect later")
      .Key(16, 10, kRightLabel, "Move to the next letter")
      .Key(17, 10, kLeftLabel, "Move to the letter before")
      .Key(18, 10, kEnterLabel, "Take the letter that is highlighted")
      .Key(19, 10, kLastMenuLabel, "Return to the menu")
      .Text(21, 6, "In Expert Mode you may also type the letter itself.")
      .Done();
}

// This page is full: a title, six texts and seven keys make 1 + 6 + 14 = 21 items. Adding a line
// means joining or dropping another. The "(A-L)" label is written out here and has the five
// characters of the constants, which keeps the explanations aligned.
HelpPageText MenusPage() {
  return PageWriter(screen::help_topic::kMenus)
      .Title(3, "Using the Menus")
      .Text(5, 6, "Each menu lists what you can do next, one letter for each choice. The")
      .Text(6, 6, "two lines below the list tell more about the highlighted choice.")
      .Key(8, 10, kUpLabel, "Move the highlight up")
      .Key(9, 10, kDownLabel, "Move the highlight down")
      .Key(10, 10, "(A-L)", "Move the highlight to that letter's choice")
      .Key(11, 10, kEnterLabel, "Take the highlighted choice")
      .Key(12, 10, kLastMenuLabel, "Go back to the menu before")
      .Key(13, 10, kMasterMenuLabel, "Go back to the Master Menu")
      .Key(14, 10, kExpertModeLabel, "Switch Expert Mode on or off")
      .Text(16, 6, "In Expert Mode a letter takes its choice at once, and the keys shown")
      .Text(17, 6, "at the bottom take you straight to other parts of the system.")
      .Text(19, 6, "When a choice asks which account, scan through the accounts of that")
      .Text(20, 6, "kind with the scan keys shown below and take the one you want.")
      .Done();
}

// Also at the limit of 21 items, with a title, six texts and seven keys. On row 18 "Press" ends at
// column 10, the label starts at 12 and the rest of the sentence at 18.
HelpPageText EntryFormPage() {
  return PageWriter(screen::help_topic::kEntryForm)
      .Title(3, "Entering a Transaction")
      .Text(5, 6, "Fill in the date, the check number or reference, the payee or payor,")
      .Text(6, 6, "the amount and the status, then the account each part of the amount")
      .Text(7, 6, "goes to. One amount may be split over several accounts, each line with")
      .Text(8, 6, "its own memo; the form shows how much is still to be distributed.")
      .Text(9, 6, "A payee set up with automatic entries fills in its lines for you.")
      .Key(11, 10, kEnterLabel, "Take the field and go to the next one")
      .Key(12, 10, kLastMenuLabel, "Go back to the field before")
      .Key(13, 10, kLeftLabel, "Scan back through the choices of a field")
      .Key(14, 10, kRightLabel, "Scan forward through the choices of a field")
      .Key(15, 10, kPageDownLabel, "Save the transaction")
      .Key(16, 10, kMasterMenuLabel, "Go back to the Master Menu (from the date)")
      .Text(18, 6, "Press")
      .Key(18, 12, kLastMenuLabel, "at the date to leave without saving.")
      .Done();
}

// The page names three actions that ask for a Y: change, void and delete. It uses 19 items, seven
// keys taking 14 of them.
HelpPageText ReviewPage() {
  return PageWriter(screen::help_topic::kReview)
      .Title(3, "Reviewing Transactions")
      .Text(5, 6, "The transactions of the account in the active month are listed. Choose")
      .Text(6, 6, "one to change it, to void it or to delete it; the account balances are")
      .Text(7, 6, "brought up to date when you save.")
      .Key(9, 10, kUpLabel, "Move to the transaction before")
      .Key(10, 10, kDownLabel, "Move to the transaction after")
      .Key(11, 10, kPageUpLabel, "Show the page before")
      .Key(12, 10, kPageDownLabel, "Show the page after")
      .Key(13, 10, kEnterLabel, "Choose the highlighted transaction")
      .Key(14, 10, kLastMenuLabel, "Return to the menu")
      .Key(15, 10, kMasterMenuLabel, "Go back to the Master Menu")
      .Text(17, 6, "A change, a void or a delete is made only after you answer Y.")
      .Done();
}

// The third page with 21 items: a title, four texts and eight keys. "(Space Bar)" is 11 characters
// long, so its explanation starts at 10 + 11 + 1 = 22 while the others start at 16.
HelpPageText ReconcilePage() {
  return PageWriter(screen::help_topic::kReconcile)
      .Title(3, "Reconciling a Statement")
      .Text(5, 6, "Type the ending balance from your statement, then mark each transaction")
      .Text(6, 6, "the statement shows. When the difference is zero, your books agree with")
      .Text(7, 6, "the statement; recording makes the marked transactions cleared.")
      .Key(9, 10, kUpLabel, "Move to the transaction before")
      .Key(10, 10, kDownLabel, "Move to the transaction after")
      .Key(11, 10, kPageUpLabel, "Show the page before")
      .Key(12, 10, kPageDownLabel, "Show the page after")
      .Key(13, 10, "(Space Bar)", "Mark or unmark the highlighted transaction")
      .Key(14, 10, kLeftLabel, "Type the statement balance again")
      .Key(15, 10, kEnterLabel, "Record the marked transactions as cleared")
      .Key(16, 10, kLastMenuLabel, "Return to the menu without recording")
      .Text(18, 6, "You are asked first if the difference is not zero or marks would be lost.")
      .Done();
}

// The names and their descriptions share one string, with blanks inside it bringing each
// description to column 20. Row 12 continues the description of row 11, and its ten leading blanks
// serve the same alignment.
HelpPageText ReportOutputPage() {
  return PageWriter(screen::help_topic::kReportOutput)
      .Title(3, "Choosing Where Reports Go")
      .Text(5, 6, "Reports can be shown on the screen, printed, or written to a disk file")
      .Text(6, 6, "that a word processor or another program can read. The choice stays")
      .Text(7, 6, "until you change it again.")
      .Text(9, 10, "Screen    the report is shown a page at a time")
      .Text(10, 10, "Printer   the report goes to your printer")
      .Text(11, 10, "Disk      you name the file; an existing file may be added to")
      .Text(12, 10, "          or overwritten")
      .Key(14, 10, kEnterLabel, "Take the highlighted choice")
      .Key(15, 10, kLastMenuLabel, "Keep the output as it was")
      .Done();
}

// Rows 5 to 7 say what is kept, removed and optional, and row 15 promises that nothing changes
// before the last Y. The new-year procedure has to keep that promise, or the text must change with
// it.
HelpPageText NewYearPage() {
  return PageWriter(screen::help_topic::kNewYear)
      .Title(3, "Beginning a New Year")
      .Text(5, 6, "These questions prepare a data diskette for the new year: the accounts,")
      .Text(6, 6, "payees and their balances are kept, last year's transactions removed.")
      .Text(7, 6, "You may copy the budgets and keep the transactions of recent months.")
      .Text(9, 6, "Work on a copy: keep one copy of last year's diskette for your records")
      .Text(10, 6, "and prepare the new year on another.")
      .Key(12, 10, "(Y/N)", "Answer the question")
      .Key(13, 10, kLastMenuLabel, "Go back to the question before")
      .Text(15, 6, "Nothing changes on the diskette until you answer the last question Y.")
      .Done();
}

// Rows 7 and 8 are one entry broken over two lines, both at column 10; the entries on rows 9 and
// 10 take a single line each. An insertion here means renumbering the rows below by hand.
HelpPageText AccountInformationPage() {
  return PageWriter(screen::help_topic::kAccountInformation)
      .Title(3, "Account Information")
      .Text(5, 6, "Keep the details that go with your accounts:")
      .Text(7, 10, "Budgets for income and expense accounts, month by month, and the")
      .Text(8, 10, "details of asset and liability accounts")
      .Text(9, 10, "The prices of your marketable securities")
      .Text(10, 10, "The tax codes that place accounts on your income tax return")
      .Key(12, 10, kEnterLabel, "Take the field and go to the next one")
      .Key(13, 10, kLastMenuLabel, "Go back to the field before, or to the menu")
      .Key(14, 10, kPageDownLabel, "Save what is on the screen")
      .Done();
}

// Rows 8 and 9 hold two commands each in one string. The blanks between them place the second
// letter 37 characters in, at column 47, so a longer wording on the left needs fewer blanks after
// it.
HelpPageText ChartOfAccountsPage() {
  return PageWriter(screen::help_topic::kChartOfAccounts)
      .Title(3, "The Chart of Accounts")
      .Text(5, 6, "Your accounts are listed under their groups and categories. Move the")
      .Text(6, 6, "highlight to a line and type the letter of what you want to do:")
      .Text(8, 10, "A  Add an account or a heading       M  Move it to another place")
      .Text(9, 10, "C  Change its name or number         D  Delete it")
      .Text(10, 10, "S  Give an account its starting balance")
      .Text(11, 10, "F  Find an account by its name")
      .Key(13, 10, kUpLabel, "Move the highlight up")
      .Key(14, 10, kDownLabel, "Move the highlight down")
      .Key(15, 10, kPageUpLabel, "Show the page before")
      .Key(16, 10, kPageDownLabel, "Show the page after")
      .Key(17, 10, kLastMenuLabel, "Return to the menu")
      .Done();
}

// Enter is described as two steps, looking at the chart and then using it. The closing line warns
// that starting again replaces every account.
HelpPageText ChartSelectionPage() {
  return PageWriter(screen::help_topic::kChartSelection)
      .Title(3, "Choosing a Chart of Accounts")
      .Text(5, 6, "Start from one of the prepared charts of accounts. Look at a chart")
      .Text(6, 6, "before you take it; afterwards you can add, change and delete accounts")
      .Text(7, 6, "to fit your own books.")
      .Key(9, 10, kUpLabel, "Move the highlight up")
      .Key(10, 10, kDownLabel, "Move the highlight down")
      .Key(11, 10, kEnterLabel, "Look at the chart, then use it")
      .Key(12, 10, kPageUpLabel, "Show the page before")
      .Key(13, 10, kPageDownLabel, "Show the page after")
      .Key(14, 10, kLastMenuLabel, "Go back without choosing")
      .Text(16, 6, "Starting again with new accounts replaces every account you have.")
      .Done();
}

// Tells that a name in use can not be deleted, a rule that is enforced elsewhere and only
// described here. The five keys all use label constants and so line up at column 16.
HelpPageText PayeesPage() {
  return PageWriter(screen::help_topic::kPayees)
      .Title(3, "Payees and Payors")
      .Text(5, 6, "Keep the names of the people and firms you pay and who pay you. A name")
      .Text(6, 6, "can carry a for/from text, so two payees of one name are told apart,")
      .Text(7, 6, "and a default account that the entry form offers.")
      .Text(9, 6, "A name that a transaction uses can not be deleted.")
      .Key(11, 10, kEnterLabel, "Take the field and go to the next one")
      .Key(12, 10, kLastMenuLabel, "Go back to the field before, or to the menu")
      .Key(13, 10, kLeftLabel, "Scan back through the names")
      .Key(14, 10, kRightLabel, "Scan forward through the names")
      .Key(15, 10, kPageDownLabel, "Save the payee or payor")
      .Done();
}

// The three kinds of set-up are padded with blanks to 20 characters, which starts each description
// at column 30. A name longer than "Automatic Entries", with 17 characters, leaves less than the
// present gap of three.
HelpPageText PeriodicPage() {
  return PageWriter(screen::help_topic::kPeriodic)
      .Title(3, "Setting Up Periodic Transactions")
      .Text(5, 6, "A transaction you enter again and again can be set up once: its")
      .Text(6, 6, "accounts, amounts and memos become automatic entries that the entry")
      .Text(7, 6, "form fills in when you choose the payee or payor.")
      .Text(9, 10, "Automatic Entries   the lines of any periodic transaction")
      .Text(10, 10, "Salary Set-Up       gross pay with its deductions")
      .Text(11, 10, "Loan Set-Up         a payment split into interest and principal")
      .Key(13, 10, kEnterLabel, "Take the field and go to the next one")
      .Key(14, 10, kLastMenuLabel, "Go back to the field before, or to the menu")
      .Key(15, 10, kPageDownLabel, "Save the entries")
      .Text(17, 6, "A line without an amount is asked for each time it is entered.")
      .Done();
}

// The same kind of table with names padded to 17 characters, so the descriptions start at column
// 27. "Cursor Control" is the longest name and sets that width.
HelpPageText ConfigurationPage() {
  return PageWriter(screen::help_topic::kConfiguration)
      .Title(3, "Configuring the System")
      .Text(5, 6, "Set the system up for your equipment and yourself:")
      .Text(7, 10, "Monitor          colours for a colour or a monochrome screen")
      .Text(8, 10, "Report Title     your name as the reports show it")
      .Text(9, 10, "Printer          the type of printer your reports go to")
      .Text(10, 10, "Password         a password asked for at every start")
      .Text(11, 10, "Cursor Control   movement on the function keys or the key pad")
      .Key(13, 10, kEnterLabel, "Take what is shown and go on")
      .Key(14, 10, kLastMenuLabel, "Go back without a change")
      .Key(15, 10, kLeftLabel, "Scan back through the choices")
      .Key(16, 10, kRightLabel, "Scan forward through the choices")
      .Done();
}

// Refers to the status letters P and R, which the transaction status page explains too; a change
// to either letter concerns both pages.
HelpPageText PrintChecksPage() {
  return PageWriter(screen::help_topic::kPrintChecks)
      .Title(3, "Printing Checks")
      .Text(5, 6, "The checks of the account marked For Printing (P) in the active month")
      .Text(6, 6, "are listed; answer Y for each check to print. Then choose the check")
      .Text(7, 6, "form and where it prints, and print test patterns until the forms are")
      .Text(8, 6, "lined up. When all checks printed correctly they are marked Printed (R);")
      .Text(9, 6, "otherwise you say from which check to print again.")
      .Key(11, 10, kLeftLabel, "Scan back through the choices")
      .Key(12, 10, kRightLabel, "Scan forward through the choices")
      .Key(13, 10, kEnterLabel, "Take the choice that is shown")
      .Key(14, 10, kLastMenuLabel, "Go back a check or a question, or to the menu")
      .Done();
}

// Rows 7 to 9 are one sentence that lists the tables and are indented to column 10 to set them
// off. Only the name is typed, as the extension is added to it.
HelpPageText DifFilesPage() {
  return PageWriter(screen::help_topic::kDifFiles)
      .Title(3, "Creating DIF Files")
      .Text(5, 6, "A DIF file carries a table of your books to a spreadsheet program:")
      .Text(7, 10, "the chart of accounts with its balances, the income statement with")
      .Text(8, 10, "its budget, or the transactions of one account or of all accounts,")
      .Text(9, 10, "for the range of months you select.")
      .Text(11, 6, "Choose a table, then type the name of the file; \".DIF\" is added.")
      .Text(12, 6, "A file of that name already there may be overwritten.")
      .Key(14, 10, kEnterLabel, "Take the highlighted table, or the name typed")
      .Key(15, 10, kLastMenuLabel, "Go back to the menu")
      .Done();
}

// The explanation of the Esc key needs two rows. Its second part is a plain text at column 16, the
// column that Key works out for the first part, 10 + 5 + 1. On row 17 the key stands at column 6
// because it finishes the sentence of row 16.
HelpPageText MonthRangePage() {
  return PageWriter(screen::help_topic::kMonthRange)
      .Title(3, "Selecting a Range of Months")
      .Text(5, 6, "The report or file covers the months from a start month to a finish")
      .Text(6, 6, "month of your data year. Choose the start month first; then choose the")
      .Text(7, 6, "finish month, which can not come before the start. The range is kept")
      .Text(8, 6, "for the next report until you change it.")
      .Key(10, 10, kUpLabel, "Move the highlight to the month before")
      .Key(11, 10, kDownLabel, "Move the highlight to the month after")
      .Key(12, 10, kEnterLabel, "Take the highlighted month")
      .Key(13, 10, kLastMenuLabel, "Leave without choosing: the range stays as it was,")
      .Text(14, 16, "or at the finish month the new start month is kept")
      .Text(16, 6, "In Expert Mode you may also type the first letters of a month and press")
      .Key(17, 6, kEnterLabel, "to take it.")
      .Done();
}

// "(Y/N)" stands for two keys under one label and, with five characters, keeps the explanations
// aligned. Rows 16 and 17 describe the last and the first question: N at the first ends the
// program, and Y at the last starts the writing.
HelpPageText NewDiskettePage() {
  return PageWriter(screen::help_topic::kNewDiskette)
      .Title(3, "Making a New Data Diskette")
      .Text(5, 6, "The folder shown holds no data diskette yet. Answer Y to make one in")
      .Text(6, 6, "it, then give your name as the reports show it, the month your data")
      .Text(7, 6, "year starts with and the calendar year it starts in, and the number of")
      .Text(8, 6, "records each file is to hold (the numbers offered may be kept).")
      .Key(10, 10, "(Y/N)", "Answer the question")
      .Key(11, 10, kEnterLabel, "Take the answer and go to the next one")
      .Key(12, 10, kLastMenuLabel, "Go back to the answer before; at a question, N")
      .Key(13, 10, kPageDownLabel, "Make the diskette with these answers")
      .Key(14, 10, kDeletePrevLabel, "Rub out the character before the cursor")
      .Text(16, 6, "Nothing is written to the folder until you answer the last question Y.")
      .Text(17, 6, "Answer N to the first question to end the program without one.")
      .Done();
}

// The sentence on row 10 runs from a text into a key. The text is 41 characters long and fills
// columns 6 to 46, which puts the label at 48 and the closing words at 54.
HelpPageText PasswordPage() {
  return PageWriter(screen::help_topic::kPassword)
      .Title(3, "Your Password")
      .Text(5, 6, "With a password set, it is asked for at every start and your books")
      .Text(6, 6, "open only when it is typed. A password is up to eight letters and")
      .Text(7, 6, "digits; what you type is not shown.")
      .Text(9, 6, "To change or remove it, type the present password first. Then type the")
      .Text(10, 6, "new one twice, the same both times; press")
      .Key(10, 48, kEnterLabel, "alone for no password.")
      .Key(12, 10, kEnterLabel, "Take what is typed")
      .Key(13, 10, kDeletePrevLabel, "Rub out the last character typed")
      .Key(14, 10, kLastMenuLabel, "Return to the menu; the password stays as it was")
      .Done();
}

// One item short of the limit: a title, nine texts and five keys make 20, so another text fits but
// another key does not. Rows 10 and 11 pair two commands in one string, the second letter 36
// characters in, at column 46.
HelpPageText ImportStatementPage() {
  return PageWriter(screen::help_topic::kImportStatement)
      .Title(3, "Importing a Bank Statement")
      .Text(5, 6, "Type the name of the statement file from your bank (OFX, QFX or CSV)")
      .Text(6, 6, "and, for a CSV file, of the rules file that reads it. Each line of the")
      .Text(7, 6, "statement is then listed with the payee and account found for it; a")
      .Text(8, 6, "line already in your books is marked Dup and is not posted again.")
      .Text(10, 10, "A  Accept the line as it is shown   D  Drop the line: it is not posted")
      .Text(11, 10, "C  Choose another account           P  Choose another payee or payor")
      .Text(12, 10, "N  A new payee or payor, named as the bank names the line")
      .Text(13, 10, "S  Post every line marked Post")
      .Key(15, 10, kUpLabel, "Move to the line before")
      .Key(16, 10, kDownLabel, "Move to the line after (Enter does the same)")
      .Key(17, 10, kPageUpLabel, "Show the page before")
      .Key(18, 10, kPageDownLabel, "Show the page after")
      .Key(19, 10, kLastMenuLabel, "Back to the file names; from there to the entry form")
      .Text(21, 6, "Nothing is posted before you press S and answer Y; then all at once.")
      .Done();
}

}  // namespace

// In page order.
std::vector<HelpPageText> StandardHelpPages() {
  // Each call builds the pages afresh. A page function takes effect only when it is listed here.
  // The order decides where the texts lie in HLP0.DAT, but not the index, which EncodeHelpFiles
  // arranges by page number.
  return {MenusPage(),          EntryFormPage(),          ReviewPage(),         ReconcilePage(),
          ReportOutputPage(),   NewYearPage(),            AccountInformationPage(), ChartOfAccountsPage(),
          ChartSelectionPage(), PayeesPage(),             PeriodicPage(),       ActiveMonthPage(),
          ConfigurationPage(),  PrintChecksPage(),        DifFilesPage(),       TransactionStatusPage(),
          MonthRangePage(),     NewDiskettePage(),        PasswordPage(),       ImportStatementPage()};
}

// Returns the index bytes first and the text bytes second. The texts of all pages are joined into
// one run of bytes while each page's entries note where its texts begin; the index is put together
// afterwards, because the count in its first record is known only when every page has been seen.
// Two pages with one number leave the later one in the index, though the texts of both stay in the
// data.
std::pair<std::string, std::string> EncodeHelpFiles(const std::vector<HelpPageText>& pages) {
  std::string text;  // HLP0.DAT bytes
  int count = 0;
  std::map<int, std::string> page_records;
  for (const HelpPageText& h : pages) {
    std::vector<HelpEntry> entries;
    for (const HelpItemText& item : h.items) {
      // Taken before the text is appended, so the entry points at the length byte and not at the
      // first character.
      const size_t at = text.size();
      HelpEntry e;
      // Records are numbered from 1 and offsets from 0. With L for kHelpTextLength, position 0 is
      // record 1 offset 0, and position L + 3 is record 2 offset 3. A record number of 0 stays
      // free to mark the end of a page's entries.
      e.record = static_cast<int>(at / kHelpTextLength) + 1;
      e.offset = static_cast<int>(at % kHelpTextLength);
      e.row = item.row;
      e.column = item.column;
      e.colour = item.colour;
      // The length takes one byte, so a text may have at most 255 characters. Nothing is padded
      // between texts: after a first text of 23 characters the next one starts at position 24.
      text += static_cast<char>(item.text.size());
      text += item.text;
      entries.push_back(e);
    }
    page_records[h.page] = EncodeHelpPage(entries);
    // One more than the highest page number, not the number of pages: pages 2 and 5 alone give 6.
    // The reader takes pages below this count as present.
    count = std::max(count, h.page + 1);
  }
  std::string idx = EncodeHelpPageCount(count);
  // Starts at 2 because the count occupies record 1, which makes page p record p. Without any
  // pages the count is 0, the loop does not run, and the index is the count record alone.
  for (int p = 2; p < count; ++p) {
    auto it = page_records.find(p);
    // A number without a page still needs its record, or the later pages would move forward. Zero
    // bytes make its first entry one with record 0, which reads as a page without texts.
    idx += it != page_records.end() ? it->second : std::string(kHelpIndexLength, '\0');
  }
  // Rounds up to whole records and fills the last with zero bytes: L + 1 bytes become 2L, exactly
  // L stay L, and none stay none. It has to follow the loop, as padding any earlier would shift
  // the positions noted in the entries.
  text.resize((text.size() + kHelpTextLength - 1) / kHelpTextLength * kHelpTextLength, '\0');
  return {std::move(idx), std::move(text)};
}

}  // namespace tw::files
