#pragma once

// Starting and stopping plug-in hosting: lines of the start-up table, before the engine's.

#include <string>

namespace loom {

/// Starts the core, reads the cache, registers the host's classes and the plug-ins, runs their
/// interrogate calls, and fills the notification and tool tables. A failed registration pass shows
/// alert 23 and start-up goes on. A start that fails stops again what it had started.
bool kovHostStartup();

/// Releases every plug-in object the tables hold, runs the terminate calls and writes the cache.
void kovHostShutdown();

/// The plug-in cache file: [Directory] KOVCacheFiles, else the user's cache folder. Empty when neither
/// can be had.
std::string kovCacheFile();

}  // namespace loom
