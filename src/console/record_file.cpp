#include "console/record_file.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <numeric>

#include "console/errors.hpp"
#include "console/file_lookup.hpp"

namespace orva {

RecordFile::RecordFile(const FileFolders& folders, std::string_view file_name, int record_length,
                       std::vector<int> field_widths)
    : record_length_(record_length), widths_(std::move(field_widths)) {
    const int width_sum = std::accumulate(widths_.begin(), widths_.end(), 0);
    if (record_length_ < 1 || width_sum > record_length_ ||
        std::any_of(widths_.begin(), widths_.end(), [](int width) { return width < 0; }))
        throw FatalError(kIllegalFunctionCall);
    if (file_name.empty() || file_name.find('/') != std::string_view::npos)
        throw FatalError("Bad file name");
    auto path = find_file_in(folders, file_name);
    if (!path) {
        // Created empty when missing; an existing file is only ever opened for reading.
        std::error_code error;
        std::filesystem::create_directories(folders.new_files, error);
        path = folders.new_files / std::string(file_name);
        FileHandle created(std::fopen(path->c_str(), "ab"));
        if (!created) throw FatalError("Path/File access error");
    }
    file_.reset(std::fopen(path->c_str(), "rb"));
    if (!file_) throw FatalError("Path/File access error");
    for (int width : widths_) fields_.emplace_back(static_cast<std::size_t>(width), ' ');
}

void RecordFile::read(long record_number) {
    if (record_number < 1) throw FatalError(kBadRecordNumber);
    std::string record(static_cast<std::size_t>(record_length_), ' ');
    const long long position = static_cast<long long>(record_number - 1) * record_length_;
    std::size_t got = 0;
    if (std::fseek(file_.get(), static_cast<long>(position), SEEK_SET) == 0)
        got = std::fread(record.data(), 1, record.size(), file_.get());
    std::clearerr(file_.get());
    // Past the end of the file a record reads as blanks.
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(got), record.end(), ' ');
    std::size_t at = 0;
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        fields_[i] = record.substr(at, static_cast<std::size_t>(widths_[i]));
        at += static_cast<std::size_t>(widths_[i]);
    }
    last_record_ = record_number;
}

long RecordFile::record_count() const {
    struct stat status {};
    if (::fstat(::fileno(file_.get()), &status) != 0 || status.st_size < 0) return 0;
    return static_cast<long>((status.st_size + record_length_ - 1) / record_length_);
}

const std::string& RecordFile::field(int field_number) const {
    if (field_number < 1 || field_number > field_count()) throw FatalError(kIllegalFunctionCall);
    return fields_[static_cast<std::size_t>(field_number - 1)];
}

}  // namespace orva
