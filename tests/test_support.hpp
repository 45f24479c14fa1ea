#pragma once

// What several C++ tests need alike: a file's bytes, the message of a fatal error, and the
// stand-in cluster screen the propagation windows open over.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "console/console.hpp"
#include "console/errors.hpp"

namespace orva::testing {

// The whole file, byte for byte ("" when it cannot be read).
inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of the fatal error `action` raises, or "" when it raises none.
inline std::string fatal_message(const std::function<void()>& action) {
    try {
        action();
    } catch (const FatalError& error) {
        return error.what();
    }
    return "";
}

// A stand-in cluster screen: 'c' in every cell, grey on blue, kept on page 2 as the cluster
// screen keeps itself before a window opens over it.
inline void draw_stand_in_cluster_screen(Console& console) {
    console.set_view_rows();
    console.set_color(7, 1);
    for (int row = 1; row <= 25; ++row) {
        console.locate(row, 1);
        console.print_text(std::string(80, 'c'));
    }
    console.copy_page(0, 2);
}

}  // namespace orva::testing
