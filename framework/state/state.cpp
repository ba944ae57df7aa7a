// Tallywick framework: the shared state block's hand-over form.
#include "framework/state/state.h"

#include <cstring>
#include <string_view>
#include <type_traits>

namespace tw {

namespace {

// Turns the shared state into one byte string and back. The bytes are a four-byte mark, a
// four-byte layout fingerprint and then the members without names or tags, so reading works only
// in the order of writing. Writer, Reader and Fingerprint are all visitors driven by
// SharedState::VisitMembers, which keeps the three in step. A new member kind needs a Put, a Get
// and a letter in Kind.
constexpr char kMagic[4] = {'T', 'W', 'S', 'B'};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

// Writes members in their fixed order.
struct Writer {
  std::string out;
  // Low byte first, in two's complement: 300 becomes 2C 01 and -1 becomes FF FF.
  void Word(int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  }
  void Put(const std::string& s) {
    // The length takes a single byte, so a longer string is cut to its first 255 bytes.
    const size_t n = std::min<size_t>(s.size(), 255);
    out += static_cast<char>(n);
    out.append(s, 0, n);
  }
  void Put(Int v) { Word(v); }
  // The eight bytes are copied as they lie in memory, with no conversion of byte order.
  void Put(double v) {
    char b[8];
    std::memcpy(b, &v, 8);
    out.append(b, 8);
  }
  void Put(const CommandKey& k) { Put(k.key); Put(k.label); }
  void Put(const HotKey& k) { Put(k.key); Put(k.label); Put(k.text); Put(k.module); Put(k.path); }
  void Put(const Tone& t) { Put(t.frequency); Put(t.duration); }
  void Put(const std::vector<Int>& v) {
    Word(static_cast<int>(v.size()));
    for (Int x : v) Put(x);
  }
  template <class T, size_t N>
  void Put(const std::array<T, N>& a) {
    for (const T& x : a) Put(x);
  }
  template <class T>
  void operator()(const char*, T& member) { Put(member); }
};

// Once a read runs short, ok turns false and stays so; operator() then skips the remaining
// members, and DecodeBlock discards the result.
struct Reader {
  std::string_view in;
  size_t pos = 0;
  bool ok = true;
  int Word() {
    if (pos + 2 > in.size()) { ok = false; return 0; }
    // Going through uint8_t stops a byte of 0x80 or more from spreading its sign over the other;
    // int16_t then restores negative values, so FF FF reads as -1.
    const int v = static_cast<int16_t>(static_cast<uint8_t>(in[pos]) | (static_cast<uint8_t>(in[pos + 1]) << 8));
    pos += 2;
    return v;
  }
  void Get(std::string& s) {
    if (pos + 1 > in.size()) { ok = false; return; }
    const size_t n = static_cast<uint8_t>(in[pos++]);
    if (pos + n > in.size()) { ok = false; return; }
    s.assign(in.substr(pos, n));
    pos += n;
  }
  void Get(Int& v) { v = static_cast<Int>(Word()); }
  void Get(double& v) {
    if (pos + 8 > in.size()) { ok = false; return; }
    std::memcpy(&v, in.data() + pos, 8);
    pos += 8;
  }
  void Get(CommandKey& k) { Get(k.key); Get(k.label); }
  void Get(HotKey& k) { Get(k.key); Get(k.label); Get(k.text); Get(k.module); Get(k.path); }
  void Get(Tone& t) { Get(t.frequency); Get(t.duration); }
  void Get(std::vector<Int>& v) {
    const int n = Word();
    // The size is checked before anything is allocated. A count above 32767 comes back from Word
    // as negative and is refused here too.
    if (n < 0 || pos + 2 * static_cast<size_t>(n) > in.size()) { ok = false; return; }
    v.assign(static_cast<size_t>(n), 0);
    for (Int& x : v) Get(x);
  }
  template <class T, size_t N>
  void Get(std::array<T, N>& a) {
    for (T& x : a) Get(x);
  }
  template <class T>
  void operator()(const char*, T& member) {
    if (ok) Get(member);
  }
};

// Fingerprint of names and kinds, FNV-1a.
struct Fingerprint {
  uint32_t h = 2166136261u;
  void Mix(std::string_view s) {
    for (char c : s) {
      h ^= static_cast<uint8_t>(c);
      h *= 16777619u;
    }
    // The closing 0xFF marks where a string ends, so "AB" then "C" does not feed the hash the same
    // bytes as "A" then "BC".
    h ^= 0xFF;
    h *= 16777619u;
  }
  // An array's kind carries its length and element kind, so twelve Ints give "a12i" and a changed
  // length enters the fingerprint. The static_assert depends on T, so it fires only for a kind no
  // branch covers.
  template <class T>
  static std::string Kind() {
    if constexpr (std::is_same_v<T, Int>) return "i";
    else if constexpr (std::is_same_v<T, double>) return "d";
    else if constexpr (std::is_same_v<T, std::string>) return "s";
    else if constexpr (std::is_same_v<T, CommandKey>) return "k";
    else if constexpr (std::is_same_v<T, HotKey>) return "h";
    else if constexpr (std::is_same_v<T, Tone>) return "t";
    else if constexpr (std::is_same_v<T, std::vector<Int>>) return "v";
    else if constexpr (IsStdArray<T>::value)
      return "a" + std::to_string(std::tuple_size_v<T>) + Kind<typename T::value_type>();
    else static_assert(sizeof(T) == 0, "member kind without hand-over form");
  }
  template <class T>
  void operator()(const char* name, T&) {
    Mix(name);
    Mix(Kind<T>());
  }
};

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t GetU32(std::string_view in, size_t pos) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[pos + i])) << (8 * i);
  return v;
}

}  // namespace

uint32_t BlockLayout() {
  // Computed on the first call and kept, since the member list cannot change while the program
  // runs.
  static const uint32_t layout = [] {
    SharedState probe;
    Fingerprint f;
    probe.VisitMembers(f);
    return f.h;
  }();
  return layout;
}

std::string EncodeBlock(SharedState& state) {
  Writer w;
  w.out.append(kMagic, 4);
  PutU32(w.out, BlockLayout());
  state.VisitMembers(w);
  // The string is a member of w, so a plain return would copy it.
  return std::move(w.out);
}

DecodeResult DecodeBlock(std::string_view bytes, SharedState& state) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 4) != 0) return DecodeResult::kDamaged;
  if (GetU32(bytes, 4) != BlockLayout()) return DecodeResult::kOtherLayout;
  // Members are read into a separate block, so the caller's state is untouched unless decoding
  // succeeds.
  SharedState decoded;
  Reader r{bytes, 8};
  decoded.VisitMembers(r);
  // Bytes left over count as damage just as missing ones do.
  if (!r.ok || r.pos != bytes.size()) return DecodeResult::kDamaged;
  state = std::move(decoded);
  return DecodeResult::kOk;
}

}  // namespace tw
