// Where the programs look for the demonstration's files, and where a file the tour creates goes.
#include "data_folders/data_folders.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

#include "console/console.hpp"
#include "console/errors.hpp"
#include "console/portable_files.hpp"
#include "platform/headless/headless_platform.hpp"
#include "tests/scratch_folder.hpp"
#include "tour/tour.hpp"

namespace orva {
namespace {

namespace fs = std::filesystem;

// Each test gets empty folders on disk under a scratch root, with places_ naming them. A test
// fills, clears or re-points those places first and calls choose() afterwards, because choose()
// reads places_ and read_only_ as they stand at the call.
class DataFolders : public ::testing::Test {
  protected:
    DataFolders() {
        for (const char* name : {"current", "installed", "built", "user"})
            fs::create_directories(root_ / name);
        // The initialisers go by position: given, current, installed, built, user data. With no
        // given folder, the choice has to come from looking into the others.
        places_ = {std::nullopt, root_ / "current", root_ / "installed", root_ / "built",
                   root_ / "user"};
    }

    // Writes every screen image into `folder`, all in capitals, except `left_out`.
    void write_images(const fs::path& folder, std::string_view left_out = {}) {
        for (std::string_view name : kScreenImageFiles) {
            if (name == left_out) continue;
            // The files go to disk in capitals while the tests ask for names such as "intro.BSV",
            // so a folder counts as complete only if the lookup ignores case.
            std::string upper(name);
            // std::toupper is undefined for negative values, which a plain char may hold, hence
            // the cast to unsigned char first.
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // The temporary stream closes at the end of the statement, so the file is complete
            // before anything looks for it. One byte is enough, as these tests never decode an
            // image.
            std::ofstream(folder / upper) << "x";
        }
    }

    FileFolders choose() const {
        // The write check is answered from read_only_, without touching real permissions, so the
        // outcome doesn't depend on which user runs the tests. Paths are compared as written:
        // insert the same path that places_ holds.
        return choose_file_folders(
            places_, [&](const fs::path& folder) { return !read_only_.contains(folder); });
    }

    // Declared first, so it exists before the constructor body makes folders in it and is
    // destroyed after the other members.
    testing::ScratchFolder root_{"data-folders"};
    DataPlaces places_;
    // Folders reported as not writable; while it is empty, every folder counts as writable.
    std::set<fs::path> read_only_;
};

TEST_F(DataFolders, TheFirstPlaceHoldingEveryImageIsUsed) {
    struct Case {
        const char* holding;      // places given all the images, comma-separated
        const char* missing_one;  // a place given all but one
        const char* chosen;
    };
    // In the second row "current" lacks only talk.bsv, and that one gap is enough to pass it over
    // for "installed".
    const Case cases[] = {
        {"current,installed,built", "", "current"},
        {"installed,built", "current", "installed"},
        {"built", "current,installed", "built"},
    };
    for (const Case& c : cases) {
        // Each round needs folders of its own: the images that the first row puts in "current"
        // would otherwise win the second row too.
        const testing::ScratchFolder scratch("case");
        places_ = {std::nullopt, scratch / "current", scratch / "installed", scratch / "built",
                   scratch / "user"};
        for (const char* name : {"current", "installed", "built"}) {
            fs::create_directories(scratch / name);
            const std::string place = name;
            // A plain substring search will do, since none of the three names occurs inside
            // another.
            if (std::string(c.holding).find(place) != std::string::npos)
                write_images(scratch / name);
            else if (std::string(c.missing_one).find(place) != std::string::npos)
                write_images(scratch / name, "talk.bsv");
        }
        const FileFolders folders = choose();
        // An assertion that stops the test, because the next line reads search[0].
        ASSERT_EQ(folders.search.size(), 1u) << c.chosen;
        EXPECT_EQ(folders.search[0], scratch / c.chosen);
        // Nothing is marked read-only here, so new files go beside the images.
        EXPECT_EQ(folders.new_files, scratch / c.chosen);
    }
}

TEST_F(DataFolders, NoPlaceHoldingTheImagesMeansEveryPlaceIsNamed) {
    // "installed" is one image short and "current" is empty, so neither qualifies.
    write_images(places_.installed, "intro.BSV");
    places_.built.clear();  // a program built without a build tree to fall back on
    const FileFolders folders = choose();
    // The cleared place is dropped from the list, not searched as an empty path.
    EXPECT_EQ(folders.search, (std::vector<fs::path>{places_.current, places_.installed}));
    EXPECT_EQ(folders.new_files, places_.user_data);

    HeadlessPlatform platform(0, {});
    Console console(platform, folders);
    try {
        console.load_screen_image("intro.BSV");
        ADD_FAILURE() << "a missing image loaded";
    } catch (const FatalError& error) {
        // The message keeps the name as the caller spelled it and lists the folders in search
        // order.
        EXPECT_EQ(std::string(error.what()), "File not found: intro.BSV (looked in " +
                                                 path_text(places_.current) + ", " +
                                                 path_text(places_.installed) + ")");
    }
}

TEST_F(DataFolders, AGivenFolderIsTakenAsItIs) {
    // A full set in "current" would win the search, so the result below shows that a given folder
    // overrides it, although that folder is never created and holds no images.
    write_images(places_.current);
    places_.given = root_ / "given";
    EXPECT_EQ(choose().search, std::vector<fs::path>{*places_.given});
    EXPECT_EQ(choose().new_files, *places_.given);
}

TEST_F(DataFolders, TheLogBookIsMadeInTheUsersFolderWhenTheImagesAreReadOnly) {
    write_images(places_.installed);
    read_only_.insert(places_.installed);
    // Two levels are missing, so opening the record file has to create the parent folders as well.
    places_.user_data = root_ / "user" / "data" / "orvademo";  // not there yet
    const FileFolders folders = choose();
    EXPECT_EQ(folders.search, std::vector<fs::path>{places_.installed});
    EXPECT_EQ(folders.new_files, places_.user_data);

    HeadlessPlatform platform(0, {});
    Console console(platform, folders);
    // Records of 256 bytes with a single field of 10 characters.
    console.open_record_file("logbook.ex", 256, {10});
    console.close_record_file();
    EXPECT_TRUE(fs::exists(places_.user_data / "logbook.ex"));
    EXPECT_FALSE(fs::exists(places_.installed / "logbook.ex"));

    // The next run finds the one it made; a log book beside the images wins over it.
    std::ofstream(places_.user_data / "logbook.ex") << std::string(256, 'u');
    console.open_record_file("logbook.ex", 256, {10});
    // The 256 bytes just written make exactly one record, so the count shows that the existing
    // file was opened and kept.
    EXPECT_EQ(console.record_count(), 1);
    std::ofstream(places_.installed / "LOGBOOK.EX") << std::string(512, 'i');
    console.open_record_file("logbook.ex", 256, {10});
    // Field 1 is the first 10 bytes of the record: ten 'i's come from the file beside the images,
    // 'u's would come from the user's folder.
    console.read_record(1);
    EXPECT_EQ(console.record_field(1), std::string(10, 'i'));

    // With a writable folder of images, it is made there.
    read_only_.clear();
    EXPECT_EQ(choose().new_files, places_.installed);
}

// Sets (or, given nullptr, unsets) an environment variable for its lifetime.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        // The value is copied into saved_ before the change below, since setenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that was unset before is unset again, not left as an empty string. Nested
    // instances for one name unwind in reverse order, each restoring what it found.
    ~ScopedVariable() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly over a later change.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass
    // literals.
    const char* name_;
    // Empty when the variable was not set at construction.
    std::optional<std::string> saved_;
};

TEST(DataPlacesOfThisProgram, FollowTheEnvironmentAndTheProgramsOwnPlace) {
    const fs::path given = "somewhere";
    const DataPlaces places = data_places(given);
    EXPECT_EQ(places.given, given);
    EXPECT_EQ(places.current, fs::current_path());
    // Only the ending share/orvademo is checked; what precedes it is left open.
    EXPECT_EQ(places.installed.filename(), "orvademo");
    EXPECT_EQ(places.installed.parent_path().filename(), "share");
    EXPECT_EQ(places.built, fs::path(ORVA_DEMO_DIR));
    // $XDG_DATA_HOME counts only when absolute; otherwise ~/.local/share.
    const ScopedVariable home("HOME", "/home/op");
    struct Case {
        const char* data_home;
        const char* user_data;
    };
    for (const Case& c :
         {Case{"/xdg", "/xdg/orvademo"}, Case{"relative", "/home/op/.local/share/orvademo"},
          Case{nullptr, "/home/op/.local/share/orvademo"}}) {
        const ScopedVariable data_home("XDG_DATA_HOME", c.data_home);
        EXPECT_EQ(data_places(std::nullopt).user_data, fs::path(c.user_data))
            << (c.data_home ? c.data_home : "unset");
    }
    // A relative HOME is no place either: there is no user's data folder then.
    for (const char* bad_home : {"op", "", static_cast<const char*>(nullptr)}) {
        // Hides the outer HOME for one round; its destructor puts /home/op back.
        const ScopedVariable relative_home("HOME", bad_home);
        // A relative value is passed over, which forces the fallback to HOME that is being tested.
        const ScopedVariable data_home("XDG_DATA_HOME", "relative");
        EXPECT_EQ(data_places(std::nullopt).user_data, fs::path())
            << (bad_home ? bad_home : "unset");
    }
}

}  // namespace
}  // namespace orva
