/*
 * Carries out the portable file calls on Linux, mostly as single system calls whose result and
 * errno pass straight to the caller. A file can be made under its name at once, or made unnamed in
 * a folder, written, and then linked to a name when complete. Errno must be read before another
 * call can change it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "console/portable_files.hpp"

namespace orva {

int open_for_reading(const std::filesystem::path& path) {
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging; it stays set on the
    // descriptor until allow_blocking clears it.
    return ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
}

int create_new_file(const std::filesystem::path& path) {
    // O_EXCL makes the check and the creation one step, so two processes cannot both create the
    // name. The umask narrows 0666.
    return ::open(path.c_str(),
                  O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
}

int open_unnamed_file(const std::filesystem::path& folder) {
    // The file vanishes when its last descriptor closes, unless name_unnamed_file has linked it
    // first.
    return ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
}

int open_null_device() {
    return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
}

int name_unnamed_file(int fd, const std::filesystem::path& path) {
    const std::string descriptor_path = "/proc/self/fd/" + std::to_string(fd);
    // The /proc entry is a symbolic link to the open file; without AT_SYMLINK_FOLLOW the link
    // itself would be the source, not the file.
    return ::linkat(AT_FDCWD, descriptor_path.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

void allow_blocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    // Writes back the flags just read, so that only O_NONBLOCK changes.
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

bool path_kind(const std::filesystem::path& path, PathKind& kind) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        // Set for every failure, so the kind counts only when the result is true.
        kind = PathKind::kMissing;
        return errno == ENOENT;
    }
    kind = S_ISREG(status.st_mode)   ? PathKind::kRegular
           : S_ISDIR(status.st_mode) ? PathKind::kFolder
           : S_ISLNK(status.st_mode) ? PathKind::kLink
                                     : PathKind::kOther;
    return true;
}

int make_private_folder(const std::filesystem::path& folder) {
    return ::mkdir(folder.c_str(), 0700);
}

int replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Works only within one file system; across two it fails with EXDEV.
    return ::rename(from.c_str(), to.c_str());
}

int remove_file(const std::filesystem::path& path) {
    return ::unlink(path.c_str());
}

bool may_create_files_in(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), W_OK) == 0;
}

std::int64_t write_at_offset(int fd, const void* bytes, std::size_t size, std::int64_t offset) {
    // May write fewer bytes than asked, so the caller has to compare the count.
    return ::pwrite(fd, bytes, size, static_cast<off_t>(offset));
}

std::int64_t read_at_offset(int fd, void* bytes, std::size_t size, std::int64_t offset) {
    return ::pread(fd, bytes, size, static_cast<off_t>(offset));
}

long long process_number() {
    return static_cast<long long>(::getpid());
}

std::filesystem::path program_file() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program;
}

std::filesystem::path user_data_home() {
    // XDG_DATA_HOME counts only when it is an absolute path; anything else falls back to HOME,
    // which must be one too.
    const char* data_home = std::getenv("XDG_DATA_HOME");
    if (data_home != nullptr && data_home[0] == '/') return data_home;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::filesystem::path(home) / ".local/share";
    return {};
}

std::string path_text(const std::filesystem::path& path) {
    return path.string();
}

void use_binary_standard_streams() {}

}  // namespace orva
