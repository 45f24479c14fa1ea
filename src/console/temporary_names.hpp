#pragma once

#include <filesystem>

namespace orva {

// A hidden temporary name that a file is being written under, listed while this object lives so
// that a signal which ends the program (TERM, HUP, INT, QUIT, PIPE, USR1, ALRM, ... every one whose
// default action is to end it) removes the file before the program ends by that signal: a killed
// run leaves no half-written file behind. A signal that the program ignores or handles itself is
// left as it is. At most 16 names are listed at once; a name beyond that is only removed by its
// writer.
class ListedTemporary {
  public:
    ListedTemporary() = default;
    // Lists `path`; list it before the file is created, so that no moment leaves it unknown.
    explicit ListedTemporary(const std::filesystem::path& path);
    ~ListedTemporary();
    ListedTemporary(ListedTemporary&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }
    ListedTemporary& operator=(ListedTemporary&& other) noexcept;
    ListedTemporary(const ListedTemporary&) = delete;
    ListedTemporary& operator=(const ListedTemporary&) = delete;

    // Takes the name off the list (it has been renamed into place or removed).
    void forget();

  private:
    // The system's own list (temporary_names_posix.cpp, temporary_names_windows.cpp): the slot
    // `path` takes, or -1 when the list is full; giving back -1 does nothing.
    static int list(const std::filesystem::path& path);
    static void unlist(int slot);

    int slot_ = -1;
};

}  // namespace orva
