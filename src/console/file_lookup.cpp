#include "console/file_lookup.hpp"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace orva {
namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool is_plain_name(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

}  // namespace

std::optional<std::filesystem::path> find_file_any_case(const std::filesystem::path& directory,
                                                        std::string_view name) {
    if (!is_plain_name(name)) return std::nullopt;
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

std::optional<std::filesystem::path> find_entry_any_case(const std::filesystem::path& directory,
                                                         std::string_view name) {
    if (!is_plain_name(name)) return std::nullopt;
    std::error_code error;
    const auto exact = directory / std::string(name);
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (same_ignoring_case(entry.path().filename().string(), name)) return entry.path();
    }
    return std::nullopt;
}

}  // namespace orva
