#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace orva {

// The file called `name` in `directory`, found regardless of letter case (an exact match wins).
// Only plain names are looked up: a name with a directory part is never found.
std::optional<std::filesystem::path> find_file_any_case(const std::filesystem::path& directory,
                                                        std::string_view name);

// The directory entry called `name` in `directory`, found regardless of letter case (an exact
// match wins), whatever it is: a file, a link (even a dangling one), a FIFO, a directory.
std::optional<std::filesystem::path> find_entry_any_case(const std::filesystem::path& directory,
                                                         std::string_view name);

}  // namespace orva
