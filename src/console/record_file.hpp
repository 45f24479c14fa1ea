#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/file_lookup.hpp"
#include "console/regular_file.hpp"

namespace orva {

// A file of fixed-length records cut into fixed-width text fields. An existing file is only ever
// read, and only if it is a regular file (a link to one is followed); a missing one is created
// empty as a new regular file in the folders' `new_files`, never through a link. A record past the
// end of the file reads as blanks. Opening fails with FatalError("Path/File access error: NAME")
// when the file is there but cannot be read; a missing one that cannot be created is taken as
// empty, and creation_problem() says where it was tried and why it failed. Folders on the way to
// `new_files` are made private (mode 0700), as a user's data folder is.
class RecordFile {
  public:
    RecordFile(const FileFolders& folders, std::string_view file_name, int record_length,
               std::vector<int> field_widths);

    void read(long record_number);  // 1-based; below 1 throws FatalError("Bad record number")
    long last_record_read() const { return last_record_; }
    const std::string& field(int field_number) const;  // 1-based
    int field_count() const { return static_cast<int>(fields_.size()); }
    // Records in the file as it was opened, a short last one included.
    long record_count() const;
    // Empty unless the missing file could not be created.
    const std::string& creation_problem() const { return creation_problem_; }

  private:
    FileDescriptor file_;
    off_t size_ = 0;
    int record_length_;
    std::vector<int> widths_;
    std::vector<std::string> fields_;
    long last_record_ = 0;
    std::string creation_problem_;
};

}  // namespace orva
