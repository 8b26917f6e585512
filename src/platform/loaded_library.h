// A shared library loaded at the moment it is first needed rather than at start-up, so that a
// timer that never plays a sound, or runs where no panel shows it, never maps it.
#pragma once

#include <dlfcn.h>

class LoadedLibrary {
public:
    // Local: its symbols are found only through this object. Global: libraries loaded after it
    // find them too, before those of their own dependencies.
    enum class Scope { Local, Global };

    // RTLD_NODELETE keeps the library mapped after the last close: later loads are cheap, and no
    // library whose types or threads are registered for the process is ever unmapped.
    explicit LoadedLibrary(const char* name, Scope scope = Scope::Local)
        : handle_(dlopen(name, RTLD_NOW | RTLD_NODELETE |
                                   (scope == Scope::Global ? RTLD_GLOBAL : RTLD_LOCAL))) {}
    ~LoadedLibrary() {
        if (handle_ != nullptr) dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }

    // Points function at the library's symbol of that name; false when there is none.
    template <typename F>
    bool load(F& function, const char* name) const {
        if (handle_ == nullptr) return false;
        function = reinterpret_cast<F>(dlsym(handle_, name));
        return function != nullptr;
    }

private:
    void* handle_;
};
