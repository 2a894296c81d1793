// The ten commands of the file manager.
#include "machine_ui/file_manager_dlg.h"

#include "file_name/controller_file_name.h"
#include "machine/settings_text.h"
#include "platform/plain_file_name.h"
#include "profile/file_bytes.h"
#include "program/bin_program_record.h"
#include "program/work_file.h"
#include "qtkit/message_box.h"
#include "qtkit/prompts.h"
#include "settings/settings_globals.h"
#include "workthread/job_starter.h"

#include <QFile>
#include <QFileInfo>

namespace machine {
namespace {

const QString kIniFilter = QStringLiteral("ini File (*.ini)");
const QString kSetFilter = QStringLiteral("set File (*.ini)");
const QString kLasFilter = QStringLiteral("las File (*.las)");

// Cancelling and an empty path both come back as nullopt, so callers need only one test.
std::optional<QString> ChooseFile(QWidget* parent, qm::ui::PromptKind kind, const QString& filter,
                                  const QString& initial = {})
{
    qm::ui::PromptRequest request;
    request.kind = kind;
    request.parent = parent;
    request.filter = filter;
    request.initial = initial;
    std::optional<QString> path = qm::ui::AskFile(request);
    if (path && path->isEmpty())
        return std::nullopt;
    return path;
}

// Gives the path in the file system's own encoding, the form in which the byte-string calls below
// take it.
std::string LocalBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

} // namespace

// Returns true when the command must stop, after telling the user why. With MultiLaserEn 1 a
// HeaderDistance of 0 is refused and one of 0.5 passes; with any other MultiLaserEn the distance
// does not matter.
bool CFileManagerDlg::DoubleHeadRefused()
{
    const WorkBenchConfig& bench = g_SysConfig.WorkBench;
    if (bench.MultiLaserEn != 1 || bench.HeaderDistance > 0)
        return false;
    std::string title;
    Table().GetInfoText("SoftTitle", title);
    qm::ui::ShowInfo(this, QStringLiteral("双头间距太小"), QString::fromStdString(title));
    return true;
}

void CFileManagerDlg::OnDownloadCfg()
{
    // The body may run later, once a link has been made, so the file is asked for only when there
    // is a controller to send it to.
    WithLink([this] {
        const std::optional<QString> path = ChooseFile(this, qm::ui::PromptKind::OpenFile, kSetFilter);
        if (!path)
            return;
        MachineConnection& connection = link_.Connection();
        // The closure owns its copy of the file name, which keeps c_str() valid while the work
        // runs. The handle is fetched when the work runs, not when it is queued.
        RunOnLink([&connection, file = LocalBytes(*path)] { return QMXDownSetting(connection.Handle(), file.c_str()); },
                  [this](int result) { Message(result == 0 ? "DownOk" : "DownFailed"); });
    });
}

void CFileManagerDlg::OnDownloadCurCfg()
{
    WithLink([this] {
        std::vector<std::string> lines;
        WriteMachineSettingsText(lines);
        // The row check and the settings text are both worked out before the work is queued, so a
        // later change to the settings cannot alter what is sent or what is reported.
        const bool rowsLeft = ArcRowsNotSent(g_SysConfig) > 0;
        MachineConnection& connection = link_.Connection();
        RunOnLink(
            [&connection, text = JoinSettingsLines(lines)] {
                return QMXDownMemSetting(connection.Handle(), text.data(), static_cast<std::uint32_t>(text.size()));
            },
            [this, rowsLeft](int result) {
                Message(result == 0 ? "DownOk" : "DownFailed");
                // This notice follows the result message whether the download succeeded or not.
                if (rowsLeft)
                    Message("ArcRowsNotSent");
            });
    });
}

void CFileManagerDlg::OnExportCfg()
{
    // Exporting writes a local file, so it needs no link and runs directly.
    const std::optional<QString> path = ChooseFile(this, qm::ui::PromptKind::SaveFile, kIniFilter);
    if (!path)
        return;
    std::vector<std::string> lines;
    WriteMachineSettingsText(lines);
    if (!qm::WriteFileAtomically(LocalBytes(*path), SettingsFileText(lines)))
        Message("SaveFailed");
}

void CFileManagerDlg::OnDownloadFile()
{
    if (DoubleHeadRefused())
        return;
    WithLink([this] {
        const std::optional<QString> path = ChooseFile(this, qm::ui::PromptKind::OpenFile, kLasFilter);
        if (!path) {
            // Backing out still refreshes the list, because WithLink may have just made the link
            // and does not list the files itself.
            RefreshFileList();
            return;
        }
        std::string name = qm::ui::ControllerNameForFile(LocalBytes(*path));
        // The name derived from the local file is used without asking when the controller accepts
        // it; otherwise it becomes the starting text of the question.
        if (!qm::ui::IsControllerFileName(name)) {
            const std::optional<std::string> asked = AskName(name);
            if (!asked || asked->empty()) {
                RefreshFileList();
                return;
            }
            name = *asked;
        }
        // The question is asked only for a name that the table already holds, so a new name goes
        // straight to the download.
        if (IsListed(name) && !Confirm("ReplaceProgramAsk")) {
            RefreshFileList();
            return;
        }
        WorkJob job;
        job.JobCode = JOB_DOWNLOAD_FILE;
        job.ControllerName = name;
        job.LocalPath = LocalBytes(*path);
        job.DownloadResult = 0;
        const JobOutcome outcome = starter_.RunWorkJob(job, true);
        // The job reports its transfer through DownloadResult, which is read only after RunWorkJob
        // returns. The failure message needs an outcome of 1 together with a non-zero
        // DownloadResult.
        if (outcome.result == 1 && job.DownloadResult != 0)
            Message("DownFailed");
        RefreshFileList();
    });
}

void CFileManagerDlg::OnDownloadCurrent()
{
    if (DoubleHeadRefused())
        return;
    WithLink([this] {
        // The selected file gives the target name; the user is asked for one only when no row is
        // selected.
        std::string name = SelectedName();
        if (name.empty()) {
            const std::optional<std::string> asked = AskName({});
            if (!asked || asked->empty())
                return;
            name = *asked;
        }
        DownloadProgram(std::move(name));
    });
}

// Runs two jobs in turn: the first builds the records of the current work, the second sends their
// serialized bytes under the given name. An aborted build ends here without a refresh, while a
// build without records shows a message and then refreshes.
void CFileManagerDlg::DownloadProgram(std::string name)
{
    WorkJob build;
    build.JobCode = JOB_BUILD_PROGRAM_SINGLE;
    const JobOutcome built = starter_.RunWorkJob(build, true);
    if (built.result == 1 && built.aborted)
        return;
    if (built.result == 1) {
        if (build.ProgramRecords.empty()) {
            Message("NoData");
        } else {
            const std::vector<std::uint8_t> bytes = SerializeProgram(build.ProgramRecords);
            WorkJob download;
            download.JobCode = JOB_DOWNLOAD_MEMORY;
            download.ControllerName = std::move(name);
            // Buffer is a plain pointer into bytes, so bytes must stay alive and unchanged until
            // RunWorkJob returns.
            download.Buffer = bytes.data();
            download.BufferLength = static_cast<std::uint32_t>(bytes.size());
            download.DownloadResult = 0;
            const JobOutcome sent = starter_.RunWorkJob(download, true);
            if (sent.result == 1 && download.DownloadResult != 0) {
                Message("DownFailed");
                return;
            }
        }
    }
    RefreshFileList();
}

// Suggests the selected file's shown name plus ".las" in the last used folder; PART1 is offered as
// PART1.las. The result is empty when nothing is selected or LocalPathForControllerFile refuses
// the name, and the file prompt then starts without a suggestion.
std::string CFileManagerDlg::ProposedExportPath() const
{
    const std::string selected = SelectedName();
    std::string path;
    if (selected.empty() ||
        !qm::LocalPathForControllerFile(LocalBytes(lastFolder_), ShownControllerName(selected).toStdString() + ".las",
                                        path))
        return {};
    return path;
}

void CFileManagerDlg::OnExportFile()
{
    if (DoubleHeadRefused())
        return;
    const std::string proposed = ProposedExportPath();
    const std::optional<QString> path = ChooseFile(this, qm::ui::PromptKind::SaveFile, kLasFilter,
                                                   proposed.empty() ? QString() : QFile::decodeName(proposed.c_str()));
    if (!path)
        return;
    // The folder is remembered as soon as a path is chosen, so it stays the next suggestion even
    // if the build or the writing fails.
    lastFolder_ = QFileInfo(*path).absolutePath();
    WorkJob build;
    build.JobCode = JOB_BUILD_PROGRAM;
    const JobOutcome built = starter_.RunWorkJob(build, true);
    if (built.result != 1 || built.aborted)
        return;
    if (build.ProgramRecords.empty()) {
        Message("NoData");
        return;
    }
    if (WriteWorkFile(LocalBytes(*path), build.ProgramRecords) != WorkFileStatus::Ok)
        Message("SaveFailed");
}

// Calls one controller function with the selected file's name and passes its return value to done.
// The name is copied into the closure, since the table may change before the work runs. With no
// selection it returns silently and done is not called.
void CFileManagerDlg::RunOnSelected(int (*call)(ControllerHandle, const char*), std::function<void(int)> done)
{
    const std::string name = SelectedName();
    if (name.empty())
        return;
    MachineConnection& connection = link_.Connection();
    RunOnLink([&connection, name, call] { return call(connection.Handle(), name.c_str()); }, std::move(done));
}

void CFileManagerDlg::OnStartSel()
{
    // Checked here first because RunOnSelected says nothing when no row is selected.
    if (SelectedName().empty()) {
        Message("NoSelFile");
        return;
    }
    RunOnSelected(QMXRunProgramFile, [this](int result) {
        if (result != 0)
            Message("Failed");
    });
}

void CFileManagerDlg::OnDefaultSel()
{
    WithLink([this] {
        RunOnSelected(QMXSetCurProgramFile, [this](int result) {
            if (result != 0)
                Message("Failed");
            else
                RefreshFileList();
        });
    });
}

void CFileManagerDlg::OnDelete()
{
    // The call's result is not examined; the fresh listing shows which files the controller holds
    // now.
    WithLink([this] { RunOnSelected(QMXDeleteProgramFile, [this](int) { RefreshFileList(); }); });
}

void CFileManagerDlg::OnDeleteAll()
{
    WithLink([this] {
        // Asked inside WithLink, so the user confirms only once a controller is connected.
        if (!Confirm("DelAllAsk"))
            return;
        MachineConnection& connection = link_.Connection();
        RunOnLink([&connection] { return QMXRemoveAllProgramFiles(connection.Handle()); },
                  [this](int) { RefreshFileList(); });
    });
}

} // namespace machine
