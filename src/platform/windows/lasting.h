// State that lives until the process ends.  The exit list may run from an
// atexit hook, after function-local statics made later than the hook are
// destroyed; the layer's tables must still be there for it.
#pragma once

namespace layer {

template <typename T>
T& Lasting()
{
    static T* const instance = new T();
    return *instance;
}

}  // namespace layer
