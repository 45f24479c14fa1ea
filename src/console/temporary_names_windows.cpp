#include <windows.h>

#include <array>
#include <mutex>
#include <string>

#include "console/temporary_names.hpp"

namespace orva {
namespace {

// Windows ends a console program from outside through the console's control events (Ctrl-C,
// Ctrl-Break, the close button, logging off, shutting down), handled on a thread of their own:
// there the listed files are removed before the system's own handler ends the process. The files
// are created shareable for deleting (create_new_file), so that they can be removed while their
// writer still holds them open; they go when the process's handles close. The handler can reach
// only static storage, so this one table is process-wide.
class TemporaryTable {
  public:
    static TemporaryTable& table() {
        static TemporaryTable temporaries;
        return temporaries;
    }

    int claim(const std::filesystem::path& path) {
        const std::lock_guard lock(mutex_);
        if (!handler_installed_) handler_installed_ = SetConsoleCtrlHandler(remove_all, TRUE) != 0;
        for (std::size_t slot = 0; slot < names_.size(); ++slot) {
            if (!names_[slot].empty()) continue;
            names_[slot] = path.wstring();
            return static_cast<int>(slot);
        }
        return -1;
    }

    void give_back(int slot) {
        if (slot < 0) return;
        const std::lock_guard lock(mutex_);
        names_[static_cast<std::size_t>(slot)].clear();
    }

  private:
    // Removes the listed files; the event goes on to the system's handler, which ends the
    // process as it would have ended.
    static BOOL WINAPI remove_all(DWORD) {
        TemporaryTable& temporaries = table();
        const std::lock_guard lock(temporaries.mutex_);
        for (const std::wstring& name : temporaries.names_)
            if (!name.empty()) DeleteFileW(name.c_str());
        return FALSE;
    }

    std::mutex mutex_;
    std::array<std::wstring, 16> names_{};
    bool handler_installed_ = false;
};

}  // namespace

int ListedTemporary::list(const std::filesystem::path& path) {
    return TemporaryTable::table().claim(path);
}

void ListedTemporary::unlist(int slot) {
    TemporaryTable::table().give_back(slot);
}

}  // namespace orva
