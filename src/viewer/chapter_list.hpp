#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/message_catalogue.hpp"
#include "console/screen_image.hpp"

namespace orva {

using ShownPage = std::array<std::uint8_t, kPageShownBytes>;

// The chapter list the viewer opens over the screen: the chapters 1..9 with their titles, a
// marker that the arrows move and ENTER chooses, or a digit choosing at once.
class ChapterList {
  public:
    enum class Outcome { kOpen, kClosed, kChosen };

    // The marker starts at the chapter the tour is in. The list is in the words of `words` (which
    // must outlive it) where the PC's glyphs can show them, else in English.
    explicit ChapterList(int current_chapter, const MessageCatalogue& words = english_catalogue());

    // A key typed while the list is open; every key ends here, none reaches the tour.
    Outcome take_key(const std::string& key);

    int marked() const { return marked_; }
    int chosen() const { return chosen_; }

    // The list drawn over a copy of the screen.
    ShownPage drawn_over(const ShownPage& screen) const;

  private:
    const MessageCatalogue& words_;
    int marked_;
    int chosen_ = 0;
};

// Whether the key opens the list (and, while it is open, closes it): F2 or F12, in every front
// end.
bool opens_chapter_list(const std::string& key);

// The chapter a key chooses at once in the list (the digits 1..9), or 0.
int chapter_of_key(const std::string& key);

}  // namespace orva
