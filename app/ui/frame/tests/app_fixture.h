// A program folder with the built language files, a registry folder and a
// run of CTesselApp in this process, with message boxes recorded.
#pragma once

#include "frame/doc_framework.h"
#include "frame/main_frame.h"
#include "frame/tessel_app.h"
#include "qtkit/message_box.h"
#include "settings/settings_globals.h"

#include "qm_test/temp_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

namespace uitest {

inline void ResetSettings()
{
    g_SysConfig = SysConfig{};
    g_SoftConfig = SoftConfig{};
    g_ProjectParams = ProjectParams{};
    g_LayerTable = {};
}

// Runs the event loop until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The value syscfg.ini stores for a Language setting (0 Chinese, 1 English, 2 other).
inline std::string SysConfigText(int language)
{
    return "[BaseInfo]\r\nLanguage=" + std::to_string(language - 1) + "\r\n";
}

class AppFolders {
public:
    explicit AppFolders(int language = 2)
    {
        for (const char* name : {"lang_chinese.ini", "lang_english.ini", "lang_otherLanguage.ini"})
            std::filesystem::copy_file(std::string(QM_PROGRAM_DIR) + name, program.File(name));
        qm::test::WriteAll(program.File("syscfg.ini"), SysConfigText(language));
    }

    std::string ProgramFolder() const { return program.Path().string() + "/"; }
    // A socket of this run's own, never the user's.
    std::string HandOverSocket() const { return registry.Path().string() + "/kpx_class"; }

    AppEnvironment Environment(QStringList arguments = {}) const
    {
        AppEnvironment env;
        env.programFolder = ProgramFolder();
        env.registryFolder = registry.Path().string();
        env.handOverSocket = QString::fromStdString(HandOverSocket());
        arguments.prepend(QStringLiteral("Quillmark"));
        env.arguments = arguments;
        return env;
    }

    qm::test::TempFolder program;
    qm::test::TempFolder registry;
};

class AppRun {
public:
    AppRun(const AppFolders& folders, QStringList arguments = {})
    {
        ResetSettings();
        app = std::make_unique<CTesselApp>(folders.Environment(std::move(arguments)));
        started = app->InitInstance();
    }
    ~AppRun() { Stop(); }

    int Stop()
    {
        if (!app)
            return -1;
        app->DestroyFrame();
        const int code = app->ExitInstance();
        app.reset();
        return code;
    }

    CMainFrame& Frame() const { return *app->Frame(); }
    DocFramework& Framework() const { return *app->Framework(); }

    qm::ui::MessageRecorder messages;
    std::unique_ptr<CTesselApp> app;
    bool started = false;
};

} // namespace uitest
