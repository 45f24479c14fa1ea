#pragma once

#include <span>
#include <string_view>

#include "console/message_catalogue.hpp"
#include "console/platform.hpp"

namespace orva {

// What a key does at one of the tour's key waits, as the viewer's status says it ("M shows the
// chart", "any key goes on", "ESC ends").
struct WaitKey {
    // In the replay's key syntax ("M", "ESC", "ENTER"); empty: every key no other entry names.
    std::string_view key;
    std::string_view does;
    bool ends_tour = false;
};

// One place where the tour waits for a key (the console's KeyWait, which the console only hands
// on to the platform), given to the console at the wait: what it shows
// (the golden screen's name and the page's address #p=<label>), its chapter, the key the guided
// path presses there (and auto mode, and a tap), and what the keys do. A key that no entry takes
// is swallowed: the tour waits on at the same place.
struct KeyWait {
    std::string_view label;
    int chapter;
    std::string_view path_key;  // in the replay's key syntax
    std::span<const WaitKey> keys;
    bool ends_auto = false;  // auto mode ends here instead of pressing the path key
};

// The entry of the wait's keys that `key` (as the program reads it) comes under, or null for a
// key the wait swallows. A letter is taken in either case, as the windows compare it.
const WaitKey* key_entry(const KeyWait& wait, std::string_view key);

// Whether `key` does at the wait what the path's key does, so that it leads where the path goes.
bool goes_along_path(const KeyWait& wait, std::string_view key);

// The keys of the plain waits.
inline constexpr WaitKey kAnyKeyGoesOnEscEnds[] = {{{}, to_translate("goes on")},
                                                   {"ESC", to_translate("ends"), true}};
inline constexpr WaitKey kAnyKeyGoesOn[] = {{{}, to_translate("goes on")}};

}  // namespace orva
