/*
 * Starts helper programs as child processes and gathers the folders, user id and runner that the
 * setup steps work from. ProcessEnvironment takes the folders from environment variables through
 * Variable and passes the runner on by pointer, so the runner must outlive the returned value.
 */
#include "setup/setup_environment.h"

#include <cstdlib>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qm::setup {

namespace {

// A relative value counts as unset, so the fallbacks in ProcessEnvironment apply to it too.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

} // namespace

bool ProcessRunner::Exists(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

int ProcessRunner::Run(const std::vector<std::string>& argv)
{
    if (argv.empty())
        return -1;
    // The pointers borrow the strings in argv, which outlive the call; posix_spawnp needs the
    // closing null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads end of file at once and its standard output is dropped; stderr stays the
    // parent's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child killed by a signal gives -1, the same as one that did not start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SetupEnvironment ProcessEnvironment(CommandRunner& runner, std::string desktopFolder)
{
    SetupEnvironment env;
    env.home = Variable("HOME");
    env.dataHome = Variable("XDG_DATA_HOME");
    // HOME=/home/u without XDG_DATA_HOME gives /home/u/.local/share; without either, the folder
    // stays empty.
    if (env.dataHome.empty() && !env.home.empty())
        env.dataHome = env.home + "/.local/share";
    env.configHome = Variable("XDG_CONFIG_HOME");
    if (env.configHome.empty() && !env.home.empty())
        env.configHome = env.home + "/.config";
    env.desktopFolder = std::move(desktopFolder);
    env.euid = ::geteuid();
    env.runner = &runner;
    return env;
}

} // namespace qm::setup
