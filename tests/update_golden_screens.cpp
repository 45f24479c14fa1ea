// Writes the golden screens and the tone track of the guided path into a folder
// (scripts/update-golden.sh runs it).
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "tests/golden_screens.hpp"

// Walks the guided path once and stores what it showed and sounded: one file for each pause, named
// after its wait, and one table of the tones. The run comes first and its screen count is checked
// before the folder is touched, so a failed or short run writes no golden file. The exit status is
// 2 for wrong usage and 1 for a failed run or write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: update-golden-screens FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        const auto run = orva::golden::run_guided_path(ORVA_DEMO_DIR);
        const auto& screens = run.screens;
        if (screens.size() != orva::kGuidedPath.size())
            throw std::runtime_error("the tour took " + std::to_string(screens.size()) +
                                     " keys of the guided path's " +
                                     std::to_string(orva::kGuidedPath.size()));
        std::filesystem::create_directories(folder);
        for (std::size_t i = 0; i < screens.size(); ++i) {
            // Screen i belongs to wait i of the path, which the count check above guarantees.
            const orva::KeyWait& step = *orva::kGuidedPath[i];
            orva::write_file_whole(folder / orva::golden::golden_file(step),
                                   orva::golden::golden_source(step, screens[i]));
        }
        orva::write_file_whole(folder / orva::golden::kTonesFile, orva::tones_table(run.tones));
    } catch (const orva::FatalError& error) {
        std::cerr << "update-golden-screens: the tour failed: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "update-golden-screens: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
