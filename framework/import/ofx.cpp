// Tallywick framework: the OFX reader over libofx.
#include "framework/import/ofx.h"

#include <dlfcn.h>
#include <libofx/libofx.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <regex>
#include <vector>

#include "framework/text/text.h"

namespace tw::import {

namespace {

struct Collected {
  Statement statement;
  std::vector<OfxTransactionData> faulty;  // transactions without a date or an amount
  bool any_statement = false;
};

void DateOf(time_t when, StatementLine& line) {
  // libofx gives the moment in the statement's own zone; the calendar day
  // the user sees is the local one of that moment (a date alone is noon).
  std::tm tm{};
  localtime_r(&when, &tm);
  line.year = tm.tm_year + 1900;
  line.month = tm.tm_mon + 1;
  line.day = tm.tm_mday;
}

int OnTransaction(const struct OfxTransactionData data, void* user) {
  auto* c = static_cast<Collected*>(user);
  if (!data.amount_valid || !data.date_posted_valid) {
    c->faulty.push_back(data);
    return 0;
  }
  StatementLine line;
  DateOf(data.date_posted, line);
  line.amount = std::round(data.amount * 100.0);
  if (line.amount == 0) line.amount = 0;  // no negative zero
  if (data.name_valid) line.name = text::Trim(data.name);
  else if (data.payee_id_valid) line.name = text::Trim(data.payee_id);
  if (data.memo_valid) line.memo = text::Trim(data.memo);
  if (data.fi_id_valid) line.fitid = text::Trim(data.fi_id);
  if (data.check_number_valid) {
    const std::string n = text::Trim(data.check_number);
    long v = 0;
    bool digits = !n.empty() && n.size() <= 5;
    for (char ch : n) digits = digits && ch >= '0' && ch <= '9';
    if (digits) v = std::stol(n);
    line.check = v;
  }
  c->statement.lines.push_back(std::move(line));
  return 0;
}

int OnStatement(const struct OfxStatementData data, void* user) {
  auto* c = static_cast<Collected*>(user);
  c->any_statement = true;
  if (data.ledger_balance_valid) c->statement.closing_balance = std::round(data.ledger_balance * 100.0);
  return 0;
}

// The line of the file where `needle` first stands; 0 when nowhere.
int LineOf(const std::string& text, const std::string& needle) {
  if (needle.empty()) return 0;
  const size_t at = text.find(needle);
  if (at == std::string::npos) return 0;
  int line = 1;
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

// libofx, opened when the first OFX file is read: the programs that never
// read one start without it (and without the C++ runtime it brings).
struct Libofx {
  void* handle = nullptr;
  LibofxContextPtr (*new_context)() = nullptr;
  int (*free_context)(LibofxContextPtr) = nullptr;
  void (*set_transaction_cb)(LibofxContextPtr, LibofxProcTransactionCallback, void*) = nullptr;
  void (*set_statement_cb)(LibofxContextPtr, LibofxProcStatementCallback, void*) = nullptr;
  int (*proc_file)(LibofxContextPtr, const char*, enum LibofxFileFormat) = nullptr;
  // The message switches: libofx prints its progress and the SGML parser's
  // errors to the standard error output; an importer wants only the
  // errors, and never on a screen.
  std::vector<int*> quiet;
  int* errors = nullptr;

  template <class F>
  bool Find(F& f, const char* name) {
    f = reinterpret_cast<F>(dlsym(handle, name));
    return f != nullptr;
  }
};

Libofx OpenLibofx() {
  Libofx l;
  l.handle = dlopen("libofx.so.7", RTLD_NOW | RTLD_LOCAL);
  if (!l.handle) throw StatementError(0, "OFX files are read with libofx (package libofx7), which is not installed");
  bool found = l.Find(l.new_context, "libofx_get_new_context") && l.Find(l.free_context, "libofx_free_context") &&
               l.Find(l.set_transaction_cb, "ofx_set_transaction_cb") &&
               l.Find(l.set_statement_cb, "ofx_set_statement_cb") && l.Find(l.proc_file, "libofx_proc_file");
  for (const char* name : {"ofx_PARSER_msg", "ofx_DEBUG_msg", "ofx_DEBUG1_msg", "ofx_DEBUG2_msg", "ofx_DEBUG3_msg",
                           "ofx_DEBUG4_msg", "ofx_DEBUG5_msg", "ofx_STATUS_msg", "ofx_INFO_msg", "ofx_WARNING_msg"}) {
    int* flag = static_cast<int*>(dlsym(l.handle, name));
    if (flag) l.quiet.push_back(flag);
  }
  l.errors = static_cast<int*>(dlsym(l.handle, "ofx_ERROR_msg"));
  if (!found) {
    dlclose(l.handle);
    throw StatementError(0, "the installed libofx lacks the functions an import needs");
  }
  for (int* flag : l.quiet) *flag = 0;
  return l;
}

// Runs `parse` with the standard error output going to a temporary file,
// and returns what was written there.
template <class Parse>
std::string Captured(Parse&& parse) {
  std::FILE* capture = std::tmpfile();
  if (!capture) {
    parse();
    return {};
  }
  std::fflush(stderr);
  const int saved = dup(2);
  dup2(fileno(capture), 2);
  parse();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string text;
  std::rewind(capture);
  char block[4096];
  for (size_t n; (n = std::fread(block, 1, sizeof block, capture)) > 0;) text.append(block, n);
  std::fclose(capture);
  return text;
}

// The SGML parser's first error: its line in the file libofx parsed and
// its words; line 0 when there is none. libofx parses an SGML file (OFX 1)
// without the header lines before <OFX>, an XML one (OFX 2) whole.
std::pair<int, std::string> FirstParseError(const std::string& messages) {
  static const std::regex kError(R"(:([0-9]+):[0-9]+:E: ([^\n]*))");
  std::smatch m;
  if (!std::regex_search(messages, m, kError)) return {0, {}};
  return {std::stoi(m[1].str()), m[2].str()};
}

}  // namespace

bool LooksLikeOfx(std::string_view text) {
  const std::string head = text::Upper(text.substr(0, 4096));
  return head.find("OFXHEADER") != std::string::npos || head.find("<OFX>") != std::string::npos;
}

Statement ReadOfxStatement(const std::string& path) {
  const std::string text = ReadStatementFile(path);  // refuses a file that cannot be read
  if (!LooksLikeOfx(text)) throw StatementError(1, path + " has no OFX header");
  Collected c;
  Libofx lib = OpenLibofx();
  int result = 0;
  const std::string messages = Captured([&] {
    if (lib.errors) *lib.errors = 1;
    LibofxContextPtr context = lib.new_context();
    lib.set_transaction_cb(context, OnTransaction, &c);
    lib.set_statement_cb(context, OnStatement, &c);
    result = lib.proc_file(context, path.c_str(), OFX);
    lib.free_context(context);
  });
  // The library stays loaded: a second statement reads without loading it again.
  if (const auto [line, words] = FirstParseError(messages); line > 0) {
    const bool xml = text::Upper(text.substr(0, 256)).find("<?XML") != std::string::npos;
    const int header = xml ? 0 : LineOf(text::Upper(text), "<OFX>") - 1;
    throw StatementError(line + std::max(header, 0), "not OFX: " + words);
  }
  if (!c.faulty.empty()) {
    const OfxTransactionData& t = c.faulty.front();
    const std::string id = t.fi_id_valid ? std::string(t.fi_id) : std::string();
    throw StatementError(LineOf(text, id),
                         "the transaction " + (id.empty() ? std::string() : id + " ") + "has no " +
                             (t.amount_valid ? "date" : "amount"));
  }
  if (result != 0 && c.statement.lines.empty()) throw StatementError(0, path + " does not read as OFX");
  if (!c.any_statement && c.statement.lines.empty()) throw StatementError(0, path + " holds no bank or card statement");
  // Each transaction by the line of its FITID, for the preview and the messages.
  for (StatementLine& line : c.statement.lines) line.line = LineOf(text, line.fitid);
  return c.statement;
}

}  // namespace tw::import
