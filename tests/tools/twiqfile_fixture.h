// The fixture of the twiqfile tests: settings files written through the library in a fresh
// folder, and the tool run as a program (first in PATH) by a shell command.
#ifndef TESTS_TOOLS_TWIQFILE_FIXTURE_H_
#define TESTS_TOOLS_TWIQFILE_FIXTURE_H_

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/keyfile/file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace twiq {

namespace kf = rt::keyfile;

// status stays -1 when the shell did not exit normally, for example when it was killed by a
// signal.
struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

// A file that cannot be opened gives an empty string rather than an error.
inline std::string Slurp(const std::string& name) {
  std::ifstream in(name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline WinRecord Record(uint32_t uid, std::string_view procedure, std::string_view marker,
                        std::string_view label, int32_t x = 0) {
  WinRecord r;
  r.uid = uid;
  r.procedure_name = procedure;
  r.unique_marker = marker;
  r.control_label = label;
  r.description = DescriptionForLabel(label);
  r.x = x;
  return r;
}

class TwiqfileTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, so each test gets a new, uniquely named folder.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "twiqfile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // Errors are ignored so that cleanup never fails a test.
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  // Writes a settings file holding `records`, protected by `password` when not blank.
  void Write(const std::string& name, const std::vector<WinRecord>& records,
             const std::string& password = "") {
    // The file is closed when `file` leaves scope at the end of this call, before any tool run.
    SettingsFileNameVariable()->Set(Path(name));
    SettingsPasswordVariable()->Set(password);
    kf::File file(WinDeclaration());
    WinRecord buffer;
    file.Bind(RecordBytes(buffer));
    ASSERT_EQ(file.Create(), 0);
    ASSERT_EQ(file.Open(kf::kModeShared), 0);
    for (const WinRecord& r : records) {
      // Add() writes whatever the bound buffer holds, so each record is copied into it first.
      buffer = r;
      ASSERT_EQ(file.Add(), 0);
    }
  }

  // Runs `command` with the tool first in PATH.
  ToolRun Sh(const std::string& command) {
    const std::string out = Path("stdout"), err = Path("stderr");
    // The tool's build folder comes first in PATH, and commands run inside the test folder, so
    // they use bare file names. The braces send the output of a whole pipeline to the two files.
    // The paths sit in single quotes, so dir_ must hold none.
    const std::string line = "PATH='" TWIQ_BUILD_DIR "/tools/twiqfile':\"$PATH\"; cd '" + dir_ +
                             "' && { " + command + "; } >'" + out + "' 2>'" + err + "'";
    ToolRun r;
    int raw = std::system(line.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }

  // Five records with uids 1, 2, 3, 7 and 9, in four procedure and marker variants, three of them
  // in Main.
  std::vector<WinRecord> Sample() {
    return {Record(1, "Main", "TWIQ_ORIGINAL", "WINDOW"), Record(2, "Main", "FLAT", "WINDOW"),
            Record(3, "Main", "FLAT", "?ENTRY1", 40), Record(7, "Main", "ROUND", "?ENTRY1", 12),
            Record(9, "Other", "FLAT", "?BUTTON1")};
  }

  std::string dir_;
};

}  // namespace twiq

#endif  // TESTS_TOOLS_TWIQFILE_FIXTURE_H_
