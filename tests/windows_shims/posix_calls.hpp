#pragma once

// Included first in every test program of the Windows build: the few POSIX calls the tests make
// to set up their cases, under the names Windows' C library has for them, and M_PI, which its
// math header gives only when asked.
#define _USE_MATH_DEFINES

#include <direct.h>
#include <io.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

inline int setenv(const char* name, const char* value, int overwrite) {
    if (overwrite == 0 && std::getenv(name) != nullptr) return 0;
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name) {
    return _putenv_s(name, "");
}

// The template's XXXXXX replaced until a new folder of that name is made.
inline char* mkdtemp(char* name_template) {
    const std::size_t length = std::strlen(name_template);
    if (length < 6) return nullptr;
    char* const tail = name_template + length - 6;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::memset(tail, 'X', 6);
        if (_mktemp_s(name_template, length + 1) != 0) return nullptr;
        if (_mkdir(name_template) == 0) return name_template;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}
