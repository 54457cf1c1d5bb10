#include "report/picture_copies.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "fakes/countdown_file_system.h"
#include "fakes/scratch_dir.h"
#include "platform/posix/posix_file_system.h"

namespace quelo::testing {
namespace {

namespace fs = std::filesystem;

std::string png(const std::string& text) {
  return "\x89PNG\r\n\x1A\n" + text;
}

class PictureCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "pics");
    fs::create_directories(dir / "Reports");
  }
  std::string pictures() const { return dir / "Reports/pictures"; }
  std::vector<std::string> copiedNames() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(pictures())) names.push_back(e.path().filename());
    return names;
  }
  ScratchDir dir;
  PosixFileSystem files;
};

// Nothing but a regular file that starts as a picture is copied: the others are refused without
// waiting for them or reading them whole, and leave nothing in the folder. A copy keeps its
// source's narrower permissions.
TEST_F(PictureCopiesTest, OnlyPicturesAreCopied) {
  dir.plantNonFiles("pics/");
  dir.write("pics/id_key", "-----BEGIN PRIVATE KEY-----");
  dir.write("pics/empty.png", "");
  dir.write("pics/real.png", png("cat"));
  fs::create_symlink(dir / "pics/real.png", dir / "pics/link.png");
  const std::pair<std::string, std::string> refused[] = {
      {"fifo", "Not a regular file"},      {"zero", "it is a symbolic link"},
      {"/dev/zero", "Not a regular file"}, {"id_key", "Not a picture"},
      {"empty.png", "Not a picture"},      {"link.png", "it is a symbolic link"},
      {"", "Not a regular file"},  // the folder
  };
  PictureCopies copies(files, pictures());
  ASSERT_TRUE(copies.prepare().isOk());
  for (const auto& [name, words] : refused) {
    SCOPED_TRACE(name);
    auto copied = copies.copy(name.starts_with("/") ? name : dir / ("pics/" + name));
    ASSERT_FALSE(copied.isOk());
    EXPECT_NE(copied.error().message.find(words), std::string::npos) << copied.error().message;
  }
  EXPECT_TRUE(copiedNames().empty());
  ::chmod((dir / "pics/real.png").c_str(), 0600);
  EXPECT_EQ(copies.copy(dir / "pics/real.png").value(), "real.png");
  EXPECT_EQ(dir.read("Reports/pictures/real.png"), png("cat"));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "Reports/pictures/real.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "a copy is never readable by more people than its source";
}

// A copy that fails part-way leaves neither a file under its name nor a temporary; a killed
// run's temporary is removed by the next one.
TEST_F(PictureCopiesTest, AFailedCopyLeavesNothing) {
  dir.write("pics/photo.png", png(std::string(200000, 'x')));
  fs::create_directories(pictures());
  dir.write("Reports/pictures/.Quelo-update-Ab12Cd", "left by a killed run");
  for (const char* step : {"write", "replace", "create"}) {
    SCOPED_TRACE(step);
    CountdownFileSystem faulty(files, {.at = 1, .cause = FaultCause::kDiskFull, .only = step});
    PictureCopies copies(faulty, pictures());
    ASSERT_TRUE(copies.prepare().isOk());
    EXPECT_FALSE(copies.copy(dir / "pics/photo.png").isOk());
    EXPECT_TRUE(copiedNames().empty());
  }
}

// Two runs at once, each with the folder as it read it: a name the other run took meanwhile is
// passed over, never replaced.
TEST_F(PictureCopiesTest, TwoRunsAtOnceNeverReplaceEachOthersCopies) {
  fs::create_directories(dir / "pics/a");
  fs::create_directories(dir / "pics/b");
  dir.write("pics/a/photo.png", png("a"));
  dir.write("pics/b/photo.png", png("b"));
  PictureCopies first(files, pictures()), second(files, pictures());
  ASSERT_TRUE(first.prepare().isOk());
  ASSERT_TRUE(second.prepare().isOk());
  EXPECT_EQ(first.copy(dir / "pics/a/photo.png").value(), "photo.png");
  EXPECT_EQ(second.copy(dir / "pics/b/photo.png").value(), "photo-2.png");
  EXPECT_EQ(dir.read("Reports/pictures/photo.png"), png("a"));
  EXPECT_EQ(dir.read("Reports/pictures/photo-2.png"), png("b"));
}

// Same-named pictures of many folders are numbered in time linear in their count: the
// operations on files per picture stay few, in a first run and in a second one that finds every
// copy already there.
TEST_F(PictureCopiesTest, SameNamedPicturesCopyInLinearTime) {
  constexpr int kPictures = 2000;
  for (int i = 1; i <= kPictures; ++i) {
    fs::create_directories(dir / ("pics/" + std::to_string(i)));
    dir.write("pics/" + std::to_string(i) + "/photo.png", png(std::to_string(i)));
  }
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    CountdownFileSystem counted(files, {}, true);
    PictureCopies copies(counted, pictures());
    ASSERT_TRUE(copies.prepare().isOk());
    for (int i = 1; i <= kPictures; ++i)
      ASSERT_EQ(copies.copy(dir / ("pics/" + std::to_string(i) + "/photo.png")).value(),
                i == 1 ? "photo.png" : "photo-" + std::to_string(i) + ".png");
    EXPECT_LT(counted.operations().size(), 20u * kPictures);
  }
  EXPECT_EQ(copiedNames().size(), static_cast<size_t>(kPictures));
  EXPECT_EQ(dir.read("Reports/pictures/photo-2000.png"), png("2000"));
}

}  // namespace
}  // namespace quelo::testing
