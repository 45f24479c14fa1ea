#pragma once

// What the benchmarks of whole programs share: a program run to its end with stdin and stderr on
// /dev/null, timed, with its peak memory; a program started and stopped around a measurement;
// what a running program has cost so far, in wakeups and CPU.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host_clock.hpp"

namespace orva::bench {

struct ProgramRun {
    int exit_status = -1;  // -1 when it did not exit
    double seconds = 0;
    long peak_kib = 0;
};

inline ProgramRun run_program(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto began = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + arguments[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        throw std::runtime_error("lost " + arguments[0]);
    ProgramRun run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peak_kib = usage.ru_maxrss;
    return run;
}

// In a child process: becomes `arguments` (found as the shell finds a program) in `folder`, or
// where it is; status 127 when it cannot.
[[noreturn]] inline void become_program(const std::vector<std::string>& arguments,
                                        const char* folder = nullptr) {
    if (folder && chdir(folder) != 0) _exit(127);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// Starts `arguments` in `folder` (or here) with the caller's streams, and leaves it running.
inline pid_t start_program(const std::vector<std::string>& arguments,
                           const char* folder = nullptr) {
    const pid_t pid = fork();
    if (pid < 0) std::abort();
    if (pid == 0) become_program(arguments, folder);
    return pid;
}

// Ends a program started so (if it was), and waits for it.
inline void stop_program(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// What a running program has cost so far: the context switches of all its threads (each a
// wakeup) and its CPU time in microseconds.
struct ProcessUsage {
    long switches = 0;
    Micros cpu = 0;
};

inline ProcessUsage process_usage(pid_t pid) {
    ProcessUsage usage;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            std::ifstream status(tasks + "/" + entry->d_name + "/status");
            for (std::string line; std::getline(status, line);) {
                if (line.starts_with("voluntary_ctxt_switches:") ||
                    line.starts_with("nonvoluntary_ctxt_switches:"))
                    usage.switches += std::stol(line.substr(line.find(':') + 1));
            }
        }
        closedir(dir);
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stol(field);
        if (i == 15) system = std::stol(field);
    }
    usage.cpu = (user + system) * 1'000'000 / sysconf(_SC_CLK_TCK);
    return usage;
}

// What a program cost between two readings `seconds` apart: wakeups a second, and CPU as a
// percentage of one core.
struct UsageRate {
    double wakeups_per_s = 0;
    double cpu_percent = 0;
};

inline UsageRate usage_rate(const ProcessUsage& before, const ProcessUsage& after, double seconds) {
    return {static_cast<double>(after.switches - before.switches) / seconds,
            100.0 * static_cast<double>(after.cpu - before.cpu) / 1e6 / seconds};
}

}  // namespace orva::bench
