/*
 * Starts a program for a file and reports failure in two stages. OpenWithDefaultProgram tells the
 * listener at once when the start fails; a child that ends badly later is noticed by Reap and told
 * by CollectFinishedOpens, which therefore has to be called again while it returns true. The
 * opener and the listener are process-wide and kept in function-local statics.
 */
#include "platform/shell/Opener.h"

#include <algorithm>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace platform::shell {

namespace {

std::unique_ptr<Opener>& Installed()
{
    static std::unique_ptr<Opener> opener = std::make_unique<DesktopOpener>();
    return opener;
}

OpenListener*& Listener()
{
    static OpenListener* listener = nullptr;
    return listener;
}

void TellFailed(std::string_view path)
{
    if (OpenListener* listener = Listener())
        listener->OpenFailed(path);
}

} // namespace

DesktopOpener::DesktopOpener(std::string program) : program_(std::move(program)) {}

bool DesktopOpener::Open(std::string_view path)
{
    // Collecting here as well keeps ended children from piling up between calls to TakeFailures.
    Reap();
    // Everything the child needs is built before the fork: the path is one argument, never parsed.
    std::string program = program_;
    std::string argument(path);
    char* argv[] = {program.data(), argument.data(), nullptr};

    const pid_t child = ::fork();
    if (child < 0)
        return false;
    // execvp returns only on failure. _exit then skips the exit handlers and buffers copied from
    // the parent, and status 127 reaches Reap as a failed open, although Open has already returned
    // true.
    if (child == 0) {
        ::execvp(argv[0], argv);
        ::_exit(127);
    }
    // The opener may run as long as the program it starts: its status is collected later.
    running_.push_back({child, std::move(argument)});
    return true;
}

void DesktopOpener::Reap()
{
    // This test has side effects: it takes the child's status and may record a failure. remove_if
    // applies it exactly once to each entry.
    const auto ended = [this](const Running& running) {
        int status = 0;
        pid_t done = ::waitpid(running.child, &status, WNOHANG);
        while (done < 0 && errno == EINTR)
            done = ::waitpid(running.child, &status, WNOHANG);
        if (done == 0)
            return false;
        // A child that cannot be waited for any more (its status was taken elsewhere) tells nothing.
        if (done == running.child && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            failed_.push_back(running.path);
        return true;
    };
    running_.erase(std::remove_if(running_.begin(), running_.end(), ended), running_.end());
}

std::vector<std::string> DesktopOpener::TakeFailures()
{
    Reap();
    return std::exchange(failed_, {});
}

bool RecordingOpener::Open(std::string_view path)
{
    opened_.emplace_back(path);
    return succeeds_;
}

Opener& CurrentOpener()
{
    return *Installed();
}

std::unique_ptr<Opener> InstallOpener(std::unique_ptr<Opener> opener)
{
    if (!opener)
        opener = std::make_unique<DesktopOpener>();
    // After the swap the parameter holds the replaced opener, which passes to the caller.
    Installed().swap(opener);
    return opener;
}

OpenListener* SetOpenListener(OpenListener* listener)
{
    return std::exchange(Listener(), listener);
}

bool OpenWithDefaultProgram(std::string_view path)
{
    Opener& opener = CurrentOpener();
    if (!opener.Open(path)) {
        TellFailed(path);
        return false;
    }
    if (opener.HasPending())
        if (OpenListener* listener = Listener())
            listener->OpenPending();
    return true;
}

bool CollectFinishedOpens()
{
    Opener& opener = CurrentOpener();
    // TakeFailures comes before HasPending because it is what removes ended children from the
    // running list.
    for (const std::string& path : opener.TakeFailures())
        TellFailed(path);
    return opener.HasPending();
}

} // namespace platform::shell
