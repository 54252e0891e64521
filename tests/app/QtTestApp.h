// Helpers of the GUI tests: the one QApplication lives in QtTestApp.cpp's test environment.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Counts the tests that have ended: a step armed by one test and never run is dropped when it ends,
// so it can't answer a later test's box with references into a finished test.
inline int& ModalStepGeneration()
{
    static int generation = 0;
    return generation;
}

// Runs the step once a modal window of type T is the active one (others are waited out).
template <typename T>
void WhenModal(std::function<void(T*)> step)
{
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [step = std::move(step), weak = std::weak_ptr<std::function<void()>>(poll),
             generation = ModalStepGeneration()]() {
        if (generation != ModalStepGeneration())
            return;
        if (T* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            step(modal);
            return;
        }
        if (auto self = weak.lock())
            QTimer::singleShot(5, [self] { (*self)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

// Runs the step once the next modal window is up (the nested loop of exec() runs it).
inline void WhenModalShows(std::function<void(QWidget*)> step)
{
    WhenModal<QWidget>(std::move(step));
}

template <typename T>
T* Control(QWidget* window, int id)
{
    return window->findChild<T*>(QString::number(id));
}
