#pragma once

// A folder of one test's own under the build tree, removed when it goes out of scope, so a test
// that fails or throws leaves nothing behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace orva::testing {

class ScratchFolder {
  public:
    // Named after the running test and `purpose`; unique even for several in one test.
    explicit ScratchFolder(std::string_view purpose = "scratch") : path_(make(purpose)) {}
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
    static std::filesystem::path make(std::string_view purpose) {
        std::string name(purpose);
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += std::string("-") + info->test_suite_name() + "-" + info->name();
        for (char& c : name)
            if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-') c = '_';
        const std::filesystem::path root = ORVA_SCRATCH_DIR;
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
