/*
 * Finds files by name whatever the case of their letters and words the error for those that are
 * not there. A lookup over several folders tries them in order and hands each to a single-folder
 * search, which tries the exact spelling before scanning the directory. The file searches accept
 * regular files only, while the entry searches take whatever bears the name, leaving the caller to
 * judge its kind.
 */
#include "console/file_lookup.hpp"

#include <system_error>

#include "console/errors.hpp"

#include "console/letter_case.hpp"
#include "console/portable_files.hpp"

namespace orva {
namespace {

// Refusing separators and the dot names keeps a lookup inside the given folder.
bool is_plain_name(std::string_view name) {
    return !name.empty() && name.find_first_of(kPathSeparators) == std::string_view::npos &&
           name != "." && name != "..";
}

}  // namespace

std::optional<std::filesystem::path> find_file_any_case(const std::filesystem::path& directory,
                                                        std::string_view name) {
    if (!is_plain_name(name)) return std::nullopt;
    std::error_code error;
    const auto exact = directory / std::string(name);
    if (std::filesystem::is_regular_file(exact, error)) return exact;
    // With the error code passed in, a folder that cannot be opened gives an empty scan, so the
    // result is "not found" and not an exception.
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
    // symlink_status looks at the link itself, so a dangling link counts as existing.
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (same_ignoring_case(entry.path().filename().string(), name)) return entry.path();
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> find_entry_in(const FileFolders& folders,
                                                   std::string_view name) {
    // Folder order outranks spelling: a match in another letter case in an earlier folder beats an
    // exact one later.
    for (const auto& folder : folders.search)
        if (auto found = find_entry_any_case(folder, name)) return found;
    return find_entry_any_case(folders.new_files, name);
}

std::optional<std::filesystem::path> find_file_in(const FileFolders& folders,
                                                  std::string_view name) {
    for (const auto& folder : folders.search)
        if (auto found = find_file_any_case(folder, name)) return found;
    return find_file_any_case(folders.new_files, name);
}

std::string file_not_found_text(const FileFolders& folders, std::string_view name,
                                const MessageCatalogue& words) {
    std::string searched;
    // Only the search folders are listed; new_files is looked in too but not named.
    for (std::size_t i = 0; i < folders.search.size(); ++i)
        searched += (i == 0 ? "" : ", ") + path_text(folders.search[i]);
    return words.format("File not found: %s (looked in %s)", {name, searched});
}

// Keeps its own copies of the folders and name, so text can word the message again after the
// caller's are gone.
FileNotFound::FileNotFound(const FileFolders& folders, std::string_view name)
    : FatalError(file_not_found_text(folders, name)), folders_(folders), name_(name) {}

std::string FileNotFound::text(const MessageCatalogue& words) const {
    return file_not_found_text(folders_, name_, words);
}

}  // namespace orva
