#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace orva {

// An open file descriptor, closed when the object goes.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_ = -1;
};

// Why a file could not be used.
enum class FileProblem { kNone, kMissing, kNotRegular, kNoAccess, kTooLarge };

struct OpenedFile {
    FileDescriptor fd;
    FileProblem problem = FileProblem::kNone;
    int error = 0;   // errno of a failed call, for kMissing and kNoAccess
    off_t size = 0;  // of a regular file
};

// Opens an existing file for reading if it is a regular file (a link is followed). The open never
// blocks, whatever the path names (a FIFO, a device, a terminal): anything but a regular file is
// closed again at once and reported as kNotRegular.
OpenedFile open_regular_file(const std::filesystem::path& path);

// Creates `path` as a new, empty regular file for reading and writing: never through a link and
// never over anything that exists. kNoAccess (errno EEXIST included) when it cannot be created.
OpenedFile create_new_regular_file(const std::filesystem::path& path);

// Makes `folder` and every missing folder above it, each private to the user (mode 0700); false
// with `error` set when one cannot be made or the path is not a folder.
bool create_private_folders(const std::filesystem::path& folder, int& error);

// A short reason for a problem ("not a regular file", "No such file or directory", ...).
std::string describe_problem(FileProblem problem, int error);

// Up to `most` bytes of an opened regular file from where it stands, in `bytes`; false with errno
// set when a read fails. Memory is taken for the file's size, not for `most`.
bool read_up_to(const OpenedFile& file, std::size_t most, std::string& bytes);

// The whole regular file at `path`, at most `limit` bytes long. Throws std::runtime_error with
// "PATH: reason" (the path with its control characters escaped).
std::string read_bounded_file(const std::filesystem::path& path, std::size_t limit);

// Writes `bytes` as the file `path`, whole or not at all: under a hidden temporary name beside it
// (removed by a signal that ends the program meanwhile), renamed into place when complete. An
// existing regular file there is replaced, a missing one created; a link or anything else in the
// way is left alone and refused. Throws std::runtime_error with "PATH: reason".
void write_new_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orva
