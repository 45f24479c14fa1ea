#include "data_folders/data_folders.hpp"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <utility>

#include "tour/tour.hpp"

#ifndef ORVA_DATA_FROM_PROGRAM
#define ORVA_DATA_FROM_PROGRAM "../share/orvademo"
#endif
#ifndef ORVA_BUILD_DEMO_DIR
#define ORVA_BUILD_DEMO_DIR ""
#endif

namespace orva {
namespace {

std::filesystem::path user_data_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    // XDG_DATA_HOME counts only when it is an absolute path; anything else falls back to HOME,
    // which must be one too.
    if (data_home != nullptr && data_home[0] == '/')
        return std::filesystem::path(data_home) / "orvademo";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::filesystem::path(home) / ".local/share/orvademo";
    return {};
}

}  // namespace

DataPlaces data_places(std::optional<std::filesystem::path> given) {
    std::error_code error;
    DataPlaces places;
    places.given = std::move(given);
    places.current = std::filesystem::current_path(error);
    if (error) places.current = ".";
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        places.installed = (program.parent_path() / ORVA_DATA_FROM_PROGRAM).lexically_normal();
    places.built = ORVA_BUILD_DEMO_DIR;
    places.user_data = user_data_folder();
    return places;
}

bool holds_the_images(const std::filesystem::path& folder) {
    if (folder.empty()) return false;
    for (const std::string_view name : kScreenImageFiles)
        if (!find_file_any_case(folder, name)) return false;
    return true;
}

FileFolders choose_file_folders(const DataPlaces& places,
                                const std::function<bool(const std::filesystem::path&)>& writable) {
    const auto folders_at = [&](const std::filesystem::path& folder) {
        const bool here = writable(folder) || places.user_data.empty();
        return FileFolders{{folder}, here ? folder : places.user_data};
    };
    if (places.given) return folders_at(*places.given);
    for (const auto* place : {&places.current, &places.installed, &places.built})
        if (holds_the_images(*place)) return folders_at(*place);
    FileFolders nowhere{{}, places.user_data.empty() ? places.current : places.user_data};
    for (const auto* place : {&places.current, &places.installed, &places.built})
        if (!place->empty()) nowhere.search.push_back(*place);
    return nowhere;
}

FileFolders find_file_folders(std::optional<std::filesystem::path> given) {
    return choose_file_folders(data_places(std::move(given)), [](const std::filesystem::path& f) {
        return ::access(f.c_str(), W_OK) == 0;
    });
}

}  // namespace orva
