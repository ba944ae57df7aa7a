// The include edges of the whole tree against the library order, and the
// check itself on a tree made to break it.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/layers/layer_check.h"

namespace tw::layers {
namespace {

namespace fs = std::filesystem;

std::string Describe(const std::vector<Violation>& violations) {
  std::string text;
  for (const auto& v : violations) {
    text += v.file + " (" + v.library + ") includes " + v.header + " (" +
            (v.owner.empty() ? "no library" : v.owner) + ")\n";
  }
  return text;
}

TEST(Layers, EveryIncludeOfTheTreeNamesItsOwnLibraryOrALowerOne) {
  const auto libraries = ReadManifest(TALLYWICK_LAYERS_FILE);
  ASSERT_GT(libraries.size(), 20u) << "the build's manifest of libraries is missing";
  ASSERT_TRUE(libraries.contains("tw_platform"));
  const auto violations = Check(TALLYWICK_SOURCE_DIR, libraries);
  EXPECT_TRUE(violations.empty()) << Describe(violations);
}

class MadeTree : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tw-layers-" + std::to_string(::getpid()));
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }
  fs::path root_;
};

TEST_F(MadeTree, ALowerLibraryIncludingAHigherOneIsCaughtAndTheRightWayRoundIsNot) {
  // low <- mid <- high; low/two.cpp and low/two.h form a second library in
  // low's folder that links low.
  Write("low/low.h", "#pragma once\n");
  Write("low/low.cpp", "#include \"low/low.h\"\n#include \"high/high.h\"\n");
  Write("low/two.h", "#pragma once\n#include \"low/low.h\"\n");
  Write("low/two.cpp", "#include \"low/two.h\"\n");
  Write("low/a.cpp", "");
  Write("low/common.h", "#pragma once\n");
  Write("mid/mid.h", "#pragma once\n#include \"low/low.h\"\n#include \"low/common.h\"\n");
  Write("mid/mid.cpp", "#include \"mid/mid.h\"\n#include <vector>\n#include \"generated.h\"\n");
  Write("high/high.h", "#pragma once\n#include \"mid/mid.h\"\n#include \"tests/helper.h\"\n");
  Write("high/high.cpp", "#include \"high/high.h\"\n#include \"low/two.h\"\n");
  Write("tests/helper.h", "#pragma once\n");
  const std::map<std::string, Library> libraries = {
      {"low", {{}, {"low/low.cpp"}}},
      {"two", {{"low"}, {"low/a.cpp", "low/two.cpp"}}},
      {"mid", {{"low"}, {"mid/mid.cpp"}}},
      {"high", {{"mid"}, {"high/high.cpp"}}},
  };
  EXPECT_EQ(OwnerOf(libraries, "low/common.h"), "low");  // the lowest of the folder
  EXPECT_EQ(OwnerOf(libraries, "low/two.h"), "two");
  const auto violations = Check(root_, libraries);
  // low.cpp reaches up to high; high.h names a header of no library;
  // high.cpp uses two, which it does not link.
  ASSERT_EQ(violations.size(), 3u) << Describe(violations);
  EXPECT_EQ(Describe(violations),
            "high/high.cpp (high) includes low/two.h (two)\n"
            "high/high.h (high) includes tests/helper.h (no library)\n"
            "low/low.cpp (low) includes high/high.h (high)\n");
}

TEST_F(MadeTree, TheManifestIsReadAsTheBuildWritesIt) {
  Write("layers.txt", "tw_a\t\tfw/a.cpp\ntw_b\ttw_a;GTest::gtest\tfw/b.cpp;fw/c.cpp\n");
  const auto libraries = ReadManifest(root_ / "layers.txt");
  ASSERT_EQ(libraries.size(), 2u);
  EXPECT_TRUE(libraries.at("tw_a").deps.empty());
  EXPECT_EQ(libraries.at("tw_b").deps, (std::vector<std::string>{"tw_a", "GTest::gtest"}));
  EXPECT_EQ(libraries.at("tw_b").sources, (std::vector<std::string>{"fw/b.cpp", "fw/c.cpp"}));
}

}  // namespace
}  // namespace tw::layers
