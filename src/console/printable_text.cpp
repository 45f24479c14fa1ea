#include "console/printable_text.hpp"

#include <cstdint>

#include "console/portable_files.hpp"

namespace orva {
namespace {

void append_hex(std::string& out, unsigned char byte) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
}

// The length of the well-formed UTF-8 sequence at the start of `text` (no overlong forms, no
// surrogates), or 0.
std::size_t utf8_sequence_length(std::string_view text) {
    // The text must not be empty here; the loop in printable_text ensures that.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t value = 0;
    // C0 and C1 could start only overlong forms and leads above F4 would pass U+10FFFF, so they
    // are refused here along with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest value that needs that many bytes. E0 80 80 decodes to 0,
    // which is below 0x800, and so is refused as overlong.
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

// True when the well-formed sequence at the start of `text`, `length` bytes long, is a C1 control
// (U+0080..U+009F).
bool is_c1_control(std::string_view text, std::size_t length) {
    return length == 2 && static_cast<unsigned char>(text[0]) == 0xC2 &&
           static_cast<unsigned char>(text[1]) < 0xA0;
}

// The length of the piece of `text` that printable_text writes as one: a UTF-8 character or a
// byte.
std::size_t piece_length(std::string_view text) {
    const std::size_t length = utf8_sequence_length(text);
    return length == 0 ? 1 : length;
}

// How many characters a printable text holds (it is UTF-8 throughout).
std::size_t characters_in(std::string_view printable) {
    std::size_t count = 0;
    for (const char c : printable) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

}  // namespace

std::string shortened_text(std::string_view text, std::size_t most) {
    constexpr std::string_view kCut = "\u2026";
    std::string out;
    std::size_t shown = 0;
    while (!text.empty()) {
        const std::size_t length = piece_length(text);
        const std::string piece = printable_text(text.substr(0, length));
        const std::size_t characters = characters_in(piece);
        // The last piece may take the room of the mark; any other leaves it.
        const bool last = length == text.size();
        if (shown + characters + (last ? 0 : 1) > most) {
            if (shown + 1 <= most) out += kCut;
            return out;
        }
        out += piece;
        shown += characters;
        text.remove_prefix(length);
    }
    return out;
}

std::string printable_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        if (byte >= 0x80) {
            const std::size_t length = utf8_sequence_length(text);
            if (length == 0 || is_c1_control(text, length)) {
                append_hex(out, byte);
                text.remove_prefix(1);
            } else {
                out.append(text.substr(0, length));
                text.remove_prefix(length);
            }
            continue;
        }
        text.remove_prefix(1);
        switch (byte) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case 0x1B:
                out += "\\e";
                break;
            case '\\':
                // Doubled, so that it cannot be read as an escape; but not where it separates
                // the folders of every path shown (a Windows name holds no control character).
                out += kBackslashSeparates ? "\\" : "\\\\";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    append_hex(out, byte);
                } else {
                    out += static_cast<char>(byte);
                }
        }
    }
    return out;
}

bool is_printable_text(std::string_view text) {
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        std::size_t length = 1;
        if (byte >= 0x80) {
            length = utf8_sequence_length(text);
            if (length == 0 || is_c1_control(text, length)) return false;
        } else if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

}  // namespace orva
