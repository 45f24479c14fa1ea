#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/errors.hpp"
#include "console/message_catalogue.hpp"

namespace orva {

// The file called `name` in `directory`, found regardless of letter case (an exact match wins).
// Only plain names are looked up: a name with a directory part is never found.
std::optional<std::filesystem::path> find_file_any_case(const std::filesystem::path& directory,
                                                        std::string_view name);

// The directory entry called `name` in `directory`, found regardless of letter case (an exact
// match wins), whatever it is: a file, a link (even a dangling one), a FIFO, a directory.
std::optional<std::filesystem::path> find_entry_any_case(const std::filesystem::path& directory,
                                                         std::string_view name);

// Where the program's files are: each is looked for in the folders of `search` in turn, then in
// `new_files`, where a file the program creates goes.
struct FileFolders {
    std::vector<std::filesystem::path> search{"."};
    std::filesystem::path new_files = ".";
};

// The file called `name` in the first folder of `folders` that holds it, regardless of letter case.
std::optional<std::filesystem::path> find_file_in(const FileFolders& folders,
                                                  std::string_view name);

// The entry called `name`, of whatever kind, in the first folder of `folders` that has one.
std::optional<std::filesystem::path> find_entry_in(const FileFolders& folders,
                                                   std::string_view name);

// "File not found: NAME (looked in A, B)", the folders being those of `folders.search`, in the
// words of `words`.
std::string file_not_found_text(const FileFolders& folders, std::string_view name,
                                const MessageCatalogue& words = english_catalogue());

// A file the run needs is in none of its folders. It says so in English; the program's edge, which
// knows the viewer's language, words it again with `text`.
class FileNotFound : public FatalError {
  public:
    FileNotFound(const FileFolders& folders, std::string_view name);
    std::string text(const MessageCatalogue& words) const;

  private:
    FileFolders folders_;
    std::string name_;
};

}  // namespace orva
