#pragma once

// The language the programs speak to the viewer in: `--lang CODE`, else the environment as
// gettext reads it (LANGUAGE, then LC_ALL, LC_MESSAGES, LANG), among the catalogues built into
// the programs; English where none of them is there.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/message_catalogue.hpp"

namespace orva {

// A catalogue compiled at build time from po/LANGUAGE.po.
struct EmbeddedCatalogue {
    std::string_view language;
    std::span<const std::uint8_t> mo_file;
};
std::span<const EmbeddedCatalogue> embedded_catalogues();

// Reads an environment variable; empty where it is not set.
using EnvironmentReader = std::function<std::string(const char*)>;
std::string process_environment(const char* name);

// The languages asked for, most wanted first, in gettext's order: `--lang` alone where it is
// given; else none where the messages' locale (LC_ALL, else LC_MESSAGES, else LANG) is unset, C or
// POSIX; else LANGUAGE's list where it is set, and the locale itself.
std::vector<std::string> languages_asked_for(const std::optional<std::string>& lang_option,
                                             const EnvironmentReader& environment);

// The first of `asked` that has a catalogue (a name with a territory, "de_AT.UTF-8", falls back to
// its language, "de"), else English. Nothing is said of a language there is no catalogue for.
MessageCatalogue catalogue_for(const std::vector<std::string>& asked);

// The value of --lang in the arguments, read before the command line is parsed, so that the help
// and the messages of the parse itself are in the language asked for.
std::optional<std::string> lang_option_in(int argc, const char* const* argv);

}  // namespace orva
