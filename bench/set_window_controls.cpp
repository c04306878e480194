// TWIQ:SETWINDOWCONTROLS on windows of 50, 500 and 5,000 controls, each with one customised
// record per control, against a baseline measured in the same run: raw SQLite statements
// (connection kept open across opens, statements prepared once) reading the same records,
// each control's original and its customisation, by the label key, and the same properties
// and tab order set directly on the window.
//
// Each iteration customises a window freshly opened as designed, as a host does, so the
// originals are found unchanged and nothing is written. Prints a table of the ratios of the
// medians per size, CPU time first.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "bench/designed_window.h"
#include "bench/ratio_reporter.h"
#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "runtime/window/property_codes.h"
#include "runtime/window/window.h"
#include "runtime/window/window_registry.h"
#include "twiqlib/engine/capture.h"
#include "twiqlib/engine/set_window_controls.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace {

namespace kf = rt::keyfile;
namespace prop = rt::prop;
using twiqbench::Check;
using twiqbench::ControlLabel;

constexpr int kSizes[] = {50, 500, 5000};
constexpr char kMarker[] = "FLAT";

std::string Procedure(int controls) { return "Main" + std::to_string(controls); }

// One settings file holding, for each size, the window's originals and a variant that moves,
// retexts, recolours and reorders (back to front) every control.
struct Fixture {
  Fixture() {
    for (int controls : kSizes) Customise(controls);
    raw = std::make_unique<twiqbench::RawSettings>();
    by_label = raw->Prepare(
        "SELECT image FROM twiq_records WHERE c4_80 = ?1 AND c84_80 = ?2 AND c164_80 = ?3 "
        "ORDER BY id LIMIT 1");
  }
  ~Fixture() { sqlite3_finalize(by_label); }

  void Customise(int controls) {
    const std::string procedure = Procedure(controls);
    std::shared_ptr<rt::Window> w = twiqbench::DesignWindow(controls);
    twiq::SetWindowControls(*w, kMarker, procedure, temp.settings);
    twiq::StoreThreadContext& store = twiq::Store();
    twiq::SettingsFileHold hold;
    twiq::OpenSettingsFile(hold);
    store.win_file.Begin(10);
    for (int feq = 1; feq <= controls; ++feq) {
      twiq::WinRecord& r = store.win;
      twiq::ClearRecord(r);
      r.uid = static_cast<uint32_t>(controls * 10 + feq);
      r.procedure_name = procedure;
      r.unique_marker = kMarker;
      r.control_label = ControlLabel(feq);
      r.feq = feq;
      r.order = controls - feq;
      twiq::CaptureControl(*w, feq, r);
      r.control_text = "Custom " + std::to_string(feq);
      r.x += 2;
      r.text_color = prop::Rgb(200, 0, 0);
      r.font_size = 9;
      Check(store.win_file.Add() == kf::kOk, "add a customised record");
    }
    store.win_file.Commit();
    twiq::ReleaseSettingsFile(hold);
    rt::CloseWindow(w->ref());
  }

  // Reads the record of the variant and label into `r`; false when there is none.
  bool Read(std::string_view procedure, std::string_view marker, const std::string& label,
            twiq::WinRecord& r) {
    twiqbench::BindText(by_label, 1, procedure);
    twiqbench::BindText(by_label, 2, marker);
    twiqbench::BindText(by_label, 3, label);
    const bool found = sqlite3_step(by_label) == SQLITE_ROW &&
                       sqlite3_column_bytes(by_label, 0) == static_cast<int>(sizeof r);
    if (found) std::memcpy(&r, sqlite3_column_blob(by_label, 0), sizeof r);
    sqlite3_reset(by_label);
    return found;
  }

  twiqbench::TempSettings temp;
  std::unique_ptr<twiqbench::RawSettings> raw;
  sqlite3_stmt* by_label = nullptr;
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_SetWindowControls(benchmark::State& state) {
  Fixture& f = TheFixture();
  const int controls = static_cast<int>(state.range(0));
  const std::string procedure = Procedure(controls);
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<rt::Window> w = twiqbench::DesignWindow(controls);
    state.ResumeTiming();
    twiq::SetWindowControls(*w, kMarker, procedure, f.temp.settings);
    state.PauseTiming();
    if (w->FieldName(w->focus()) != ControlLabel(controls)) state.SkipWithError("not customised");
    rt::CloseWindow(w->ref());
    state.ResumeTiming();
  }
}

void BM_RawSqlite(benchmark::State& state) {
  Fixture& f = TheFixture();
  const int controls = static_cast<int>(state.range(0));
  const std::string procedure = Procedure(controls);
  twiq::WinRecord original, custom;
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<rt::Window> w = twiqbench::DesignWindow(controls);
    state.ResumeTiming();
    w->LockUpdates();
    w->Set(0, prop::kPixels, 0);
    std::map<int, int> by_order;
    for (int feq = 1; feq <= controls; ++feq) {
      const std::string label = w->FieldName(feq);
      if (!f.Read(procedure, twiq::kOriginalMarker, label, original)) {
        state.SkipWithError("no original");
      }
      if (!f.Read(procedure, kMarker, label, custom)) state.SkipWithError("no record");
      twiqbench::SetProperties(*w, feq, custom);
      by_order.emplace(custom.order, feq);
    }
    int previous = 0;
    for (const auto& [order, feq] : by_order) {
      if (previous != 0) w->Set(feq, prop::kFollows, previous);
      previous = feq;
    }
    w->Select(by_order.begin()->second);
    w->Display();
    w->UnlockUpdates();
    state.PauseTiming();
    rt::CloseWindow(w->ref());
    state.ResumeTiming();
  }
}

BENCHMARK(BM_SetWindowControls)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RawSqlite)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  twiqbench::RatioReporter reporter;
  if (!twiqbench::RunInterleaved(argc, argv, reporter)) return 1;
  twiqbench::PrintRatioTable(reporter, "TWIQ:SETWINDOWCONTROLS / raw SQLite",
                             "BM_SetWindowControls", "BM_RawSqlite", kSizes, 2.0);
  benchmark::Shutdown();
  return 0;
}
