#pragma once

// The few file-system calls whose POSIX and Windows forms differ, in one place:
// portable_files_posix.cpp and portable_files_windows.cpp. Descriptors are the C library's on
// both (on Windows in binary mode, never inherited, opened by their wide path), so the rest of
// the program reads, writes and closes them as usual.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orva {

// The characters that would make a file name reach into another folder (a drive, on Windows).
// On Windows the backslash separates a path's folders, so a message shows it as it is.
#ifdef _WIN32
inline constexpr std::string_view kPathSeparators = "/\\:";
inline constexpr bool kBackslashSeparates = true;
#else
inline constexpr std::string_view kPathSeparators = "/";
inline constexpr bool kBackslashSeparates = false;
#endif

// Opens an existing file for reading. The open never waits, whatever the path names (a FIFO, a
// device); -1 with errno set when it fails (EISDIR for a folder where the system cannot open
// one).
int open_for_reading(const std::filesystem::path& path);

// Creates `path` as a new file for reading and writing: never through a link and never over
// anything that exists (errno EEXIST). -1 with errno set when it fails.
int create_new_file(const std::filesystem::path& path);

// A new file without a name in `folder`, or -1 with errno set: EOPNOTSUPP (or EISDIR) where
// the file system or the system has none.
int open_unnamed_file(const std::filesystem::path& folder);

// The null device, open for writing; -1 with errno set.
int open_null_device();

// Gives the unnamed file `fd` the name `path` (which must not exist); -1 with errno set.
int name_unnamed_file(int fd, const std::filesystem::path& path);

// Reads and writes of an opened regular file wait for nothing: the descriptor may block again.
void allow_blocking(int fd);

// What a path names, without following a link at its end.
enum class PathKind { kMissing, kRegular, kFolder, kLink, kOther };

// False with errno set when the path cannot be looked at (a missing one is kMissing).
bool path_kind(const std::filesystem::path& path, PathKind& kind);

// Makes one folder, private to the user where the system has modes (0700); -1 with errno set
// (EEXIST when something is there).
int make_private_folder(const std::filesystem::path& folder);

// Renames `from` to `to`, replacing a file there in one step; -1 with errno set.
int replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file; -1 with errno set.
int remove_file(const std::filesystem::path& path);

// Whether the program may create files in `folder`.
bool may_create_files_in(const std::filesystem::path& folder);

// Writes `size` bytes at `offset` without moving the descriptor's position (pwrite); the count
// written, or -1 with errno set.
std::int64_t write_at_offset(int fd, const void* bytes, std::size_t size, std::int64_t offset);

// Reads up to `size` bytes at `offset` without moving the descriptor's position (pread); the
// count read (0 at the end of the file), or -1 with errno set.
std::int64_t read_at_offset(int fd, void* bytes, std::size_t size, std::int64_t offset);

// A number for this process, for names no other running program picks.
long long process_number();

// The running program's own file; empty when the system does not say.
std::filesystem::path program_file();

// The user's folder for programs' local data ($XDG_DATA_HOME, else ~/.local/share; on Windows
// %LOCALAPPDATA%); empty when the environment names none that is absolute.
std::filesystem::path user_data_home();

// A path as the system writes it in its own messages (UTF-8; on Windows with backslashes).
std::string path_text(const std::filesystem::path& path);

// The standard streams carry bytes as they are: no line ends changed on the way.
void use_binary_standard_streams();

}  // namespace orva
