// The key-script parser (--keys, and the page's type()): a script is taken only when every token
// between its commas, past its leading blanks and an "ahead:", names a key; then each key is one
// character or NUL and a scan code, the same script with its names in another case gives the same
// keys, and the keys written back by name parse to themselves.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "console/letter_case.hpp"
#include "platform/headless/headless_platform.hpp"

namespace {

// Every name the scripts know for an extended or named key, by the key.
const std::map<std::string, std::string>& name_of_key() {
    static const std::map<std::string, std::string> names = [] {
        std::map<std::string, std::string> by_key;
        std::vector<std::string> all = {"ESC",  "ENTER", "SPACE", "TAB",   "BKSP", "COMMA",
                                        "UP",   "DOWN",  "LEFT",  "RIGHT", "PGUP", "PGDN",
                                        "HOME", "END",   "INS",   "DEL"};
        for (int number = 1; number <= 12; ++number) all.push_back("F" + std::to_string(number));
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            all.push_back(std::string("ALT-") + letter);
        for (const std::string& name : all) by_key.emplace(orva::key_from_name(name).value(), name);
        return by_key;
    }();
    return names;
}

std::string written_back(const std::vector<orva::ScriptedKey>& keys) {
    std::string script;
    for (const orva::ScriptedKey& key : keys) {
        if (!script.empty()) script += ',';
        if (key.ahead) script += "ahead:";
        const auto named = name_of_key().find(key.key);
        if (key.key.size() == 1 && key.key != ",")
            script += key.key;
        else if (named != name_of_key().end())
            script += named->second;
        else
            std::abort();  // a key no name gives
    }
    return script;
}

// Each token of more than one character in the other letter case: names are taken in any case,
// single characters are keys of their own.
std::string names_in_other_case(std::string_view script) {
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = script.find(',', start);
        std::string token(script.substr(start, comma == script.npos ? script.npos : comma - start));
        std::size_t first = 0;
        while (token.size() - first > 1 && token[first] == ' ') ++first;
        const auto flip = [&token](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i) {
                const auto c = static_cast<unsigned char>(token[i]);
                token[i] = static_cast<char>(std::islower(c) ? std::toupper(c) : std::tolower(c));
            }
        };
        if (token.size() - first > 6 &&
            orva::same_ignoring_case(token.substr(first, 6), "ahead:")) {
            flip(first, first + 6);
            first += 6;
        }
        if (token.size() - first > 1) flip(first, token.size());
        out += token;
        if (comma == script.npos) break;
        out += ',';
        start = comma + 1;
    }
    return out;
}

bool same(const std::vector<orva::ScriptedKey>& a, const std::vector<orva::ScriptedKey>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].ahead != b[i].ahead) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::vector<orva::ScriptedKey> keys;
    bool taken = true;
    try {
        keys = orva::parse_key_script(script);
    } catch (const std::invalid_argument&) {
        taken = false;
    }
    bool other_case_taken = true;
    std::vector<orva::ScriptedKey> other_case_keys;
    try {
        other_case_keys = orva::parse_key_script(names_in_other_case(script));
    } catch (const std::invalid_argument&) {
        other_case_taken = false;
    }
    if (other_case_taken != taken) std::abort();
    if (!taken) return 0;
    if (!same(keys, other_case_keys)) std::abort();
    const std::size_t commas =
        static_cast<std::size_t>(std::count(script.begin(), script.end(), ','));
    if (keys.size() != (script.empty() ? 0 : commas + 1)) std::abort();
    for (const orva::ScriptedKey& key : keys)
        if (key.key.empty() || key.key.size() > 2 || (key.key.size() == 2 && key.key[0] != '\0'))
            std::abort();
    if (!same(orva::parse_key_script(written_back(keys)), keys)) std::abort();
    return 0;
}
