#include "console/regular_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "console/portable_files.hpp"
#include "console/printable_text.hpp"
#include "console/temporary_names.hpp"

namespace orva {
namespace {

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& reason) {
    throw std::runtime_error(printable_text(path_text(path)) + ": " + reason);
}

OpenedFile checked_regular(FileDescriptor fd) {
    OpenedFile opened;
    struct stat status {};
    if (fstat(fd.get(), &status) != 0) {
        opened.problem = FileProblem::kNoAccess;
        opened.error = errno;
        return opened;
    }
    if (!S_ISREG(status.st_mode)) {
        opened.problem = FileProblem::kNotRegular;
        return opened;
    }
    // Reads and writes of a regular file wait for nothing; the descriptor goes back to blocking.
    allow_blocking(fd.get());
    opened.fd = std::move(fd);
    opened.size = status.st_size;
    return opened;
}

}  // namespace

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
}

// The descriptor held so far is closed before the other's is taken over. Without the self check,
// moving an object onto itself would close its descriptor and then store the stale number again.
FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = other.release();
    }
    return *this;
}

OpenedFile open_regular_file(const std::filesystem::path& path) {
    FileDescriptor fd(open_for_reading(path));
    if (!fd) {
        OpenedFile failed;
        failed.error = errno;
        failed.problem = errno == ENOENT   ? FileProblem::kMissing
                         : errno == EISDIR ? FileProblem::kNotRegular
                                           : FileProblem::kNoAccess;
        return failed;
    }
    return checked_regular(std::move(fd));
}

OpenedFile create_new_regular_file(const std::filesystem::path& path) {
    FileDescriptor fd(create_new_file(path));
    if (!fd) {
        OpenedFile failed;
        failed.error = errno;
        failed.problem = FileProblem::kNoAccess;
        return failed;
    }
    return checked_regular(std::move(fd));
}

bool create_private_folders(const std::filesystem::path& folder, int& error) {
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        if (make_private_folder(made) == 0 || errno == EEXIST) continue;
        error = errno;
        return false;
    }
    std::error_code status;
    if (std::filesystem::is_directory(folder, status)) return true;
    error = status ? status.value() : ENOTDIR;
    return false;
}

// The error number matters only for kMissing and kNoAccess; the other problems have fixed texts.
std::string describe_problem(FileProblem problem, int error) {
    switch (problem) {
        case FileProblem::kNone:
            return "no problem";
        case FileProblem::kNotRegular:
            return "not a regular file";
        case FileProblem::kTooLarge:
            return "too large";
        case FileProblem::kMissing:
        case FileProblem::kNoAccess:
            break;
    }
    return std::strerror(error);
}

bool read_up_to(const OpenedFile& file, std::size_t most, std::string& bytes) {
    // Room for the file as measured and a byte more, which shows that it grew meanwhile (or that
    // its size reads 0); the room grows only while bytes keep coming.
    bytes.assign(std::min(most, static_cast<std::size_t>(file.size) + 1), '\0');
    std::size_t got = 0;
    for (;;) {
        // A full buffer does not prove the end of the file, so it is doubled, up to `most`, and
        // read again. A file measured at 10 bytes gets room for 11: the read after the tenth byte
        // returns 0 and ends the loop without growing it.
        if (got == bytes.size()) {
            if (got >= most) break;
            bytes.resize(std::min(most, 2 * got));
        }
        const ssize_t count = read(file.fd.get(), bytes.data() + got, bytes.size() - got);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) break;
        got += static_cast<std::size_t>(count);
    }
    bytes.resize(got);
    return true;
}

std::string read_bounded_file(const std::filesystem::path& path, std::size_t limit) {
    OpenedFile file = open_regular_file(path);
    if (file.problem != FileProblem::kNone) fail(path, describe_problem(file.problem, file.error));
    // The measured size is tested first, so a file already too large is refused before memory is
    // taken for it.
    if (static_cast<unsigned long long>(file.size) > limit)
        fail(path, "larger than " + std::to_string(limit) + " bytes");
    std::string bytes;
    // One byte more than the limit shows a file that grew after it was measured.
    if (!read_up_to(file, limit + 1, bytes)) fail(path, std::strerror(errno));
    if (bytes.size() > limit) fail(path, "larger than " + std::to_string(limit) + " bytes");
    return bytes;
}

void write_new_file(const std::filesystem::path& path, std::string_view bytes) {
    const auto refuse_what_is_in_the_way = [&path] {
        PathKind kind = PathKind::kMissing;
        if (!path_kind(path, kind)) fail(path, std::strerror(errno));
        if (kind == PathKind::kLink) fail(path, "is a symbolic link; not written");
        if (kind != PathKind::kRegular && kind != PathKind::kMissing)
            fail(path, "exists and is not a regular file; not written");
    };
    refuse_what_is_in_the_way();
    // Written whole under a hidden name beside it, then renamed over the old one: the folder holds
    // only complete files, even when the disk fills, and a hard link to the old file keeps its
    // bytes.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::filesystem::path temporary;
    // Listed before it exists, so that a signal that ends the program removes it too.
    ListedTemporary listed;
    OpenedFile file;
    for (int attempt = 0; !file.fd; ++attempt) {
        std::string name = ".";
        name += path.filename().string();
        // Appended piece by piece: GCC 12 warns falsely on "." + a temporary string (-Wrestrict).
        name += '.';
        name += std::to_string(process_number());
        name += '-';
        name += std::to_string(attempt);
        name += ".part";
        temporary = folder / name;
        listed = ListedTemporary(temporary);
        file = create_new_regular_file(temporary);
        if (!file.fd && (file.error != EEXIST || attempt > 100))
            fail(path, describe_problem(file.problem, file.error));
    }
    int error = 0;
    for (std::size_t written = 0; error == 0 && written < bytes.size();) {
        const ssize_t count = write(file.fd.get(), bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) error = errno;
        if (count > 0) written += static_cast<std::size_t>(count);
    }
    // A full disk may surface only at close.
    if (close(file.fd.release()) != 0 && error == 0) error = errno;
    if (error == 0) {
        try {
            refuse_what_is_in_the_way();
        } catch (...) {
            remove_file(temporary);
            throw;
        }
        if (replace_file(temporary, path) != 0) error = errno;
    }
    if (error != 0) {
        remove_file(temporary);
        fail(path, std::strerror(error));
    }
}

}  // namespace orva
