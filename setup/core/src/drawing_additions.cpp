/*
 * Adds macros and fonts to the CorelDRAW and AutoCAD folders named in a registry kept in the
 * user's configuration. Both runs walk the version keys, read a target folder from a value and
 * pass it to CopyToForeignFolder, where RefuseForeignFolder must agree before CopyIntoFolder
 * writes. CorelDRAW versions can also get their workspace file patched before the copy. Problems
 * are reported per version or product and the loop goes on, so one bad entry does not block the
 * rest. The setupFolder argument must end in '/'.
 */
#include "setup/drawing_additions.h"

#include "setup/install_tree.h"
#include "setup/setup_texts.h"
#include "setup/workspace_patch.h"

#include "platform/registry.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace qm::setup {

namespace {

// Bounds the work that a crowded registry can cause: for AutoCAD at most 8 releases times 8
// products, so 64 copies.
constexpr std::size_t kMaxKeys = 8;
constexpr const char* kCorelKey = "Software\\Corel\\CorelDRAW";
constexpr const char* kAutoCadKey = "Software\\Autodesk\\AutoCAD";

void Show(const SetupEnvironment& env, const char* text)
{
    if (env.message)
        env.message(text);
}

std::string DropTrailingSlash(std::string path)
{
    if (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

std::vector<std::string> FirstKeys(std::vector<std::string> names)
{
    if (names.size() > kMaxKeys)
        names.resize(kMaxKeys);
    return names;
}

// Copies source into destination when the store's folder may take files.
void CopyToForeignFolder(const std::string& source, const std::string& storeFolder, const std::string& sub,
                         const std::string& what, StepReport& report)
{
    if (const std::string refusal = RefuseForeignFolder(storeFolder); !refusal.empty()) {
        report.Notice(kStepAdditions, what + ": " + refusal + "; nothing copied");
        return;
    }
    const std::string destination = DropTrailingSlash(storeFolder) + sub;
    std::error_code ec;
    // A failure to create the folder is not reported here; it shows when CopyIntoFolder cannot
    // write its files. With an empty sub the folder already exists and the call does nothing.
    fs::create_directory(destination, ec);
    std::vector<std::string> written;
    std::string error;
    if (!CopyIntoFolder(source, destination, written, error))
        report.Failed(kStepAdditions, what + ": " + error);
    else
        report.Ok(kStepAdditions, what + ": " + std::to_string(written.size()) + " files into " + destination);
}

} // namespace

std::string RegistryFolderOf(const SetupEnvironment& env)
{
    if (!env.registryFolder.empty())
        return env.registryFolder;
    return env.configHome + "/quillmark/";
}

// Returns the reason for refusal, or an empty string when files may be copied there. The tests
// build on each other: front() needs a non-empty string, and canonical() needs an existing path.
std::string RefuseForeignFolder(const std::string& folder)
{
    if (folder.empty())
        return "no folder is given";
    if (folder.front() != '/')
        return "the folder " + folder + " is not an absolute path";
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return "the folder " + folder + " does not exist";
    // Links are resolved before the comparison, so a link that leads to /usr is refused like /usr
    // itself. The match is exact: /opt is refused, but an existing folder such as /opt/corel
    // passes.
    const fs::path resolved = fs::canonical(folder, ec);
    if (ec)
        return "the folder " + folder + " cannot be resolved";
    static const char* system[] = {"/",        "/bin",   "/boot", "/dev",      "/etc",  "/home",
                                   "/lib",     "/lib64", "/opt",  "/proc",     "/root", "/run",
                                   "/sbin",    "/srv",   "/sys",  "/tmp",      "/usr",  "/usr/bin",
                                   "/usr/lib", "/usr/local", "/usr/share", "/var"};
    if (std::any_of(std::begin(system), std::end(system), [&](const char* s) { return resolved == s; }))
        return "the folder " + folder + " is a system folder";
    return {};
}

// Derives the path of the _default workspace next to the last used one: "/w/mine/" loses its
// slash, is cut at the last '/' to "/w", and gives "/w/_default/DRAWUIConfig.xml". A value without
// '/' gives an empty string, which makes the caller skip the patch.
std::string WorkspaceFile(const std::string& lastWorkspaceUsed)
{
    const std::string value = DropTrailingSlash(lastWorkspaceUsed);
    const std::size_t slash = value.rfind('/');
    if (slash == std::string::npos)
        return {};
    return value.substr(0, slash) + "/_default/DRAWUIConfig.xml";
}

void RunCorelAdditions(const SetupEnvironment& env, const std::string& setupFolder, StepReport& report)
{
    Registry registry(RegistryFolderOf(env));
    if (!registry.HasKey(kUserRoot, kCorelKey)) {
        Show(env, kCorelNotFound);
        report.Notice(kStepAdditions, kCorelNotFound);
        return;
    }
    for (const std::string& version : FirstKeys(registry.SortedSubkeyNames(kUserRoot, kCorelKey))) {
        const std::string base = std::string(kCorelKey) + "\\" + version;
        // Two key layouts are tried, CorelDRAW first and then Draw. The variables key and
        // directories must change together, because the values read below come from both.
        std::string key = base + "\\CorelDRAW";
        std::string directories = key + "\\Application Preferences\\Directories;";
        if (!registry.HasKey(kUserRoot, key)) {
            key = base + "\\Draw";
            directories = key + "\\Application Preferences\\Directories";
            if (!registry.HasKey(kUserRoot, key)) {
                Show(env, kCorelNotSupported);
                report.Notice(kStepAdditions, "CorelDRAW " + version + ": " + kCorelNotSupported);
                continue;
            }
        }
        const std::string what = "CorelDRAW " + version;
        const std::string workspace = WorkspaceFile(registry.GetString(kUserRoot, key, "LastWorkspaceUsed").value_or(""));
        // A missing value, or one that is not an absolute path here, such as "C:/w/mine", skips
        // the patch alone; the macro copy is still attempted.
        if (!workspace.empty() && workspace.front() == '/') {
            std::string backup;
            const PatchResult result = PatchCorelWorkspace(workspace, &backup);
            const std::string detail = what + ": " + workspace + ": " + PatchResultText(result);
            if (result == PatchResult::Patched)
                report.Ok(kStepAdditions, detail + ", backup " + backup);
            else if (result == PatchResult::AlreadyThere)
                report.Ok(kStepAdditions, detail);
            else if (result == PatchResult::NoFile)
                report.Notice(kStepAdditions, detail);
            else
                report.Failed(kStepAdditions, detail);
        }
        const bool older = version == "12.0" || version == "15.0";
        const std::string source = setupFolder + (older ? "_Bin_/GMS" : "_Bin_/GMS5");
        // A missing EmbedObjDir becomes an empty folder name, which RefuseForeignFolder turns into
        // a notice.
        CopyToForeignFolder(source, registry.GetString(kUserRoot, directories, "EmbedObjDir").value_or(""), "/GMS",
                            what + " macros", report);
    }
}

void RunAutoCadAdditions(const SetupEnvironment& env, const std::string& setupFolder, bool english,
                         StepReport& report)
{
    Registry registry(RegistryFolderOf(env));
    if (!registry.HasKey(kMachineRoot, kAutoCadKey)) {
        Show(env, kAutoCadNotFound);
        report.Notice(kStepAdditions, kAutoCadNotFound);
        return;
    }
    const std::string fonts = setupFolder + (english ? "_Bin_/FONT/en" : "_Bin_/FONT/cn");
    for (const std::string& release : FirstKeys(registry.SortedSubkeyNames(kMachineRoot, kAutoCadKey))) {
        const std::string releaseKey = std::string(kAutoCadKey) + "\\" + release;
        for (const std::string& product : FirstKeys(registry.SortedSubkeyNames(kMachineRoot, releaseKey))) {
            const std::string productKey = releaseKey + "\\" + product;
            if (!registry.HasKey(kMachineRoot, productKey)) {
                Show(env, kAutoCadNotSupported);
                report.Notice(kStepAdditions, "AutoCAD " + release + " " + product + ": " + kAutoCadNotSupported);
                continue;
            }
            // The empty sub puts the fonts straight into AcadLocation, whereas the macros get a
            // GMS folder of their own.
            CopyToForeignFolder(fonts, registry.GetString(kMachineRoot, productKey, "AcadLocation").value_or(""), "",
                                "AutoCAD " + release + " " + product + " fonts", report);
        }
    }
}

} // namespace qm::setup
