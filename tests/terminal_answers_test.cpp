// What a terminal says when asked at start, taken out of what it sends, keys typed meanwhile kept.
#include "platform/terminal/terminal_answers.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orva {
namespace {

// Each case starts with a fresh TerminalAnswers and checks what one call yields: the return value
// holds the key bytes in their order, the string passed in shrinks to a sequence that has not
// ended yet, and the struct gets the facts.
TEST(TerminalAnswers, AnswersAreTakenOutAndKeysKept) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string keys;
        std::string left;
        // Counts finished device reports, the ones ending in c; a cursor shape or palette string
        // leaves it at 0.
        int device_answers;
        std::optional<int> device_class;
        std::optional<int> cursor_shape;
        bool palette_256;
    };
    // The class is the first number of a report, so ?64;1;2 gives 64. In "a ESC[A ESC[?6c b" only
    // the part with the question mark and the final c goes; the arrow key between the letters
    // stays where it was typed.
    const Case cases[] = {
        {"xterm", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "", "", 1, 64, {}, false},
        {"VTE", "\x1b[?65;1;9c", "", "", 1, 65, {}, false},
        {"tmux", "\x1b[?1;2c", "", "", 1, 1, {}, false},
        {"the Linux console", "\x1b[?6c", "", "", 1, 6, {}, false},
        {"keys around an answer", "a\x1b[A\x1b[?6cb", "a\x1b[Ab", "", 1, 6, {}, false},
        {"the cursor's shape, ST", "\x1bP1$r2 q\x1b\\\x1b[?64c", "", "", 1, 64, 2, false},
        {"the cursor's shape, BEL", "\x1bP1$r4 q\x07", "", "", 0, {}, 4, false},
        {"no shape known", "\x1bP0$r\x1b\\", "", "", 0, {}, {}, false},
        {"palette entry 255", "\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\", "", "", 0, {}, {}, true},
        {"rxvt-unicode's lone ESC after a string",
         "\x1b]4;255;rgb:eeee/eeee/eeee\x1b\x1b[?1;2c",
         "",
         "",
         1,
         1,
         {},
         true},
        {"another palette entry", "\x1b]4;12;rgb:0000/0000/ffff\x07", "", "", 0, {}, {}, false},
        {"an answer still arriving", "x\x1b[?64;1", "x", "\x1b[?64;1", 0, {}, {}, false},
        {"a string still arriving", "\x1bP1$r2", "", "\x1bP1$r2", 0, {}, {}, false},
        {"a lone ESC at the end", "q\x1b", "q", "\x1b", 0, {}, {}, false},
        {"other CSI with ? is a key's business", "\x1b[?1h", "\x1b[?1h", "", 0, {}, {}, false},
    };
    for (const Case& c : cases) {
        TerminalAnswers answers;
        // The cases are const and take_answers cuts its argument down, so it works on a copy.
        std::string bytes = c.bytes;
        EXPECT_EQ(take_answers(bytes, answers), c.keys) << c.what;
        EXPECT_EQ(bytes, c.left) << c.what;
        EXPECT_EQ(answers.device_answers, c.device_answers) << c.what;
        EXPECT_EQ(answers.device_class, c.device_class) << c.what;
        EXPECT_EQ(answers.cursor_shape, c.cursor_shape) << c.what;
        EXPECT_EQ(answers.palette_256, c.palette_256) << c.what;
    }
}

// The unfinished start stays in the string and the next read must be appended to that same string.
// Here ?6 and 4;22c join to class 64; judged too early, the first piece could pass for class 6.
TEST(TerminalAnswers, AnAnswerSplitAcrossReadsIsTakenWhole) {
    TerminalAnswers answers;
    std::string bytes = "\x1b[?6";
    EXPECT_EQ(take_answers(bytes, answers), "");
    bytes += "4;22c";
    EXPECT_EQ(take_answers(bytes, answers), "");
    EXPECT_EQ(answers.device_class, 64);
    EXPECT_TRUE(bytes.empty());
}

// A family name counts alone or with a suffix after a dash or dot, as in xterm-color and
// screen.linux. A bare prefix is not enough, so xtermish fails, as does an empty name.
TEST(TerminalAnswers, FamiliesWithSixteenColours) {
    for (const char* term : {"xterm", "xterm-color", "screen", "screen.linux", "tmux", "linux",
                             "putty", "rxvt-unicode", "st", "alacritty", "foot", "konsole"})
        EXPECT_TRUE(names_sixteen_colour_family(term)) << term;
    for (const char* term : {"vt100", "vt220", "ansi", "dumb", "xtermish", "sun", ""})
        EXPECT_FALSE(names_sixteen_colour_family(term)) << term;
}

}  // namespace
}  // namespace orva
