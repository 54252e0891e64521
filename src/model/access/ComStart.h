// How a caller has the object services of its thread started before an automation object is
// made: the settings' owner hands its own start (its notices, its Exception on failure); an empty
// one is the COM layer's plain start.
#pragma once

#include <functional>

using ComStart = std::function<void()>;
