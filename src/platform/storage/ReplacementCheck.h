// The check a caller adds to the read-back of a compound file's replacement before it is renamed
// over the file: the replacement always has to open as a compound file; a caller that knows more
// (every property but the edited ones as before) installs its check for the time of its writes.
#pragma once

#include <functional>
#include <string>

namespace platform::storage {

// True to accept the written replacement (at `temporary`), false to keep the old file.
using ReplacementCheck = std::function<bool(const std::string& temporary)>;

// Installs a check on this thread for its lifetime; the previous one comes back after it.
class ScopedReplacementCheck {
public:
    explicit ScopedReplacementCheck(ReplacementCheck check);
    ~ScopedReplacementCheck();
    ScopedReplacementCheck(const ScopedReplacementCheck&) = delete;
    ScopedReplacementCheck& operator=(const ScopedReplacementCheck&) = delete;

private:
    ReplacementCheck previous_;
};

// The check installed on this thread; empty without one.
const ReplacementCheck& CurrentReplacementCheck();

} // namespace platform::storage
