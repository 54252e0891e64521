#include "platform/shell/Opener.h"

#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::shell {

namespace {

std::unique_ptr<Opener>& Installed()
{
    static std::unique_ptr<Opener> opener = std::make_unique<DesktopOpener>();
    return opener;
}

} // namespace

bool DesktopOpener::Open(std::string_view path)
{
    // Everything the child needs is built before the fork: the path is one argument, never parsed.
    std::string program = "xdg-open";
    std::string argument(path);
    char* argv[] = {program.data(), argument.data(), nullptr};

    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The grandchild runs the opener; the child ends at once so that nobody waits for it.
        if (::fork() == 0) {
            ::execvp(argv[0], argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RecordingOpener::Open(std::string_view path)
{
    opened_.emplace_back(path);
    return true;
}

Opener& CurrentOpener()
{
    return *Installed();
}

std::unique_ptr<Opener> InstallOpener(std::unique_ptr<Opener> opener)
{
    if (!opener)
        opener = std::make_unique<DesktopOpener>();
    Installed().swap(opener);
    return opener;
}

bool OpenWithDefaultProgram(std::string_view path)
{
    return CurrentOpener().Open(path);
}

} // namespace platform::shell
