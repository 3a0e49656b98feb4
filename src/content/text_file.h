// A whole file read into memory as it is, in large blocks: the page's file
// streams hand a stream-to-stream copy over character by character.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace horde {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> readTextFile(const std::filesystem::path& path);

}  // namespace horde
