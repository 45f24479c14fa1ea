/*
 * Separates a terminal's answers from the keys typed around them. take_answers scans the buffer
 * from left to right, passes DCS and OSC bodies to small readers that fill in the caller's
 * TerminalAnswers, and stops at a sequence still waiting for its end. That remainder stays in the
 * buffer, so new input has to be appended to it before the next call. A separate lookup matches
 * TERM against known families.
 */
#include "platform/terminal/terminal_answers.hpp"

#include <array>
#include <charconv>

namespace orva {
namespace {

constexpr char kEsc = 27;
constexpr char kBell = 7;

// Reads the leading number and ignores what follows, so "64;1;2" gives 64; empty text or a number
// too large for an int gives nothing.
std::optional<int> number_at(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return value;
}

struct StringEnd {
    std::size_t body_end;  // where the body stops
    std::size_t end;       // just past the terminator
};

// Where a string sequence (DCS, OSC) that starts at `start` ends: at ST or BEL, or before an ESC
// that starts something else (rxvt-unicode ends its answers with a lone ESC); nothing while it is
// still arriving.
std::optional<StringEnd> string_end(std::string_view bytes, std::size_t start) {
    for (std::size_t i = start + 2; i < bytes.size(); ++i) {
        if (bytes[i] == kBell) return StringEnd{i, i + 1};
        if (bytes[i] != kEsc) continue;
        // Only the next byte can tell whether this ESC begins ST, so the string counts as
        // unfinished.
        if (i + 1 >= bytes.size()) return std::nullopt;
        if (bytes[i + 1] == '\\') return StringEnd{i, i + 2};
        return StringEnd{i, i + 1};
    }
    return std::nullopt;
}

void read_cursor_shape(std::string_view body, TerminalAnswers& answers) {
    // "1$r2 q": valid, shape 2 (some xterms said 0 for valid).
    if (body.size() < 5 || (body[0] != '1' && body[0] != '0') || body.substr(1, 2) != "$r" ||
        !body.ends_with(" q"))
        return;
    // Five characters around the number are dropped: "1$r2 q" has six, leaving "2". The size check
    // above keeps this subtraction from wrapping.
    if (const auto shape = number_at(body.substr(3, body.size() - 5))) answers.cursor_shape = shape;
}

void read_palette(std::string_view body, TerminalAnswers& answers) {
    if (body.starts_with("4;255;rgb:")) answers.palette_256 = true;
}

}  // namespace

std::string take_answers(std::string& bytes, TerminalAnswers& answers) {
    std::string others;
    // A view into `bytes`, which therefore must stay unchanged until the loop is done.
    const std::string_view text = bytes;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != kEsc) {
            others += text[at++];
            continue;
        }
        if (at + 1 >= text.size()) break;  // the rest may yet be an answer
        const char kind = text[at + 1];
        if (kind == '[' && at + 2 < text.size() && text[at + 2] == '?') {
            std::size_t end = at + 3;
            while (end < text.size() &&
                   ((text[end] >= '0' && text[end] <= '9') || text[end] == ';'))
                ++end;
            if (end >= text.size()) break;
            if (text[end] == 'c') {
                ++answers.device_answers;
                // An answer without a number still counts but leaves device_class alone; a later
                // one with a number replaces it.
                if (const auto first = number_at(text.substr(at + 3, end - at - 3)))
                    answers.device_class = first;
                at = end + 1;
                continue;
            }
        } else if (kind == 'P' || kind == ']') {
            const auto end = string_end(text, at);
            if (!end) break;
            const std::string_view body = text.substr(at + 2, end->body_end - at - 2);
            if (kind == 'P') {
                read_cursor_shape(body, answers);
            } else {
                read_palette(body, answers);
            }
            at = end->end;
            continue;
        }
        // Only the ESC is handed back here; the bytes after it follow in later rounds, so a cursor
        // key's ESC [ A comes out whole and in order.
        others += text[at++];
    }
    bytes.erase(0, at);
    return others;
}

bool names_sixteen_colour_family(std::string_view term) {
    static constexpr std::array<std::string_view, 17> kFamilies = {
        "xterm", "screen",  "tmux",  "linux", "putty",  "rxvt",  "st",    "alacritty", "kitty",
        "foot",  "konsole", "gnome", "vte",   "mlterm", "eterm", "Eterm", "iterm2"};
    // "xterm-256color" is cut to "xterm"; a name without a dash or dot is compared whole, and case
    // matters.
    const std::string_view family = term.substr(0, term.find_first_of("-."));
    for (const std::string_view known : kFamilies)
        if (family == known) return true;
    return false;
}

}  // namespace orva
