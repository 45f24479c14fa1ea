// The guided path and the tour's waits held to the tour itself: the path is the order of the
// waits that each wait's own key leads to, and every key of a wait does there what the wait says.
#include "tour/guided_path.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.hpp"
#include "tests/tour_fixture.hpp"
#include "tour/key_wait.hpp"
#include "tour/tour_waits.hpp"

namespace orva::testing {
namespace {

// Answers every wait with that wait's own path key, as auto mode does.
class PathFollower final : public WaitNotingPlatform {
  public:
    using WaitNotingPlatform::WaitNotingPlatform;

    void wait_for_key() override {
        // A key the wait swallows would come back for ever.
        if (keys_taken() > 2 * kGuidedPath.size()) throw KeysExhausted{};
        if (!keys_left() && !seen().empty())
            add_keys({{key_from_name(seen().back().wait->path_key).value()}});
        WaitNotingPlatform::wait_for_key();
    }
};

TEST(GuidedPath, IsTheOrderOfTheWaitsThatEachWaitsOwnKeyReaches) {
    BasicTourRun<PathFollower> run("");
    EXPECT_EQ(run.run(), RunEnd::kEndedByItself);
    std::vector<std::string_view> reached;
    for (const auto& seen : run.platform().seen()) reached.push_back(seen.wait->label);
    std::vector<std::string_view> path;
    for (const KeyWait* wait : kGuidedPath) path.push_back(wait->label);
    EXPECT_EQ(reached, path);
    for (std::size_t i = 0; i < std::min(reached.size(), path.size()); ++i)
        EXPECT_EQ(run.platform().seen()[i].wait, kGuidedPath[i]) << path[i];
    EXPECT_EQ(guided_path_keys().substr(0, 10), "a,b,c,d,e,");
}

// A wait and the keys that reach it: the path's up to each of its pauses, and those of the screens
// off the path.
struct Reached {
    const KeyWait* wait;
    std::string keys;  // a script that ends at the wait, with a comma for the key to try
};

std::vector<Reached> every_wait() {
    std::vector<Reached> waits;
    std::string keys;
    for (const KeyWait* wait : kGuidedPath) {
        waits.push_back({wait, keys});
        keys += std::string(wait->path_key) + ",";
    }
    std::string to_table;
    for (std::size_t i = 0; i + 1 < guided_step("wwv_table"); ++i)
        to_table += std::string(kGuidedPath[i]->path_key) + ",";
    waits.push_back({&waits::kMufChartFromTable, to_table + "M,"});
    return waits;
}

// A key no entry of the wait names: it comes under the entry for any key, if there is one.
std::string unnamed_key(const KeyWait& wait) {
    for (const char* key : {"x", "q", "z"}) {
        bool named = false;
        for (const WaitKey& entry : wait.keys) named = named || entry.key == key;
        if (!named) return key;
    }
    return "j";
}

// Each entry of each wait, tried: a key that goes on reaches another wait, one that ends the tour
// ends it, and a key no entry takes is swallowed (the same wait begins again).
TEST(TourWaits, EachKeyDoesWhatTheWaitSays) {
    for (const Reached& reached : every_wait()) {
        const KeyWait& wait = *reached.wait;
        SCOPED_TRACE(std::string(wait.label));
        std::vector<std::string> tried;
        bool takes_any_key = false;
        for (const WaitKey& entry : wait.keys) {
            takes_any_key = takes_any_key || entry.key.empty();
            const std::string key = entry.key.empty() ? unnamed_key(wait) : std::string(entry.key);
            WaitNotingRun run(reached.keys + key);
            const RunEnd end = run.run();
            const auto& seen = run.platform().seen();
            ASSERT_FALSE(seen.empty());
            if (entry.ends_tour) {
                EXPECT_EQ(end, RunEnd::kEndedByItself) << key << " " << entry.does;
                EXPECT_EQ(seen.back().wait, &wait) << key;
            } else {
                EXPECT_EQ(end, RunEnd::kKeysRanOut) << key << " " << entry.does;
                EXPECT_NE(seen.back().wait, &wait) << key << " " << entry.does;
            }
        }
        if (!takes_any_key) {
            WaitNotingRun run(reached.keys + unnamed_key(wait));
            EXPECT_EQ(run.run(), RunEnd::kKeysRanOut);
            ASSERT_FALSE(run.platform().seen().empty());
            EXPECT_EQ(run.platform().seen().back().wait, &wait) << "swallowed";
            EXPECT_EQ(run.platform().seen().back().begun, 2);
        }
    }
}

TEST(TourWaits, KeysComeUnderTheirEntry) {
    const std::string esc = key_from_name("ESC").value();
    const std::string enter = key_from_name("ENTER").value();
    struct Case {
        const KeyWait* wait;
        std::string key;
        const WaitKey* entry;
        bool along_path;
    };
    const Case cases[] = {
        {&waits::kTitle, "x", &kAnyKeyGoesOnEscEnds[0], true},
        {&waits::kTitle, esc, &kAnyKeyGoesOnEscEnds[1], false},
        {&waits::kNotice, esc, &kAnyKeyGoesOn[0], true},
        {&waits::kWwvOpened, "M", &waits::kWwvTableKeys[0], true},
        {&waits::kWwvOpened, "m", &waits::kWwvTableKeys[0], true},
        {&waits::kWwvOpened, "x", &waits::kWwvTableKeys[1], false},
        {&waits::kWwvTable, "M", &waits::kWwvTableKeys[0], false},
        {&waits::kMufChart, "x", nullptr, false},
        {&waits::kPortSix, "6", &waits::kSixGoesOn[0], true},
        {&waits::kPortSix, "1", nullptr, false},
        {&waits::kClosing, enter, &waits::kClosingKeys[0], true},
        {&waits::kClosing, "q", nullptr, false},
        {&waits::kPrinterPrompt, esc, &waits::kPrinterPromptKeys[0], true},
        {&waits::kNotepadFeature, key_from_name("ALT-N").value(), &kAnyKeyGoesOnEscEnds[0], true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wait->label) + " " + c.key);
        EXPECT_EQ(key_entry(*c.wait, c.key), c.entry);
        EXPECT_EQ(goes_along_path(*c.wait, c.key), c.along_path);
    }
}

}  // namespace
}  // namespace orva::testing
