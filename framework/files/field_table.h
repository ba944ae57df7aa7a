// Tallywick framework: a record's fields as one table.
// A field is a member of the record, its offset and width in the record's
// bytes and its codec (byte, word, amount, text). One table per record
// drives both the decoder and the encoder, so an offset is written once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "framework/files/encoding.h"

namespace tw::files::fields {

// The codecs of the field encodings (encoding.h).
struct Byte {
  static uint8_t Get(std::string_view rec, size_t offset, size_t) { return GetByte(rec, offset); }
  static void Put(std::string& rec, size_t offset, size_t, int value) { PutByte(rec, offset, value); }
};
struct Word {
  static Int Get(std::string_view rec, size_t offset, size_t) { return GetWord(rec, offset); }
  static void Put(std::string& rec, size_t offset, size_t, int value) { PutWord(rec, offset, value); }
};
struct Amount {
  static double Get(std::string_view rec, size_t offset, size_t) { return GetAmount(rec, offset); }
  static void Put(std::string& rec, size_t offset, size_t, double cents) { PutAmount(rec, offset, cents); }
};
struct Text {
  static std::string Get(std::string_view rec, size_t offset, size_t width) { return GetText(rec, offset, width); }
  static void Put(std::string& rec, size_t offset, size_t width, std::string_view text) {
    PutText(rec, offset, width, text);
  }
};

// One field: `Member` (a pointer to a member of the record) at `offset`,
// `width` bytes wide (text fields; the other codecs know their width).
template <auto Member, class Codec>
struct Field {
  size_t offset;
  size_t width = 0;

  template <class Record>
  void Decode(std::string_view rec, Record& r) const {
    using T = std::remove_cvref_t<decltype(r.*Member)>;
    r.*Member = static_cast<T>(Codec::Get(rec, offset, width));
  }
  template <class Record>
  void Encode(std::string& rec, const Record& r) const {
    Codec::Put(rec, offset, width, r.*Member);
  }
};

// The record's fields from its bytes; members the table does not name keep
// their defaults.
template <class Record, class... F>
Record Decode(const std::tuple<F...>& table, std::string_view rec) {
  Record r;
  std::apply([&](const auto&... f) { (f.Decode(rec, r), ...); }, table);
  return r;
}

// The record's bytes: `length` zero bytes with every field put.
template <class Record, class... F>
std::string Encode(const std::tuple<F...>& table, size_t length, const Record& r) {
  std::string rec(length, '\0');
  std::apply([&](const auto&... f) { (f.Encode(rec, r), ...); }, table);
  return rec;
}

}  // namespace tw::files::fields
