/*
 * Works out which folder the demonstration reads its files from and which one takes new files.
 * data_places gathers the candidate folders from the system, and choose_file_folders decides among
 * them from its arguments and a look at the files on disk. find_file_folders joins the two with
 * the real write check.
 */
#include "data_folders/data_folders.hpp"

#include <system_error>
#include <utility>

#include "console/portable_files.hpp"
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
    // An empty home stays empty instead of turning into the relative path orvademo, because
    // choose_file_folders tests for an empty user_data.
    const std::filesystem::path home = user_data_home();
    return home.empty() ? home : home / "orvademo";
}

}  // namespace

DataPlaces data_places(std::optional<std::filesystem::path> given) {
    std::error_code error;
    DataPlaces places;
    places.given = std::move(given);
    places.current = std::filesystem::current_path(error);
    if (error) places.current = ".";
    const std::filesystem::path program = program_file();
    if (!program.empty()) {
        // With the default value, /usr/bin/viewer gives /usr/bin/../share/orvademo, which
        // normalises to /usr/share/orvademo.
        places.installed = (program.parent_path() / ORVA_DATA_FROM_PROGRAM).lexically_normal();
        // The program's own folder (Windows) is named without a separator at its end.
        if (places.installed.filename().empty()) places.installed = places.installed.parent_path();
    }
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
        // Without a user data folder, the folder found takes new files even when it is not
        // writable.
        const bool here = writable(folder) || places.user_data.empty();
        return FileFolders{{folder}, here ? folder : places.user_data};
    };
    // A given folder is taken without looking for images in it, and no other place is tried.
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
        return may_create_files_in(f);
    });
}

}  // namespace orva
