/*
 * Matches a pressed key to a wait's entries and compares it with the path key's entry.
 */
#include "tour/key_wait.hpp"

#include <optional>
#include <string>

#include "console/keys.hpp"
#include "console/letter_case.hpp"

namespace orva {
namespace {

bool names(std::string_view name, std::string_view key) {
    const std::optional<std::string> named = key_from_name(name);
    if (!named) return false;
    if (named->size() == 1 && key.size() == 1) return same_ignoring_case(*named, key);
    return *named == key;
}

}  // namespace

const WaitKey* key_entry(const KeyWait& wait, std::string_view key) {
    const WaitKey* any_other = nullptr;
    for (const WaitKey& entry : wait.keys) {
        if (entry.key.empty()) {
            // Only remembered, because a later entry may name the key: ESC passes the leading
            // empty entry of kAnyKeyGoesOnEscEnds.
            any_other = &entry;
        } else if (names(entry.key, key)) {
            return &entry;
        }
    }
    return any_other;
}

bool goes_along_path(const KeyWait& wait, std::string_view key) {
    const std::optional<std::string> path_key = key_from_name(wait.path_key);
    const WaitKey* entry = key_entry(wait, key);
    // Comparing entries lets any key match under a shared catch-all; the null test keeps two
    // swallowed keys from counting as equal.
    return entry && path_key && entry == key_entry(wait, *path_key);
}

}  // namespace orva
