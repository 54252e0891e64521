#include "export/print/PreviewView.h"

#include <utility>

namespace {

std::unique_ptr<PreviewView>& Held()
{
    static std::unique_ptr<PreviewView> view;
    return view;
}

} // namespace

PreviewView* ShownPreviewView()
{
    return Held().get();
}

void HoldPreviewView(std::unique_ptr<PreviewView> view)
{
    // The old view goes only once the new one is held, so nothing reads a deleted view.
    std::unique_ptr<PreviewView> old = std::exchange(Held(), std::move(view));
}
