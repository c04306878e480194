// twiqfile for administrators: passwords kept off the command line, help and version, the
// readable listing, removing a variant, and read-only commands that leave nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/twiqfile_fixture.h"
#include "twiq/twiq.h"

namespace twiq {
namespace {

// Adds raw text files and existence checks to the twiqfile fixture, for password files and lock
// files.
class TwiqfileAdminTest : public TwiqfileTest {
 protected:
  // Binary mode writes "\r\n" as given. The temporary stream closes at the end of the statement,
  // so the file is complete before any command reads it.
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
};

TEST_F(TwiqfileAdminTest, PasswordFromFileEnvironmentOrOption) {
  Write("p.twiq", Sample(), "s3cret");
  WriteText("pw", "s3cret\n");
  // The tool is expected to take only the first line and drop its "\r".
  WriteText("pw-crlf", "s3cret\r\nsecond line\n");
  WriteText("empty", "");
  WriteText("wrong", "wrong\n");
  // The rows show the rules expected: --password-file wins over TWIQFILE_PASSWORD, since a wrong
  // environment value with a good file still lists. A wrong password exits 3, and bad or
  // conflicting options exit 2.
  struct Case {
    const char* command;
    int status;
    const char* in_stderr;  // "" for a run that lists the 5 records
  } cases[] = {
      {"twiqfile --password-file pw dump p.twiq", 0, ""},
      {"twiqfile dump p.twiq --password-file=pw-crlf", 0, ""},
      {"twiqfile --password=s3cret dump p.twiq", 0, ""},
      {"TWIQFILE_PASSWORD=s3cret twiqfile dump p.twiq", 0, ""},
      {"TWIQFILE_PASSWORD=wrong twiqfile --password-file pw dump p.twiq", 0, ""},
      {"TWIQFILE_PASSWORD=wrong twiqfile dump p.twiq", 3, "wrong or missing password"},
      {"twiqfile --password-file wrong dump p.twiq", 3, "wrong or missing password"},
      {"twiqfile --password-file missing dump p.twiq", 2, "cannot read the password file missing"},
      {"twiqfile --password-file empty dump p.twiq", 2, "empty holds no password"},
      {"twiqfile --password s3cret --password-file pw dump p.twiq", 2, "give the password once"},
      {"twiqfile dump p.twiq --password", 2, "--password needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Standard output goes to dump.out, and only its line count reaches r.out. "exit $s" keeps the
    // tool's status rather than wc's. "5\n" means one line per Sample record.
    ToolRun r = Sh(std::string(c.command) + " > dump.out; s=$?; wc -l < dump.out; exit $s");
    EXPECT_EQ(r.status, c.status) << r.err;
    // An empty in_stderr marks a run that must succeed and list all five records.
    if (*c.in_stderr == '\0') {
      EXPECT_EQ(r.out, "5\n");
    } else {
      EXPECT_NE(r.err.find(c.in_stderr), std::string::npos) << r.err;
    }
  }
}

// Every command the tool lists has its own help and a section in the manual page; options
// are accepted only by the commands that take them.
TEST_F(TwiqfileAdminTest, VersionHelpAndManualPage) {
  ToolRun r = Sh("twiqfile --version");
  EXPECT_EQ(r.status, 0);
  // Both the tool and its library report the same version macro.
  EXPECT_EQ(r.out, std::string("twiqfile ") + TWIQ_VERSION + " (library " + TWIQ_VERSION + ")\n");

  const std::string manual = Slurp(TWIQ_SOURCE_DIR "/tools/twiqfile/twiqfile.1");
  // sed keeps the help text from the COMMANDS heading to the OPTIONS heading. grep keeps lines
  // indented four spaces that start with a lowercase letter. The two cuts drop the indent and keep
  // the first word, so "    dump FILE ..." yields "dump".
  r =
      Sh("twiqfile --help | sed -n '/^COMMANDS$/,/^OPTIONS$/p' | grep '^    [a-z]' | "
         "cut -c5- | cut -d' ' -f1");
  std::vector<std::string> commands;
  std::istringstream lines(r.out);
  for (std::string name; std::getline(lines, name);) commands.push_back(name);
  // The six must all be listed; extra commands are allowed and are checked in the loop below.
  for (const char* expected : {"dump", "check", "list", "export", "import", "reset"}) {
    EXPECT_NE(std::find(commands.begin(), commands.end(), expected), commands.end()) << expected;
  }
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    r = Sh("twiqfile " + command + " --help");
    EXPECT_EQ(r.status, 0) << r.err;
    // rfind at position 0 returns 0 only when the output starts with the usage line.
    EXPECT_EQ(r.out.rfind("Usage: twiqfile " + command + " FILE", 0), 0u) << r.out;
    EXPECT_EQ(Sh("twiqfile help " + command).out, r.out);
    // A section is a manual line starting with .BI, a quote, the command name and a space.
    EXPECT_NE(manual.find("\n.BI \"" + command + " "), std::string::npos)
        << "twiqfile.1 has no section for " << command;
  }
  // Skipped where groff is missing. -ww turns on all warnings and -z discards the output, so an
  // empty stderr means the page renders with no warnings.
  if (Sh("command -v groff").status == 0) {
    r = Sh("groff -man -Tutf8 -ww -z '" TWIQ_SOURCE_DIR "/tools/twiqfile/twiqfile.1'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }

  // s.twiq is never written in this test, so each refusal must come with status 2 before any file
  // is read.
  struct Case {
    const char* command;
    const char* in_stderr;
  } refused[] = {
      {"twiqfile dump s.twiq --marker FLAT", "dump does not take --marker"},
      {"twiqfile reset s.twiq Main", "reset needs --marker MARKER"},
      {"twiqfile check s.twiq --create=yes", "--create takes no value"},
      {"twiqfile list s.twiq Main extra", "usage: twiqfile list FILE [PROCEDURE]"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.command);
    r = Sh(c.command);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.in_stderr), std::string::npos) << r.err;
  }
}

TEST_F(TwiqfileAdminTest, ListIsATableForPeople) {
  std::vector<WinRecord> records = Sample();
  // Type 8 shows as ENTRY, while type 39 (below) has no name and shows as its number.
  records[2].type = 8;  // ENTRY
  records[2].y = 7;
  records[2].width = 120;
  records[2].height = 12;
  records[2].control_text = "Name:\nfirst and last, as written on the card";
  records[3].type = 39;  // no name
  Write("s.twiq", records);
  ToolRun r = Sh("twiqfile list s.twiq");
  EXPECT_EQ(r.status, 0) << r.err;
  // Rows come ordered by procedure, marker and label, not in insertion order. The text keeps its
  // first 40 characters, the newline becomes a space, and "..." is added. Four variants come from
  // Main/FLAT, Main/ROUND, Main/TWIQ_ORIGINAL and Other/FLAT.
  EXPECT_EQ(r.out,
            "PROCEDURE  MARKER         LABEL     TYPE     X  Y  WIDTH  HEIGHT  TEXT\n"
            "Main       FLAT           ?ENTRY1   ENTRY   40  7    120      12  "
            "Name: first and last, as written on the ...\n"
            "Main       FLAT           WINDOW    WINDOW   0  0      0       0\n"
            "Main       ROUND          ?ENTRY1   39      12  0      0       0\n"
            "Main       TWIQ_ORIGINAL  WINDOW    WINDOW   0  0      0       0\n"
            "Other      FLAT           ?BUTTON1  WINDOW   0  0      0       0\n"
            "5 records in 4 variants\n");
  // "other" matches "Other", and the footer quotes the name as typed. The columns shrink to fit,
  // and one record and one variant take the singular.
  r = Sh("twiqfile list s.twiq other");
  EXPECT_EQ(r.out,
            "PROCEDURE  MARKER  LABEL     TYPE    X  Y  WIDTH  HEIGHT  TEXT\n"
            "Other      FLAT    ?BUTTON1  WINDOW  0  0      0       0\n"
            "1 record in 1 variant of procedure \"other\"\n");
  // An unknown procedure succeeds with only the footer, and no header.
  r = Sh("twiqfile list s.twiq Nobody");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "0 records in 0 variants of procedure \"Nobody\"\n");
}

// A dry run changes not one byte; a reset removes exactly the variant's records, and the
// originals only when asked.
TEST_F(TwiqfileAdminTest, ResetRemovesOneVariant) {
  Write("s.twiq", Sample());
  const std::string before = Slurp(Path("s.twiq"));
  // Lowercase procedure and marker match Main and FLAT here too.
  ToolRun r = Sh("twiqfile reset s.twiq main --marker flat --dry-run");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Main       FLAT    ?ENTRY1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("s.twiq: would remove 2 records of procedure \"main\", marker \"flat\" "
                       "(dry run: nothing changed)\n"),
            std::string::npos)
      << r.out;
  // Byte-for-byte equality proves the dry run wrote nothing.
  EXPECT_EQ(Slurp(Path("s.twiq")), before);

  // Rows run in order on the same file, so each uids_after follows from the rows before it. Three
  // refusals keep 1 2 3 7 9. FLAT of Main removes 2 and 3 but not Other's 9. The originals flag
  // then removes 1.
  struct Case {
    const char* command;
    int status;
    const char* message;     // on standard output for status 0, else on standard error
    const char* uids_after;  // the UIDs left in the file
  } cases[] = {
      {"twiqfile reset s.twiq Main --marker TWIQ_ORIGINAL", 2, "add --originals", "1 2 3 7 9"},
      {"twiqfile reset s.twiq Main --marker NONE", 4, "no records of procedure \"Main\", marker",
       "1 2 3 7 9"},
      {"twiqfile reset s.twiq Main --marker ' '", 2, "a marker that is not blank", "1 2 3 7 9"},
      {"twiqfile reset s.twiq Main --marker FLAT", 0,
       "s.twiq: removed 2 records of procedure \"Main\", marker \"FLAT\"\n", "1 7 9"},
      {"twiqfile reset s.twiq Main --marker twiq_original --originals", 0, "removed 1 record of",
       "7 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    r = Sh(c.command);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.message), std::string::npos) << r.out << r.err;
    // grep -o pulls each "UID":n from the dump, cut keeps n, and xargs joins them into one
    // space-separated line.
    EXPECT_EQ(Sh("twiqfile dump s.twiq | grep -o '\"UID\":[0-9]*' | cut -d: -f2 | xargs").out,
              std::string(c.uids_after) + "\n");
  }
  EXPECT_EQ(Sh("twiqfile check s.twiq").status, 0);
}

// A file of the oldest layout (its records are the current layout's first 3021 bytes) is
// reset in its own layout, untouched otherwise.
TEST_F(TwiqfileAdminTest, ResetOfAFileOfTheOldestLayout) {
  // The library takes the file name and password from these process-wide variables, so they are
  // set before the File is built.
  SettingsFileNameVariable()->Set(Path("old.twiq"));
  SettingsPasswordVariable()->Set("");
  {
    kf::File file(Win001Declaration());
    Win001Record buffer;
    // The buffer is bound at the old record size, so each Add() writes an old-layout record.
    file.Bind({reinterpret_cast<std::byte*>(&buffer), sizeof buffer});
    ASSERT_EQ(file.Create(), 0);
    ASSERT_EQ(file.Open(kf::kModeShared), 0);
    for (const WinRecord& r : Sample()) {
      // Copies only the first sizeof(Win001Record) bytes of each current record into the old
      // buffer.
      std::memcpy(static_cast<void*>(&buffer), &r, sizeof buffer);
      ASSERT_EQ(file.Add(), 0);
    }
  }
  // With &&, check runs only after a successful reset.
  ToolRun r = Sh("twiqfile reset old.twiq Main --marker FLAT && twiqfile check old.twiq");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("removed 2 records"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("older 3021-byte layout"), std::string::npos) << r.out;
  // Five records minus the two FLAT records of Main leaves three.
  EXPECT_NE(r.out.find("old.twiq: 3 records, 0 problems"), std::string::npos) << r.out;
}

TEST_F(TwiqfileAdminTest, ResetOfAProtectedFileWithAPasswordFile) {
  Write("p.twiq", Sample(), "s3cret");
  WriteText("pw", "s3cret\n");
  ToolRun r = Sh("twiqfile reset p.twiq Main --marker ROUND");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("wrong or missing password"), std::string::npos) << r.err;
  // tail -1 keeps only the footer. Main is left with uids 1, 2 and 3, in the variants
  // TWIQ_ORIGINAL and FLAT.
  r =
      Sh("twiqfile reset p.twiq Main --marker ROUND --password-file pw && "
         "twiqfile list p.twiq Main --password-file pw | tail -1");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "p.twiq: removed 1 record of procedure \"Main\", marker \"ROUND\"\n"
            "3 records in 2 variants of procedure \"Main\"\n");
}

// Commands that only read leave no lock file behind, whether they succeed or not; one that
// was there before stays.
TEST_F(TwiqfileAdminTest, ReadingLeavesNoLockFile) {
  Write("s.twiq", Sample());
  Write("p.twiq", Sample(), "s3cret");
  // Removed so that each check below sees only what the commands leave behind.
  std::filesystem::remove(Path("s.twiq.lock"));
  std::filesystem::remove(Path("p.twiq.lock"));
  // The list includes failing runs: p.twiq without its password, and a file that does not exist.
  for (const char* command :
       {"twiqfile dump s.twiq", "twiqfile check s.twiq", "twiqfile list s.twiq",
        "twiqfile export s.twiq Main", "twiqfile reset s.twiq Main --marker FLAT --dry-run",
        "twiqfile list p.twiq", "twiqfile list missing.twiq"}) {
    SCOPED_TRACE(command);
    Sh(command);
    EXPECT_FALSE(Exists("s.twiq.lock"));
    EXPECT_FALSE(Exists("p.twiq.lock"));
    EXPECT_FALSE(Exists("missing.twiq.lock"));
  }
  // An empty lock file that already exists must survive a successful read.
  WriteText("s.twiq.lock", "");
  EXPECT_EQ(Sh("twiqfile list s.twiq").status, 0);
  EXPECT_TRUE(Exists("s.twiq.lock"));
}

}  // namespace
}  // namespace twiq
