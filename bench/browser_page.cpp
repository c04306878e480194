// The browser's page engine on a settings file holding a variant of 100,000 records and one of
// 100: filling a page from the top and scrolling down by one row past the end of the page.
//
// Prints, after the usual table, the ratios of CPU times: the large variant over the small
// one (goal: at most 1.2, a page costs O(rows on the page) whatever the variant's size), and
// the engine over raw SQLite reading the same rows through the same index in the same run
// (goal: at most 2).
//
// Run: bench_browser_page [--benchmark_filter=...]. The settings file is built in a temporary
// folder (about 320 MB) and removed at exit.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "runtime/event/event_codes.h"
#include "runtime/keyfile/errors.h"
#include "runtime/keyfile/file.h"
#include "runtime/keyfile/text.h"
#include "runtime/window/definition.h"
#include "runtime/window/list_layout.h"
#include "runtime/window/window_registry.h"
#include "twiqlib/browser/browse_state.h"
#include "twiqlib/browser/page_engine.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"
#include "twiqlib/windows/browse_window.h"

namespace kf = rt::keyfile;

namespace {

// Height of each page in rows: the list is resized to show exactly this many, the raw query's
// LIMIT uses it, and every fill is checked against it.
constexpr int kPageRows = 20;
// The two variant sizes double as benchmark arguments, so the reported names end in "/100000" and
// "/100", which main rebuilds to look up times.
constexpr int kLarge = 100000;
constexpr int kSmall = 100;

std::string g_folder;

// The procedure name alone separates the variants: Procedure(100) gives "Procedure100", used both
// by the engine's state and by the raw query's first parameter.
std::string Procedure(int records) { return "Procedure" + std::to_string(records); }
std::string Label(int i) {
  char buffer[24];
  // Six zero-padded digits make text order match numeric order for every index below 1,000,000,
  // e.g. Label(42) gives "?CONTROL000042".
  std::snprintf(buffer, sizeof(buffer), "?CONTROL%06d", i);
  return buffer;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    // Setup failures exit with status 1 before any benchmark runs, printing the key-file error
    // code and the driver's message.
    std::fprintf(stderr, "bench setup failed: %s (%d %s)\n", what, kf::ErrorCode(),
                 kf::DriverError().c_str());
    std::exit(1);
  }
}

// The settings file: both variants, in one file, written in one stream.
void BuildFile() {
  // The name must be set before the file is created; Raw later reads the same variable to open the
  // same path.
  twiq::SettingsFileNameVariable()->Set(g_folder + "/browser.twiq");
  kf::File file(twiq::WinDeclaration());
  twiq::WinRecord record;
  Check(file.Bind(twiq::RecordBytes(record)) == kf::kOk, "bind");
  Check(file.Create() == kf::kOk, "create");
  Check(file.Open(kf::kModeDenyWrite) == kf::kOk, "open");
  Check(file.Stream() == kf::kOk, "stream");
  // Counts across both variants, so the large one gets UIDs 1 to 100,000 and the small one 100,001
  // to 100,100.
  uint32_t uid = 0;
  for (int records : {kLarge, kSmall}) {
    for (int i = 0; i < records; ++i) {
      twiq::ClearRecord(record);
      record.uid = ++uid;
      record.procedure_name = Procedure(records);
      record.unique_marker = "FLAT";
      // Added out of label order, as controls are.
      record.control_label = Label((i * 7919) % records);
      record.description = "A control of the window";
      record.control_text = "Some control text of a settings record";
      record.type = 4;
      Check(file.Append() == kf::kOk, "append");
    }
  }
  Check(file.Flush() == kf::kOk, "flush");
  Check(file.Build() == kf::kOk, "build");
  file.Close();
}

// A browser state on one variant, its list showing kPageRows rows.
struct Browser {
  explicit Browser(int records) {
    twiq::OpenSettingsFile(hold, twiq::SettingsFiles::kWinAndWin2);
    s.procedure = Procedure(records);
    s.sort_procedure = Procedure(records);
    s.unique_marker = "FLAT";
    twiq::BindBrowseNames(s);
    rt::VarBindings bindings;
    // The variable points into s.unique_marker's storage, and the post lambda captures this, so a
    // Browser must not move; g_browsers holds it through a unique_ptr.
    bindings.vars.emplace(std::string(twiq::kBrowseMarkerUse),
                          rt::VarRef::Fixed(s.unique_marker.data(), s.unique_marker.size()));
    bindings.lists.emplace(std::string(twiq::kBrowseMarkersSource), s.marker_rows);
    bindings.lists.emplace(std::string(twiq::kBrowseRowsSource), s.rows);
    rt::Status status;
    window = rt::BuildWindow(twiq::BrowseWindowDefinition(), 0, bindings, &status);
    Check(window != nullptr, "window");
    s.window = window.get();
    s.controls = {twiq::kBrowseMarkerFeq, twiq::kBrowseListFeq,   twiq::kBrowseInsertFeq,
                  twiq::kBrowseChangeFeq, twiq::kBrowseDeleteFeq, twiq::kBrowseCloseFeq};
    // Posting is replaced by clearing the flag, so a new selection sends no event during the
    // measurement.
    s.post = [this](int, int) { s.ps.new_selection_posted = false; };
    rt::Rect r = window->PixelRect(twiq::kBrowseListFeq);
    const rt::ListLayout probe = rt::LayoutOfList(*window, twiq::kBrowseListFeq);
    // Grows the list by the missing rows: with 10 visible rows of 14 pixels, it adds 140 pixels,
    // then the check confirms 20.
    r.height += (kPageRows - probe.visible_rows) * probe.row_height;
    window->SetPixelRect(twiq::kBrowseListFeq, r);
    Check(twiq::VisibleRows(s) == kPageRows, "list rows");
    twiq::ResetIfChanged(s);
  }
  // Undoes the constructor in reverse order: the names first, then the file hold, then the window.
  ~Browser() {
    twiq::UnbindBrowseNames(s);
    twiq::ReleaseSettingsFile(hold);
    rt::CloseWindow(window->ref());
  }

  twiq::SettingsFileHold hold;
  twiq::BrowseState s;
  std::shared_ptr<rt::Window> window;
};

// Lengths come from SQLite, since its text is not NUL-terminated; registering this as "twiq_text"
// lets the queries order labels as the key file compares them.
int CollateKeyText(void*, int a_len, const void* a, int b_len, const void* b) {
  return kf::CompareKeyText(std::string_view(static_cast<const char*>(a), a_len),
                            std::string_view(static_cast<const char*>(b), b_len));
}

// Raw SQLite on the same file: the same rows through the same index.
struct Raw {
  Raw() {
    const std::string path = twiq::SettingsFileNameVariable()->Get();
    Check(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
          "raw open");
    sqlite3_create_collation(db, "twiq_text", SQLITE_UTF8, nullptr, CollateKeyText);
    // One page from the top: rows of the variant (?1) and marker (?2) in label order, with id
    // breaking ties, at most ?3 rows.
    Check(sqlite3_prepare_v2(db,
                             "SELECT image, id FROM twiq_records WHERE c4_80 = ?1 AND c84_80 = ?2 "
                             "ORDER BY c164_80, id LIMIT ?3",
                             -1, &page, nullptr) == SQLITE_OK,
          sqlite3_errmsg(db));
    // A keyset seek for the row just after (?3, ?4): a greater label, or the same label with a
    // greater id.
    Check(sqlite3_prepare_v2(db,
                             "SELECT image, id FROM twiq_records WHERE c4_80 = ?1 AND c84_80 = ?2 "
                             "AND c164_80 >= ?3 AND (c164_80 > ?3 OR id > ?4) ORDER BY c164_80, id "
                             "LIMIT 1",
                             -1, &next, nullptr) == SQLITE_OK,
          sqlite3_errmsg(db));
  }
  ~Raw() {
    sqlite3_finalize(page);
    sqlite3_finalize(next);
    sqlite3_close(db);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* page = nullptr;
  sqlite3_stmt* next = nullptr;
};

// Browsers are built lazily, one per variant, and live for the whole run; main clears them before
// deleting the folder.
std::map<int, std::unique_ptr<Browser>> g_browsers;
std::unique_ptr<Raw> g_raw;

Browser& BrowserOn(int records) {
  std::unique_ptr<Browser>& b = g_browsers[records];
  // operator[] inserts an empty pointer on first use, which this line fills.
  if (!b) b = std::make_unique<Browser>(records);
  return *b;
}

void BM_FillPage_Engine(benchmark::State& state) {
  Browser& b = BrowserOn(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // Freeing first makes every iteration fill the page from empty rather than find it already
    // loaded.
    b.s.page.Free();
    twiq::ReloadPage(b.s, 3);
    if (b.s.page.Count() != kPageRows) state.SkipWithError("page short");
  }
}

void BM_ScrollRow_Engine(benchmark::State& state) {
  Browser& b = BrowserOn(static_cast<int>(state.range(0)));
  b.s.page.Free();
  twiq::ReloadPage(b.s, 3);
  // The variant's highest label, e.g. "?CONTROL000099" for 100 records, marks the end of the rows.
  const std::string last = Label(static_cast<int>(state.range(0)) - 1);
  for (auto _ : state) {
    // Putting the cursor on the page's last row makes the scroll down move the page by one row.
    b.s.ps.current_row = static_cast<int32_t>(b.s.page.Count());
    twiq::HandleScroll(b.s, rt::event::kScrollDown);
    // Once the row at position Count() is the final label, the page could not move further, so it
    // is refilled from the top outside the timing.
    if (b.s.page.At(b.s.page.Count()).control_label == last) {
      state.PauseTiming();
      b.s.page.Free();
      twiq::ReloadPage(b.s, 3);
      state.ResumeTiming();
    }
  }
}

void BM_FillPage_RawSqlite(benchmark::State& state) {
  const std::string procedure = Procedure(static_cast<int>(state.range(0)));
  // The raw run copies each record out, matching the engine's work of holding the page's rows.
  std::vector<std::byte> rows(twiq::kWinRecordSize * kPageRows);
  for (auto _ : state) {
    sqlite3_bind_text(g_raw->page, 1, procedure.data(), static_cast<int>(procedure.size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(g_raw->page, 2, "FLAT", 4, SQLITE_STATIC);
    sqlite3_bind_int(g_raw->page, 3, kPageRows);
    int n = 0;
    while (sqlite3_step(g_raw->page) == SQLITE_ROW) {
      std::memcpy(rows.data() + twiq::kWinRecordSize * n++, sqlite3_column_blob(g_raw->page, 0),
                  twiq::kWinRecordSize);
    }
    if (n != kPageRows) state.SkipWithError("raw page short");
    // Reset keeps the bindings, so the next iteration rebinds the same values and runs again.
    sqlite3_reset(g_raw->page);
  }
  // Keeps the copies observable so the compiler cannot drop them.
  benchmark::DoNotOptimize(rows.data());
}

void BM_ScrollRow_RawSqlite(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  const std::string procedure = Procedure(records);
  std::vector<std::byte> row(twiq::kWinRecordSize);
  // Starting from the last label of the first page with id 0: every row has a greater id, so the
  // first step returns that label's own row.
  std::string label = Label(kPageRows - 1);
  int64_t id = 0;
  for (auto _ : state) {
    sqlite3_bind_text(g_raw->next, 1, procedure.data(), static_cast<int>(procedure.size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(g_raw->next, 2, "FLAT", 4, SQLITE_STATIC);
    sqlite3_bind_text(g_raw->next, 3, label.data(), static_cast<int>(label.size()),
                      SQLITE_TRANSIENT);
    sqlite3_bind_int64(g_raw->next, 4, id);
    if (sqlite3_step(g_raw->next) == SQLITE_ROW) {
      std::memcpy(row.data(), sqlite3_column_blob(g_raw->next, 0), row.size());
      twiq::WinRecord r;
      // The next key is carried forward from the row just read: its label from the record image,
      // its id from column 1.
      std::memcpy(&r, row.data(), sizeof r);
      label = r.control_label.str();
      id = sqlite3_column_int64(g_raw->next, 1);
    } else {
      // Past the last row, the seek restarts at the first page's end, as the engine benchmark
      // refills its page.
      label = Label(kPageRows - 1);
      id = 0;
    }
    sqlite3_reset(g_raw->next);
  }
  benchmark::DoNotOptimize(row.data());
}

BENCHMARK(BM_FillPage_Engine)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_ScrollRow_Engine)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_FillPage_RawSqlite)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_ScrollRow_RawSqlite)->Arg(kSmall)->Arg(kLarge);

// CPU time: the machine is shared, and waiting for a CPU is not the code's cost.
void PrintRatio(const twiqbench::RatioReporter& r, const std::string& label, const std::string& a,
                const std::string& b) {
  const double ta = r.Time(a).cpu;
  const double tb = r.Time(b).cpu;
  // A benchmark removed by a filter has no time, so its ratio is not printed; 3.0 over 2.5 prints
  // 1.20.
  if (ta > 0 && tb > 0) std::printf("ratio %-52s %6.2f\n", label.c_str(), ta / tb);
}

}  // namespace

int main(int argc, char** argv) {
  // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
  char folder[] = "/tmp/bench-browser-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  g_folder = folder;
  BuildFile();
  // Raw is opened only after BuildFile, because it reads the name BuildFile set and needs the
  // built file.
  g_raw = std::make_unique<Raw>();
  twiqbench::RatioReporter reporter;
  const bool ran = twiqbench::RunInterleaved(argc, argv, reporter);
  std::printf("\n");
  const std::string large = "/" + std::to_string(kLarge);
  const std::string small = "/" + std::to_string(kSmall);
  for (const char* what : {"FillPage", "ScrollRow"}) {
    const std::string engine = std::string("BM_") + what + "_Engine";
    const std::string raw = std::string("BM_") + what + "_RawSqlite";
    PrintRatio(reporter, std::string(what) + ", 100,000 / 100 records (engine)", engine + large,
               engine + small);
    PrintRatio(reporter, std::string(what) + ", engine / raw SQLite (100,000)", engine + large,
               raw + large);
    PrintRatio(reporter, std::string(what) + ", engine / raw SQLite (100)", engine + small,
               raw + small);
  }
  g_browsers.clear();
  g_raw.reset();
  // The browsers and the connection are released first, closing their handles on the file before
  // its folder is removed.
  std::filesystem::remove_all(g_folder);
  benchmark::Shutdown();
  // Status 2 means the run failed, 1 a setup failure.
  return ran ? 0 : 2;
}
