#pragma once

#include <stdexcept>
#include <string>

namespace orva {

// A service that cannot do its work ends the run with this one-line message and a non-zero status.
class FatalError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The program ends normally here (ESC at a key wait, the end of the tour); unwinding restores the
// front end on the way out.
struct ProgramEnd {};

inline constexpr const char* kIllegalFunctionCall = "Illegal function call";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kBadRecordNumber = "Bad record number";
inline constexpr const char* kBadFileMode = "Bad file mode";
inline constexpr const char* kPathFileAccessError = "Path/File access error";

}  // namespace orva
