// Tallywick platform layer: the headless backend.
#include "platform/headless.h"

#include <map>
#include <stdexcept>

namespace tw::platform {

namespace {

// Turns key scripts into queued keys and key lists back into script text. ParseKeyScript looks
// names up in a table built on first use, Type queues the result, and Poll and Wait take keys from
// the front. A busy marker travels in the queue as an entry of its own and lets Poll take the key
// behind it.
const std::map<std::string, Key>& NamedKeys() {
  static const auto* table = [] {
    auto* t = new std::map<std::string, Key>{
        {"Enter", Key(1, kEnter)},      {"Esc", Key(1, kEscape)},
        {"Bksp", Key(1, kBackspace)},   {"Tab", Key(1, kTab)},
        {"Space", Key(1, ' ')},         {"Up", ExtendedKey(scan::kUp)},
        {"Down", ExtendedKey(scan::kDown)}, {"Left", ExtendedKey(scan::kLeft)},
        {"Right", ExtendedKey(scan::kRight)}, {"PgUp", ExtendedKey(scan::kPgUp)},
        {"PgDn", ExtendedKey(scan::kPgDn)}, {"Home", ExtendedKey(scan::kHome)},
        {"End", ExtendedKey(scan::kEnd)}, {"Ins", ExtendedKey(scan::kIns)},
        {"Del", ExtendedKey(scan::kDel)},   {"Busy", kBusyMarker},
    };
    for (int n = 1; n <= 12; ++n) {
      std::string name("F");
      name += std::to_string(n);
      (*t)[name] = FunctionKey(n);
    }
    // Both cases of the letter are entered because the lookup is case-sensitive: {Alt-x} and
    // {Alt-X} give the same key.
    for (char c = 'A'; c <= 'Z'; ++c) {
      (*t)[std::string("Alt-") + c] = AltKey(c);
      (*t)[std::string("Alt-") + static_cast<char>(c - 'A' + 'a')] = AltKey(c);
    }
    return t;
  }();
  return *table;
}

}  // namespace

// On failure, keys parsed before the bad spot stay in `keys`.
bool ParseKeyScript(std::string_view s, std::vector<Key>& keys, std::string& error) {
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\n' || c == '\r') continue;
    if (c != '{') {
      keys.emplace_back(1, c);
      continue;
    }
    if (i + 1 < s.size() && s[i + 1] == '{') {
      keys.emplace_back(1, '{');
      ++i;
      continue;
    }
    const size_t close = s.find('}', i);
    if (close == std::string_view::npos) {
      error = std::string(s.substr(i));
      return false;
    }
    const std::string name(s.substr(i + 1, close - i - 1));
    auto it = NamedKeys().find(name);
    if (it == NamedKeys().end()) {
      error = "{" + name + "}";
      return false;
    }
    keys.push_back(it->second);
    // Continues after the brace: in "{Up}x" close is 3, so the next pass reads x at 4.
    i = close;
  }
  return true;
}

void ScriptKeyboard::Type(std::string_view script) {
  // Parsing into a local list means a bad script queues nothing.
  std::vector<Key> keys;
  std::string error;
  if (!ParseKeyScript(script, keys, error)) throw std::invalid_argument("unknown key " + error);
  for (auto& k : keys) keys_.push_back(std::move(k));
}

std::vector<Key> ScriptKeyboard::TakeRemaining() {
  std::vector<Key> out(keys_.begin(), keys_.end());
  keys_.clear();
  return out;
}

Key ScriptKeyboard::Poll() {
  // A marker with no key behind it stays queued.
  if (keys_.size() < 2 || keys_.front() != kBusyMarker) return {};
  keys_.pop_front();
  Key k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

// Drops leading markers, so a busy key that no Poll took is still delivered here.
Key ScriptKeyboard::Wait() {
  while (!keys_.empty() && keys_.front() == kBusyMarker) keys_.pop_front();
  if (keys_.empty()) throw ScriptEnded{};
  Key k = std::move(keys_.front());
  keys_.pop_front();
  return k;
}

std::string KeysToScript(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& k : keys) out += k == kBusyMarker ? std::string("{Busy}") : KeyName(k);
  return out;
}

}  // namespace tw::platform
