#include "console/text_columns.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "console/cp437.hpp"

namespace orva {
namespace {

// The wide ranges of Unicode's East Asian Width (W and F) that text of the viewer's languages
// meets: Hangul Jamo, CJK punctuation, kana and ideographs, Hangul syllables, compatibility
// ideographs, vertical and small forms, full-width forms and the supplementary ideographs.
constexpr std::array<std::pair<char32_t, char32_t>, 12> kWideRanges = {{
    {0x1100, 0x115F},
    {0x2E80, 0x303E},
    {0x3041, 0x33FF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
    {0x20000, 0x3FFFD},
}};

}  // namespace

DecodedCharacter decode_utf8_at(std::string_view text, std::size_t at) {
    constexpr DecodedCharacter kBad{0xFFFD, 1};
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return kBad;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if ((next & 0xC0) != 0x80) return kBad;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    static constexpr std::array<char32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return kBad;
    return {code, length};
}

std::size_t character_columns(char32_t code) {
    for (const auto& [first, last] : kWideRanges)
        if (code >= first && code <= last) return 2;
    return 1;
}

std::size_t text_columns(std::string_view text) {
    std::size_t columns = 0;
    for (std::size_t at = 0; at < text.size();) {
        const DecodedCharacter character = decode_utf8_at(text, at);
        columns += character_columns(character.code);
        at += character.length;
    }
    return columns;
}

std::size_t prefix_within_columns(std::string_view text, std::size_t columns) {
    std::size_t used = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const DecodedCharacter character = decode_utf8_at(text, at);
        const std::size_t width = character_columns(character.code);
        if (used + width > columns) break;
        used += width;
        at += character.length;
    }
    return at;
}

namespace {

// Marks that close a phrase of Japanese and never begin a line.
bool closes_phrase(char32_t code) {
    return code == 0x3001 || code == 0x3002 || code == 0xFF09 || code == 0x300D || code == 0xFF0C ||
           code == 0xFF0E || code == 0xFF1A;
}

}  // namespace

std::size_t line_break_within(std::string_view text, std::size_t columns) {
    std::size_t best = 0;
    std::size_t used = 0;
    bool last_wide = false;
    for (std::size_t at = 0; at < text.size();) {
        const DecodedCharacter character = decode_utf8_at(text, at);
        const bool wide = character_columns(character.code) == 2;
        if (at > 0 && (character.code == ' ' || ((wide || last_wide) && text[at - 1] != ' ' &&
                                                 !closes_phrase(character.code))))
            best = at;
        used += character_columns(character.code);
        if (used > columns) return best;
        at += character.length;
        last_wide = wide;
    }
    return text.size();
}

namespace {

// Typographic punctuation the code page lacks, drawn as the plain mark it stands for, so that a
// text set with dashes and curly quotes reads on the PC's screen as it would have been typed there.
std::optional<std::uint8_t> plain_mark_for(char32_t code) {
    switch (code) {
        case U'\u2010':  // hyphen
        case U'\u2011':  // non-breaking hyphen
        case U'\u2012':  // figure dash
        case U'\u2013':  // en dash
        case U'\u2014':  // em dash
        case U'\u2212':  // minus sign
            return '-';
        case U'\u2018':
        case U'\u2019':
            return '\'';
        case U'\u201C':
        case U'\u201D':
            return '"';
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string utf8_to_cp437(std::string_view text) {
    std::string cells;
    for (std::size_t at = 0; at < text.size();) {
        const DecodedCharacter character = decode_utf8_at(text, at);
        at += character.length;
        // A control character is none of the PC's glyphs, though its code may name one.
        const bool control = character.code < 0x20 || character.code == 0x7F;
        auto code = control ? std::nullopt
                    : character.code < 0x7F
                        ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(character.code))
                        : unicode_to_cp437(character.code);
        if (!code && !control) code = plain_mark_for(character.code);
        if (code) {
            cells += static_cast<char>(*code);
        } else {
            cells.append(character_columns(character.code), '?');
        }
    }
    return cells;
}

}  // namespace orva
