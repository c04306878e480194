// The first opening of a window whose originals are not stored yet, on windows of 50, 500 and
// 5,000 controls: TWIQ:SETWINDOWCONTROLS stores one original per control and one for the
// window. The baseline, measured in the same run, writes the same records raw: one SQLite
// transaction on a connection kept open, statements prepared once, the highest UID read once,
// each record captured from the window as the library captures it.
//
// After each iteration (untimed) the records written are deleted, so every iteration is a
// first opening on a file of the same size. Prints a table of the ratios of the medians per
// size, CPU time first.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/designed_window.h"
#include "bench/ratio_reporter.h"
#include "runtime/window/window.h"
#include "runtime/window/window_registry.h"
#include "twiqlib/engine/capture.h"
#include "twiqlib/engine/set_window_controls.h"
#include "twiqlib/store/win_record.h"

namespace {

using twiqbench::Check;

constexpr int kSizes[] = {50, 500, 5000};

struct Fixture {
  Fixture() {
    // Creates the file, with one small window's originals in it.
    std::shared_ptr<rt::Window> w = twiqbench::DesignWindow(10);
    twiq::SetWindowControls(*w, "FLAT", "Other", temp.settings);
    rt::CloseWindow(w->ref());
    raw = std::make_unique<twiqbench::RawSettings>();
    highest_uid = raw->Prepare("SELECT max(c0_4) FROM twiq_records");
    insert = raw->Prepare(
        "INSERT INTO twiq_records(image, c0_4, c4_80, c84_80, c164_80, c244_4, c248_4) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    remove = raw->Prepare("DELETE FROM twiq_records WHERE c4_80 = ?1");
  }
  ~Fixture() {
    sqlite3_finalize(highest_uid);
    sqlite3_finalize(insert);
    sqlite3_finalize(remove);
  }

  // Deletes every record of `procedure`.
  void Forget(const std::string& procedure) {
    twiqbench::BindText(remove, 1, procedure);
    Check(sqlite3_step(remove) == SQLITE_DONE, "delete the records written");
    sqlite3_reset(remove);
  }

  twiqbench::TempSettings temp;
  std::unique_ptr<twiqbench::RawSettings> raw;
  sqlite3_stmt* highest_uid = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* remove = nullptr;
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_FirstOpen(benchmark::State& state) {
  Fixture& f = TheFixture();
  const int controls = static_cast<int>(state.range(0));
  const std::string procedure = "First" + std::to_string(controls);
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<rt::Window> w = twiqbench::DesignWindow(controls);
    state.ResumeTiming();
    twiq::SetWindowControls(*w, "FLAT", procedure, f.temp.settings);
    state.PauseTiming();
    rt::CloseWindow(w->ref());
    f.Forget(procedure);
    state.ResumeTiming();
  }
}

void BM_RawTransaction(benchmark::State& state) {
  Fixture& f = TheFixture();
  const int controls = static_cast<int>(state.range(0));
  const std::string procedure = "Raw" + std::to_string(controls);
  twiq::WinRecord r;
  for (auto _ : state) {
    state.PauseTiming();
    std::shared_ptr<rt::Window> w = twiqbench::DesignWindow(controls);
    state.ResumeTiming();
    f.raw->Exec("BEGIN IMMEDIATE");
    Check(sqlite3_step(f.highest_uid) == SQLITE_ROW, "highest UID");
    int64_t uid = sqlite3_column_int64(f.highest_uid, 0);
    sqlite3_reset(f.highest_uid);
    for (int feq = 0; feq <= controls; ++feq) {
      const std::string label = feq == 0 ? std::string(twiq::kWindowLabel) : w->FieldName(feq);
      twiq::ClearRecord(r);
      r.uid = static_cast<uint32_t>(++uid);
      r.procedure_name = procedure;
      r.unique_marker = twiq::kOriginalMarker;
      r.control_label = label;
      r.feq = feq;
      r.order = feq;
      twiq::CaptureControl(*w, feq, r);
      sqlite3_bind_blob(f.insert, 1, &r, sizeof r, SQLITE_STATIC);
      sqlite3_bind_int64(f.insert, 2, uid);
      twiqbench::BindText(f.insert, 3, procedure);
      twiqbench::BindText(f.insert, 4, twiq::kOriginalMarker);
      twiqbench::BindText(f.insert, 5, label);
      sqlite3_bind_int(f.insert, 6, feq);
      sqlite3_bind_int(f.insert, 7, feq);
      Check(sqlite3_step(f.insert) == SQLITE_DONE, "insert");
      sqlite3_reset(f.insert);
    }
    f.raw->Exec("COMMIT");
    state.PauseTiming();
    rt::CloseWindow(w->ref());
    f.Forget(procedure);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_FirstOpen)
    ->Arg(50)
    ->Arg(500)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RawTransaction)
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
  twiqbench::PrintRatioTable(reporter,
                             "First open / the same records written raw in one transaction",
                             "BM_FirstOpen", "BM_RawTransaction", kSizes, 1.5);
  benchmark::Shutdown();
  return 0;
}
