/*
 * Serves fixed-length records from one file as text fields of fixed width. The constructor checks
 * the layout, then opens the file that the lookup finds or creates an empty one, and keeps the
 * size measured at that moment. After that, read() fetches one record by its number and cuts it
 * into the stored fields, which field() hands out until the next read() replaces them. When
 * creation fails the object still works, with no descriptor and a size of 0.
 */
#include "console/record_file.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <numeric>
#include <system_error>

#include "console/errors.hpp"
#include "console/file_lookup.hpp"
#include "console/portable_files.hpp"
#include "console/printable_text.hpp"

namespace orva {

RecordFile::RecordFile(const FileFolders& folders, std::string_view file_name, int record_length,
                       std::vector<int> field_widths)
    : record_length_(record_length), widths_(std::move(field_widths)) {
    // The 0L start makes the sum run in long. Widths may add up to less than the record length;
    // the bytes left over belong to no field.
    const long width_sum = std::accumulate(widths_.begin(), widths_.end(), 0L);
    if (record_length_ < 1 || width_sum > record_length_ ||
        std::any_of(widths_.begin(), widths_.end(), [](int width) { return width < 0; }))
        throw FatalError(kIllegalFunctionCall);
    if (file_name.empty() || file_name.find('/') != std::string_view::npos || file_name == "." ||
        file_name == "..")
        throw FatalError("Bad file name");
    // Blank fields of full width let field() answer before the first read().
    for (int width : widths_) fields_.emplace_back(static_cast<std::size_t>(width), ' ');
    const auto found = find_entry_in(folders, file_name);
    OpenedFile opened;
    if (found) {
        opened = open_regular_file(*found);
    } else {
        int error = 0;
        if (!create_private_folders(folders.new_files, error)) {
            opened.problem = FileProblem::kNoAccess;
            opened.error = error;
        } else {
            opened = create_new_regular_file(folders.new_files / std::string(file_name));
        }
        // Nowhere to make it: the run goes on with an empty file, and says where it tried.
        if (opened.problem != FileProblem::kNone) {
            creation_problem_ = std::string(file_name) + " could not be created in " +
                                printable_text(path_text(folders.new_files)) + " (" +
                                describe_problem(opened.problem, opened.error) +
                                "); it was taken as empty";
            return;
        }
    }
    // Only a file that was found can fail here, since a failed creation has already returned.
    if (opened.problem != FileProblem::kNone)
        throw FatalError(std::string(kPathFileAccessError) + ": " + std::string(file_name));
    file_ = std::move(opened.fd);
    size_ = opened.size;
}

long RecordFile::record_count() const {
    // Rounds up: 250 bytes in records of 100 give 349 / 100 = 3, and an empty file gives 0.
    return static_cast<long>((static_cast<unsigned long long>(size_) + record_length_ - 1) /
                             static_cast<unsigned long long>(record_length_));
}

void RecordFile::read(long record_number) {
    if (record_number < 1) throw FatalError(kBadRecordNumber);
    std::string record(static_cast<std::size_t>(record_length_), ' ');
    // A record that starts beyond what a file offset can hold lies past the end of any file.
    constexpr off_t kLargestOffset = std::numeric_limits<off_t>::max();
    const auto index = static_cast<unsigned long long>(record_number - 1);
    std::size_t got = 0;
    // Dividing the limit, rather than multiplying the index, keeps the product below from
    // overflowing off_t.
    if (file_ && index <= static_cast<unsigned long long>(kLargestOffset / record_length_)) {
        const auto position = static_cast<off_t>(index) * record_length_;
        // A seek and reads rather than pread, which the web page's file table does not serve.
        if (lseek(file_.get(), position, SEEK_SET) == position) {
            // One call may return fewer bytes than asked for, so reading goes on until the record
            // is full or the file ends.
            while (got < record.size()) {
                const ssize_t count = ::read(file_.get(), record.data() + got, record.size() - got);
                if (count < 0 && errno == EINTR) continue;
                if (count <= 0) break;
                got += static_cast<std::size_t>(count);
            }
        }
    }
    // Past the end of the file a record reads as blanks.
    std::fill(record.begin() + static_cast<std::ptrdiff_t>(got), record.end(), ' ');
    // Widths 10, 5 and 20 start at 0, 10 and 15; the constructor's sum check keeps each start
    // within the record.
    std::size_t at = 0;
    for (std::size_t i = 0; i < widths_.size(); ++i) {
        fields_[i] = record.substr(at, static_cast<std::size_t>(widths_[i]));
        at += static_cast<std::size_t>(widths_[i]);
    }
    last_record_ = record_number;
}

// The reference sees the next read() change its text, so copy a value that must last.
const std::string& RecordFile::field(int field_number) const {
    if (field_number < 1 || field_number > field_count()) throw FatalError(kIllegalFunctionCall);
    return fields_[static_cast<std::size_t>(field_number - 1)];
}

}  // namespace orva
