#include "platform/terminal/terminal_keys.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include "console/cp437.hpp"
#include "console/keys.hpp"

namespace orva {

namespace {

constexpr char kEsc = 27;

// The cursor and editing keys, in the order of the scan-code tables below.
enum Editing { kUp, kDown, kRight, kLeft, kHome, kEnd, kInsert, kDelete, kPageUp, kPageDown };

// PC scan codes of the editing keys: plain (Shift gives the same), with Ctrl, with Alt.
constexpr std::array<std::array<std::uint8_t, 10>, 3> kEditingScanCodes = {{
    {72, 80, 77, 75, 71, 79, 82, 83, 73, 81},
    {141, 145, 116, 115, 119, 117, 146, 147, 132, 118},
    {152, 160, 157, 155, 151, 159, 162, 163, 153, 161},
}};

// PC scan codes of F1..F12: plain, with Shift, with Ctrl, with Alt.
constexpr std::array<std::array<std::uint8_t, 12>, 4> kFunctionScanCodes = {{
    {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134},
    {84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 135, 136},
    {94, 95, 96, 97, 98, 99, 100, 101, 102, 103, 137, 138},
    {104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 139, 140},
}};

constexpr std::uint8_t kShiftTabScanCode = 15;
constexpr std::uint8_t kCtrlSpaceScanCode = 3;

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl).
struct Modifiers {
    bool shift = false, alt = false, ctrl = false;
};
Modifiers modifiers_from(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

std::string editing_key(Editing key, Modifiers mods) {
    const std::size_t table = mods.alt ? 2 : mods.ctrl ? 1 : 0;
    return extended_key(kEditingScanCodes[table][key]);
}

std::string function_key_with(int number, Modifiers mods) {
    const std::size_t table = mods.alt ? 3 : mods.ctrl ? 2 : mods.shift ? 1 : 0;
    return extended_key(kFunctionScanCodes[table][static_cast<std::size_t>(number - 1)]);
}

// The key of a sequence ending in a letter (CSI or SS3 form), if it names one.
std::optional<std::string> letter_final_key(char final, Modifiers mods) {
    switch (final) {
        case 'A':
            return editing_key(kUp, mods);
        case 'B':
            return editing_key(kDown, mods);
        case 'C':
            return editing_key(kRight, mods);
        case 'D':
            return editing_key(kLeft, mods);
        case 'H':
            return editing_key(kHome, mods);
        case 'F':
            return editing_key(kEnd, mods);
        case 'P':
            return function_key_with(1, mods);
        case 'Q':
            return function_key_with(2, mods);
        case 'R':
            return function_key_with(3, mods);
        case 'S':
            return function_key_with(4, mods);
        case 'Z':
            return extended_key(kShiftTabScanCode);
        default:
            return std::nullopt;
    }
}

// CSI number ~ keys (VT220, xterm, rxvt, the Linux console).
std::optional<std::string> tilde_key(int number, Modifiers mods) {
    switch (number) {
        case 1:
        case 7:
            return editing_key(kHome, mods);
        case 2:
            return editing_key(kInsert, mods);
        case 3:
            return editing_key(kDelete, mods);
        case 4:
        case 8:
            return editing_key(kEnd, mods);
        case 5:
            return editing_key(kPageUp, mods);
        case 6:
            return editing_key(kPageDown, mods);
        default:
            break;
    }
    static constexpr std::array<int, 12> kFunctionNumbers = {11, 12, 13, 14, 15, 17,
                                                             18, 19, 20, 21, 23, 24};
    for (std::size_t i = 0; i < kFunctionNumbers.size(); ++i)
        if (kFunctionNumbers[i] == number) return function_key_with(static_cast<int>(i) + 1, mods);
    return std::nullopt;
}

// SS3 keys of the application keypad that stand for ordinary characters.
std::optional<std::string> keypad_key(char final) {
    if (final == 'M') return std::string(1, kEnterKey);
    if (final >= 'p' && final <= 'y') return std::string(1, static_cast<char>('0' + final - 'p'));
    static constexpr std::string_view kFinals = "jklmnoX";
    static constexpr std::string_view kCharacters = "*+,-./=";
    const auto at = kFinals.find(final);
    if (at == std::string_view::npos) return std::nullopt;
    return std::string(1, kCharacters[at]);
}

std::vector<int> parameters_of(std::string_view text) {
    std::vector<int> numbers(1, 0);
    for (char c : text) {
        if (c == ';' || c == ':') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 10'000);
        }
    }
    return numbers;
}

struct Decoded {
    std::size_t length;              // bytes taken from the input
    std::optional<std::string> key;  // nothing for a sequence that names no PC key
};

std::string ordinary_key(unsigned char byte) {
    if (byte == 0x7F) return std::string(1, '\b');  // the Backspace key of most terminals
    if (byte == '\n') return std::string(1, kEnterKey);
    if (byte == 0) return extended_key(kCtrlSpaceScanCode);
    return std::string(1, static_cast<char>(byte));
}

// A UTF-8 character at the start of `text`: its code-page-437 key, or nothing when it has no
// code-page-437 glyph or is malformed. nullopt while incomplete.
std::optional<Decoded> decode_utf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1) return Decoded{1, std::nullopt};  // a stray continuation byte
    char32_t code_point = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size()) return std::nullopt;
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return Decoded{i, std::nullopt};
        code_point = (code_point << 6) | (byte & 0x3F);
    }
    const auto code = unicode_to_cp437(code_point);
    if (!code) return Decoded{length, std::nullopt};
    return Decoded{length, ordinary_key(*code)};
}

// CSI: ESC [ parameters intermediates final. nullopt while incomplete.
std::optional<Decoded> decode_csi(std::string_view text) {
    if (text.size() < 3) return std::nullopt;
    if (text[2] == '[') {  // the Linux console's F1..F5: ESC [ [ A..E
        if (text.size() < 4) return std::nullopt;
        if (text[3] >= 'A' && text[3] <= 'E') return Decoded{4, function_key(text[3] - 'A' + 1)};
        return Decoded{4, std::nullopt};
    }
    for (std::size_t i = 2; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x40 && byte <= 0x7E) {
            const std::string_view body = text.substr(2, i - 2);
            const auto numbers = parameters_of(body);
            const Modifiers mods = modifiers_from(numbers.size() > 1 ? numbers[1] : 1);
            const bool plain_body =
                body.find_first_not_of("0123456789;:") == std::string_view::npos;
            if (!plain_body) return Decoded{i + 1, std::nullopt};
            const char final = static_cast<char>(byte);
            if (final == '~') return Decoded{i + 1, tilde_key(numbers[0], mods)};
            return Decoded{i + 1, letter_final_key(final, mods)};
        }
        if (byte < 0x20 || byte > 0x3F) return Decoded{i, std::nullopt};  // broken off
    }
    return std::nullopt;
}

// SS3: ESC O [modifier digits] final.
std::optional<Decoded> decode_ss3(std::string_view text) {
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= '0' && c <= '9') || c == ';') continue;
        const std::string_view body = text.substr(2, i - 2);
        const auto numbers = parameters_of(body);
        const Modifiers mods = modifiers_from(numbers.back());
        if (auto key = letter_final_key(c, mods)) return Decoded{i + 1, std::move(key)};
        return Decoded{i + 1, keypad_key(c)};
    }
    return std::nullopt;
}

// The key at the start of `text`; nullopt while the bytes so far may still grow into a longer key.
std::optional<Decoded> decode(std::string_view text) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first >= 0x80) return decode_utf8(text);
    if (first != kEsc) return Decoded{1, ordinary_key(first)};
    if (text.size() < 2) return std::nullopt;
    const char second = text[1];
    if (second == '[') return decode_csi(text);
    if (second == 'O') return decode_ss3(text);
    if (auto alt = alt_key(second)) return Decoded{2, std::move(alt)};
    return Decoded{1, std::string(1, kEsc)};
}

// What an unfinished sequence counts as once no more bytes come for it.
Decoded decode_unfinished(std::string_view text) {
    if (text[0] == kEsc) {
        if (text.size() == 2 && text[1] == 'O') return Decoded{2, alt_key('O')};
        return Decoded{1, std::string(1, kEsc)};
    }
    return Decoded{1, std::nullopt};  // a UTF-8 character broken off
}

}  // namespace

void TerminalKeyDecoder::feed(std::string_view bytes, Micros now) {
    if (bytes.empty()) return;
    // Bytes that waited past their time were a key of their own (a lone ESC read during a tone,
    // say): they are settled before the new bytes join them.
    if (!pending_.empty() && now - last_byte_time_ >= kEscapeWait) {
        while (auto key = next_pending(now)) settled_.push_back(std::move(*key));
    }
    pending_.append(bytes);
    last_byte_time_ = now;
}

std::optional<std::string> TerminalKeyDecoder::next(Micros now) {
    if (!settled_.empty()) {
        std::string key = std::move(settled_.front());
        settled_.pop_front();
        return key;
    }
    return next_pending(now);
}

std::optional<std::string> TerminalKeyDecoder::next_pending(Micros now) {
    while (!pending_.empty()) {
        auto decoded = decode(pending_);
        if (!decoded) {
            if (now - last_byte_time_ < kEscapeWait) return std::nullopt;
            decoded = decode_unfinished(pending_);
        }
        pending_.erase(0, decoded->length);
        if (decoded->key) return decoded->key;
    }
    return std::nullopt;
}

std::optional<Micros> TerminalKeyDecoder::wake_time() const {
    if (pending_.empty()) return std::nullopt;
    return last_byte_time_ + kEscapeWait;
}

}  // namespace orva
