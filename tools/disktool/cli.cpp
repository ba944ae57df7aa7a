// tallywick-disk: the command line.
#include "framework/state/version.h"
#include "tools/disktool/cli.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <ostream>

#include "framework/files/new_diskette.h"
#include "platform/cp437.h"
#include "platform/new_files.h"
#include "tools/disktool/builder.h"
#include "tools/disktool/dump.h"
#include "tools/disktool/export_books.h"
#include "tools/disktool/export_formats.h"
#include "tools/disktool/generate.h"
#include "tools/disktool/import.h"

namespace tw::disktool {

namespace {

// Prints the summary line for create and generate from the counts kept in the image. The new
// command prints its own line instead.
void Report(std::ostream& out, const std::string& dir, const DisketteImage& image) {
  out << "created " << dir << ": " << image.accounts << " accounts, " << image.payees << " payees and payors, "
      << image.transactions << " transactions in " << image.batches << " batches, " << image.distributions
      << " distributions, " << image.memos << " memos\n";
}

// Whether the folder holds any file of a data diskette (names compared
// without regard to case, as DOS does).
bool HoldsDataFiles(const std::filesystem::path& dir) {
  // The names stand here in upper case because each directory entry is raised to upper case before
  // the comparison; a lower-case entry in this list would never match.
  static constexpr std::string_view kNames[] = {"ACT0.DAT", "IAC0.IDX", "PAY0.DAT", "IPA0.IDX", "TRN0.DAT",
                                                "DIS0.DAT", "MEM0.DAT", "BAT0.IDX", "GRP0.DAT", "IGR0.IDX",
                                                "USR0.DAT", "HLP0.IDX", "HLP0.DAT", "RPT0.DAT"};
  // A folder that cannot be opened sets the error code and gives an end iterator, so the loop body
  // never runs and the answer is false. Callers that want to tell a missing folder from one
  // without data files must test for the folder first.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold when a file name has bytes above 127.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::string_view known : kNames)
      if (name == known) return true;
  }
  return false;
}

// Writes `text` beside `file` and renames it into place, so a failed
// export leaves no half-written file. An export holds the books: a new file
// is the owner's alone.
void WriteWhole(const std::filesystem::path& file, const std::string& text) {
  // The suffix is appended to the whole name, so books.csv is written as books.csv.partial in the
  // same folder. The rename then stays within one directory and replaces an earlier export in a
  // single step.
  std::filesystem::path temporary = file;
  temporary += ".partial";
  {
    std::error_code removed;
    std::filesystem::remove(temporary, removed);  // a left-over keeps no looser mode
    if (!platform::WriteNewFile(temporary, text, platform::kOwnerFileMode)) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw ExportError(file.string() + ": cannot be written; nothing was exported");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    // The rename result has already been tested, so the error code is reused here and the outcome
    // of the removal is ignored; the caller hears of the failed export either way.
    std::filesystem::remove(temporary, ec);
    throw ExportError(file.string() + ": cannot be written; nothing was exported");
  }
}

// Reads the books, turns them into one text and only then writes it, so an ExportError while
// reading or formatting leaves an earlier output file untouched. Returns 0, or 1 after an
// ExportError; other exceptions pass on to the handlers in RunDiskTool.
int Export(const std::string& dir, ExportFormat format, const std::string& output, const std::string& from,
           const std::string& to, std::ostream& out, std::ostream& err) {
  std::vector<std::string> warnings;
  // Counts the warnings already printed, so that tell can be called more than once without
  // repeating any. With three warnings after reading, told becomes 3 and a later call from the
  // handler prints nothing; if reading throws after adding two, the handler prints those two
  // before the error.
  size_t told = 0;
  auto tell = [&] {
    for (; told < warnings.size(); ++told) err << "tallywick-disk: warning: " << warnings[told] << "\n";
  };
  try {
    // Only an existing folder is judged here. Any other path goes on to ReadExportBooks.
    if (std::filesystem::is_directory(dir) && !HoldsDataFiles(dir))
      throw ExportError(dir + ": holds no data-diskette file");
    const ExportBooks books = ReadExportBooks(dir, from, to, warnings);
    tell();
    const std::string text = WriteExport(books, format);
    if (output.empty()) {
      out << text;
      // Flushing first makes a write error that buffering would hide show in the stream state
      // tested next.
      out.flush();
      if (!out) throw ExportError("the standard output cannot be written; the export is incomplete");
    } else {
      WriteWhole(output, text);
      // Each comparison adds 0 or 1, and entries of any other kind count in neither total. This
      // summary is printed only when the export goes to a file, so on the standard output the
      // export text stands alone.
      long transactions = 0, adjustments = 0;
      for (const ExportEntry& e : books.entries) {
        transactions += e.kind == EntryKind::kTransaction;
        adjustments += e.kind == EntryKind::kAdjustment;
      }
      out << "exported " << dir << " to " << output << ": " << books.accounts.size() << " accounts, "
          << transactions << " transactions, " << adjustments << " adjusting entries"
          << (warnings.empty() ? "" : ", " + std::to_string(warnings.size()) + " warnings") << "\n";
    }
  } catch (const ExportError& e) {
    tell();
    err << "tallywick-disk: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

// Returns 0 on success, 2 for a command line that cannot be accepted and 1 when the work itself
// fails; import passes on its own result. The arguments come without the program name.
int RunDiskTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CLI::App app{"Creates, dumps, generates and exports Tallywick data diskettes.", "tallywick-disk"};
  app.set_version_flag("--version", VersionLine("tallywick-disk"));
  // Exactly one subcommand must be given, so one branch of the chain below runs.
  app.require_subcommand(1);

  // Several subcommands bind the same variables, such as dir, force and output. This works because
  // only one subcommand is parsed per run. The initial values are the defaults for options left
  // out.
  std::string description, dir, output, size = "small", format, from, to;
  bool force = false;
  int indent = 1;
  uint64_t seed = 1;
  // The seed is taken as text so that the strict check after parsing sees just what was typed; the
  // default goes the same way.
  std::string seed_text = "1";

  CLI::App* create = app.add_subcommand("create", "A new data diskette from a TOML description.");
  create->add_option("DESCRIPTION", description, "the TOML description")->required();
  create->add_option("DIR", dir, "the folder of the new data diskette")->required();
  create->add_flag("--force", force, "replace an existing folder");

  CLI::App* fresh = app.add_subcommand("new", "A new, empty data diskette, as the program makes on first use.");
  // Options not given leave the fields of nd as the struct initialises them. The options hold
  // references to these fields, so nd must outlive the parse.
  files::NewDiskette nd;
  fresh->add_option("DIR", dir, "the folder of the new data diskette")->required();
  fresh->add_option("--owner", nd.owner, "the owner's name (the report title), up to 38 characters")->required();
  fresh->add_option("--first-month", nd.first_month, "calendar month the data year starts with (1-12)");
  fresh->add_option("--year", nd.year, "calendar year the data year starts in")->required();
  fresh->add_option("--transactions", nd.sizes.transactions, "transaction records allocated");
  fresh->add_option("--distributions", nd.sizes.distributions, "distribution records allocated");
  fresh->add_option("--memos", nd.sizes.memos, "memo records allocated");
  fresh->add_option("--batches", nd.sizes.batches, "batch records allocated");
  fresh->add_option("--payees", nd.sizes.payees, "payee and payor records allocated");
  fresh->add_option("--accounts", nd.sizes.accounts, "account records allocated, the equity account included");
  fresh->add_flag("--force", force, "replace an existing folder");

  CLI::App* dump = app.add_subcommand("dump", "Every record of every file as JSON.");
  dump->add_option("DIR", dir, "the data diskette's folder")->required();
  dump->add_option("-o,--output", output, "write the JSON to this file instead of the standard output");
  dump->add_option("--indent", indent, "spaces per level (-1: one line)");

  CLI::App* generate = app.add_subcommand("generate", "Random consistent books.");
  generate->add_option("--size", size, "small, half or max")->check(CLI::IsMember({"small", "half", "max"}));
  generate->add_option("--seed", seed_text, "the seed, 0 to 18446744073709551615 (the same seed gives the same books)");
  generate->add_option("DIR", dir, "the folder of the new data diskette")->required();
  generate->add_flag("--force", force, "replace an existing folder");

  CLI::App* exporter = app.add_subcommand("export", "The books for ledger, hledger, beancount or a spreadsheet.");
  exporter->add_option("DIR", dir, "the data diskette's folder")->required();
  exporter->add_option("--format", format, "ledger, hledger, beancount or csv")
      ->required()
      ->check(CLI::IsMember({"ledger", "hledger", "beancount", "csv"}));
  exporter->add_option("-o,--output", output, "write the export to this file instead of the standard output");
  exporter->add_option("--from", from, "first month exported (1..12 of the data year, or a month name)");
  exporter->add_option("--to", to, "last month exported");

  ImportRequest import_request;
  CLI::App* importer = app.add_subcommand("import", "A bank statement (OFX, QFX or CSV) into a register account.");
  importer->add_option("DIR", import_request.dir, "the data diskette's folder")->required();
  importer->add_option("FILE", import_request.file, "the statement: OFX, QFX or CSV")->required();
  importer->add_option("--account", import_request.account, "the register account, by name")->required();
  importer->add_option("--rules", import_request.rules, "the rules file of a CSV statement (its if blocks also over OFX)");
  importer->add_option("--unmatched", import_request.unmatched,
                       "the account, by name, for what no rule, payee or earlier transaction places");

  // This overload of parse expects the arguments last to first: "dump", "books" must be passed as
  // "books", "dump".
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::ParseError& e) {
    // The exit call prints the help, version or error text. Help and version also arrive as a
    // ParseError but with code 0; every other code becomes 2.
    return app.exit(e, out, err) == 0 ? 0 : 2;  // --help is no error
  }
  if (generate->parsed()) {
    // A seed is a whole number that fits 64 bits: no sign, nothing wrapped.
    const char* end = seed_text.data() + seed_text.size();
    // For 12x the conversion stops at the x, so at differs from end; 18446744073709551616 gives an
    // out-of-range error; a leading sign or space converts nothing. All are refused.
    const auto [at, ec] = std::from_chars(seed_text.data(), end, seed);
    if (seed_text.empty() || ec != std::errc{} || at != end) {
      err << "tallywick-disk: --seed must be a whole number from 0 to 18446744073709551615, not \"" << seed_text
          << "\"\n";
      return 2;
    }
  }

  try {
    if (create->parsed()) {
      // The target is checked before the description is read, so an unusable folder is reported
      // without building anything.
      CheckTarget(dir, force);
      const Description d = LoadDescription(description);
      // Warnings are printed before the build, so they are seen even when BuildDiskette throws.
      for (const std::string& warning : d.warnings) err << "tallywick-disk: warning: " << warning << "\n";
      const DisketteImage image = BuildDiskette(d);
      WriteDiskette(image, dir, force);
      Report(out, dir, image);
    } else if (fresh->parsed()) {
      CheckTarget(dir, force);
      // Converted before the check so that the check and the files work on the same CP437 text,
      // where é takes one byte and not the two of UTF-8. The message below converts it back.
      nd.owner = platform::Utf8ToCp437(nd.owner);
      if (const std::string problem = files::NewDisketteProblem(nd); !problem.empty())
        throw DescriptionError("new: " + problem);
      DisketteImage image;
      for (files::DisketteFile& f : files::NewDisketteFiles(nd)) image.files.push_back({f.name, std::move(f.bytes)});
      image.accounts = 1;
      WriteDiskette(image, dir, force);
      out << "created " << dir << ": a new data diskette for " << platform::Cp437ToUtf8(nd.owner)
          << ", set-up stage 0 (the program asks for the rest at its first start)\n";
    } else if (generate->parsed()) {
      CheckTarget(dir, force);
      // The --size check admits three words only, so the last case of this choice is always
      // "small".
      const DisketteImage image =
          BuildDiskette(GenerateDescription(
              size == "max" ? GenerateSize::kMax : size == "half" ? GenerateSize::kHalf : GenerateSize::kSmall, seed));
      WriteDiskette(image, dir, force);
      Report(out, dir, image);
    } else if (importer->parsed()) {
      // Tested first because HoldsDataFiles is also false for a missing folder, which would give
      // the wrong message.
      if (!std::filesystem::is_directory(import_request.dir)) throw DescriptionError(import_request.dir + ": no such folder");
      if (!HoldsDataFiles(import_request.dir))
        throw DescriptionError(import_request.dir + ": holds no data-diskette file");
      return Import(import_request, out, err);
    } else if (exporter->parsed()) {
      // The result is dereferenced without a test; this relies on the --format check having let
      // through only its four names. A format added there must be known to ParseExportFormat too.
      return Export(dir, *ParseExportFormat(format), output, from, to, out, err);
    } else if (dump->parsed()) {
      if (!std::filesystem::is_directory(dir)) throw DescriptionError(dir + ": no such folder");
      if (!HoldsDataFiles(dir)) throw DescriptionError(dir + ": holds no data-diskette file");
      // The whole text is made before anything is written, so a failure while reading puts no
      // partial JSON on the output.
      const std::string json = DumpDiskette(dir).dump(indent);
      if (output.empty()) {
        out << json << "\n";
      } else {
        // The dump holds the books: a new file is the owner's alone.
        if (!platform::WriteNewFile(output, json + "\n", platform::kOwnerFileMode))
          throw DescriptionError(output + ": cannot be written");
      }
    }
  } catch (const DescriptionError& e) {
    err << "tallywick-disk: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    // Catches what is not a DescriptionError, such as the filesystem_error that is_directory can
    // throw, so that it too ends as a message and code 1.
    err << "tallywick-disk: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tw::disktool
