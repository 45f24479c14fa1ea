/*
 * Parses a compiled gettext file once, in the constructor, into a sorted map from English to
 * translation, and answers every later lookup from that map. A reader class checks the magic
 * number, settles the byte order and bounds-checks each access, throwing on the first bad one.
 * Lookups fall back to the English they were given, so an empty map serves as the English
 * catalogue. Formatting translates the pattern first and then fills in the values, which are never
 * translated themselves.
 */
#include "console/message_catalogue.hpp"

#include <stdexcept>
#include <vector>

#include "console/text_columns.hpp"

namespace orva {
namespace {

constexpr std::uint32_t kMagic = 0x950412DE;
// The magic as it looks when a big-endian file, starting 95 04 12 DE, is read lowest byte first.
constexpr std::uint32_t kSwappedMagic = 0xDE120495;
// Between a context and its text in a key, as gettext joins them.
constexpr char kContextEnd = '\x04';

// Holds views only, so the language name and the file's bytes must outlive it.
class MoReader {
  public:
    MoReader(std::string_view language, std::span<const std::uint8_t> bytes)
        : language_(language), bytes_(bytes) {
        // 28 bytes are the header's seven 32-bit words, so the header reads that follow stay in
        // range.
        if (bytes.size() < 28) fail("too short for a catalogue");
        const std::uint32_t magic = word_at(0, false);
        if (magic != kMagic && magic != kSwappedMagic) fail("not a compiled gettext catalogue");
        swapped_ = magic == kSwappedMagic;
    }

    std::uint32_t word(std::size_t at) const { return word_at(at, swapped_); }

    // A table entry is 8 bytes, the length and then the offset: entry 3 of a table at 28 is read
    // at 52 and 56. A string may end exactly at the end of the file: in 100 bytes, offset 90 with
    // length 10 passes and length 11 throws.
    std::string_view string(std::size_t table, std::uint32_t index) const {
        const std::size_t entry = std::size_t{table} + std::size_t{index} * 8;
        const std::uint32_t length = word(entry);
        const std::uint32_t offset = word(entry + 4);
        if (std::size_t{offset} + length >= bytes_.size() + 1)
            fail("a string outside the catalogue");
        return {reinterpret_cast<const char*>(bytes_.data()) + offset, length};
    }

    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("the catalogue of \"" + std::string(language_) + "\": " + what);
    }

  private:
    // Takes the byte order as a parameter because the constructor reads the magic before swapped_
    // is settled.
    std::uint32_t word_at(std::size_t at, bool swapped) const {
        if (at + 4 > bytes_.size()) fail("a table outside the catalogue");
        std::uint32_t value = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t byte = swapped ? 3 - k : k;
            // Widened before the shift, since a byte of 0x80 or more moved up by 24 would not fit
            // a signed int.
            value |= std::uint32_t{bytes_[at + byte]} << (8 * k);
        }
        return value;
    }

    std::string_view language_;
    std::span<const std::uint8_t> bytes_;
    bool swapped_ = false;
};

}  // namespace

MessageCatalogue::MessageCatalogue(std::string_view language, std::span<const std::uint8_t> mo_file)
    : language_(language) {
    const MoReader mo(language, mo_file);
    const std::uint32_t count = mo.word(8);
    const std::uint32_t originals = mo.word(12);
    const std::uint32_t translations = mo.word(16);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::string_view original = mo.string(originals, i);
        const std::string_view translation = mo.string(translations, i);
        // The header (the empty text) and plural forms are not the viewer's words.
        if (original.empty() || original.find('\0') != std::string_view::npos) continue;
        // An untranslated entry is left out, so that its lookup gives the English and not an empty
        // text.
        if (translation.empty()) continue;
        // Copies both texts, so the file's bytes may go after construction. Of duplicate originals
        // the first one stays.
        texts_.emplace(std::string(original),
                       std::string(translation.substr(0, translation.find('\0'))));
    }
}

// The map's transparent comparison finds a view without building a string. On a miss the result is
// the caller's own view and lives only as long as that text.
std::string_view MessageCatalogue::tr(std::string_view english) const {
    const auto found = texts_.find(english);
    return found == texts_.end() ? english : std::string_view(found->second);
}

// A miss gives the bare English, without trying the entry that has no context.
std::string_view MessageCatalogue::tr_in(std::string_view context, std::string_view english) const {
    if (texts_.empty()) return english;
    std::string key(context);
    key += kContextEnd;
    key += english;
    const auto found = texts_.find(key);
    return found == texts_.end() ? english : std::string_view(found->second);
}

std::string MessageCatalogue::format(std::string_view english,
                                     std::initializer_list<std::string_view> values) const {
    return filled_in(tr(english), values);
}

bool MessageCatalogue::written_in_pc_glyphs() const {
    for (const auto& [english, translation] : texts_) {
        // Line breaks (of the help's paragraphs) are no glyphs, and no lack of one.
        std::string text = translation;
        std::erase(text, '\n');
        if (utf8_to_cp437(text).find('?') != std::string::npos &&
            text.find('?') == std::string::npos)
            return false;
    }
    return true;
}

std::string filled_in(std::string_view pattern, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> given(values);
    std::string text;
    std::size_t next = 0;
    // Values are appended without being scanned again, so a % inside one stays as it is. For "%2$s
    // of %1$s" with "3" and "7", the first directive reads number 2, takes index 1 and moves i to
    // its 's'; the result is "7 of 3".
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 == pattern.size()) {
            text += pattern[i];
            continue;
        }
        if (pattern[i + 1] == '%') {
            text += '%';
            ++i;
            continue;
        }
        // %s, or %N$s: the N-th value.
        std::size_t at = i + 1;
        std::size_t number = 0;
        while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9')
            number = number * 10 + static_cast<std::size_t>(pattern[at++] - '0');
        std::size_t index = next;
        if (number > 0 && at < pattern.size() && pattern[at] == '$') {
            index = number - 1;
            ++at;
        } else if (at != i + 1) {
            // Digits without a $ are no directive: "%5s" comes out unchanged, and no value is used
            // up.
            text += pattern[i];
            continue;
        } else {
            ++next;
        }
        if (at >= pattern.size() || pattern[at] != 's') {
            text += pattern[i];
            continue;
        }
        if (index < given.size()) text += given[index];
        i = at;
    }
    return text;
}

// Built on the first call and kept until the program ends, so views and references to it stay
// valid.
const MessageCatalogue& english_catalogue() {
    static const MessageCatalogue english;
    return english;
}

}  // namespace orva
