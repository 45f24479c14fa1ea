#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "console/temporary_names.hpp"

namespace orva {

// An output that could not be made: its message names the file and the reason, on one line.
struct OutputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file written without a name (or, where the file system cannot, under a hidden temporary one)
// in the folder of its final path and put in place only when complete, so that a failed or
// interrupted run leaves no half file behind (a hidden name is removed by every signal that ends
// the program, see ListedTemporary). ORVADEMO_NO_UNNAMED_FILES=1 in the environment makes every
// file take the hidden name, as on a file system without unnamed files. The final path may be
// absent or a regular file (which is replaced); a symbolic link or anything else is refused. Throws
// OutputError.
class NewOutputFile {
  public:
    explicit NewOutputFile(std::filesystem::path path);
    ~NewOutputFile();
    NewOutputFile(const NewOutputFile&) = delete;
    NewOutputFile& operator=(const NewOutputFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Open for reading and writing, positioned by the caller's own reads, writes and seeks.
    int descriptor() const { return fd_; }

    void write(std::string_view bytes);
    // Writes at `offset` without moving the file position.
    void write_at(std::int64_t offset, std::string_view bytes);
    // Puts the finished file in place under its final name.
    void commit();
    // The message of a failure to write, naming the file.
    [[noreturn]] void fail(std::string_view reason) const;

  private:
    std::filesystem::path temporary_name() const;

    std::filesystem::path path_;
    std::filesystem::path folder_;
    std::filesystem::path temporary_;  // empty while the file has no name
    int fd_ = -1;
    ListedTemporary listed_;  // the hidden name, for the ending signals' handler
    bool committed_ = false;
};

}  // namespace orva
