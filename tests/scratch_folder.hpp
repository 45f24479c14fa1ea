#pragma once

// A scratch folder of its own for a test, a benchmark or a fuzz target, removed with all it holds
// when it goes out of scope, so that a run that fails or throws leaves nothing behind. The tests'
// build names a root under the build tree (ORVA_SCRATCH_DIR), never the system's temporary folder;
// there each folder also carries the running test's name, so a folder a crash left says whose it
// was.
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#ifdef ORVA_SCRATCH_DIR
#include <gtest/gtest.h>
#endif

namespace orva::testing {

// Where a scratch folder goes when none is named: the tests' root, else the system's temporary
// folder.
inline std::filesystem::path scratch_root() {
#ifdef ORVA_SCRATCH_DIR
    return ORVA_SCRATCH_DIR;
#else
    return std::filesystem::temp_directory_path();
#endif
}

// A memory file system where there is one (/dev/shm), else the system's temporary folder: for a
// fuzz target, which writes a file at every input.
inline std::filesystem::path memory_scratch_root() {
    const std::filesystem::path shm = "/dev/shm";
    std::error_code error;
    return std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
}

class ScratchFolder {
  public:
    // Named after `purpose` (and the running test), unique even for several at once; `root` is
    // made if it is missing.
    explicit ScratchFolder(std::string_view purpose = "scratch",
                           const std::filesystem::path& root = scratch_root())
        : path_(make(purpose, root)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }

  private:
    static std::filesystem::path make(std::string_view purpose, const std::filesystem::path& root) {
        std::string name(purpose);
#ifdef ORVA_SCRATCH_DIR
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string("-") + info->test_suite_name() + "-" + info->name();
#endif
        for (char& c : name)
            if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-') c = '_';
        std::filesystem::create_directories(root);
        std::string pattern = (root / (name + "-XXXXXX")).string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder under " + root.string());
        return std::filesystem::path(buffer.data());
    }

    std::filesystem::path path_;
};

}  // namespace orva::testing
