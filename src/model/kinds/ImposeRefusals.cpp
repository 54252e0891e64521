/*
 * Collects refusal texts in one list shared by all threads under a lock; taking them swaps the
 * list out, which leaves it empty.
 */
#include "model/kinds/ImposeRefusals.h"

#include <mutex>

namespace {

std::mutex RefusalsLock;
std::vector<std::string> Refusals;

} // namespace

void NoteImposeRefusal(std::string_view text)
{
    const std::lock_guard<std::mutex> hold(RefusalsLock);
    Refusals.emplace_back(text);
}

std::vector<std::string> TakeImposeRefusals()
{
    const std::lock_guard<std::mutex> hold(RefusalsLock);
    std::vector<std::string> taken;
    taken.swap(Refusals);
    return taken;
}
