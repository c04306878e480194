// A conversion killed at any point: the settings file opens, passes twiqfile check, and holds
// either every old record in the old form or every record in the new form; the next
// conversion finishes the job and leaves no temporary behind.
//
// A child process runs the conversion and kills itself with SIGKILL at its k-th step (each
// record appended, each stage: temporary created, copy committed, keys built, new file closed,
// backup in place, file replaced), for every k in turn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/twiqlib/upgrade/upgrade_fixture.h"
#include "twiqlib/store/settings_conversion.h"

namespace twiq {
namespace {

using testing::Image;
using testing::UpgradeTest;

constexpr int kRecords = 60;

// Kills the process at its `kill_at`-th step (never when 0) and counts the steps.
class KillingObserver : public ConversionObserver {
 public:
  explicit KillingObserver(int kill_at) : kill_at_(kill_at) {}
  void Copied(uint32_t) override { Step(); }
  void Reached(ConversionStep) override { Step(); }
  int steps() const { return steps_; }

 private:
  void Step() {
    if (++steps_ == kill_at_) raise(SIGKILL);
  }
  int kill_at_;
  int steps_ = 0;
};

struct Kind {
  const char* name;
  bool protect;
};

class KillTest : public UpgradeTest, public ::testing::WithParamInterface<Kind> {
 protected:
  SettingsConversion Plan() const {
    return GetParam().protect
               ? ProtectionConversion(file_name_, "P")
               : LayoutConversion(file_name_, "", Win001Declaration(), WinDeclaration(), 1);
  }
  const char* NewPassword() const { return GetParam().protect ? "P" : ""; }
  void WriteOld() {
    std::filesystem::remove(file_name_);
    if (GetParam().protect) {
      Write(WinDeclaration(), file_name_, "", CurrentImages(kRecords));
    } else {
      Write(Win001Declaration(), file_name_, "", OldImages(kRecords));
    }
  }
  // "old" or "new": the form the file holds, whole; "" (and a failure) for anything else.
  std::string Form() {
    int rc = -1;
    const std::vector<Image> old_records = GetParam().protect
                                               ? Read(WinDeclaration(), file_name_, "", &rc)
                                               : Read(Win001Declaration(), file_name_, "", &rc);
    if (rc == 0) {
      EXPECT_EQ(old_records, GetParam().protect ? CurrentImages(kRecords) : OldImages(kRecords));
      return "old";
    }
    const std::vector<Image> new_records = Read(WinDeclaration(), file_name_, NewPassword(), &rc);
    EXPECT_EQ(rc, 0) << "the file opens in neither form";
    if (rc != 0) return "";
    EXPECT_EQ(new_records,
              GetParam().protect ? CurrentImages(kRecords) : ConvertedImages(kRecords));
    return "new";
  }
  // twiqfile check's exit status for the file in `form`.
  int TwiqfileCheck(const std::string& form) const {
    std::string command = std::string(TWIQ_BUILD_DIR) + "/tools/twiqfile/twiqfile check ";
    if (form == "new" && GetParam().protect) command += "--password P ";
    command += "'" + file_name_ + "' > /dev/null";
    return std::system(command.c_str());
  }
  // Runs the conversion in a child that kills itself at step `kill_at`; returns how it ended.
  int RunChild(int kill_at) {
    const pid_t child = fork();
    if (child == 0) {
      KillingObserver observer(kill_at);
      const int rc = ConvertSettingsFile(Plan(), observer);
      _exit(rc == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }
};

TEST_P(KillTest, EveryKillLeavesOneWholeForm) {
  WriteOld();
  KillingObserver counter(0);
  {
    const std::string reference = dir_ + "/reference";
    std::filesystem::create_directory(reference);
    SettingsConversion plan = Plan();
    std::filesystem::copy_file(file_name_, reference + "/settings.twiq");
    plan.file_name = reference + "/settings.twiq";
    plan.backup = plan.file_name + ".bak";
    ASSERT_EQ(ConvertSettingsFile(plan, counter), 0);
    std::filesystem::remove_all(reference);
  }
  ASSERT_GE(counter.steps(), 50);

  int old_seen = 0, new_seen = 0;
  for (int k = 1; k <= counter.steps(); ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k));
    const int status = RunChild(k);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const std::string form = Form();
    ASSERT_NE(form, "");
    (form == "old" ? old_seen : new_seen)++;
    EXPECT_EQ(TwiqfileCheck(form), 0);
    // The next conversion removes what the killed one left and finishes (tried after every
    // tenth record and at every stage: the leftovers of one record more are no different).
    if (form == "old" && (k % 10 == 0 || k > kRecords)) {
      KillingObserver again(0);
      ASSERT_EQ(ConvertSettingsFile(Plan(), again), 0);
      EXPECT_EQ(Form(), "new");
      EXPECT_FALSE(testing::Exists(TemporaryPath(Plan())));
      EXPECT_FALSE(testing::Exists(Plan().backup + ".link"));
    }
    WriteOld();
  }
  // Killed at the last step, the new file was already in place.
  EXPECT_GT(old_seen, 50);
  EXPECT_EQ(new_seen, 1);
}

INSTANTIATE_TEST_SUITE_P(Conversions, KillTest,
                         ::testing::Values(Kind{"layout", false}, Kind{"protection", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace twiq
