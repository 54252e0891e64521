// Steps of the front-end window's tests: a step run from inside the loop of Inspection Preview.
#pragma once

#include "app/QtTestApp.h"

#include "app/frontend/CPreviewWindow.h"
#include "app/frontend/PreviewServices.h"

#include <functional>
#include <memory>

// Runs the step once the front-end window is up, from inside the loop of Inspection Preview. The
// window is closed when the step ends, however it ends, so the loop always returns.
inline void WhenPreviewShows(std::function<void(CPreviewWindow&)> step)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [step = std::move(step), weak = std::weak_ptr<std::function<void()>>(poll),
             generation = ModalStepGeneration()]() {
        if (generation != ModalStepGeneration())
            return;
        if (CPreviewWindow* window = ThePreviewWindow();
            window != nullptr && QApplication::activeModalWidget() == nullptr) {
            struct Closer {
                CPreviewWindow* window;
                ~Closer()
                {
                    if (ThePreviewWindow() == window)
                        window->close();
                }
            } closer{window};
            step(*window);
            return;
        }
        if (auto self = weak.lock())
            QTimer::singleShot(5, [self] { (*self)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}
