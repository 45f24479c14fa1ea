#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "recording/recordings.hpp"

namespace orva {

// Why the outputs of one replay would overwrite each other, or empty when none would: two
// recordings on one file, a recording on the output folder `out` or on a file the run writes
// there (NNNN.bsv for up to `key_count` keys, final.bsv, tones.tsv, commands.txt), or an output
// inside another (a folder that a file would replace). The paths are compared as the system
// resolves them (absolute, ".." and links in their folders followed), before anything exists;
// the message names both outputs by their options, on one line.
std::string colliding_outputs(const RecordingRequest& request, const std::filesystem::path& out,
                              std::size_t key_count);

}  // namespace orva
