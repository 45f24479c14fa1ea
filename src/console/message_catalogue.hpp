#pragma once

// The viewer's own words in the viewer's language: a gettext catalogue (a compiled .mo file) read
// by the program itself, so that no generated locale of the system is needed. The texts are
// written in English in the code and looked up by their English; a text the catalogue lacks
// stays English.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace orva {

// Marks an English text for the catalogues where it is kept (a table, a constant) and translated
// later, where it is shown: `xgettext --keyword=to_translate` finds it.
constexpr std::string_view to_translate(std::string_view english) {
    return english;
}

class MessageCatalogue {
  public:
    // English: every text as written.
    MessageCatalogue() = default;
    // A compiled catalogue (gettext's .mo format, either byte order), named by its language code
    // ("de"). Throws std::runtime_error where the bytes are not one.
    MessageCatalogue(std::string_view language, std::span<const std::uint8_t> mo_file);

    // The language's code: "en" for English.
    const std::string& language() const { return language_; }

    // `english` in the catalogue's language, else as it is. The text lives as long as this.
    std::string_view tr(std::string_view english) const;
    // The same, for a text told apart by its context (gettext's msgctxt).
    std::string_view tr_in(std::string_view context, std::string_view english) const;
    // `english` translated, with its %s filled in order from `values` (a translation may take them
    // in another order as %1$s, %2$s, ...); %% is a percent sign.
    std::string format(std::string_view english,
                       std::initializer_list<std::string_view> values) const;

    // Whether every translation can be written in the PC's glyphs (code page 437), as the
    // window's and the chapter list's rows are.
    bool written_in_pc_glyphs() const;

  private:
    std::string language_ = "en";
    std::map<std::string, std::string, std::less<>> texts_;
};

// `pattern` with its %s, %N$s and %% filled from `values`; a directive without a value is left
// empty.
std::string filled_in(std::string_view pattern, std::initializer_list<std::string_view> values);

// The English catalogue, for code that is given none.
const MessageCatalogue& english_catalogue();

}  // namespace orva
