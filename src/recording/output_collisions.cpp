#include "recording/output_collisions.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace orva {
namespace {

namespace fs = std::filesystem;

// The path as the system finds it: absolute, with the links and ".." of the part that exists
// followed as the system follows them. A file keeps its last name as given, since that is the
// entry it is written as (a link there is refused when the file is made); a folder, written
// into, is followed to the end.
fs::path resolved(const fs::path& path, bool folder) {
    std::error_code error;
    fs::path whole = fs::absolute(path, error);
    if (error) whole = path;
    const fs::path name = whole.filename();
    if (!folder && !name.empty() && name != "." && name != "..") {
        const fs::path above = fs::weakly_canonical(whole.parent_path(), error);
        return (error ? whole.parent_path().lexically_normal() : above) / name;
    }
    fs::path followed = fs::weakly_canonical(whole, error);
    if (error) followed = whole.lexically_normal();
    if (!followed.has_filename() && followed.has_relative_path()) followed = followed.parent_path();
    return followed;
}

// The names below `outer` that lead to `inner` when `outer` holds it, or nothing.
std::optional<std::vector<fs::path>> names_below(const fs::path& outer, const fs::path& inner) {
    auto in = inner.begin();
    for (const fs::path& part : outer) {
        if (part.empty()) continue;  // a trailing separator
        if (in == inner.end() || *in != part) return std::nullopt;
        ++in;
    }
    std::vector<fs::path> below(in, inner.end());
    std::erase_if(below, [](const fs::path& part) { return part.empty(); });
    return below;
}

// Whether the run writes a file of this name into its output folder: a key screen (NNNN.bsv from
// 0001, one a key at most) or one of the files written at the end.
bool run_writes(const fs::path& name, std::size_t key_count) {
    constexpr std::array<const char*, 3> kEndFiles = {"final.bsv", "tones.tsv", "commands.txt"};
    const std::string text = name.string();
    if (std::find(kEndFiles.begin(), kEndFiles.end(), text) != kEndFiles.end()) return true;
    const std::string digits = text.size() > 4 ? text.substr(0, text.size() - 4) : "";
    if (text.size() <= 4 || text.compare(text.size() - 4, 4, ".bsv") != 0 || digits.size() > 19 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::size_t number = std::stoull(digits);
    char written[32];
    std::snprintf(written, sizeof written, "%04zu", number);
    return number >= 1 && number <= key_count && digits == written;
}

struct Output {
    std::string option;
    fs::path given;
    fs::path place;  // resolved
};

std::string named(const Output& output) {
    return output.option + " " + output.given.string();
}

}  // namespace

std::string colliding_outputs(const RecordingRequest& request, const fs::path& out,
                              std::size_t key_count) {
    const MessageCatalogue& words = *request.words;
    std::vector<Output> recordings;
    const std::pair<const char*, const std::optional<fs::path>*> asked[] = {
        {"--wav", &request.wav},
        {"--video", &request.video},
        {"--cast", &request.cast},
        {"--captions", &request.captions},
        {"--descriptions", &request.descriptions},
    };
    for (const auto& [option, path] : asked)
        if (*path) recordings.push_back({option, **path, resolved(**path, false)});
    const Output folder{"--out", out, resolved(out, true)};

    for (const Output& recording : recordings) {
        if (const auto below = names_below(folder.place, recording.place)) {
            if (below->empty())
                return words.format("%s and %s are one path", {named(recording), named(folder)});
            if (run_writes(below->front(), key_count)) {
                const std::string recording_name = named(recording);
                const std::string entry = below->front().string();
                const std::string folder_name = named(folder);
                if (below->size() == 1)
                    return words.format("%s is the %s that %s writes",
                                        {recording_name, entry, folder_name});
                return words.format("%s lies inside the %s that %s writes",
                                    {recording_name, entry, folder_name});
            }
        }
        if (const auto below = names_below(recording.place, folder.place); below && !below->empty())
            return words.format("%s lies inside %s", {named(folder), named(recording)});
    }
    for (std::size_t i = 0; i < recordings.size(); ++i) {
        for (std::size_t j = 0; j < recordings.size(); ++j) {
            if (i == j) continue;
            const auto below = names_below(recordings[j].place, recordings[i].place);
            if (!below) continue;
            if (below->empty() && i < j)
                return words.format("%s and %s are one file",
                                    {named(recordings[i]), named(recordings[j])});
            if (!below->empty())
                return words.format("%s lies inside %s",
                                    {named(recordings[i]), named(recordings[j])});
        }
    }
    return {};
}

}  // namespace orva
