// A large document's tree freed beside the thread that is done with it: freeing millions of nodes
// takes a while, which that thread then spends on other work. The C library gathers freed small
// blocks lazily, all at its next large request, which after a large tree is one long stop: the
// owner gathers them now and then while the tree goes (GatherFreedBlocks).
#pragma once

#include <libxml/tree.h>

#include <functional>
#include <future>

namespace platform::xml {

class TreeRelease {
public:
    // Takes the document (may be null) and frees it on a thread of its own, or here when none can
    // be started. Nothing else may change what it shares meanwhile (its dictionary).
    explicit TreeRelease(xmlDocPtr doc);
    ~TreeRelease(); // waits for the tree to be gone
    TreeRelease(const TreeRelease&) = delete;
    TreeRelease& operator=(const TreeRelease&) = delete;

    bool Done() const;
    // Waits for the tree to be gone, calling `tick` (if any) and gathering the freed blocks every
    // few milliseconds meanwhile.
    void Wait(const std::function<void()>& tick);

private:
    std::future<void> freeing_;
};

// Gathers the small blocks freed so far, so that no later request has to gather them all at once.
void GatherFreedBlocks();

} // namespace platform::xml
