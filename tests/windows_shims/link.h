#pragma once

// The Windows test build's dl_iterate_phdr: the file names of the modules the program has loaded
// (its DLLs), for the tests that look at which libraries a program brings in.

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <array>
#include <cstddef>
#include <string>

struct dl_phdr_info {
    const char* dlpi_name;
};

inline int dl_iterate_phdr(int (*callback)(dl_phdr_info*, std::size_t, void*), void* data) {
    std::array<HMODULE, 1024> modules{};
    DWORD needed = 0;
    if (!K32EnumProcessModules(GetCurrentProcess(), modules.data(),
                               static_cast<DWORD>(sizeof modules), &needed))
        return 0;
    for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < modules.size(); ++i) {
        std::array<char, MAX_PATH> name{};
        if (GetModuleFileNameA(modules[i], name.data(), static_cast<DWORD>(name.size())) == 0)
            continue;
        dl_phdr_info info{name.data()};
        if (const int stop = callback(&info, sizeof info, data); stop != 0) return stop;
    }
    return 0;
}
