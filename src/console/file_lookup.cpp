#include "console/file_lookup.hpp"

#include <system_error>

#include "console/letter_case.hpp"

namespace orva {

std::optional<std::filesystem::path> find_file_any_case(const std::filesystem::path& directory,
                                                        std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..")
        return std::nullopt;
    std::error_code error;
    const auto exact = directory / std::string(name);
    if (std::filesystem::is_regular_file(exact, error)) return exact;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.is_regular_file(error) &&
            same_ignoring_case(entry.path().filename().string(), name))
            return entry.path();
    }
    return std::nullopt;
}

}  // namespace orva
