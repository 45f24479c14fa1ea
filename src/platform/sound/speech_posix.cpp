#include "platform/sound/speech.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "console/regular_file.hpp"

extern char** environ;

namespace orva {

namespace {

// Releases what posix_spawn needs on every way out.
class SpawnSetup {
  public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

struct Pipe {
    FileDescriptor read_end, write_end;
};

// The text's way to the synthesiser: a socket, so that a synthesiser gone early makes the write
// fail instead of raising SIGPIPE in the program.
Pipe make_text_channel() {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        throw std::runtime_error(std::string("cannot start ") + std::string(kSpeechProgram) + ": " +
                                 std::strerror(errno));
    shutdown(ends[0], SHUT_WR);
    shutdown(ends[1], SHUT_RD);
    return {FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

Pipe make_pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot start ") + std::string(kSpeechProgram) + ": " +
                                 std::strerror(errno));
    return {FileDescriptor(ends[0]), FileDescriptor(ends[1])};
}

// Starts the synthesiser in a process group of its own with the default signal handling, its
// standard input from `input`, its output to `output` (or nowhere), its messages nowhere: it never
// writes on the terminal. `to_stdout` asks it for a WAV file on its output instead of sound.
// Returns the child, or the error posix_spawn gave.
pid_t spawn_synthesiser(int input, int output, bool to_stdout, std::string_view voice_name,
                        int& error) {
    SpawnSetup setup;
    posix_spawn_file_actions_adddup2(&setup.actions, input, STDIN_FILENO);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&setup.actions, output, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigfillset(&defaults);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setpgroup(&setup.attributes, 0);
    posix_spawnattr_setflags(
        &setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    std::string program(kSpeechProgram), voice_option = "-v", voice(voice_name), rate_option = "-s",
                                         rate(kSpeechWordsPerMinute), stdout_option = "--stdout";
    std::vector<char*> arguments = {program.data(), voice_option.data(), voice.data(),
                                    rate_option.data(), rate.data()};
    if (to_stdout) arguments.push_back(stdout_option.data());
    arguments.push_back(nullptr);
    pid_t child = -1;
    error = posix_spawnp(&child, program.c_str(), &setup.actions, &setup.attributes,
                         arguments.data(), environ);
    return error == 0 ? child : -1;
}

// Sends all of `text` down a text channel; false where the reader is gone.
bool send_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

int wait_for(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

std::optional<std::string> find_speech_program() {
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/bin:/bin";
    while (true) {
        const std::size_t colon = folders.find(':');
        // An empty entry of PATH is the current folder.
        const std::string_view folder =
            colon == 0 || folders.empty() ? "." : folders.substr(0, colon);
        std::string candidate;
        candidate.append(folder).append("/").append(kSpeechProgram);
        struct stat status {};
        if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos) return std::nullopt;
        folders.remove_prefix(colon + 1);
    }
}

std::vector<float> synthesize_speech(std::string_view text, int sample_rate,
                                     std::string_view voice) {
    if (!find_speech_program()) throw std::runtime_error(speech_program_missing_text());
    Pipe input = make_text_channel(), output = make_pipe();
    int error = 0;
    const pid_t child =
        spawn_synthesiser(input.read_end.get(), output.write_end.get(), true, voice, error);
    input.read_end = FileDescriptor();
    output.write_end = FileDescriptor();
    if (child < 0)
        throw std::runtime_error(std::string("cannot start ") + std::string(kSpeechProgram) + ": " +
                                 std::strerror(error));
    // A description is far shorter than a pipe holds, so it goes in whole before the sound is read.
    const bool written = send_all(input.write_end.get(), std::string(text) + "\n");
    input.write_end = FileDescriptor();
    std::string wav;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(output.read_end.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        wav.append(buffer, static_cast<std::size_t>(count));
    }
    const int status = wait_for(child);
    if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(kSpeechProgram) + " failed to speak a description");
    SpeechSamples speech = read_speech_wav(wav);
    return resample(speech.samples, speech.sample_rate, sample_rate);
}

SpokenText::SpokenText(std::string_view text, std::string_view voice) {
    if (!find_speech_program()) return;
    Pipe input;
    try {
        input = make_text_channel();
    } catch (const std::runtime_error&) {
        return;
    }
    int error = 0;
    child_ = spawn_synthesiser(input.read_end.get(), -1, false, voice, error);
    input.read_end = FileDescriptor();
    if (child_ < 0) return;
    // The text fits in the socket's buffer, so the send never waits on the synthesiser; one that
    // is gone already just says nothing.
    const int flags = fcntl(input.write_end.get(), F_GETFL);
    if (flags >= 0) fcntl(input.write_end.get(), F_SETFL, flags | O_NONBLOCK);
    send_all(input.write_end.get(), std::string(text) + "\n");
    input.write_end = FileDescriptor();
    collector_ = std::thread([this] { collect(); });
}

// Waits for the synthesiser to end without collecting it, so that its process id stays its own
// while the destructor may still signal it; then collects it.
void SpokenText::collect() {
    siginfo_t info{};
    while (waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
    const std::lock_guard lock(mutex_);
    wait_for(child_);
    collected_ = true;
}

bool SpokenText::ended() {
    const std::lock_guard lock(mutex_);
    return child_ < 0 || collected_;
}

SpokenText::~SpokenText() {
    if (child_ < 0) return;
    {
        const std::lock_guard lock(mutex_);
        if (!collected_) kill(-child_, SIGKILL);
    }
    collector_.join();
}

}  // namespace orva
