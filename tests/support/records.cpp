// Test support: pieces of hand-made data files and the mainmenu stand-in.
#include "tests/support/records.h"

#include "framework/files/encoding.h"

namespace tw::test {

// The throw unwinds the module's whole call chain, so nothing after its call to the menu runs.
void MenuReached(Session&) { throw RunEnd{kMenuReached}; }

files::AccountRecord Account(int number, std::string_view name) {
  files::AccountRecord a;
  a.number = static_cast<Int>(number);
  a.name = std::string(name);
  // This also cuts a name longer than 26.
  a.name.resize(26, ' ');
  return a;
}

std::string Word(int value) {
  std::string w(2, '\0');
  files::PutWord(w, 0, value);
  return w;
}

std::string IndexFile(const std::vector<int>& entries) {
  // {5, 9} becomes the words 2, 5, 9; an empty list is the single word 0.
  std::string bytes = Word(static_cast<int>(entries.size()));
  for (int e : entries) bytes += Word(e);
  return bytes;
}

}  // namespace tw::test
