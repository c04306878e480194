// twiqfile run as a program over settings files written through the library.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/keyfile/file.h"
#include "tests/tools/twiqfile_fixture.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace twiq {
namespace {

namespace kf = rt::keyfile;

// A script checks the dump with standard tools: one object per line, 79 fields each, in the
// chosen key's order.
TEST_F(TwiqfileTest, DumpIsOneRecordPerLine) {
  // The later line counts expect Sample() to hold five records.
  Write("s.twiq", Sample());
  ToolRun r = Sh("twiqfile dump s.twiq | wc -l");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::stoi(r.out), 5);
  // grep -o prints each quoted upper-case name followed by a colon on its own line, so wc counts
  // the field names of the first object; a name with digits or lower case would not be counted.
  r = Sh("twiqfile dump s.twiq | head -1 | grep -o '\"[A-Z]*\":' | wc -l");
  EXPECT_EQ(std::stoi(r.out), 79);
  // tr joins the UIDs onto one line, which leaves a trailing space; label order gives 3 2 7 1 9,
  // not UID order.
  r = Sh("twiqfile dump s.twiq --key label | grep -o '\"UID\":[0-9]*' | tr '\\n' ' '");
  EXPECT_EQ(r.out, "\"UID\":3 \"UID\":2 \"UID\":7 \"UID\":1 \"UID\":9 ");
  // grep -c prints the count of matching lines plus a newline; the trailing comma in the pattern
  // keeps a value such as 400 from matching 40.
  r = Sh("twiqfile dump s.twiq | grep '\"UNIQUEMARKER\":\"FLAT\"' | grep -c '\"X\":40,'");
  EXPECT_EQ(r.out, "1\n");
  r = Sh("twiqfile dump s.twiq | head -1");
  // rfind with position 0 can only match at the start, so this is a starts-with test: the default
  // order puts UID 1 first, with its fields in this order.
  EXPECT_EQ(r.out.rfind("{\"UID\":1,\"PROCEDURENAME\":\"Main\",\"UNIQUEMARKER\":\"TWIQ_ORIGINAL\","
                        "\"CONTROLLABEL\":\"WINDOW\",\"FEQ\":0,",
                        0),
            0u)
      << r.out;
}

TEST_F(TwiqfileTest, ClearErrorsAndExitStatus) {
  // The third argument protects the file with a password, which later commands pass through
  // --password.
  Write("protected.twiq", Sample(), "s3cret");
  {
    // The text replaces any earlier content, so the file no longer reads as a settings file.
    std::ofstream damaged(Path("damaged.twiq"));
    damaged << "this is not a settings file, only some text written over it\n";
  }
  // The exit statuses in this table are 2 for usage and option errors, 3 for a file that cannot be
  // opened, and 4 for an export with no matching records.
  struct Case {
    const char* command;
    int status;
    const char* in_stderr;
  } cases[] = {
      {"twiqfile dump missing.twiq", 3, "missing.twiq: no such settings file"},
      {"twiqfile dump protected.twiq", 3, "protected.twiq: wrong or missing password"},
      {"twiqfile --password wrong check protected.twiq", 3, "wrong or missing password"},
      {"twiqfile dump damaged.twiq", 3, "damaged.twiq: damaged or not a settings file"},
      {"twiqfile check damaged.twiq", 3, "damaged or not a settings file"},
      {"twiqfile frobnicate x", 2, "unknown command frobnicate"},
      {"twiqfile dump", 2, "usage: twiqfile dump FILE"},
      {"twiqfile dump protected.twiq --key colour", 2, "unknown key"},
      {"twiqfile --bogus dump x", 2, "unknown option --bogus"},
      {"twiqfile --password s3cret export protected.twiq Nobody", 4, "no records of procedure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ToolRun r = Sh(c.command);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.in_stderr), std::string::npos) << r.err;
  }
  // The right password makes the same dump succeed.
  ToolRun r = Sh("twiqfile --password s3cret dump protected.twiq | wc -l");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(std::stoi(r.out), 5);
  r = Sh("twiqfile --help");
  EXPECT_EQ(r.status, 0);
  // Prepending "\n" lets a heading on the first line match too; each heading must stand alone on
  // its own line.
  for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS"}) {
    EXPECT_NE(("\n" + r.out).find(std::string("\n") + section + "\n"), std::string::npos)
        << section;
  }
}

TEST_F(TwiqfileTest, CheckReportsProblems) {
  Write("clean.twiq", Sample());
  ToolRun r = Sh("twiqfile check clean.twiq");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "clean.twiq: 5 records, 0 problems\n");

  std::vector<WinRecord> bad = Sample();
  // This record differs from the original only in case and trailing spaces, and the expected
  // message reports it as a duplicate of UID 1.
  bad.push_back(Record(12, "main", "twiq_original", "window  "));  // a second original
  bad.push_back(Record(0, "Main", "FLAT", "?ZERO"));
  bad.push_back(Record(13, "Main", "FLAT", "?ENTRY1"));  // a second record of one control
  Write("bad.twiq", bad);
  r = Sh("twiqfile check bad.twiq");
  // Problems give status 1, while failures to open give 3.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("bad.twiq: 1 record(s) with UID 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("bad.twiq: duplicate originals: procedure MAIN, label WINDOW (UID 1 in "
                       "use; not 12)\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("duplicate records: procedure MAIN, marker FLAT, label ?ENTRY1 (UID 3 in "
                       "use; not 13)\n"),
            std::string::npos)
      << r.out;
  // The 5 sample records plus 3 added give 8, with one problem for each added record.
  EXPECT_NE(r.out.find("bad.twiq: 8 records, 3 problems\n"), std::string::npos) << r.out;

  // Damaged records (the wrong length) are each reported, and checking goes on after them.
  sqlite3* db = nullptr;
  // The settings file is an SQLite database, so it is opened directly to damage rows that the tool
  // cannot write.
  ASSERT_EQ(sqlite3_open((dir_ + "/bad.twiq").c_str(), &db), SQLITE_OK);
  // A one-byte image gives rows 2 and 4 the wrong length; each record image must be 3069 bytes
  // long.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE twiq_records SET image = x'00' WHERE id IN (2, 4)", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  r = Sh("twiqfile check bad.twiq");
  EXPECT_EQ(r.status, 1);
  for (const char* damaged : {"record 2 of ", "record 4 of "}) {
    EXPECT_NE(r.out.find(damaged), std::string::npos) << r.out;
  }
  EXPECT_NE(r.out.find("has 1 bytes, not 3069: it is damaged and was skipped"), std::string::npos)
      << r.out;
  // The two skipped records drop out of the count of 8.
  EXPECT_NE(r.out.find("bad.twiq: 6 records, 5 problems\n"), std::string::npos) << r.out;
}

TEST_F(TwiqfileTest, OpenFailuresSayWhatIsWrong) {
  Write("plain.twiq", Sample());
  // A password given for an unprotected file is an open failure, not something the tool ignores.
  ToolRun r = Sh("twiqfile --password x check plain.twiq");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("plain.twiq: the file is not protected by a password; give none"),
            std::string::npos)
      << r.err;

  // A file another user may only read: read, never written, and no side files left.
  if (getuid() != 0 || std::system("command -v setpriv >/dev/null") != 0) {
    GTEST_SKIP() << "acting as another user needs root and setpriv";
  }
  ASSERT_EQ(chmod(Path("plain.twiq").c_str(), 0444), 0);
  // The directory is writable by everyone, so another user could create side files there; the loop
  // below checks that none are left.
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  // The command runs under a different user and group with no supplementary groups.
  const std::string as_other = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  r = Sh(as_other + "twiqfile check plain.twiq");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "plain.twiq: 5 records, 0 problems\n");
  // The export only reads the file, so it succeeds; the import must then fail because the file is
  // read-only.
  r = Sh(as_other + "twiqfile export plain.twiq Main > doc.json && " + as_other +
         "twiqfile import plain.twiq doc.json");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("is read-only for this user"), std::string::npos) << r.err;
  // These are SQLite's write-ahead log and shared-memory files.
  for (const char* side : {"-wal", "-shm"}) {
    EXPECT_FALSE(std::filesystem::exists(Path(std::string("plain.twiq") + side))) << side;
  }
}

// Export one procedure's variants, import them elsewhere: new UIDs after the highest, the
// same fields; importing again replaces instead of duplicating; bad input imports nothing.
TEST_F(TwiqfileTest, ExportImportRoundTrip) {
  Write("from.twiq", Sample());
  // The highest UID in the target is 7, so imported records get new UIDs starting at 8.
  Write("into.twiq",
        {Record(1, "Main", "X", "?A"), Record(2, "Main", "X", "?B"), Record(7, "Main", "X", "?C")});
  ToolRun r =
      Sh("twiqfile export from.twiq main > main.json && twiqfile import into.twiq main.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "into.twiq: imported 4 records of procedure \"main\" (4 added, 0 replaced)\n");
  r =
      Sh("twiqfile dump into.twiq --key uid | grep -o '\"UID\":[0-9]*,\"PROCEDURENAME\":\"Main\","
         "\"UNIQUEMARKER\":\"[A-Z_]*\",\"CONTROLLABEL\":\"[A-Z?0-9]*\"'");
  EXPECT_EQ(r.out,
            "\"UID\":1,\"PROCEDURENAME\":\"Main\",\"UNIQUEMARKER\":\"X\",\"CONTROLLABEL\":\"?A\"\n"
            "\"UID\":2,\"PROCEDURENAME\":\"Main\",\"UNIQUEMARKER\":\"X\",\"CONTROLLABEL\":\"?B\"\n"
            "\"UID\":7,\"PROCEDURENAME\":\"Main\",\"UNIQUEMARKER\":\"X\",\"CONTROLLABEL\":\"?C\"\n"
            "\"UID\":8,\"PROCEDURENAME\":\"Main\",\"UNIQUEMARKER\":\"FLAT\",\"CONTROLLABEL\":"
            "\"?ENTRY1\"\n"
            "\"UID\":9,\"PROCEDURENAME\":\"Main\",\"UNIQUEMARKER\":\"FLAT\",\"CONTROLLABEL\":"
            "\"WINDOW\"\n"
            "\"UID\":10,\"PROCEDURENAME\":\"Main\",\"UNIQUEMARKER\":\"ROUND\",\"CONTROLLABEL\":"
            "\"?ENTRY1\"\n"
            "\"UID\":11,\"PROCEDURENAME\":\"Main\",\"UNIQUEMARKER\":\"TWIQ_ORIGINAL\","
            "\"CONTROLLABEL\":\"WINDOW\"\n");
  // Records equal apart from their UIDs.
  r =
      Sh("twiqfile export into.twiq Main --marker flat | tail -n +2 > a && "
         "twiqfile export from.twiq Main --marker FLAT | tail -n +2 > b && cmp a b");
  EXPECT_EQ(r.status, 0) << r.out << r.err;

  // The same four records come in again, replacing the earlier copies instead of being added: the
  // count stays 7 and the check finds no duplicates.
  r = Sh("twiqfile import into.twiq main.json && twiqfile check into.twiq");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("(0 added, 4 replaced)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("into.twiq: 7 records, 0 problems"), std::string::npos) << r.out;

  struct Bad {
    const char* name;
    std::string edit;  // sed expression applied to main.json
    const char* in_stderr;
  } bad[] = {
      {"text too long", "s/\"TIP\":\"\"/\"TIP\":\"" + std::string(300, 'x') + "\"/",
       "field \"TIP\" is longer than its 256 characters"},
      {"unknown field", "s/\"TIP\":/\"TOOLTIP\":/", "unknown field \"TOOLTIP\""},
      {"number out of range", "s/\"X\":40/\"X\":4000000000/", "field \"X\" must be a whole"},
      {"other procedure",
       "s/\"PROCEDURENAME\":\"Main\",\"UNIQUEMARKER\":\"ROUND\"/"
       "\"PROCEDURENAME\":\"Side\",\"UNIQUEMARKER\":\"ROUND\"/",
       "is not the exported procedure"},
      {"not JSON", "s/\\]}/]/", "not JSON: line"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    r = Sh("sed '" + b.edit +
           "' main.json > bad.json && "
           "twiqfile import into.twiq bad.json");
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find(b.in_stderr), std::string::npos) << r.err;
    // A failed import leaves the file with its 7 records.
    EXPECT_EQ(Sh("twiqfile dump into.twiq | wc -l").out, "7\n");
  }
  // Without --create, a missing target is an open failure.
  r = Sh("twiqfile import new.twiq main.json");
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find("--create"), std::string::npos);
  // "-" reads the document from standard input.
  r = Sh("twiqfile import new.twiq - --create < main.json && twiqfile dump new.twiq | wc -l");
  EXPECT_EQ(r.status, 0) << r.err;
  // The output is the import message ending in ")" and a newline, then wc's count; skipping those
  // two characters leaves the count.
  EXPECT_EQ(r.out.substr(r.out.rfind(')') + 2), "4\n");
}

// Text with bytes from 80h up survives an export and an import unchanged.
TEST_F(TwiqfileTest, EightBitTextRoundTrips) {
  WinRecord r = Record(1, "Main", "FLAT", "?ENTRY1");
  // The literal is split because "\xdf" followed directly by "e" would be read as the single
  // escape \xdfe.
  r.control_text =
      "Gr\xfc\xdf"
      "e \"quoted\" back\\slash";
  Write("from.twiq", {r});
  ToolRun run =
      Sh("twiqfile export from.twiq Main > e.json && twiqfile import into.twiq e.json "
         "--create && twiqfile dump into.twiq");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"CONTROLTEXT\":\"Gr\\u00fc\\u00dfe \\\"quoted\\\" back\\\\slash\""),
            std::string::npos)
      << run.out;
  // The library reads the file back directly, so the comparison does not depend on the tool's
  // JSON; an empty password fits the unprotected file.
  SettingsFileNameVariable()->Set(Path("into.twiq"));
  SettingsPasswordVariable()->Set("");
  kf::File file(WinDeclaration());
  WinRecord buffer;
  file.Bind(RecordBytes(buffer));
  ASSERT_EQ(file.Open(kf::kModeShared), 0);
  // Next on the UID key returns the first record in UID order, here the only record.
  file.Set(kKeyUid);
  ASSERT_EQ(file.Next(), 0);
  EXPECT_EQ(buffer.control_text, r.control_text);
}

}  // namespace
}  // namespace twiq
