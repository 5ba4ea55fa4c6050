// ScratchDir: each one is a new empty folder, never one an earlier run or another test left
// behind, and it is gone with its contents afterwards.
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

TEST(ScratchDirTest, EachIsANewEmptyFolderRemovedWithItsContents) {
  fs::path first;
  {
    const ScratchDir a("scratch_test");
    const ScratchDir b("scratch_test");
    first = a.path();
    EXPECT_NE(a.path(), b.path());
    for (const ScratchDir* d : {&a, &b}) {
      EXPECT_TRUE(fs::is_directory(d->path()));
      EXPECT_TRUE(fs::is_empty(d->path()));
      EXPECT_EQ(d->path().parent_path(), fs::temp_directory_path());
    }
    fs::create_directories(a.path() / "nested");
    std::ofstream(a.path() / "nested" / "file") << "kept until the end";
  }
  EXPECT_FALSE(fs::exists(first));
}

}  // namespace
}  // namespace testing_support
