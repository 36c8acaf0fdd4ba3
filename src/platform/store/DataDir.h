#pragma once
// Where the game keeps its saves: --data-dir when given, else the XDG data home
// ($XDG_DATA_HOME/fieldops, falling back to ~/.local/share/fieldops).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace fo {

// Looks up an environment variable; nullopt when unset. Injectable so tests need not touch
// the process environment.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

std::optional<std::string> SystemEnv(const char* name);

struct DataDirChoice {
    std::filesystem::path path;  // absolute when resolved from the environment
    std::string error;           // set when no dir could be chosen
};

// A relative or empty $XDG_DATA_HOME is ignored, as the XDG base-directory rules require.
// An explicit flag is used as given (an empty one is an error).
DataDirChoice ResolveDataDir(const std::optional<std::string>& flag,
                             const EnvLookup& env = SystemEnv);

// Creates the dir with its parents and proves it is writable by creating and removing a
// probe file. Returns the error text, or nullopt when the dir is ready.
std::optional<std::string> PrepareDataDir(const std::filesystem::path& dir);

}  // namespace fo
