#pragma once
#include <functional>
#include <string>

namespace tk {

// Log lines go to standard error; tests may capture them.
void logInfo(const std::string& msg);
void logError(const std::string& msg);
// Logs a missing or broken asset once per name; counted for --strict-assets.
void logAssetError(const std::string& name, const std::string& reason);
int assetErrorCount();
void resetAssetErrors();
// Also hands each newly logged asset error to observer (an art check collects them); null stops it.
void setAssetErrorObserver(std::function<void(const std::string& name, const std::string& reason)> observer);

} // namespace tk
