#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "console/file_handle.hpp"
#include "console/file_lookup.hpp"

namespace orva {

// A file of fixed-length records cut into fixed-width text fields. An existing file is only ever
// read; a missing one is created empty in the folders' `new_files`. A record past the end of the
// file reads as blanks.
class RecordFile {
  public:
    RecordFile(const FileFolders& folders, std::string_view file_name, int record_length,
               std::vector<int> field_widths);

    void read(long record_number);  // 1-based; below 1 throws FatalError("Bad record number")
    long last_record_read() const { return last_record_; }
    // Records the file holds, a short last one included (0 when its size cannot be told).
    long record_count() const;
    const std::string& field(int field_number) const;  // 1-based
    int field_count() const { return static_cast<int>(fields_.size()); }

  private:
    FileHandle file_;
    int record_length_;
    std::vector<int> widths_;
    std::vector<std::string> fields_;
    long last_record_ = 0;
};

}  // namespace orva
