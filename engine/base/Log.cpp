/*
 * Writes log lines to stderr and remembers which asset names have failed. One mutex guards the
 * output, the name set and the observer, so calls may come from several threads.
 */
#include "engine/base/Log.h"
#include <cstdio>
#include <mutex>
#include <set>

namespace tk {

namespace {
// Texture loads may log from the worker thread.
std::mutex gLogMutex;
std::set<std::string> gAssetErrors;
std::function<void(const std::string&, const std::string&)> gObserver;

void writeLine(const char* level, const std::string& msg) {
    std::lock_guard lock(gLogMutex);
    std::fprintf(stderr, "%s %s\n", level, msg.c_str());
    std::fflush(stderr);
}
} // namespace

void logInfo(const std::string& msg) {
    writeLine("[info]", msg);
}

void logError(const std::string& msg) {
    writeLine("[error]", msg);
}

void logAssetError(const std::string& name, const std::string& reason) {
    std::function<void(const std::string&, const std::string&)> observer;
    {
        std::lock_guard lock(gLogMutex);
        // A name already in the set is dropped, even with a different reason.
        if (!gAssetErrors.insert(name).second) return;
        observer = gObserver;
    }
    writeLine("[asset]", name + ": " + reason);
    if (observer) observer(name, reason);
}

int assetErrorCount() {
    std::lock_guard lock(gLogMutex);
    return static_cast<int>(gAssetErrors.size());
}

void setAssetErrorObserver(std::function<void(const std::string&, const std::string&)> observer) {
    std::lock_guard lock(gLogMutex);
    gObserver = std::move(observer);
}

void resetAssetErrors() {
    std::lock_guard lock(gLogMutex);
    // Names reported before will be logged and counted again.
    gAssetErrors.clear();
}

} // namespace tk
