// Which 24 of the 25 rows a terminal of 24 lines shows, alone and along the whole guided tour.
#include "platform/terminal/rows_in_sight.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>

#include "tests/whole_tour.hpp"

namespace orva {
namespace {

using Page = std::array<std::uint8_t, kPageShownBytes>;

Page blank_page() {
    Page page{};
    for (std::size_t at = 0; at < page.size(); at += 2) {
        page[at] = ' ';
        page[at + 1] = 0x07;
    }
    return page;
}

Page with_text_on(Page page, std::initializer_list<int> rows) {
    for (const int row : rows) page[cell_offset(row, 5)] = 'X';
    return page;
}

CursorState cursor_on(int row, bool visible = false) {
    CursorState cursor;
    cursor.row = row;
    cursor.visible = visible;
    return cursor;
}

TEST(RowsInSight, FollowsTheCursorAndAnEdgeRowThatChangedAlone) {
    struct Case {
        const char* what;
        int first_before;
        std::initializer_list<int> changed;
        int cursor_row;
        int first_after;
    };
    const Case cases[] = {
        {"text on row 25", 1, {25}, 12, 2},
        {"text on row 1", 2, {1}, 12, 1},
        {"text in the middle keeps the rows", 2, {12}, 12, 2},
        {"a new screen shows its top", 2, {1, 12, 25}, 12, 1},
        {"a new screen with the cursor moved to row 25", 1, {1, 12, 25}, 25, 2},
        {"the cursor moved to row 1 wins over row 25", 2, {25}, 1, 1},
        {"the cursor moved to row 25 wins over row 1", 1, {1}, 25, 2},
        {"nothing changed", 2, {}, 12, 2},
    };
    for (const Case& c : cases) {
        RowsInSight rows;
        const Page blank = blank_page();
        if (c.first_before == 2) rows.follow(blank, with_text_on(blank, {25}), cursor_on(12));
        ASSERT_EQ(rows.first(), c.first_before) << c.what;
        EXPECT_EQ(rows.follow(blank, with_text_on(blank, c.changed), cursor_on(c.cursor_row)),
                  c.first_after)
            << c.what;
        EXPECT_EQ(rows.hidden(), c.first_after == 1 ? 25 : 1) << c.what;
    }
}

// A headless run that also looks through a terminal of 24 lines: at every key the tour takes, the
// first row in sight and whether each edge row holds any of the tour's text (the lettered images
// fill every cell with their letter, so anything else was written by the tour).
class TwentyFourLines final : public HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;

    void present(std::span<const std::uint8_t, kPageShownBytes> page0,
                 const CursorState& cursor) override {
        rows_.follow(page_, page0, cursor);
        std::copy(page0.begin(), page0.end(), page_.begin());
        const int first = rows_.first();
        if (cursor.visible && (cursor.row < first || cursor.row >= first + RowsInSight::kRowsShown))
            hidden_cursor_ += "key " + std::to_string(keys_taken() + 1) + " ";
        HeadlessPlatform::present(page0, cursor);
    }
    std::string read_key() override {
        std::string key = HeadlessPlatform::read_key();
        if (!key.empty()) pauses_.push_back({rows_.first(), has_text(1), has_text(kRows)});
        return key;
    }

    struct Pause {
        int first;
        bool text_on_top, text_at_bottom;
    };
    const std::vector<Pause>& pauses() const { return pauses_; }
    const std::string& hidden_cursor() const { return hidden_cursor_; }

  private:
    bool has_text(int row) const {
        for (int column = 1; column <= kColumns; ++column)
            if (!std::islower(page_[cell_offset(row, column)])) return true;
        return false;
    }

    RowsInSight rows_;
    Page page_{};
    std::vector<Pause> pauses_;
    std::string hidden_cursor_;
};

TEST(RowsInSight, AlongTheGuidedTourAnEdgeRowWithTextIsInSight) {
    orva::testing::BasicTourRun<TwentyFourLines> run(orva::testing::kWholeTourKeys);
    ASSERT_EQ(run.run(), orva::testing::RunEnd::kEndedByItself);
    EXPECT_EQ(run.platform().hidden_cursor(), "") << "a visible cursor out of sight";
    const auto& pauses = run.platform().pauses();
    ASSERT_EQ(pauses.size(), kGuidedPath.size());
    std::string out_of_sight;
    int one_edge = 0;
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        const auto& pause = pauses[i];
        // Where both edges hold text one of them has to be out of sight.
        if (pause.text_on_top == pause.text_at_bottom) continue;
        ++one_edge;
        const int needed = pause.text_on_top ? 1 : 2;
        if (pause.first != needed)
            out_of_sight += std::string(kGuidedPath[i]->label) + " (row " +
                            std::to_string(pause.text_on_top ? 1 : kRows) + ") ";
    }
    EXPECT_EQ(out_of_sight, "");
    // Enough pauses have text on one edge only for this to say something.
    EXPECT_GE(one_edge, 10);
}

}  // namespace
}  // namespace orva
