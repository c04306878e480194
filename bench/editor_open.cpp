// Opening and closing the property editor on a control of the demo's Control Window, against a
// baseline measured in the same run: opening and closing the editor's window definition
// alone (built, bound to a record, opened, its first event taken, closed).
//
// The editor's own work is what the baseline lacks: the font list, the record's look-up, the
// live position, the layout for the control's type, the font page and the colour samples. The
// goal is that it costs no more than the window's creation (ratio at most 2). The font list
// is also measured on its own, to give its share.
//
// Everything runs on one runtime thread, as the editor does on its host's thread, with the
// settings file held open as edit mode holds it while its editor runs; each iteration posts a
// close request that the editor's window takes as its first event.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "runtime/event/accept.h"
#include "runtime/event/event_codes.h"
#include "runtime/event/runtime_thread.h"
#include "runtime/window/definition.h"
#include "runtime/window/window_registry.h"
#include "twiq/twiq.h"
#include "twiqdemo/windows/demo_windows.h"
#include "twiqlib/bindings/message_box.h"
#include "twiqlib/editmode/thread_cells.h"
#include "twiqlib/editor/picklists.h"
#include "twiqlib/editor/property_editor.h"
#include "twiqlib/store/settings_file.h"
#include "twiqlib/store/thread_context.h"
#include "twiqlib/windows/property_editor_window.h"

namespace {

constexpr char kProcedure[] = "Main";
constexpr char kMarker[] = "FLAT";
constexpr char kLabel[] = "?BUTTON3:2";

struct Fixture {
  Fixture() {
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
    twiq::LocateSettingsFile(settings);
    rt::Status status;
    host = rt::BuildWindow(twiqdemo::ControlWindowDefinition(), rt::CurrentThread(),
                           twiqdemo::Bindings(vars), &status);
    if (!host || !rt::Open(host->ref()).ok()) std::abort();
    feq = host->FieldByLabel(kLabel);
    // Edit mode, which opens the editor, holds the settings file open meanwhile.
    twiq::OpenSettingsFile(hold);
    // The first opening adds the control's record; every measured one finds it.
    OpenAndCloseEditor();
  }
  ~Fixture() {
    twiq::ReleaseSettingsFile(hold);
    rt::Close(host->ref());
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  void OpenAndCloseEditor() {
    rt::Post(rt::event::kCloseWindow);
    twiq::ThreadRequest() = 0;
    twiq::UpdateScreenControlProperties(feq, *host, kLabel, kMarker, kProcedure);
    if (twiq::ThreadResponse() != twiq::kResponseCancelled) std::abort();
  }

  std::string folder;
  TWIQSETTINGS settings;
  twiqdemo::ControlWindowVars vars;
  std::shared_ptr<rt::Window> host;
  int feq = 0;
  twiq::SettingsFileHold hold;
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_PropertyEditor(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) f.OpenAndCloseEditor();
}

void BM_Baseline(benchmark::State& state) {
  Fixture& f = TheFixture();
  (void)f;
  twiq::EditorFormVars vars;
  for (auto _ : state) {
    rt::Status status;
    std::shared_ptr<rt::Window> w =
        rt::BuildWindow(twiq::PropertyEditorWindowDefinition(), rt::CurrentThread(),
                        twiq::EditorBindings(twiq::Store().win, vars), &status);
    if (!w || !rt::Open(w->ref()).ok()) {
      state.SkipWithError("the window did not open");
      break;
    }
    rt::Post(rt::event::kCloseWindow);
    while (rt::Accept(w->ref())) {
    }
    rt::Close(w->ref());
  }
}

void BM_FontList(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) twiq::FillFontList(*f.host);
}

BENCHMARK(BM_PropertyEditor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FontList)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  int rc = 0;
  // The editor runs on a runtime thread, as on its host's.
  const rt::ThreadId thread = rt::Start([&] {
    twiqbench::RatioReporter reporter;
    if (!twiqbench::RunInterleaved(argc, argv, reporter)) {
      rc = 1;
      return;
    }
    const auto editor = reporter.Time("BM_PropertyEditor");
    const auto baseline = reporter.Time("BM_Baseline");
    const auto fonts = reporter.Time("BM_FontList");
    if (editor.real > 0 && baseline.real > 0 && baseline.cpu > 0) {
      std::printf(
          "property editor / its window alone: %.2fx real time, %.2fx CPU time (goal: at most "
          "2x)\n",
          editor.real / baseline.real, editor.cpu / baseline.cpu);
    }
    if (editor.real > 0 && fonts.real > 0) {
      std::printf("font list share of the editor's opening: %.0f%% real time, %.0f%% CPU time\n",
                  100 * fonts.real / editor.real, 100 * fonts.cpu / editor.cpu);
    }
    benchmark::Shutdown();
  });
  rt::WaitForThreadEnd(thread, std::chrono::hours(1));
  return rc;
}
