// The print command handed to the host's spooler (lp): the file found, the spooler run without a
// shell, and a signal meanwhile passed on to it and all it started.
#include "platform/printing/print_spooler.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/scratch_folder.hpp"

namespace orva {
namespace {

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
