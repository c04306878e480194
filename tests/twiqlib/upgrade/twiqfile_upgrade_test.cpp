// twiqfile upgrade and twiqfile protect, run as a program: the same conversions as the
// library's, with the tool's messages and exit statuses.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/keyfile/file.h"
#include "tests/twiqlib/upgrade/upgrade_fixture.h"

namespace twiq {
namespace {

namespace kf = rt::keyfile;
using testing::UpgradeTest;

struct ToolRun {
  // The status stays -1 when the tool does not exit normally, for example when a signal ends it.
  int status;
  std::string out;  // standard output and error, in that order
};

class TwiqfileConversionTest : public UpgradeTest {
 protected:
  // The command goes through the shell with stderr merged into stdout and stdin from /dev/null, so
  // the tool never runs on a terminal. Output is read in 4096-byte chunks until end of file.
  ToolRun Tool(const std::string& arguments) const {
    const std::string command =
        std::string(TWIQ_BUILD_DIR) + "/tools/twiqfile/twiqfile " + arguments + " 2>&1 </dev/null";
    ToolRun run{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> chunk;
    size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.out.append(chunk.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  // The path is wrapped in single quotes so that spaces in it survive the shell.
  std::string F() const { return "'" + file_name_ + "'"; }
};

TEST_F(TwiqfileConversionTest, UpgradeConvertsOnceAndKeepsTheOldFile) {
  Write(Win001Declaration(), file_name_, "", OldImages(7));
  ToolRun r = Tool("upgrade " + F());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("7 records converted"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Converting Record"), std::string::npos) << "no progress off a terminal";
  int rc = -1;
  EXPECT_EQ(Read(WinDeclaration(), file_name_, "", &rc), ConvertedImages(7));
  EXPECT_EQ(Read(Win001Declaration(), file_name_ + ".01.bak", "", &rc), OldImages(7));

  // A second upgrade finds the file already converted and still exits 0.
  r = Tool("upgrade " + F());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("already in the current layout"), std::string::npos) << r.out;
}

TEST_F(TwiqfileConversionTest, ProtectEncryptsOnceWithThePassword) {
  Write(WinDeclaration(), file_name_, "", CurrentImages(3));
  ToolRun r = Tool("protect " + F());
  // Without --password, protect exits with status 2 and leaves the file as it was.
  EXPECT_EQ(r.status, 2) << "no password given: " << r.out;

  r = Tool("--password P protect " + F());
  EXPECT_EQ(r.status, 0) << r.out;
  int rc = -1;
  EXPECT_EQ(Read(WinDeclaration(), file_name_, "P", &rc), CurrentImages(3));
  // The protection backup is named ".01bak", with no dot before "bak", unlike the ".01.bak" of the
  // layout upgrade.
  EXPECT_TRUE(testing::Exists(file_name_ + ".01bak"));
  r = Tool("--password P protect " + F());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("already protected"), std::string::npos) << r.out;
}

// What cannot be converted: a missing file, a file another program holds for writing (which
// stays as it was), a protected file without its password.
TEST_F(TwiqfileConversionTest, RefusalsLeaveTheFile) {
  // No file exists yet, so upgrade exits with status 3.
  EXPECT_EQ(Tool("upgrade " + F()).status, 3);

  Write(Win001Declaration(), file_name_, "s", OldImages(2));
  EXPECT_EQ(Tool("upgrade " + F()).status, 3) << "protected, no password";

  // The holder opens the file shared with the right password, and the tool is refused with
  // "locked" even though it is given that password.
  kf::File holder(Win001Declaration());
  holder.SetProperty(kf::kPropFileName, file_name_);
  holder.SetProperty(kf::kPropFilePassword, "s");
  ASSERT_EQ(holder.Open(kf::kModeShared), 0);
  ToolRun r = Tool("--password s upgrade " + F());
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.out.find("locked"), std::string::npos) << r.out;
  holder.Close();
  int rc = -1;
  // After the holder closes, the file still opens with its old password and holds its two old
  // records unchanged.
  EXPECT_EQ(Read(Win001Declaration(), file_name_, "s", &rc), OldImages(2));
}

}  // namespace
}  // namespace twiq
