// Converting a settings file of 100,000 records, against raw SQLite doing the same bulk work
// in the same run: reading the record images of the old file, inserting them into a new file
// in one transaction with one prepared statement, and building the same four indexes
// afterwards (for the protection, SQLCipher with a password on both sides).
//
// Prints, after the usual table, the ratios of times: conversion / raw bulk insert. The goal
// is a ratio of at most 2. The conversion's time includes what the raw side does not do and a
// user still waits for: the backup copy of the old file and the fsyncs of the atomic replace.
//
//   bench_upgrade [--benchmark_repetitions=3]
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "runtime/keyfile/file.h"
#include "twiqlib/store/settings_conversion.h"
#include "twiqlib/store/win_file.h"
#include "twiqlib/store/win_record.h"

namespace {

namespace kf = rt::keyfile;
namespace fs = std::filesystem;

// The number of records written to each source file, and so the number of rows each benchmark
// iteration reads and inserts.
constexpr int kRecords = 100000;
constexpr char kPassword[] = "bench password";

// Set once in main from mkdtemp before WriteSources or any benchmark runs; every path below is
// built from it.
std::string g_folder;

// The protection case reads the file written with the current layout, the layout upgrade reads the
// oldest layout.
std::string SourcePath(bool protect) {
  return g_folder + (protect ? "/current.src" : "/oldest.src");
}
std::string WorkPath() { return g_folder + "/work/settings.twiq"; }

// Deterministic record for index i: the marker cycles through 50 values (i = 123 gives
// "VARIANT23"), while the label and text are unique per record, which the unique uid index on the
// raw side relies on.
twiq::WinRecord Record(int i) {
  twiq::WinRecord r;
  r.uid = static_cast<uint32_t>(i);
  r.procedure_name = "Main";
  r.unique_marker = "VARIANT" + std::to_string(i % 50);
  r.control_label = "?CONTROL" + std::to_string(i);
  r.feq = i;
  r.order = i;
  r.control_text = "Text of control " + std::to_string(i);
  return r;
}

// The source files, written once: 100,000 records of the oldest layout, and as many of the
// current layout, unprotected.
void WriteSources() {
  // Writes the oldest-layout file first (protect false), then the current-layout file, each with
  // the same kRecords records.
  for (bool protect : {false, true}) {
    kf::File file(protect ? twiq::WinDeclaration() : twiq::Win001Declaration());
    file.SetProperty(kf::kPropFileName, SourcePath(protect));
    file.SetProperty(kf::kPropFilePassword, "");
    std::vector<std::byte> buffer(file.declaration().record_length);
    file.Bind(buffer);
    file.Create();
    file.Open(kf::kModeDenyWrite);
    file.Stream();
    // Records run from 1 to kRecords, so uids are 1..100000.
    for (int i = 1; i <= kRecords; ++i) {
      const twiq::WinRecord r = Record(i);
      std::memcpy(buffer.data(), &r, buffer.size());
      file.Append();
    }
    file.Flush();
    file.Build();
    file.Close();
  }
}

// Timing is paused so that deleting and recreating the work folder, and copying the source in,
// count for neither benchmark.
void FreshWorkFolder(benchmark::State& state, bool with_source, bool protect) {
  state.PauseTiming();
  fs::remove_all(g_folder + "/work");
  fs::create_directory(g_folder + "/work");
  // The conversion works in place on WorkPath, so it needs a fresh copy of the source each
  // iteration; the raw side creates its own new file and gets none.
  if (with_source) fs::copy_file(SourcePath(protect), WorkPath());
  state.ResumeTiming();
}

void BM_Convert(benchmark::State& state) {
  // Arg 0 runs the layout upgrade, Arg 1 the protection; main pairs the two benchmarks by this
  // same argument.
  const bool protect = state.range(0) == 1;
  for (auto _ : state) {
    FreshWorkFolder(state, true, protect);
    twiq::ConversionObserver quiet;
    const twiq::SettingsConversion plan =
        protect ? twiq::ProtectionConversion(WorkPath(), kPassword)
                : twiq::LayoutConversion(WorkPath(), "", twiq::Win001Declaration(),
                                         twiq::WinDeclaration(), 1);
    // A failed conversion marks the run as errored, and main then prints no ratio for this
    // argument unless a positive time is still reported.
    if (twiq::ConvertSettingsFile(plan, quiet) != 0) state.SkipWithError("conversion failed");
  }
}

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Strips trailing spaces only; a field of 80 spaces becomes an empty string, and leading spaces
// are kept.
std::string Trimmed(const unsigned char* p, size_t n) {
  while (n > 0 && p[n - 1] == ' ') --n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

void BM_RawBulkInsert(benchmark::State& state) {
  const bool protect = state.range(0) == 1;
  for (auto _ : state) {
    FreshWorkFolder(state, false, protect);
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    sqlite3_open_v2(SourcePath(protect).c_str(), &src, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(WorkPath().c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (protect) sqlite3_key(dst, kPassword, static_cast<int>(std::strlen(kPassword)));
    // The whole insert runs inside the BEGIN opened here and the COMMIT at the end of the index
    // statements, so rows and indexes land in one transaction.
    bool ok = Exec(dst, "PRAGMA journal_mode = WAL") &&
              Exec(dst,
                   "CREATE TABLE records(id INTEGER PRIMARY KEY, image BLOB, blob BLOB, "
                   "uid INTEGER, proc TEXT, marker TEXT, label TEXT, feq INTEGER, ord INTEGER)") &&
              Exec(dst, "BEGIN");
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* insert = nullptr;
    // Ordered by rowid so the new rows get ids in the source's order.
    sqlite3_prepare_v2(src, "SELECT image FROM twiq_records ORDER BY rowid", -1, &read, nullptr);
    sqlite3_prepare_v2(dst, "INSERT INTO records VALUES(NULL, ?1, NULL, ?2, ?3, ?4, ?5, ?6, ?7)",
                       -1, &insert, nullptr);
    // One reused buffer of the new record size; an old image longer than this is cut to
    // kWinRecordSize bytes.
    std::vector<unsigned char> image(twiq::kWinRecordSize, ' ');
    while (ok && read != nullptr && sqlite3_step(read) == SQLITE_ROW) {
      const auto* old = static_cast<const unsigned char*>(sqlite3_column_blob(read, 0));
      const size_t size = static_cast<size_t>(sqlite3_column_bytes(read, 0));
      std::memcpy(image.data(), old, std::min(size, image.size()));
      int32_t uid, feq, order;
      // Fields are read at fixed byte offsets of the image: uid at 0, proc 4..83, marker 84..163,
      // label 164..243, feq at 244, order at 248.
      std::memcpy(&uid, &image[0], 4);
      std::memcpy(&feq, &image[244], 4);
      std::memcpy(&order, &image[248], 4);
      const std::string proc = Trimmed(&image[4], 80), marker = Trimmed(&image[84], 80),
                        label = Trimmed(&image[164], 80);
      // SQLITE_STATIC is enough here because the buffer and the three strings stay alive until the
      // step and reset below, within the same loop pass.
      sqlite3_bind_blob(insert, 1, image.data(), static_cast<int>(image.size()), SQLITE_STATIC);
      // Going through uint32_t keeps large uids positive: a stored 0xFFFFFFFF binds as 4294967295,
      // not -1.
      sqlite3_bind_int64(insert, 2, static_cast<uint32_t>(uid));
      sqlite3_bind_text(insert, 3, proc.data(), static_cast<int>(proc.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 4, marker.data(), static_cast<int>(marker.size()), SQLITE_STATIC);
      sqlite3_bind_text(insert, 5, label.data(), static_cast<int>(label.size()), SQLITE_STATIC);
      sqlite3_bind_int(insert, 6, feq);
      sqlite3_bind_int(insert, 7, order);
      ok = sqlite3_step(insert) == SQLITE_DONE;
      sqlite3_reset(insert);
    }
    sqlite3_finalize(read);
    sqlite3_finalize(insert);
    // The four indexes are built after all rows are in, then the transaction commits; any earlier
    // failure skips this whole statement.
    ok = ok && Exec(dst,
                    "CREATE UNIQUE INDEX k_uid ON records(uid);"
                    "CREATE INDEX k_label ON records(proc COLLATE NOCASE, marker COLLATE NOCASE, "
                    "label COLLATE NOCASE, id);"
                    "CREATE INDEX k_feq ON records(proc COLLATE NOCASE, marker COLLATE NOCASE, "
                    "feq, id);"
                    "CREATE INDEX k_order ON records(proc COLLATE NOCASE, marker COLLATE NOCASE, "
                    "ord, id);"
                    "COMMIT");
    sqlite3_close(src);
    sqlite3_close(dst);
    if (!ok) state.SkipWithError("raw bulk insert failed");
  }
}

// Both arguments, two iterations each, reported in milliseconds; BM_RawBulkInsert is registered
// with the same arguments so the names match in main.
BENCHMARK(BM_Convert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RawBulkInsert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  // mkdtemp replaces the six X characters in place, so the array must be writable.
  char folder[] = "/tmp/bench-upgrade-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  g_folder = folder;
  WriteSources();
  twiqbench::RatioReporter reporter;
  if (!twiqbench::RunInterleaved(argc, argv, reporter)) return 1;
  std::printf("\n");
  for (const char* arg : {"0", "1"}) {
    const std::string what = std::string(arg) == "0" ? "layout upgrade" : "protection";
    const auto convert = reporter.Time(std::string("BM_Convert/") + arg);
    const auto raw = reporter.Time(std::string("BM_RawBulkInsert/") + arg);
    // A ratio is printed only when both CPU times are positive, which avoids dividing by zero when
    // a benchmark reported nothing.
    if (convert.cpu > 0 && raw.cpu > 0) {
      std::printf("ratio %-44s %6.2f (real time %.2f)\n",
                  ("conversion / raw bulk insert, " + what).c_str(), convert.cpu / raw.cpu,
                  convert.real / raw.real);
    }
  }
  fs::remove_all(g_folder);
  return 0;
}
