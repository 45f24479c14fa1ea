// The console's files in a run folder that holds something else than plain files where the program
// looks: FIFOs, links, directories, devices, unreadable and huge files. Nothing may hang, nothing
// may be written outside the folder, and every refusal is the console's one-line error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/errors.hpp"
#include "console/printable_text.hpp"
#include "console/record_file.hpp"
#include "console/regular_file.hpp"
#include "platform/headless/headless_platform.hpp"
#include "tests/scratch_folder.hpp"
#include "tests/test_support.hpp"

namespace orva {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;

// The run folder as the only place the program looks in and creates files.
FileFolders only(const fs::path& folder) {
    // The first value is the list of folders searched, the second the one folder where a missing
    // file is created. Tests that need the two to differ build their FileFolders in place.
    return {{folder}, folder};
}

void write(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the caller goes on to take away its permissions or stretch it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A run folder and, beside it, an "outside" folder that the program must never touch.
class HostileFolder : public ::testing::Test {
  protected:
    HostileFolder() { make_folders_afresh(); }
    // An unreadable entry must be reachable again for the scratch folder to go.
    ~HostileFolder() override {
        // This body runs before scratch_ is destroyed, so the run folder is open again by then.
        // The overload with an error code reports a failure without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::permissions(run(), fs::perms::owner_all, ignored);
    }

    fs::path run() const { return scratch_ / "run"; }
    fs::path outside() const { return scratch_ / "outside"; }

    // Empty run and outside folders, for the next hostile entry.
    void make_folders_afresh() const {
        // remove_all deletes a link and not its target, and takes a path that does not exist as
        // nothing to do, which is the case when the constructor calls this. A file without
        // permissions can go as well, since deleting needs write access to the folder that holds
        // it.
        fs::remove_all(run());
        fs::remove_all(outside());
        fs::create_directories(run());
        fs::create_directories(outside());
    }

    // Every entry of the outside folder with its size.
    std::vector<std::string> outside_listing() const {
        std::vector<std::string> listing;
        for (const auto& entry : fs::recursive_directory_iterator(outside())) {
            std::error_code error;
            // The size is asked of regular files alone, because file_size can throw for a FIFO
            // such as the one a hostile entry puts here. Other entries count as 0, so a planted
            // file or a target that changed its length makes two listings differ.
            const auto size = entry.is_regular_file(error) ? fs::file_size(entry.path()) : 0;
            listing.push_back(entry.path().string() + " " + std::to_string(size));
        }
        return listing;
    }

    ScratchFolder scratch_{"hostile"};
};

using testing::fatal_message;

// One way of putting something where the program looks for a file called `name`.
struct Entry {
    // Besides naming the case in failure output, this text is compared with "a dangling link" in
    // the screen image test, so rewording that entry changes what the test expects.
    const char* what;
    std::function<void(const fs::path& at, const fs::path& outside)> make;
    bool readable;        // a regular file (or a link to one) the program may read
    bool needs_non_root;  // root reads and writes past permissions
};

const std::vector<Entry>& hostile_entries() {
    // The table is built once, but each `make` runs anew for every test that uses the entry, on
    // folders just emptied. The lambdas return nothing, as ASSERT_EQ requires; when it fails it
    // leaves the lambda and not the test that called it.
    static const std::vector<Entry> entries = {
        {"a regular file", [](const fs::path& at, const fs::path&) { write(at, "245"); }, true,
         false},
        {"a link to a regular file outside",
         [](const fs::path& at, const fs::path& outside) {
             // The target holds the same three bytes as the plain file, so both readable entries
             // share one set of expectations.
             write(outside / "target", "245");
             fs::create_symlink(outside / "target", at);
         },
         true, false},
        {"a FIFO",
         [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, false,
         false},
        {"a link to a FIFO outside",
         [](const fs::path& at, const fs::path& outside) {
             // Opening a FIFO for reading blocks until a writer appears, and here none ever does.
             // A program that opened it without looking at the file type first would hang the
             // test.
             ASSERT_EQ(mkfifo((outside / "fifo").c_str(), 0600), 0);
             fs::create_symlink(outside / "fifo", at);
         },
         false, false},
        {"a dangling link",
         [](const fs::path& at, const fs::path& outside) {
             // Nothing exists at the target. Opening the link with permission to create would make
             // the file "planted" in the outside folder, and the listing taken afterwards would
             // show it.
             fs::create_symlink(outside / "planted", at);
         },
         false, false},
        {"a directory", [](const fs::path& at, const fs::path&) { fs::create_directory(at); },
         false, false},
        {"a link to a device node",
         [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); }, false,
         false},
        {"an unreadable file",
         [](const fs::path& at, const fs::path&) {
             // The bytes go in first, since a file without permissions could no longer be opened
             // for writing by an ordinary user.
             write(at, "245");
             fs::permissions(at, fs::perms::none);
         },
         false, true},
    };
    return entries;
}

// Puts each hostile entry where the log book is looked for and checks the outcome, the outside
// folder and the run folder in turn. The entry is called LOGBOOK.EX while the program asks for
// logbook.ex, so the search has to match names regardless of case; a search that missed the entry
// would create a second file, which the last check catches.
TEST_F(HostileFolder, TheLogBookIsReadOnlyFromARegularFileAndNeverWrittenThroughALink) {
    for (const Entry& entry : hostile_entries()) {
        SCOPED_TRACE(entry.what);
        if (entry.needs_non_root && geteuid() == 0) continue;
        make_folders_afresh();
        entry.make(run() / "LOGBOOK.EX", outside());
        // Taken after `make`, because some entries put their own target in the outside folder and
        // that must not count as a change.
        const auto before = outside_listing();
        // The optional lets the file be built inside the lambda, where a fatal error is caught,
        // and still be read after it. It stays empty when the constructor throws.
        std::optional<RecordFile> file;
        const std::string message = fatal_message([&] {
            file.emplace(only(run()), "logbook.ex", 256, std::vector<int>{10, 246});
        });
        if (entry.readable) {
            EXPECT_EQ(message, "");
            ASSERT_TRUE(file);
            file->read(1);
            // Three bytes are a record cut short: the field of width 10 gets "245" and seven
            // blanks, and the partial record still counts as one.
            EXPECT_EQ(file->field(1), "245       ");
            EXPECT_EQ(file->record_count(), 1);
        } else {
            // The message carries the name as the program asked for it, not the upper-case
            // spelling found in the folder.
            EXPECT_EQ(message, "Path/File access error: logbook.ex");
        }
        EXPECT_EQ(outside_listing(), before) << "nothing outside the run folder changes";
        // symlink_status looks at the name itself, so even a dangling link called logbook.ex would
        // count as a second log book; a plain exists would follow it and report nothing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(run() / "logbook.ex")))
            << "no second log book beside the first";
    }
}

TEST_F(HostileFolder, AMissingLogBookIsCreatedEmptyInTheRunFolderOrNotAtAll) {
    {
        // The constructor alone creates the file, before any record is read or written. An empty
        // file has no records, in contrast to the three-byte one above, which has one.
        RecordFile file(only(run()), "logbook.ex", 256, {10});
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run() / "logbook.ex")));
        EXPECT_EQ(fs::file_size(run() / "logbook.ex"), 0u);
        EXPECT_EQ(file.record_count(), 0);
    }
}

TEST_F(HostileFolder, WithNowhereToCreateALogBookTheRunGoesOnWithAnEmptyOneAndSaysWhere) {
    // A plain file stands where a folder is expected. The first case names it as the folder
    // itself, the second as the parent of a folder still to be made, and both fail with "Not a
    // directory".
    write(run() / "a-file", "");
    struct Case {
        fs::path new_files;
        std::string reason;
        bool needs_non_root;
    };
    const Case cases[] = {
        {run() / "a-file", "Not a directory", false},
        {run() / "a-file" / "orvademo", "Not a directory", false},
        {run() / "locked" / "orvademo", "Permission denied", true},
    };
    fs::create_directory(run() / "locked");
    // Read and execute without write lets the program look into the folder but not create anything
    // in it, which gives "Permission denied" in the third case.
    fs::permissions(run() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.new_files.string());
        if (c.needs_non_root && geteuid() == 0) continue;
        std::optional<RecordFile> file;
        // An empty message means that the constructor went through: having no place for a new log
        // book is not fatal, unlike finding something there that may not be read.
        EXPECT_EQ(fatal_message([&] {
                      file.emplace(FileFolders{{run()}, c.new_files}, "logbook.ex", 256,
                                   std::vector<int>{10});
                  }),
                  "");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->record_count(), 0);
        // Reading record 1 of the log book that was never created gives a blank field instead of
        // an error, so the program can go on as with an empty file.
        file->read(1);
        EXPECT_EQ(file->field(1), std::string(10, ' '));
        EXPECT_EQ(file->creation_problem(), "logbook.ex could not be created in " +
                                                c.new_files.string() + " (" + c.reason +
                                                "); it was taken as empty");
    }
    // The fixture's destructor resets the run folder only, so this folder gets its permissions
    // back here.
    fs::permissions(run() / "locked", fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(run() / "locked" / "orvademo"));

    // The console hands the problem to its front end, to be told once the run is over.
    struct NotedPlatform : HeadlessPlatform {
        NotedPlatform() : HeadlessPlatform(0, {}) {}
        // Keeps the last notice, so the test can compare the text that reaches the front end with
        // the one RecordFile reports through creation_problem.
        void note_file_problem(const std::string& notice) override { noted = notice; }
        std::string noted;
    } platform;
    Console console(platform, FileFolders{{run()}, run() / "a-file"});
    console.open_record_file("logbook.ex", 256, {10});
    EXPECT_EQ(console.record_count(), 0);
    EXPECT_EQ(platform.noted, "logbook.ex could not be created in " + (run() / "a-file").string() +
                                  " (Not a directory); it was taken as empty");
}

TEST_F(HostileFolder, FoldersMadeForANewLogBookArePrivate) {
    const fs::path data = run() / "home" / ".local" / "share" / "orvademo";
    // Only "home" exists beforehand, so the program has to make the three folders below it before
    // it can create the file.
    fs::create_directory(run() / "home");
    const RecordFile file(FileFolders{{run()}, data}, "logbook.ex", 256, {10});
    EXPECT_EQ(file.creation_problem(), "");
    EXPECT_TRUE(fs::is_regular_file(data / "logbook.ex"));
    // "home" is left out because the test made it with the default mode. The mask keeps the nine
    // permission bits, so a set-group-ID bit inherited from the parent does not matter; what
    // remains must be exactly read, write and search for the owner.
    for (const fs::path& made :
         {run() / "home" / ".local", run() / "home" / ".local" / "share", data})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
}

TEST_F(HostileFolder, RecordsOfAHugeSparseLogBookAndRecordNumbersPastAnyOffsetReadAsBlanks) {
    const fs::path log = run() / "logbook.ex";
    write(log, std::string(10, '7'));
    // The cast comes before the shift because 10 << 30 does not fit a 32-bit int. The result is
    // 10,737,418,240 bytes, or 41,943,040 records of 256 bytes.
    constexpr off_t kTenGiB = off_t{10} << 30;
    // Lengthening a file with truncate leaves a hole that takes up no space on file systems with
    // sparse files. The first ten bytes keep their sevens.
    ASSERT_EQ(truncate(log.c_str(), kTenGiB), 0);
    RecordFile file(only(run()), "logbook.ex", 256, {10});
    EXPECT_EQ(file.record_count(), kTenGiB / 256);
    file.read(1);
    EXPECT_EQ(file.field(1), std::string(10, '7'));
    file.read(kTenGiB / 256);
    EXPECT_EQ(file.field(1), std::string(10, '\0')) << "the hole reads as the zeros it holds";
    // The first number is one past the end of the file. With a 64-bit long, record LONG_MAX / 256
    // starts at 2^63 - 512, which still fits an offset, while the number two higher would start at
    // 2^63, which does not. Reading must give blanks on both sides of that limit, without a
    // wrapped offset landing inside the file.
    for (long record :
         {kTenGiB / 256 + 1, LONG_MAX / 256, LONG_MAX / 256 + 2, LONG_MAX - 1, LONG_MAX}) {
        SCOPED_TRACE(record);
        file.read(record);
        EXPECT_EQ(file.field(1), std::string(10, ' '));
        // The number asked for is remembered as it is, even when no such record exists.
        EXPECT_EQ(file.last_record_read(), record);
    }
}

TEST_F(HostileFolder, AScreenImageThatIsNoRegularFileIsAnAccessErrorAndAMissingOneNotFound) {
    HeadlessPlatform platform(0, {});
    // One console serves all entries, so a load that failed must leave it able to try the next
    // one.
    Console console(platform, only(run()));
    const std::string not_found = "File not found: INTRO.bsv (looked in " + run().string() + ")";
    for (const Entry& entry : hostile_entries()) {
        SCOPED_TRACE(entry.what);
        if (entry.needs_non_root && geteuid() == 0) continue;
        make_folders_afresh();
        entry.make(run() / "intro.BSV", outside());
        const std::string message = fatal_message([&] { console.load_screen_image("INTRO.bsv"); });
        // Three bytes are no header: the file was read. A link to nothing is a missing image.
        const bool dangling = std::string(entry.what) == "a dangling link";
        // A readable entry gets as far as the header check and fails there; the others are refused
        // before their content matters. The dangling link is reported like a missing file, whereas
        // the log book test expects an access error for the same entry.
        EXPECT_EQ(message, entry.readable ? "Bad file mode"
                           : dangling     ? not_found
                                          : "Path/File access error: INTRO.bsv");
    }
    fs::remove_all(run() / "intro.BSV");
    EXPECT_EQ(fatal_message([&] { console.load_screen_image("INTRO.bsv"); }), not_found);
}

TEST(BoundedFiles, ReadsWholeRegularFilesUpToTheLimitAndNamesTheFileOtherwise) {
    const ScratchFolder scratch("bounded");
    const fs::path& directory = scratch.path();
    std::ofstream(directory / "ten") << "0123456789";
    // No file has this name. The case checks that the escape character in a path comes out as the
    // two characters \e in the message and so cannot act on a terminal.
    const fs::path odd_name = directory / "a\x1b[2Jb";
    struct Case {
        fs::path path;
        std::size_t limit;
        std::string result;  // the bytes, or the message
    };
    const std::vector<Case> cases = {
        {directory / "ten", 10, "0123456789"},
        {directory / "ten", 9, (directory / "ten").string() + ": larger than 9 bytes"},
        {"/dev/zero", 100, "/dev/zero: not a regular file"},
        {directory, 100, directory.string() + ": not a regular file"},
        {directory / "none", 100, (directory / "none").string() + ": No such file or directory"},
        {odd_name, 100, directory.string() + "/a\\e[2Jb: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            // One field serves both outcomes. If the call returns where an error was expected, the
            // bytes are compared with the error text and the case fails, and the other way round.
            EXPECT_EQ(read_bounded_file(c.path, c.limit), c.result);
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), c.result);
        }
    }
}

TEST(BoundedFiles, NewFilesReplaceRegularFilesOnlyAndNeverWriteThroughLinks) {
    const ScratchFolder scratch("new-files");
    const fs::path& directory = scratch.path();
    fs::create_directories(directory / "outside");
    const fs::path target = directory / "outside" / "target";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, directory / "link");
    fs::create_symlink(directory / "outside" / "planted", directory / "dangling");
    // This name shares its content with outside/target. Writing into the existing file would
    // change the target too, so the final check that it still holds "keep" shows that the name was
    // given a new file instead.
    fs::create_hard_link(target, directory / "hard");
    fs::create_directory(directory / "folder");
    ASSERT_EQ(mkfifo((directory / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const char* error;  // the end of the message, or nullptr when it is written
    };
    for (const Case& c : {Case{"new", nullptr}, Case{"hard", nullptr},
                          Case{"link", "is a symbolic link; not written"},
                          Case{"dangling", "is a symbolic link; not written"},
                          Case{"folder", "exists and is not a regular file; not written"},
                          Case{"fifo", "exists and is not a regular file; not written"}}) {
        SCOPED_TRACE(c.name);
        const fs::path path = directory / c.name;
        try {
            write_new_file(path, "written");
            // Reached only when the write went through, so a case that expects an error fails here
            // rather than passing unnoticed.
            EXPECT_EQ(c.error, nullptr);
            std::ifstream in(path);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "written");
        } catch (const std::runtime_error& error) {
            ASSERT_NE(c.error, nullptr) << error.what();
            EXPECT_EQ(error.what(), path.string() + ": " + c.error);
        }
    }
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
    EXPECT_FALSE(fs::exists(fs::symlink_status(directory / "outside" / "planted")));
}

TEST(PrintableText, ControlsAndBrokenUtf8AreEscapedAndTheRestKept) {
    struct Case {
        std::string text, shown;
        bool printable;  // fit to be shown as it is
    };
    // Some literals are split in two because a hex escape takes in all hex digits that follow it:
    // "\x9b31" would be read as a single number. The text with a zero byte gives its length, 8,
    // since it would otherwise end at that byte. The last row holds an overlong form, a surrogate
    // and a sequence cut short, each escaped byte by byte.
    for (const Case& c : std::vector<Case>{
             {"plain text 1991-10-01", "plain text 1991-10-01", true},
             {"\x1b]0;title\x07", "\\e]0;title\\x07", false},
             {"two\nlines\r\tand\\", "two\\nlines\\r\\tand\\\\", false},
             {"a back\\slash", "a back\\\\slash", true},
             {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f", false},
             {"\xc2\x9b"
              "31m",
              "\\xc2\\x9b31m", false},  // the C1 control CSI, in UTF-8
             {"\x9b"
              "31m",
              "\\x9b31m", false},  // and as a lone byte
             {"glyphs ╔═╗ √ ñ \xf0\x9f\x93\xbb", "glyphs ╔═╗ √ ñ \xf0\x9f\x93\xbb", true},
             {"\xc0\xaf \xed\xa0\x80 \xe2\x95", "\\xc0\\xaf \\xed\\xa0\\x80 \\xe2\\x95", false},
         }) {
        EXPECT_EQ(printable_text(c.text), c.shown) << c.shown;
        // Being printable is not the same as being left unchanged: a lone backslash is doubled by
        // printable_text, yet the text that holds it may be shown as it is.
        EXPECT_EQ(is_printable_text(c.text), c.printable) << c.shown;
    }
}

// A text of any length is shown in at most so many characters, cut with "…" between whole
// characters and whole escapes, and left whole when it fits.
TEST(PrintableText, ShortenedToAtMostSoManyCharacters) {
    struct Case {
        std::string text;
        std::size_t most;
        std::string shown;
    };
    // The limit counts characters of the shown text, not bytes of the input, and the "…" is one of
    // them. With "ab", a zero byte and "c" at a limit of 6, the full text needs 2 + 4 + 1 = 7; a
    // cut leaves room for five before the "…", which the escape would overrun, so "ab…" remains.
    // Without the "c" the text needs exactly 6 and stays whole.
    for (const Case& c : std::vector<Case>{
             {"1991-10-01T14:30:00", 40, "1991-10-01T14:30:00"},
             {"abcd", 4, "abcd"},
             {"abcde", 4, "abc…"},
             {std::string(50'000, 'x'), 40, std::string(39, 'x') + "…"},
             {std::string("1991-10-01T14:30:00\0junk", 24), 40, "1991-10-01T14:30:00\\x00junk"},
             {std::string("ab\0c", 4), 6, "ab…"},
             {std::string("ab\0", 3), 6, "ab\\x00"},
             {"ñññññ", 3, "ññ…"},
             {"\xf0\x9f\x93\xbb\xf0\x9f\x93\xbb", 2, "\xf0\x9f\x93\xbb\xf0\x9f\x93\xbb"},
             {"\x1b[2J and more", 5, "\\e[2…"},
             {"abc", 0, ""},
         }) {
        const std::string shown = shortened_text(c.text, c.most);
        EXPECT_EQ(shown, c.shown) << c.shown;
    }
}

}  // namespace
}  // namespace orva
