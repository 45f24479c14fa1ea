// Terminal input to the program's keys, and the print command handed to the host's spooler.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "platform/terminal/print_spooler.hpp"
#include "platform/terminal/terminal_keys.hpp"
#include "tests/scratch_folder.hpp"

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

class PrintCommand : public ::testing::Test {
  protected:
    void SetUp() override { std::ofstream(folder_ / "Register.Doc") << "order form\n"; }

    testing::ScratchFolder folder_{"print"};
    const std::filesystem::path& directory_ = folder_.path();
    const FileFolders folders_{{directory_}, directory_};
};

TEST_F(PrintCommand, FindsTheFileRegardlessOfCaseAndHandsItOver) {
    std::vector<std::filesystem::path> spooled;
    const Spooler spool = [&](const std::filesystem::path& file) {
        spooled.push_back(file);
        return SpoolOutcome{};
    };
    EXPECT_EQ(run_print_command("PRINT REGISTER.DOC", folders_, spool), "");
    ASSERT_EQ(spooled.size(), 1u);
    EXPECT_EQ(spooled[0].filename(), "Register.Doc");

    struct Case {
        const char* command_line;
        const char* notice_part;
    };
    for (const Case& c :
         {Case{"PRINT missing.doc", "no file missing.doc"}, Case{"DIR", "not available"},
          Case{"PRINT a b", "not available"}, Case{"PRINT ../etc/passwd", "no file"}}) {
        EXPECT_NE(run_print_command(c.command_line, folders_, spool).find(c.notice_part),
                  std::string::npos)
            << c.command_line;
    }
    EXPECT_EQ(spooled.size(), 1u);
    EXPECT_EQ(print_command_file("  print   x.doc "), "x.doc");

    const Spooler absent = [](const std::filesystem::path&) {
        return SpoolOutcome{SpoolResult::kNoSpooler, 0};
    };
    EXPECT_EQ(run_print_command("PRINT register.doc", folders_, absent),
              "Nothing printed: this system has no print spooler (lp).");
}

// The real spawn, with a stand-in lp on PATH that records how it was called.
TEST_F(PrintCommand, SpoolerRunsWithoutAShellAndReadsNothingFromTheTerminal) {
    const auto bin = directory_ / "bin";
    std::filesystem::create_directories(bin);
    const auto record = directory_ / "lp-called";
    {
        std::ofstream lp(bin / "lp");
        lp << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done >'" << record.string()
           << "'\ncat >>'" << record.string() << "'\nexit 0\n";
    }
    std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
    const std::string saved_path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", bin.c_str(), 1);
    const auto queued = spool_file(directory_ / "Register.Doc");
    setenv("PATH", (directory_ / "none").c_str(), 1);
    const auto missing = spool_file(directory_ / "Register.Doc");
    // An lp that cannot be run (no one may execute it, root included) was not started at all.
    const auto locked = directory_ / "locked";
    std::filesystem::create_directories(locked);
    std::ofstream(locked / "lp") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(locked / "lp", std::filesystem::perms::owner_read);
    setenv("PATH", locked.c_str(), 1);
    const auto not_started = spool_file(directory_ / "Register.Doc");
    setenv("PATH", saved_path.c_str(), 1);
    EXPECT_EQ(not_started.result, SpoolResult::kNotStarted);
    EXPECT_EQ(run_print_command("PRINT register.doc", folders_,
                                [&](const std::filesystem::path&) { return not_started; }),
              "Nothing printed: could not start the print spooler (lp): Permission denied.");

    EXPECT_EQ(queued.result, SpoolResult::kQueued);
    std::ifstream in(record);
    std::string argument;
    std::vector<std::string> arguments;
    while (std::getline(in, argument)) arguments.push_back(argument);
    EXPECT_EQ(arguments, (std::vector<std::string>{"--", (directory_ / "Register.Doc").string()}));
    EXPECT_EQ(missing.result, SpoolResult::kNoSpooler);
}

// Whether `pid` runs (a killed process may stay a zombie while nothing collects it); a process
// killed a moment ago is given a second to go.
bool process_lives(pid_t pid) {
    for (int look = 0; look < 100; ++look) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return false;
        const auto state = line.find(") ");
        if (state == std::string::npos || line[state + 2] == 'Z' || line[state + 2] == 'X')
            return false;
        usleep(10'000);
    }
    return true;
}

// A signal while the spooler runs: passed on to it, and a spooler that does not end in its grace
// time is killed with what it started. The stand-in lp tells the wait it is ready through a FIFO.
TEST_F(PrintCommand, ASignalWhileTheSpoolerRunsEndsItAndItsChildren) {
    const auto bin = directory_ / "bin";
    std::filesystem::create_directories(bin);
    const auto ready = directory_ / "ready";
    ASSERT_EQ(mkfifo(ready.c_str(), 0600), 0);
    const int ready_fd = open(ready.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(ready_fd, 0);
    // The stand-in lp notes its process id and that of a child it started, then says it is ready.
    const std::string started_child = "sleep 600 &\necho $$ $! >children\necho ready >ready\n";
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::optional<int>> signals;  // what each wake-up takes, in turn
        SpoolResult result;
    };
    const std::vector<Case> cases = {
        {"an lp that ignores every signal",
         "trap '' INT TERM HUP QUIT TSTP\n" + started_child + "while :; do wait; done\n",
         {SIGTERM},
         SpoolResult::kInterrupted},
        {"an lp that ends on the signal",
         started_child + "wait\n",
         {SIGHUP},
         SpoolResult::kInterrupted},
        {"a wake-up that is no ending signal",
         "trap 'exit 0' WINCH\necho $$ >children\necho ready >ready\n"
         "while :; do sleep 0.01; done\n",
         {std::nullopt},
         SpoolResult::kQueued},
    };
    const std::string saved_path = getenv("PATH") ? getenv("PATH") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto children = directory_ / "children";
        {
            std::ofstream lp(bin / "lp");
            lp << "#!/bin/sh\ncd '" << directory_.string() << "'\n" << c.script;
        }
        std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
        std::size_t taken = 0;
        SpoolWatch watch{ready_fd,
                         [&]() -> std::optional<int> {
                             char bytes[64];
                             while (read(ready_fd, bytes, sizeof bytes) > 0) {
                             }
                             std::ifstream in(children);
                             pid_t shell = 0;
                             in >> shell;
                             const std::optional<int> taken_now =
                                 taken < c.signals.size() ? c.signals[taken] : std::nullopt;
                             ++taken;
                             // A wake-up that ends nothing: the stand-in ends on its own.
                             if (!taken_now) kill(shell, SIGWINCH);
                             return taken_now;
                         },
                         100'000};
        setenv("PATH", (bin.string() + ":" + saved_path).c_str(), 1);
        const SpoolOutcome outcome = spool_file(directory_ / "Register.Doc", watch);
        setenv("PATH", saved_path.c_str(), 1);

        EXPECT_EQ(outcome.result, c.result);
        if (c.result == SpoolResult::kInterrupted) {
            EXPECT_EQ(outcome.signal_number, *c.signals.front());
            std::ifstream in(children);
            pid_t shell = 0, sleeper = 0;
            ASSERT_TRUE(in >> shell >> sleeper);
            EXPECT_FALSE(process_lives(shell)) << "the spooler is gone";
            EXPECT_FALSE(process_lives(sleeper)) << "and so is what it started";
        }
    }
    close(ready_fd);
}

}  // namespace
}  // namespace orva
