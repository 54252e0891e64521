#include "platform/xml/TreeRelease.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <system_error>

namespace platform::xml {

TreeRelease::TreeRelease(xmlDocPtr doc)
{
    if (!doc)
        return;
    try {
        freeing_ = std::async(std::launch::async, [doc] { xmlFreeDoc(doc); });
    } catch (const std::system_error&) {
        xmlFreeDoc(doc);
    }
}

TreeRelease::~TreeRelease()
{
    Wait({});
}

bool TreeRelease::Done() const
{
    return !freeing_.valid() || freeing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void TreeRelease::Wait(const std::function<void()>& tick)
{
    if (!freeing_.valid())
        return;
    while (freeing_.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
        GatherFreedBlocks();
        if (tick)
            tick();
    }
    freeing_.get();
    GatherFreedBlocks();
}

// The C library gathers small freed blocks at a request too large for them.
void GatherFreedBlocks()
{
    constexpr size_t LargeRequest = 4096;
    const std::unique_ptr<void, void (*)(void*)> block(std::malloc(LargeRequest), std::free);
    asm volatile("" : : "r"(block.get()) : "memory"); // the request must really be made
}

} // namespace platform::xml
