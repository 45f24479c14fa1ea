// Key names and key scripts as --keys and the page's type() give them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "platform/headless/headless_platform.hpp"

namespace orva {
namespace {

std::vector<std::string> script_keys(std::string_view script) {
    std::vector<std::string> keys;
    // Each key becomes one string, with "ahead:" in front when its flag is set, so that key and
    // flag are compared together.
    for (const ScriptedKey& key : parse_key_script(script))
        keys.push_back((key.ahead ? "ahead:" : "") + key.key);
    return keys;
}

TEST(KeyNames, NamesGoByAnyCaseAndSingleLettersKeepTheirs) {
    const struct {
        const char* name;
        std::string key;
    } cases[] = {
        {"SPACE", " "},
        {"space", " "},
        {"Space", " "},
        {"esc", "\x1b"},
        {"Enter", "\r"},
        {"f1", extended_key(scan::kF1)},
        {"F12", extended_key(scan::kF12)},
        {"pgdn", extended_key(scan::kPageDown)},
        {"alt-x", extended_key(45)},
        {"Alt-X", extended_key(45)},
        {"comma", ","},
        {"a", "a"},
        {"A", "A"},
        {"e", "e"},
    };
    for (const auto& c : cases) EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
    // A name must match in full: a shortened or lengthened one gives no value, nor does F13 or
    // ALT-1. A leading blank is not skipped here; parse_key_script does that for the items of a
    // script.
    for (const char* bad : {"", "SPAC", "F13", "f0", "ALT-1", "ESCAPE", " ESC"})
        EXPECT_EQ(key_from_name(bad), std::nullopt) << bad;
}

TEST(KeyScripts, BlanksAfterCommasSpaceTheScriptOut) {
    EXPECT_EQ(script_keys("a, b,  ESC"), (std::vector<std::string>{"a", "b", "\x1b"}));
    EXPECT_EQ(script_keys("a, ahead:space, Ahead:X"),
              (std::vector<std::string>{"a", "ahead: ", "ahead:X"}));
    // Nothing but the blank stands between the two commas, so it is read as the key and not
    // skipped as spacing.
    EXPECT_EQ(script_keys("a, ,b"), (std::vector<std::string>{"a", " ", "b"}))
        << "a lone blank is still the space key";
    EXPECT_EQ(script_keys("q,w,ENTER,ahead:F1,ALT-X,COMMA"),
              (std::vector<std::string>{"q", "w", "\r", "ahead:" + extended_key(scan::kF1),
                                        extended_key(45), ","}));
    // In turn: nothing after the last comma, a blank before a comma, an empty item and an unknown
    // name.
    for (const char* bad : {"a,", "a,b ,c", "a,,b", "a,NOPE"})
        EXPECT_THROW(parse_key_script(bad), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace orva
