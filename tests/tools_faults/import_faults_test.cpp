// twiqfile import on a failing disk: every write and sync of an import is made to fail in turn
// (tests/support/fault_vfs.h). The tool then says nothing was imported and why, and the file
// passes the check and holds exactly what it held before; or the tool says it imported and
// the file holds every record of the document.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fault_vfs.h"
#include "tests/tools/twiqfile_fixture.h"
#include "tools/twiqfile/commands.h"

namespace twiq {
namespace {

using rt::testing::Fault;
using rt::testing::FaultVfs;
using rt::testing::IoOp;
using rt::testing::Repeat;

class ImportFaultsTest : public TwiqfileTest {
 protected:
  struct Outcome {
    int status;
    std::string out, err;
  };
  Outcome Run(const std::function<int(std::ostream&, std::ostream&)>& command) {
    std::ostringstream out, err;
    const int status = command(out, err);
    return {status, out.str(), err.str()};
  }
  Outcome Import(const std::string& document) {
    return Run([&](std::ostream& out, std::ostream& err) {
      return twiqfile::Import({Path("target.twiq"), ""}, document, "doc.json", false, out, err);
    });
  }
  // The target's records as exported (UIDs left out), or "" when it holds none of Main.
  std::string Exported() {
    Outcome o = Run([&](std::ostream& out, std::ostream& err) {
      return twiqfile::Export({Path("target.twiq"), ""}, "Main", "", out, err);
    });
    return o.status == 0 ? o.out : "";
  }
  std::string CheckVerdict() {
    return Run([&](std::ostream& out, std::ostream& err) {
             return twiqfile::Check({Path("target.twiq"), ""}, out, err);
           })
        .out;
  }
};

TEST_F(ImportFaultsTest, AFailingImportKeepsNothingAndSaysWhy) {
  // A document of 40 records of Main: 2 replace records of the target, the others are new.
  std::vector<WinRecord> source;
  for (int i = 0; i < 40; ++i) {
    source.push_back(
        Record(100 + i, "Main", i % 2 ? "FLAT" : "ROUND", "?C" + std::to_string(i), 7 + i));
  }
  source.push_back(Record(200, "Main", "FLAT", "?ENTRY1", 99));
  Write("source.twiq", source);
  const std::string document =
      Run([&](std::ostream& out, std::ostream& err) {
        return twiqfile::Export({Path("source.twiq"), ""}, "Main", "", out, err);
      }).out;
  ASSERT_FALSE(document.empty());

  FaultVfs& vfs = FaultVfs::Install();
  vfs.SetPathFilter(Path("target.twiq"));
  auto fresh_target = [&] {
    std::filesystem::remove(Path("target.twiq"));
    Write("target.twiq", Sample());
  };
  fresh_target();
  const std::string before = Exported();
  vfs.ResetCounts();
  ASSERT_EQ(Import(document).status, 0);
  const std::string after = Exported();
  const std::int64_t writes = vfs.Count(IoOp::kWrite), syncs = vfs.Count(IoOp::kSync);
  ASSERT_GT(writes, 0);
  ASSERT_NE(before, after);

  int injected = 0, reported = 0;
  for (IoOp kind : {IoOp::kWrite, IoOp::kSync}) {
    const std::int64_t count = kind == IoOp::kWrite ? writes : syncs;
    for (Fault fault : {Fault::kIoError, Fault::kDiskFull}) {
      for (std::int64_t n = 1; n <= count; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(count));
        fresh_target();
        vfs.Arm({kind, n, Repeat::kOnce, fault});
        const Outcome o = Import(document);
        injected += static_cast<int>(vfs.injected());
        vfs.Disarm();
        const std::string found = Exported();
        EXPECT_NE(CheckVerdict().find(" 0 problems"), std::string::npos);
        if (o.status == 0) {
          EXPECT_EQ(found, after) << "reported as imported";
        } else {
          ++reported;
          EXPECT_NE(o.err.find("nothing imported"), std::string::npos) << o.err;
          EXPECT_TRUE(found == before || found == after) << "a part of the import was kept";
          if (fault == Fault::kDiskFull && kind == IoOp::kWrite) {
            EXPECT_NE(o.err.find("the disk is full"), std::string::npos) << o.err;
          }
        }
      }
    }
  }
  vfs.SetPathFilter("");
  EXPECT_GT(reported, 0);
  RecordProperty("faults_injected", injected);
}

}  // namespace
}  // namespace twiq
