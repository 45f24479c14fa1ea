// Terminal input to the program's keys.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "platform/terminal/terminal_keys.hpp"

namespace orva {
namespace {

std::vector<std::string> decode_all(std::string_view bytes, Micros fed_at, Micros read_at) {
    TerminalKeyDecoder decoder;
    decoder.feed(bytes, fed_at);
    std::vector<std::string> keys;
    while (auto key = decoder.next(read_at)) keys.push_back(*key);
    return keys;
}

std::string ext(std::uint8_t scan_code) {
    return extended_key(scan_code);
}

struct KeyCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;
};

TEST(TerminalKeyDecoder, SequencesOfCommonTerminalsGiveTheirPcKeys) {
    const std::vector<KeyCase> cases = {
        {"letter", "a", {"a"}},
        {"Enter as CR and as LF", "\r\n", {"\r", "\r"}},
        {"Backspace as DEL", "\x7f", {"\b"}},
        {"UTF-8 character with a code-page-437 glyph", "\xc3\xa9", {"\x82"}},
        {"UTF-8 character without one", "\xe2\x82\xac", {}},
        {"xterm arrows, normal and application mode",
         "\x1b[A\x1bOB\x1b[C\x1bOD",
         {ext(72), ext(80), ext(77), ext(75)}},
        {"Home End", "\x1b[H\x1b[F\x1b[1~\x1b[4~", {ext(71), ext(79), ext(71), ext(79)}},
        {"Insert Delete PgUp PgDn",
         "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
         {ext(82), ext(83), ext(73), ext(81)}},
        {"F1..F4 (SS3)", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
        {"F5 F10 F11 F12",
         "\x1b[15~\x1b[21~\x1b[23~\x1b[24~",
         {ext(63), ext(68), ext(133), ext(134)}},
        {"Linux console F1 F5", "\x1b[[A\x1b[[E", {ext(59), ext(63)}},
        {"Shift-F1 Ctrl-F5 Alt-F12", "\x1b[1;2P\x1b[15;5~\x1b[24;3~", {ext(84), ext(98), ext(140)}},
        {"Ctrl-Left Alt-Up", "\x1b[1;5D\x1b[1;3A", {ext(115), ext(152)}},
        {"Alt-letters", "\x1bx\x1bQ", {*alt_key('x'), *alt_key('q')}},
        {"Shift-Tab", "\x1b[Z", {ext(15)}},
        {"unknown sequence is swallowed whole", "\x1b[200~z", {"z"}},
        {"keypad in application mode", "\x1bOM\x1bOq", {"\r", "1"}},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(decode_all(c.bytes, 0, 0), c.keys) << c.name;
    }
}

TEST(TerminalKeyDecoder, LoneEscWaitsBrieflyThenCountsAsEsc) {
    TerminalKeyDecoder decoder;
    decoder.feed("\x1b", 1'000'000);
    EXPECT_EQ(decoder.next(1'000'000), std::nullopt);  // could be the start of a sequence
    ASSERT_TRUE(decoder.wake_time());
    EXPECT_LE(*decoder.wake_time() - 1'000'000, 50'000);
    EXPECT_EQ(decoder.next(*decoder.wake_time()), std::string(1, kEscKey));
    EXPECT_EQ(decoder.wake_time(), std::nullopt);

    // The rest of a sequence arriving in time joins it; ESC ESC is two ESCs.
    decoder.feed("\x1b[", 2'000'000);
    decoder.feed("A", 2'010'000);
    EXPECT_EQ(decoder.next(2'010'000), ext(72));
    EXPECT_EQ(decode_all("\x1b\x1b", 0, 0), (std::vector<std::string>{"\x1b"}));
    EXPECT_EQ(decode_all("\x1b\x1b", 0, 100'000), (std::vector<std::string>{"\x1b", "\x1b"}));
    // ESC O with nothing after it is Alt-O once the wait is over.
    EXPECT_EQ(decode_all("\x1bO", 0, 100'000), (std::vector<std::string>{*alt_key('O')}));

    // A lone ESC that nobody asked for in time (the program sleeping through a tone) stays ESC
    // when the next key comes: it is never joined to it as Alt-key or a sequence.
    for (const char* later : {"p", "[A", "O"}) {
        TerminalKeyDecoder waited;
        waited.feed("\x1b", 3'000'000);
        waited.feed(later, 3'300'000);
        std::vector<std::string> keys;
        while (auto key = waited.next(3'400'000)) keys.push_back(*key);
        ASSERT_FALSE(keys.empty()) << later;
        EXPECT_EQ(keys.front(), std::string(1, kEscKey)) << later;
        EXPECT_EQ(keys.size(), std::string_view(later).size() + 1) << later;
    }
}

}  // namespace
}  // namespace orva
