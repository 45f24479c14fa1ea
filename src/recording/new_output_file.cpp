#include "recording/new_output_file.hpp"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace orva {
namespace {

// The hidden temporary names in use, for the handler of the signals that end a run: a killed run
// must not leave them behind. A signal handler can reach only static storage, so this one table
// is process-wide; slots are claimed and given back with the signals blocked.
class HiddenTemporaries {
  public:
    static HiddenTemporaries& table() {
        static HiddenTemporaries temporaries;
        return temporaries;
    }

    // The slot holding `path`, or -1 when the table is full (the file is then only removed at
    // an orderly end).
    int claim(const std::filesystem::path& path) {
        const std::string& name = path.native();
        if (name.size() >= PATH_MAX) return -1;
        install_handlers();
        const BlockedSignals blocked;
        for (std::size_t slot = 0; slot < names_.size(); ++slot) {
            if (in_use_[slot]) continue;
            std::memcpy(names_[slot].data(), name.c_str(), name.size() + 1);
            in_use_[slot] = 1;
            return static_cast<int>(slot);
        }
        return -1;
    }

    void give_back(int slot) {
        if (slot < 0) return;
        const BlockedSignals blocked;
        in_use_[static_cast<std::size_t>(slot)] = 0;
    }

  private:
    static constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

    struct BlockedSignals {
        BlockedSignals() {
            sigset_t signals;
            sigemptyset(&signals);
            for (const int signal : kEndingSignals) sigaddset(&signals, signal);
            pthread_sigmask(SIG_BLOCK, &signals, &previous);
        }
        ~BlockedSignals() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
        sigset_t previous{};
    };

    // Removes the temporaries, then ends the process by the signal as it would have ended.
    static void remove_and_end(int signal) {
        HiddenTemporaries& temporaries = table();
        for (std::size_t slot = 0; slot < temporaries.names_.size(); ++slot)
            if (temporaries.in_use_[slot]) ::unlink(temporaries.names_[slot].data());
        ::raise(signal);  // the disposition is the default again, and the signal not deferred
    }

    // Only where the signal would end the process anyway: one ignored (nohup) or handled by the
    // program stays as it is.
    void install_handlers() {
        if (handlers_installed_) return;
        handlers_installed_ = true;
        for (const int signal : kEndingSignals) {
            struct sigaction current {};
            if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
                continue;
            struct sigaction action {};
            action.sa_handler = remove_and_end;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESETHAND | SA_NODEFER;
            sigaction(signal, &action, nullptr);
        }
    }

    std::array<std::array<char, PATH_MAX>, 16> names_{};
    std::array<volatile sig_atomic_t, 16> in_use_{};
    bool handlers_installed_ = false;
};

std::string reason_of(int error) {
    return std::strerror(error);
}

// An existing final path must be a regular file of its own, never a link to somewhere else.
void check_final_path(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return;
        throw OutputError("cannot write " + path.string() + ": " + reason_of(errno));
    }
    if (S_ISLNK(status.st_mode))
        throw OutputError("cannot write " + path.string() + ": it is a symbolic link");
    if (S_ISDIR(status.st_mode))
        throw OutputError("cannot write " + path.string() + ": it is a folder");
    if (!S_ISREG(status.st_mode))
        throw OutputError("cannot write " + path.string() + ": it is not a regular file");
}

}  // namespace

std::filesystem::path NewOutputFile::temporary_name() const {
    std::random_device random;
    std::string name = ".";
    name += path_.filename().string();
    name += ".";
    name += std::to_string(random() % 1'000'000'000u);
    name += ".part";
    return folder_ / name;
}

NewOutputFile::NewOutputFile(std::filesystem::path path) : path_(std::move(path)) {
    if (path_.filename().empty())
        throw OutputError("cannot write " + path_.string() + ": it names a folder");
    check_final_path(path_);
    folder_ = path_.parent_path().empty() ? "." : path_.parent_path();
    // A file without a name, so that a run killed half way leaves nothing at all; it gets its
    // name only when complete.
    // ORVADEMO_NO_UNNAMED_FILES=1 takes the other way, to test it where unnamed files work.
    const char* no_unnamed = std::getenv("ORVADEMO_NO_UNNAMED_FILES");
    if (no_unnamed == nullptr || std::strcmp(no_unnamed, "1") != 0) {
        fd_ = ::open(folder_.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
        if (fd_ >= 0) return;
    } else {
        errno = EOPNOTSUPP;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR)
        throw OutputError("cannot write " + path_.string() + ": " + reason_of(errno));
    // A file system without unnamed files: a hidden temporary name instead.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporary_name();
        // Listed before it exists, so that no moment leaves it unknown to the signal handler.
        HiddenTemporaries::table().give_back(slot_);
        slot_ = HiddenTemporaries::table().claim(temporary_);
        fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
            HiddenTemporaries::table().give_back(slot_);
            throw OutputError("cannot write " + path_.string() + ": " + reason_of(errno));
        }
    }
}

NewOutputFile::~NewOutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    HiddenTemporaries::table().give_back(slot_);
}

void NewOutputFile::fail(std::string_view reason) const {
    throw OutputError("cannot write " + path_.string() + ": " + std::string(reason));
}

void NewOutputFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail(reason_of(written < 0 ? errno : EIO));
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void NewOutputFile::write_at(std::int64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail(reason_of(written < 0 ? errno : EIO));
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
}

void NewOutputFile::commit() {
    if (temporary_.empty()) {
        // The unnamed file gets a hidden name of its own first, then takes the final one.
        const std::string descriptor_path = "/proc/self/fd/" + std::to_string(fd_);
        for (int attempt = 0; temporary_.empty(); ++attempt) {
            const std::filesystem::path name = temporary_name();
            HiddenTemporaries::table().give_back(slot_);
            slot_ = HiddenTemporaries::table().claim(name);
            if (::linkat(AT_FDCWD, descriptor_path.c_str(), AT_FDCWD, name.c_str(),
                         AT_SYMLINK_FOLLOW) == 0) {
                temporary_ = name;
            } else if (errno != EEXIST || attempt > 100) {
                fail(reason_of(errno));
            }
        }
    }
    // A full disk can surface only at close.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(reason_of(errno));
    check_final_path(path_);
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) fail(reason_of(errno));
    committed_ = true;
    HiddenTemporaries::table().give_back(slot_);
    slot_ = -1;
}

}  // namespace orva
