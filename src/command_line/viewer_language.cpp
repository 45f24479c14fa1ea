/*
 * Picks the catalogue in three steps: lang_option_in scans the raw arguments, languages_asked_for
 * turns that result or the environment into an ordered list of names, and catalogue_for walks the
 * list to the first match. The steps share no state, and the environment is read through a
 * callable handed in by the caller.
 */
#include "command_line/viewer_language.hpp"

#include <cstdlib>

namespace orva {
namespace {

// "de_DE.UTF-8@euro" -> "de_DE": the codeset and modifier say nothing of the words.
std::string without_codeset(std::string_view name) {
    return std::string(name.substr(0, name.find_first_of(".@")));
}

const EmbeddedCatalogue* embedded(std::string_view language) {
    for (const EmbeddedCatalogue& catalogue : embedded_catalogues())
        if (catalogue.language == language) return &catalogue;
    return nullptr;
}

}  // namespace

std::string process_environment(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from a null pointer, so an unset variable becomes an empty
    // string, the same as one set to nothing.
    return value == nullptr ? std::string() : std::string(value);
}

std::vector<std::string> languages_asked_for(const std::optional<std::string>& lang_option,
                                             const EnvironmentReader& environment) {
    if (lang_option) return {*lang_option};
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // An empty variable counts as unset: with LC_ALL empty and LANG "fr_FR", the search goes
        // on past LC_ALL.
        locale = environment(name);
        if (!locale.empty()) break;
    }
    // gettext reads LANGUAGE only where a locale other than C is chosen.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return {};
    std::vector<std::string> asked;
    const std::string language_list = environment("LANGUAGE");
    std::string_view list = language_list;
    while (!list.empty()) {
        const auto colon = list.find(':');
        // Empty entries are dropped, so "de::fr" asks for de, then fr.
        if (const auto name = list.substr(0, colon); !name.empty()) asked.emplace_back(name);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    // The locale comes last, as the fallback when no name in LANGUAGE has a catalogue.
    asked.push_back(locale);
    return asked;
}

MessageCatalogue catalogue_for(const std::vector<std::string>& asked) {
    for (const std::string& name : asked) {
        const std::string full = without_codeset(name);
        // English ends the search before any lookup, so "en:de" gives English although German is
        // also listed.
        if (full == "en" || full.starts_with("en_") || full == "C") return {};
        const std::string language = full.substr(0, full.find('_'));
        for (const std::string& candidate : {full, language})
            if (const EmbeddedCatalogue* catalogue = embedded(candidate))
                return MessageCatalogue(catalogue->language, catalogue->mo_file);
    }
    return {};
}

std::optional<std::string> lang_option_in(int argc, const char* const* argv) {
    std::optional<std::string> lang;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--") break;
        if (argument == "--lang" && i + 1 < argc) {
            // Takes the next argument whatever it looks like, so a "--" here is the value and does
            // not end the scan. A later --lang replaces an earlier one.
            lang = argv[++i];
        } else if (argument.starts_with("--lang=")) {
            lang = std::string(argument.substr(7));
        }
    }
    return lang;
}

}  // namespace orva
