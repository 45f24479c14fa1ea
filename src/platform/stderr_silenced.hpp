#pragma once

#include <unistd.h>

#include "console/portable_files.hpp"

namespace orva {

// Standard error sent nowhere for as long as this lives: the sound and display libraries report
// what they could not find there, which would scribble over the screen or add lines to a message
// the program gives in its own words.
class StderrSilenced {
  public:
    StderrSilenced() : saved_(dup(STDERR_FILENO)) {
        const int null_device = open_null_device();
        if (saved_ >= 0 && null_device >= 0) dup2(null_device, STDERR_FILENO);
        if (null_device >= 0) close(null_device);
    }
    ~StderrSilenced() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    StderrSilenced(const StderrSilenced&) = delete;
    StderrSilenced& operator=(const StderrSilenced&) = delete;

  private:
    int saved_;
};

}  // namespace orva
