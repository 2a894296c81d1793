// Quillmark, the main program.
#include "config/config_files.h"
#include "frame/tessel_app.h"
#include "qtkit/program_locale.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Comes after the QApplication constructor, which on Unix sets the locale from the environment
    // and would override an earlier choice.
    qm::ui::SetProgramLocale();

    AppEnvironment environment;
    environment.programFolder = ProgramFolder();
    environment.arguments = QApplication::arguments();
    CTesselApp app(std::move(environment));
    // A failed start skips the event loop, but the frame is still destroyed and ExitInstance still
    // gives the exit code.
    if (app.InitInstance())
        app.SetExitCode(QApplication::exec());
    app.DestroyFrame();
    return app.ExitInstance();
}
