// What the window benchmarks share: a window of any size as a host designs it, a settings
// file in a temporary folder, what applying one record sets when done by hand, and a raw
// SQLite connection on the same file (the baseline's storage, with the driver's collation).
#ifndef BENCH_DESIGNED_WINDOW_H_
#define BENCH_DESIGNED_WINDOW_H_

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "runtime/keyfile/text.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window.h"
#include "runtime/window/window_registry.h"
#include "twiq/twiq.h"
#include "twiqlib/bindings/message_box.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace twiqbench {

inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "benchmark setup failed: %s\n", what);
  std::abort();
}

inline std::string ControlLabel(int feq) { return "?CONTROL" + std::to_string(feq); }

// A window of `controls` controls as a host designs it: every kind, placed on a grid, with
// a text and a tip.
inline std::shared_ptr<rt::Window> DesignWindow(int controls) {
  namespace prop = rt::prop;
  using rt::ControlType;
  static const ControlType kTypes[] = {
      ControlType::kEntry, ControlType::kButton, ControlType::kPrompt, ControlType::kString,
      ControlType::kList,  ControlType::kSpin,   ControlType::kCheck,  ControlType::kPanel,
      ControlType::kText,  ControlType::kCombo};
  std::shared_ptr<rt::Window> w = rt::OpenWindow(0, "BENCH");
  w->Set(0, prop::kFontFace, "MS Sans Serif");
  w->Set(0, prop::kFontSize, 8);
  for (int feq = 1; feq <= controls; ++feq) {
    rt::ControlSpec control;
    control.feq = feq;
    control.type = kTypes[feq % std::size(kTypes)];
    control.label = ControlLabel(feq);
    w->AddControl(control);
    w->Set(feq, prop::kText, "Control " + std::to_string(feq));
    w->Set(feq, prop::kXPos, (feq % 20) * 30);
    w->Set(feq, prop::kYPos, (feq / 20) * 14);
    w->Set(feq, prop::kWidth, 28);
    w->Set(feq, prop::kHeight, 12);
    w->Set(feq, prop::kTip, "Tip of " + std::to_string(feq));
  }
  return w;
}

// A settings file in a fresh temporary folder, removed at the end; message boxes abort.
struct TempSettings {
  TempSettings() {
    std::string pattern = (std::filesystem::temp_directory_path() / "twiq_bench_XXXXXX").string();
    folder = mkdtemp(pattern.data());
    std::memset(&settings, ' ', sizeof settings);
    std::memcpy(settings.TWIQPATH, folder.data(), folder.size());
    settings.PROMPTONEXIT = 0;
    twiq::SetMessageBoxHandler([](const twiq::MessageBoxRequest& request) {
      std::fprintf(stderr, "unexpected message box: %s\n", request.text.c_str());
      std::abort();
      return 0;
    });
  }
  ~TempSettings() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  TempSettings(const TempSettings&) = delete;
  TempSettings& operator=(const TempSettings&) = delete;

  std::string folder;
  TWIQSETTINGS settings;
};

// What applying `r` sets on control `feq`, without the engine: the same properties, directly.
inline void SetProperties(rt::Window& w, int feq, const twiq::WinRecord& r) {
  namespace prop = rt::prop;
  auto text = [&](int code, auto& field) { w.Set(feq, code, field.Clipped()); };
  auto number = [&](int code, int32_t value) { w.Set(feq, code, value); };
  w.Set(feq, prop::kText, "");
  text(prop::kText, r.control_text);
  number(prop::kFlat, r.flat);
  number(prop::kLeftJustify, r.justification == 1);
  number(prop::kRightJustify, r.justification == 2);
  number(prop::kCentreJustify, r.justification == 3);
  number(prop::kHidden, r.hide);
  number(prop::kDisabled, r.disable);
  number(prop::kSkip, r.skip);
  text(prop::kScroll, r.scroll);
  number(prop::kTransparent, r.transparent);
  number(prop::kRequired, r.required);
  number(prop::kReadOnly, r.read_only);
  if (r.type == 8) number(prop::kPasswordEntry, r.password);
  number(prop::kFontColour, r.text_color);
  number(prop::kBackgroundColour, r.background);
  number(prop::kSelectedTextColour, r.selected_text);
  number(prop::kSelectedFillColour, r.selected_fill);
  number(prop::kXPos, r.x);
  number(prop::kYPos, r.y);
  number(prop::kWidth, r.width);
  number(prop::kHeight, r.height);
  text(prop::kTip, r.tip);
  text(prop::kHelpId, r.help);
  text(prop::kStatusMessage, r.message);
  if (r.type == 16) {
    text(prop::kRangeLow, r.lower);
    text(prop::kRangeHigh, r.upper);
    text(prop::kStep, r.step);
  }
  if (r.type == 14 || r.type == 15) {
    number(prop::kDropCount, r.drop);
    number(prop::kGridColour, r.angle);
  }
  text(prop::kFontFace, r.typeface);
  number(prop::kFontSize, r.font_size);
  number(prop::kFontCharset, r.charset);
  number(prop::kFontStyle, r.font_style);
  if (r.type == 39) {
    number(prop::kBevelOuter, r.outer);
    number(prop::kBevelInner, r.inner);
    number(prop::kBevelStyle, r.style);
  }
  text(prop::kHScroll, r.horizontal);
  number(prop::kVScroll, r.vertical);
}

// A raw SQLite connection on the settings file (the name the library computed), kept open.
// Statements are prepared by the user once and finalised by it.
class RawSettings {
 public:
  RawSettings() {
    const std::string path = twiq::SettingsFileNameVariable()->Get();
    Check(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK,
          "raw open");
    sqlite3_create_collation(db_, "twiq_text", SQLITE_UTF8, nullptr, &CollateKeyText);
    sqlite3_busy_timeout(db_, 10000);
  }
  ~RawSettings() { sqlite3_close(db_); }
  RawSettings(const RawSettings&) = delete;
  RawSettings& operator=(const RawSettings&) = delete;

  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    Check(sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK, sqlite3_errmsg(db_));
    return stmt;
  }
  void Exec(const char* sql) {
    Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sqlite3_errmsg(db_));
  }

 private:
  static int CollateKeyText(void*, int a_len, const void* a, int b_len, const void* b) {
    return rt::keyfile::CompareKeyText(std::string_view(static_cast<const char*>(a), a_len),
                                       std::string_view(static_cast<const char*>(b), b_len));
  }

  sqlite3* db_ = nullptr;
};

// Binds a text parameter that outlives the statement's step.
inline void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Prints one row per size of "ours against the baseline", CPU time first, from the medians
// the reporter kept for "<ours>/<size>" and "<baseline>/<size>".
template <class Reporter, class Sizes>
void PrintRatioTable(const Reporter& reporter, const char* title, const char* ours,
                     const char* baseline, const Sizes& sizes, double goal) {
  std::printf("\n%s (goal: at most %.1fx)\n", title, goal);
  std::printf("%9s  %9s  %9s  %12s  %12s\n", "controls", "CPU ratio", "real ratio", "ours CPU ms",
              "base CPU ms");
  for (int size : sizes) {
    const auto a = reporter.Time(std::string(ours) + "/" + std::to_string(size));
    const auto b = reporter.Time(std::string(baseline) + "/" + std::to_string(size));
    if (a.cpu <= 0 || b.cpu <= 0 || b.real <= 0) continue;
    std::printf("%9d  %8.2fx  %8.2fx  %12.3f  %12.3f\n", size, a.cpu / b.cpu, a.real / b.real,
                a.cpu, b.cpu);
  }
}

}  // namespace twiqbench

#endif  // BENCH_DESIGNED_WINDOW_H_
