// InitInstance up to a shown frame, and ExitInstance with and without its
// file writes, offscreen with temporary folders.
#include "frame/main_frame.h"
#include "frame/tessel_app.h"
#include "qtkit/message_box.h"
#include "qtkit/program_locale.h"
#include "startup/startup_config.h"

#include "qm_test/temp_folder.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// Both folders serve every iteration of a benchmark, so this object has to outlive each app
// started on it.
class Folders {
public:
    Folders()
    {
        // copy_file throws when a source is missing, and QM_PROGRAM_DIR is joined to the name
        // without a separator, so it must end in one.
        for (const char* name : {"lang_chinese.ini", "lang_english.ini", "lang_otherLanguage.ini"})
            std::filesystem::copy_file(std::string(QM_PROGRAM_DIR) + name, program.File(name));
        qm::test::WriteAll(program.File("syscfg.ini"), "[BaseInfo]\r\nLanguage=1\r\n");
    }
    AppEnvironment Environment() const
    {
        AppEnvironment env;
        env.programFolder = program.Path().string() + "/";
        env.registryFolder = registry.Path().string();
        env.arguments = {QStringLiteral("Quillmark")};
        return env;
    }
    qm::test::TempFolder program;
    qm::test::TempFolder registry;
};

void BM_InitInstanceToShownFrame(benchmark::State& state)
{
    Folders folders;
    qm::ui::MessageRecorder messages;
    for (auto _ : state) {
        auto app = std::make_unique<CTesselApp>(folders.Environment());
        const bool started = app->InitInstance();
        // Events queued during the start are handled inside the timed part, so their cost counts
        // towards the shown frame.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(started);
        // When the start failed, the first test decides and Frame() is not dereferenced.
        if (!started || !app->Frame()->isVisible())
            state.SkipWithError("the frame did not come up");
        // Only the way up is timed. The frame goes first, then ExitInstance runs, then the app
        // object is destroyed.
        state.PauseTiming();
        app->DestroyFrame();
        app->ExitInstance();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitInstanceToShownFrame)->Unit(benchmark::kMillisecond);

// Arg 1: the whole shut-down; arg 0: only the two file writes.
void BM_ExitInstance(benchmark::State& state)
{
    Folders folders;
    qm::ui::MessageRecorder messages;
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<CTesselApp>(folders.Environment());
        app->InitInstance();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (state.range(0) == 1) {
            app->DestroyFrame();
            app->ExitInstance();
        } else {
            SaveConfiguration(app->Config());
        }
        // The app object is destroyed off the clock for both arguments; with arg 0 neither
        // DestroyFrame nor ExitInstance has run by then.
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExitInstance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads this variable while the QApplication is built, so it is set before that; a value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Comes after the QApplication because on Unix its constructor applies the environment's
    // locale itself.
    qm::ui::SetProgramLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
