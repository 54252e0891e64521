// Opening a file with the program the desktop associates with it. Every request goes through one
// replaceable opener: the desktop's in the program, a recorder in tests.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::shell {

class Opener {
public:
    virtual ~Opener() = default;
    // Starts the default action for the file; does not wait for it. False when it could not start.
    virtual bool Open(std::string_view path) = 0;
};

// Hands the file to xdg-open, started without a shell and not waited for.
class DesktopOpener final : public Opener {
public:
    bool Open(std::string_view path) override;
};

// Keeps every path it is asked to open and opens nothing.
class RecordingOpener final : public Opener {
public:
    bool Open(std::string_view path) override;
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

// The opener in use (a DesktopOpener until another is installed).
Opener& CurrentOpener();

// Installs an opener and gives back the one it replaces; null restores the DesktopOpener.
std::unique_ptr<Opener> InstallOpener(std::unique_ptr<Opener> opener);

// Opens the file through the current opener.
bool OpenWithDefaultProgram(std::string_view path);

} // namespace platform::shell
