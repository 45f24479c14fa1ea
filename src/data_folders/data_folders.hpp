#pragma once

// Where the programs find the demonstration's files when they are started anywhere, and where a
// file the tour creates goes.

#include <filesystem>
#include <functional>
#include <optional>

#include "console/file_lookup.hpp"

namespace orva {

// The places the files may be, in the order they are tried.
struct DataPlaces {
    std::optional<std::filesystem::path> given;  // --dir
    std::filesystem::path current;               // the folder the program was started in
    std::filesystem::path installed;  // share/orvademo beside the program's bin/ (Windows: its own)
    std::filesystem::path built;      // the build tree's demo folder
    std::filesystem::path user_data;  // $XDG_DATA_HOME/orvademo (Windows: %LOCALAPPDATA%\orvademo)
};

// The places for this run of this program: `given` is the --dir option, if any.
DataPlaces data_places(std::optional<std::filesystem::path> given);

// True when `folder` holds every screen image of the tour (in any letter case).
bool holds_the_images(const std::filesystem::path& folder);

// The folders to use: the given one, else the first place that holds the images, else all of
// them (so that a missing file names every place looked in). A file the tour creates goes into
// the folder found when `writable` says it may, else into the user's data folder.
FileFolders choose_file_folders(const DataPlaces& places,
                                const std::function<bool(const std::filesystem::path&)>& writable);

// The folders for this run: choose_file_folders on data_places, with the folder's write access.
FileFolders find_file_folders(std::optional<std::filesystem::path> given);

}  // namespace orva
