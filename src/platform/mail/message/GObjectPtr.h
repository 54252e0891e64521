// Owns one GObject reference (GMime's objects) and drops it at the end of its life.
#pragma once

#include <glib-object.h>

#include <memory>

namespace platform::mail {

struct GObjectUnref {
    void operator()(void* object) const
    {
        if (object)
            g_object_unref(object);
    }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

} // namespace platform::mail
