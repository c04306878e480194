// Conversions of settings files as the library runs them while it locates the file: the
// oldest layout brought to the current one, an unprotected file protected with the host's
// password; what is left on disk after a conversion, finished or stopped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "runtime/program/program.h"
#include "runtime/value/text.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window_registry.h"
#include "tests/twiqlib/store/message_box_script.h"
#include "tests/twiqlib/upgrade/upgrade_fixture.h"
#include "twiqlib/store/settings_conversion.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/settings_upgrade.h"
#include "twiqlib/windows/progress_window.h"

namespace twiq {
namespace {

namespace kf = rt::keyfile;
using testing::Exists;
using testing::Image;
using testing::MessageBoxScript;
using testing::UpgradeTest;

TWIQSETTINGS Settings(std::string_view folder, std::string_view password) {
  TWIQSETTINGS s;
  std::memset(&s, ' ', sizeof s);
  std::memcpy(s.TWIQPATH, folder.data(), folder.size());
  std::memcpy(s.PASSWORD, password.data(), password.size());
  s.PROMPTONEXIT = 0;
  return s;
}

class ConversionTest : public UpgradeTest {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    const std::string exe = rt::ExecutablePath();
    settings_ = dir_ + "/" + exe.substr(exe.rfind('/') + 1) + ".twiq";
  }
  // Every name in the folder that is neither the settings file nor a lock file.
  std::vector<std::string> Leftovers(const std::vector<std::string>& expected) const {
    std::vector<std::string> out;
    for (const std::string& name : Files()) {
      if (name.ends_with(".lock")) continue;
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
        out.push_back(name);
      }
    }
    return out;
  }
  std::string Leaf(const std::string& path) const { return path.substr(dir_.size() + 1); }
  void EmptyFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      std::filesystem::remove_all(entry.path());
    }
  }

  std::string settings_;
};

struct Case {
  int records;
  std::string password;
};

class LayoutUpgrade : public ConversionTest, public ::testing::WithParamInterface<Case> {};

// A file of 3021-byte records, found by a host (with or without a password): afterwards the
// settings file holds the same records with 3069 bytes, the 48 bytes of the later fields
// spaces, and the old file lies beside it as ".01.bak". An empty file converts too.
TEST_P(LayoutUpgrade, LocateConvertsTheOldestLayout) {
  const Case c = GetParam();
  Write(Win001Declaration(), settings_, c.password, OldImages(c.records));
  MessageBoxScript boxes;
  TWIQSETTINGS s = Settings(dir_, c.password);
  LocateSettingsFile(s);
  EXPECT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;

  int rc = -1;
  const std::vector<Image> converted = Read(WinDeclaration(), settings_, c.password, &rc);
  ASSERT_EQ(rc, 0) << kf::DriverError();
  EXPECT_EQ(converted, ConvertedImages(c.records));
  for (const Image& r : converted) {
    EXPECT_EQ(std::memcmp(r.data() + offsetof(WinRecord, tab_location), "    ", 4), 0);
    EXPECT_EQ(std::memcmp(r.data() + offsetof(WinRecord, use_blob), "    ", 4), 0);
  }
  EXPECT_EQ(Read(Win001Declaration(), settings_ + ".01.bak", c.password, &rc),
            OldImages(c.records));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Leftovers({Leaf(settings_), Leaf(settings_) + ".01.bak"}), std::vector<std::string>{});
  // The library works on it at once, keys included.
  SettingsFileHold hold;
  OpenSettingsFile(hold);
  Store().win.procedure_name = "Main";
  Store().win.unique_marker = "FLAT";
  Store().win.control_label = "?CONTROL1";
  EXPECT_EQ(Store().win_file.Get(kKeyProcedureMarkerLabel),
            c.records > 0 ? 0 : kf::kRecordNotFound);
  ReleaseSettingsFile(hold);
  EXPECT_TRUE(boxes.shown().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, LayoutUpgrade,
                         ::testing::Values(Case{7, ""}, Case{7, "s3cret"}, Case{0, ""}));

class Protection : public ConversionTest, public ::testing::WithParamInterface<int> {};

// An unprotected file, opened by a host that supplies a password: afterwards the file is
// protected by it and holds the same records; the unprotected file is kept as ".01bak".
TEST_P(Protection, LocateProtectsAnUnprotectedFile) {
  const int records = GetParam();
  Write(WinDeclaration(), settings_, "", CurrentImages(records));
  MessageBoxScript boxes;
  TWIQSETTINGS s = Settings(dir_, "P");
  LocateSettingsFile(s);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(SettingsPasswordVariable()->Get(), "P");
  EXPECT_EQ(SettingsFileNameVariable()->Get(), settings_);

  int rc = -1;
  Read(WinDeclaration(), settings_, "", &rc);
  EXPECT_EQ(rc, kf::kBadPassword);
  EXPECT_EQ(Read(WinDeclaration(), settings_, "P", &rc), CurrentImages(records));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Read(WinDeclaration(), settings_ + ".01bak", "", &rc), CurrentImages(records));
  EXPECT_EQ(Leftovers({Leaf(settings_), Leaf(settings_) + ".01bak"}), std::vector<std::string>{});
  EXPECT_FALSE(Exists(dir_ + "/KHFU288ebukf"));
}

INSTANTIATE_TEST_SUITE_P(Files, Protection, ::testing::Values(4, 0));

// An unprotected file of the oldest layout, found by a host with a password, is converted and
// then protected: the host can open it, with every record.
TEST_F(ConversionTest, OldUnprotectedFileIsUpgradedThenProtected) {
  Write(Win001Declaration(), settings_, "", OldImages(3));
  MessageBoxScript boxes;
  TWIQSETTINGS s = Settings(dir_, "P");
  LocateSettingsFile(s);
  EXPECT_TRUE(boxes.shown().empty());
  int rc = -1;
  EXPECT_EQ(Read(WinDeclaration(), settings_, "P", &rc), ConvertedImages(3));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Read(Win001Declaration(), settings_ + ".01.bak", "", &rc), OldImages(3));
  EXPECT_EQ(Read(WinDeclaration(), settings_ + ".01bak", "", &rc), ConvertedImages(3));
  EXPECT_EQ(SettingsPasswordVariable()->Get(), "P");
}

// A temporary left by an earlier, stopped conversion (here: not even a keyed file) is removed
// before the new file is built under its name.
TEST_F(ConversionTest, LeftoverTemporaryIsRemovedFirst) {
  struct Run {
    const char* temporary;
    bool protect;
  };
  for (const Run& run : {Run{"CONVertedTemp.tps", false}, Run{"KHFU288ebukf", true}}) {
    SCOPED_TRACE(run.temporary);
    EmptyFolder();
    const std::string temporary = dir_ + "/" + run.temporary;
    std::ofstream(temporary) << "left by a conversion that was stopped";
    std::ofstream(temporary + "-journal") << "and its journal";
    if (run.protect) {
      Write(WinDeclaration(), settings_, "", CurrentImages(3));
    } else {
      Write(Win001Declaration(), settings_, "", OldImages(3));
    }
    SettingsFileNameVariable()->Set(settings_);
    SettingsPasswordVariable()->Set("");
    MessageBoxScript boxes;
    EXPECT_TRUE(run.protect ? ProtectSettingsFile("P") : UpgradeLayout01());
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_FALSE(Exists(temporary));
    EXPECT_FALSE(Exists(temporary + "-journal"));
    int rc = -1;
    EXPECT_EQ(Read(WinDeclaration(), settings_, run.protect ? "P" : "", &rc).size(), 3u);
    EXPECT_EQ(rc, 0);
  }
}

// Another station holding the file for writing makes the conversion's first open fail: the
// user is told, the file and the process-wide name and password stay as they were, and no
// temporary or backup appears.
TEST_F(ConversionTest, StationWritingTheFileKeepsTheConversionOut) {
  struct Run {
    bool protect;
    const char* message;
  };
  for (const Run& run : {Run{false, "Conversion 01 error: 32 "}, Run{true, "Error: "}}) {
    SCOPED_TRACE(run.message);
    EmptyFolder();
    const auto layout = run.protect ? WinDeclaration() : Win001Declaration();
    const std::vector<Image> before = run.protect ? CurrentImages(2) : OldImages(2);
    Write(layout, settings_, "", before);
    kf::File station(layout);
    station.SetProperty(kf::kPropFileName, settings_);
    ASSERT_EQ(station.Open(kf::kModeShared), 0);

    SettingsFileNameVariable()->Set(settings_);
    SettingsPasswordVariable()->Set("");
    MessageBoxScript boxes;
    EXPECT_FALSE(run.protect ? ProtectSettingsFile("P") : UpgradeLayout01());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.starts_with(run.message)) << boxes.shown()[0].text;
    EXPECT_EQ(SettingsFileNameVariable()->Get(), settings_);
    station.Close();

    int rc = -1;
    EXPECT_EQ(Read(layout, settings_, "", &rc), before);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Leftovers({Leaf(settings_)}), std::vector<std::string>{});
  }
}

// A conversion that fails part way (here the backup cannot be written) tells the user, leaves
// the old file in place and removes its temporary.
TEST_F(ConversionTest, StoppedConversionLeavesTheOldFile) {
  Write(Win001Declaration(), settings_, "", OldImages(3));
  ASSERT_EQ(mkdir((settings_ + ".01.bak").c_str(), 0755), 0);
  SettingsFileNameVariable()->Set(settings_);
  SettingsPasswordVariable()->Set("");
  MessageBoxScript boxes;
  EXPECT_FALSE(UpgradeLayout01());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.starts_with("Error: ")) << boxes.shown()[0].text;
  int rc = -1;
  EXPECT_EQ(Read(Win001Declaration(), settings_, "", &rc), OldImages(3));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Leftovers({Leaf(settings_), Leaf(settings_) + ".01.bak"}), std::vector<std::string>{});
}

// While records are copied the progress window is open, titled "Converting File", with its
// prompt and the count so far; it is gone afterwards, showing the final count last.
TEST_F(ConversionTest, ProgressWindowShowsTheCount) {
  class Watcher : public ProgressWindowObserver {
   public:
    void Copied(uint32_t count) override {
      ProgressWindowObserver::Copied(count);
      for (const auto& w : rt::OpenWindows()) {
        if (w->label() != "ProgressWindow") continue;
        ++seen;
        title = w->Get(0, rt::prop::kText).AsText();
        prompt = w->Get(kProgressPromptFeq, rt::prop::kText).AsText();
        if (count == 1) shown = rt::Clip(w->Contents(kProgressCountFeq).AsText());
        window = w;
      }
    }
    int seen = 0;
    std::string title, prompt, shown;
    std::shared_ptr<rt::Window> window;
  } watcher;
  Write(Win001Declaration(), settings_, "", OldImages(3));
  MessageBoxScript boxes;
  ASSERT_EQ(ConvertSettingsFile(
                LayoutConversion(settings_, "", Win001Declaration(), WinDeclaration(), 1), watcher),
            0);
  EXPECT_EQ(watcher.seen, 3);
  EXPECT_EQ(watcher.title, "Converting File");
  EXPECT_EQ(watcher.prompt, "Converting Record #:");
  EXPECT_EQ(watcher.shown.substr(watcher.shown.find_first_not_of(' ')), "1")
      << "the first count is shown at once, later ones as time passes";
  ASSERT_NE(watcher.window, nullptr);
  EXPECT_TRUE(watcher.window->closed());
  for (const auto& w : rt::OpenWindows()) EXPECT_NE(w->label(), "ProgressWindow");
}

}  // namespace
}  // namespace twiq
