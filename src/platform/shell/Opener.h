// Opening a file with the program the desktop associates with it. Every request goes through one
// replaceable opener: the desktop's in the program, a recorder in tests. Failures reach the one
// installed listener, also those that the started program reports only later.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform::shell {

class Opener {
public:
    virtual ~Opener() = default;
    // Starts the default action for the file; does not wait for it. False when it could not start.
    virtual bool Open(std::string_view path) = 0;
    // The paths of the opens started earlier that have since ended in failure, each given once.
    virtual std::vector<std::string> TakeFailures() { return {}; }
    // True while an open started earlier has not told its outcome.
    virtual bool HasPending() const { return false; }
};

// Hands the file to xdg-open (or the given program), started without a shell with the path as its
// one argument. The program's exit status tells whether the file could be opened.
class DesktopOpener final : public Opener {
public:
    explicit DesktopOpener(std::string program = "xdg-open");
    bool Open(std::string_view path) override;
    std::vector<std::string> TakeFailures() override;
    bool HasPending() const override { return !running_.empty(); }

private:
    struct Running {
        pid_t child;
        std::string path;
    };
    // Collects the ended children without waiting, so that none is left a zombie.
    void Reap();

    std::string program_;
    std::vector<Running> running_;
    std::vector<std::string> failed_;
};

// Keeps every path it is asked to open and opens nothing; it fails every open when told to.
class RecordingOpener final : public Opener {
public:
    explicit RecordingOpener(bool succeeds = true) : succeeds_(succeeds) {}
    bool Open(std::string_view path) override;
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    bool succeeds_;
    std::vector<std::string> opened_;
};

// Told of the outcome of opens; the program shows a box for each failure.
class OpenListener {
public:
    virtual ~OpenListener() = default;
    // No program could open the path.
    virtual void OpenFailed(std::string_view path) = 0;
    // An open was started whose outcome comes later: CollectFinishedOpens tells it.
    virtual void OpenPending() = 0;
};

// The opener in use (a DesktopOpener until another is installed).
Opener& CurrentOpener();

// Installs an opener and gives back the one it replaces; null restores the DesktopOpener.
std::unique_ptr<Opener> InstallOpener(std::unique_ptr<Opener> opener);

// Installs the listener (not owned; null: none) and gives back the one it replaces.
OpenListener* SetOpenListener(OpenListener* listener);

// Opens the file through the current opener; a failure to start is told to the listener at once.
bool OpenWithDefaultProgram(std::string_view path);

// Tells the listener of every open that has failed since; true while others have not ended yet.
bool CollectFinishedOpens();

} // namespace platform::shell
