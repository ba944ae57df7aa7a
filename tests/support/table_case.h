// Tallywick tests: tables of cases.
// A table is a list of {input, expected}; ExpectCases runs every input
// through the code under test and, where the result differs, prints the
// case's place in the table and its input beside the two values. An input
// of several values is a std::tuple, handed to the code as its arguments.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tw::test {

template <class In, class Out>
struct TestCase {
  In input;
  Out expected;
};

namespace table_case_detail {
template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};
}  // namespace table_case_detail

// What the code under test gives for `input`.
template <class Fn, class In>
auto Apply(Fn& code, const In& input) {
  if constexpr (table_case_detail::IsTuple<In>::value) return std::apply(code, input);
  else return code(input);
}

// Checks every case of `cases` (an array or a container of TestCase).
template <class Cases, class Fn>
void ExpectCases(const Cases& cases, Fn&& code) {
  size_t n = 0;
  for (const auto& c : cases) {
    ++n;
    EXPECT_EQ(Apply(code, c.input), c.expected)
        << "case " << n << " of the table, input " << ::testing::PrintToString(c.input);
  }
}

}  // namespace tw::test
