#include "recording/new_output_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "console/portable_files.hpp"

namespace orva {
namespace {

std::string reason_of(int error) {
    return std::strerror(error);
}

// An existing final path must be a regular file of its own, never a link to somewhere else.
void check_final_path(const std::filesystem::path& path) {
    PathKind kind = PathKind::kMissing;
    if (!path_kind(path, kind))
        throw OutputError("cannot write " + path_text(path) + ": " + reason_of(errno));
    if (kind == PathKind::kLink)
        throw OutputError("cannot write " + path_text(path) + ": it is a symbolic link");
    if (kind == PathKind::kFolder)
        throw OutputError("cannot write " + path_text(path) + ": it is a folder");
    if (kind == PathKind::kOther)
        throw OutputError("cannot write " + path_text(path) + ": it is not a regular file");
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
        throw OutputError("cannot write " + path_text(path_) + ": it names a folder");
    check_final_path(path_);
    folder_ = path_.parent_path().empty() ? "." : path_.parent_path();
    // A file without a name, so that a run killed half way leaves nothing at all; it gets its
    // name only when complete.
    // ORVADEMO_NO_UNNAMED_FILES=1 takes the other way, to test it where unnamed files work.
    const char* no_unnamed = std::getenv("ORVADEMO_NO_UNNAMED_FILES");
    if (no_unnamed == nullptr || std::strcmp(no_unnamed, "1") != 0) {
        fd_ = open_unnamed_file(folder_);
        if (fd_ >= 0) return;
    } else {
        errno = EOPNOTSUPP;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR)
        throw OutputError("cannot write " + path_text(path_) + ": " + reason_of(errno));
    // A file system without unnamed files: a hidden temporary name instead.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        temporary_ = temporary_name();
        // Listed before it exists, so that no moment leaves it unknown to the signal handler.
        listed_ = ListedTemporary(temporary_);
        fd_ = create_new_file(temporary_);
        if (fd_ < 0 && (errno != EEXIST || attempt > 100)) {
            const int error = errno;
            listed_.forget();
            temporary_.clear();
            throw OutputError("cannot write " + path_text(path_) + ": " + reason_of(error));
        }
    }
}

NewOutputFile::~NewOutputFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) remove_file(temporary_);
}

void NewOutputFile::fail(std::string_view reason) const {
    throw OutputError("cannot write " + path_text(path_) + ": " + std::string(reason));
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
        const std::int64_t written = write_at_offset(fd_, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail(reason_of(written < 0 ? errno : EIO));
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
}

void NewOutputFile::commit() {
    if (temporary_.empty()) {
        // The unnamed file gets a hidden name of its own first, then takes the final one.
        for (int attempt = 0; temporary_.empty(); ++attempt) {
            const std::filesystem::path name = temporary_name();
            listed_ = ListedTemporary(name);
            if (name_unnamed_file(fd_, name) == 0) {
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
    if (replace_file(temporary_, path_) != 0) fail(reason_of(errno));
    committed_ = true;
    listed_.forget();
}

}  // namespace orva
