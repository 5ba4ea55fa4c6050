// DataDir: which source wins, and that the directory is made, or refused with a message naming
// it when something else is in the way.
#include "platform/services/data_dir.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs DataDir in two ways: Choose gets literal source values in a table, while Resolve and Ensure
// work on real paths under a scratch directory. The table blanks the sources one by one to show
// the fallback order, and the fixture tests then check what happens on disk.
TEST(DataDirTest, PrecedenceOfTheSources) {
  struct Case {
    DataDir::Sources sources;
    std::optional<fs::path> expected;
  };
  // The XDG and home rows gain a punchline folder, while the command line and environment values
  // are used as given. A relative path is accepted from the command line, though not from XDG.
  const Case cases[] = {
      {{"/cli", "/env", "/xdg", "/home/u"}, fs::path("/cli")},
      {{"", "/env", "/xdg", "/home/u"}, fs::path("/env")},
      {{"", "", "/xdg", "/home/u"}, fs::path("/xdg/punchline")},
      {{"", "", "", "/home/u"}, fs::path("/home/u/.local/share/punchline")},
      // A relative XDG_DATA_HOME is invalid and ignored.
      {{"", "", "rel/xdg", "/home/u"}, fs::path("/home/u/.local/share/punchline")},
      {{"relative/cli", "", "", ""}, fs::path("relative/cli")},
      {{"", "", "", ""}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataDir::Choose(c.sources), c.expected)
        << c.sources.commandLine << "|" << c.sources.punchlineDataDir << "|"
        << c.sources.xdgDataHome << "|" << c.sources.home;
  }
}

class DataDirFiles : public ::testing::Test {
 protected:
  // Must stay above root, which is initialised from it in declaration order.
  testing_support::ScratchDir scratch{"data_dir"};
  const fs::path root = scratch.path();
};

TEST_F(DataDirFiles, ResolveCreatesTheChosenDirectory) {
  const fs::path wanted = root / "a" / "b";
  EXPECT_EQ(DataDir::Resolve(wanted.string()), wanted);
  EXPECT_TRUE(fs::is_directory(wanted));
  EXPECT_EQ(DataDir::Resolve(wanted.string()), wanted);  // existing is fine
}

TEST_F(DataDirFiles, AFileInTheWayIsAClearError) {
  const fs::path file = root / "taken";
  std::ofstream(file) << "not a directory";
  // The second path fails one level up, because its parent is a file.
  for (const fs::path& dir : {file, file / "below"}) {
    try {
      DataDir::Ensure(dir);
      ADD_FAILURE() << "no error for " << dir;
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(dir.string()), std::string::npos) << error.what();
    }
  }
  // Reading the text back proves the refusal neither deleted nor truncated the file.
  std::ifstream in(file);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "not a directory");
}

}  // namespace
}  // namespace platform
