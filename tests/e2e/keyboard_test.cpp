// The real twiqdemo driven by the keyboard alone, under the scripted user: "Select Mode" opens
// with the focus on the chosen radio, the arrows choose a mode, Enter (the default button) or
// Alt+S selects it, and the Control Window opens in that mode with its focus in place.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Scenario {
  const char* name;
  const char* keys;       // script lines run in "Select Mode" once it has the focus
  const char* after;      // script lines run after it has closed
  bool creates_settings;  // a mode other than Original (or Quit) was passed to the library
};

const Scenario kScenarios[] = {
    {"Down and Enter choose Flat",
     "expect-focus ?ORIGINAL\nkey Down\nexpect-focus ?FLAT\nexpect ?FORMMODE Contents FLAT\n"
     "key Enter\n",
     "expect-window \"Control Window\"\nwindow \"Control Window\"\n"
     "expect-focus ?OPTION1:RADIO1\nkey Alt+O\nexpect-no-window \"Control Window\"\n",
     true},
    {"Down, Down, Up and Alt+S choose Flat",
     "key Down Down\nexpect ?FORMMODE Contents COLORS\nkey Up\nexpect-focus ?FLAT\n"
     "expect ?FORMMODE Contents FLAT\nkey Alt+S\n",
     "expect-window \"Control Window\"\n", true},
    {"Enter at once opens Original", "key Enter\n", "expect-window \"Control Window\"\n", false},
    {"Up wraps to Quit, which opens nothing",
     "key Up\nexpect-focus ?QUIT\nexpect ?FORMMODE Contents QUIT\nkey Enter\n",
     "expect-no-window \"Control Window\"\n", false},
};

class KeyboardDemoTest : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("keyboard_demo_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path demo = fs::path(TWIQ_BUILD_DIR) / "twiqdemo" / "twiqdemo";
    ASSERT_TRUE(fs::exists(demo)) << demo << " is not built";
    fs::copy_file(demo, dir_ / "twiqdemo");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the demo under `script`; its exit code, with its error output in *err.
  int RunDemo(const std::string& script, std::string* err) {
    std::ofstream(dir_ / "keys.script") << script;
    const std::string command = "cd '" + dir_.string() + "' && XDG_RUNTIME_DIR='" + dir_.string() +
                                "' TWIQRT_DISPLAY='script:" + (dir_ / "keys.script").string() +
                                "' ./twiqdemo > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    std::ifstream in(dir_ / "err.txt");
    err->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

TEST_P(KeyboardDemoTest, SelectModeByKeyboardAlone) {
  const Scenario& s = GetParam();
  const std::string script = std::string("wait\nmenu \"&Twiq\"\nwindow \"Select Mode\"\n") +
                             s.keys + "wait\nwindow\nexpect-no-window \"Select Mode\"\n" + s.after +
                             "quit\n";
  std::string err;
  EXPECT_EQ(RunDemo(script, &err), 0) << err;
  EXPECT_EQ(fs::exists(dir_ / "twiqdemo.twiq"), s.creates_settings);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, KeyboardDemoTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return "Scenario" + std::to_string(info.index); });

}  // namespace
