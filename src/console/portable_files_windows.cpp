#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/portable_files.hpp"

namespace orva {
namespace {

// errno for the system's last error, as the C library would have set it.
int errno_of_last_error() {
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_WRITE_PROTECT:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        default:
            return EIO;
    }
}

int failed_with_last_error() {
    errno = errno_of_last_error();
    return -1;
}

}  // namespace

// Binary, so that no byte is changed on the way, and not inherited by a program started later. A
// folder cannot be opened so: that is said as what it is (EISDIR), not as a lack of permission.
int open_for_reading(const std::filesystem::path& path) {
    const int fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0 && errno == EACCES) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            errno = EISDIR;
    }
    return fd;
}

// CREATE_NEW fails on any name that exists, a link included. Shareable for deleting, so that a
// temporary can be removed while it is being written (see temporary_names_windows.cpp); the
// handle is not inherited.
int create_new_file(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return failed_with_last_error();
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
    if (fd < 0) CloseHandle(file);
    return fd;
}

int open_unnamed_file(const std::filesystem::path&) {
    errno = EOPNOTSUPP;
    return -1;
}

int open_null_device() {
    return ::_wopen(L"NUL", _O_WRONLY | _O_BINARY | _O_NOINHERIT);
}

int name_unnamed_file(int, const std::filesystem::path&) {
    errno = EOPNOTSUPP;
    return -1;
}

// Windows' opens of files do not wait in the first place.
void allow_blocking(int) {}

bool path_kind(const std::filesystem::path& path, PathKind& kind) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        kind = PathKind::kMissing;
        const int error = errno_of_last_error();
        errno = error;
        return error == ENOENT;
    }
    // Symbolic links and junctions are reparse points, of a folder or of a file.
    kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? PathKind::kLink
           : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? PathKind::kFolder
           : (attributes & FILE_ATTRIBUTE_DEVICE) != 0      ? PathKind::kOther
                                                            : PathKind::kRegular;
    return true;
}

// A folder made under the user's own profile is the user's alone already.
int make_private_folder(const std::filesystem::path& folder) {
    return CreateDirectoryW(folder.c_str(), nullptr) ? 0 : failed_with_last_error();
}

// rename() on Windows refuses to replace a file; MoveFileEx replaces it in one step.
int replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : failed_with_last_error();
}

int remove_file(const std::filesystem::path& path) {
    return ::_wunlink(path.c_str());
}

// A folder's read-only flag says nothing about who may create files in it (Program Files has
// none): a file that goes again when closed is made to find out.
bool may_create_files_in(const std::filesystem::path& folder) {
    wchar_t name[MAX_PATH];
    if (GetTempFileNameW(folder.c_str(), L"orv", 0, name) == 0) return false;
    DeleteFileW(name);
    return true;
}

// The descriptor's position is put back, as pwrite and pread leave it.
std::int64_t write_at_offset(int fd, const void* bytes, std::size_t size, std::int64_t offset) {
    const std::int64_t position = ::_lseeki64(fd, 0, SEEK_CUR);
    if (position < 0 || ::_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    const int written = ::_write(fd, bytes, static_cast<unsigned>(size));
    const int error = errno;
    ::_lseeki64(fd, position, SEEK_SET);
    errno = error;
    return written;
}

std::int64_t read_at_offset(int fd, void* bytes, std::size_t size, std::int64_t offset) {
    const std::int64_t position = ::_lseeki64(fd, 0, SEEK_CUR);
    if (position < 0 || ::_lseeki64(fd, offset, SEEK_SET) < 0) return -1;
    const int got = ::_read(fd, bytes, static_cast<unsigned>(size));
    const int error = errno;
    ::_lseeki64(fd, position, SEEK_SET);
    errno = error;
    return got;
}

long long process_number() {
    return static_cast<long long>(GetCurrentProcessId());
}

std::filesystem::path program_file() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) return std::filesystem::path(name.data(), name.data() + length);
        name.resize(name.size() * 2);
    }
}

std::filesystem::path user_data_home() {
    const wchar_t* local = ::_wgetenv(L"LOCALAPPDATA");
    if (local == nullptr) return {};
    std::filesystem::path folder(local);
    return folder.is_absolute() ? folder : std::filesystem::path();
}

std::string path_text(const std::filesystem::path& path) {
    std::filesystem::path shown = path;
    shown.make_preferred();
    const std::u8string text = shown.u8string();
    return std::string(text.begin(), text.end());
}

void use_binary_standard_streams() {
    ::_setmode(::_fileno(stdin), _O_BINARY);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

}  // namespace orva
