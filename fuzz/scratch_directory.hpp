#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace orva::fuzz {

// A folder of the fuzzing process's own for the files a target writes, on a memory file system
// where there is one, removed when the process ends.
class ScratchDirectory {
  public:
    explicit ScratchDirectory(const std::string& name) {
        const std::filesystem::path shm = "/dev/shm";
        std::error_code error;
        const auto base = std::filesystem::is_directory(shm, error)
                              ? shm
                              : std::filesystem::temp_directory_path();
        path_ = base / ("orva-fuzz-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(path_, error);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDirectory() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Writes `size` bytes as the file `path`, replacing what was there.
inline void write_bytes(const std::filesystem::path& path, const std::uint8_t* data,
                        std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

}  // namespace orva::fuzz
