/*
 * Turns a text description of a text-mode screen into a page of character and attribute bytes, and
 * a page back into that text. The parser walks the lines once with a single index, through the
 * name, the legend, the glyph grid and the colour grid; the legend must come before the colours
 * because their letters are looked up in it. Errors in the text carry a line number counted from
 * 1. Two file helpers stand beside this: one loads a page from a binary screen image, the other
 * replaces a file only after its new content is completely written.
 */
#include "render/image_source.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "console/attribute.hpp"
#include "console/cp437.hpp"
#include "console/portable_files.hpp"
#include "console/printable_text.hpp"
#include "console/regular_file.hpp"
#include "console/screen_image.hpp"

namespace orva {
namespace {

// Legend keys a decompiled source hands out, in order; '#' starts a comment and is never a key.
constexpr std::string_view kLegendKeys =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "!$%&*+-./:;<=>?@^_~()[]{}',\"`\\|";

// The lines are views into `text`, which must outlive them. A closing newline adds no empty last
// line: "a\nb\n" gives two lines, and an empty text gives none.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> split_words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    return words;
}

// Taking the first character of the first word is valid because split_words stores no empty words,
// and a line without words is caught before it.
bool is_skippable(std::string_view line) {
    const auto words = split_words(line);
    return words.empty() || words.front().front() == '#';
}

// Decodes strict UTF-8; nullopt for a malformed, overlong or surrogate sequence.
std::optional<std::u32string> decode_utf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, value = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // The last continuation byte must lie inside the text: a three-byte sequence starting at
        // index 0 needs at least 3 bytes. This is what allows the loop below to index without a
        // check.
        if (i + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: E2 94 80 starts as 2, becomes 94h, then 2500h.
            value = (value << 6) | (next & 0x3F);
        }
        // The smallest value that needs each length, indexed by the number of continuation bytes.
        // C0 80 decodes to 0, which is below 80h, so it is refused as overlong.
        constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return std::nullopt;
        out.push_back(value);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string describe(char32_t glyph) {
    std::ostringstream out;
    out << "U+" << std::hex << std::uppercase << static_cast<unsigned long>(glyph);
    return out.str();
}

// The inverse of code_glyph. Codes 0 and 255 have marker glyphs of their own, tested before the
// table, so that they stay distinct from code 32 in the text. A glyph with no code gives nullopt,
// which the caller reports with its column.
std::optional<std::uint8_t> glyph_code(char32_t glyph) {
    if (glyph == kNullCellGlyph) return 0;
    if (glyph == kNoBreakSpaceCellGlyph) return 255;
    if (glyph == U' ') return 32;  // code 0 shares the blank glyph; a blank is always code 32
    return unicode_to_cp437(glyph);
}

std::string code_glyph(std::uint8_t code) {
    if (code == 0) return utf8_encode(kNullCellGlyph);
    if (code == 255) return utf8_encode(kNoBreakSpaceCellGlyph);
    return cp437_to_utf8(code);
}

// Takes the whole word or nothing: "7x" stops early and is refused, as are "+7", an empty word and
// a number too large for an int. Both limits are inclusive.
int parse_number(std::string_view word, int low, int high, int line, const char* what) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || value < low || value > high)
        throw SourceError(line, std::string(what) + " must be a number " + std::to_string(low) +
                                    ".." + std::to_string(high) + ", not '" + std::string(word) +
                                    "'");
    return value;
}

// "K = F on B" or "K = F on B blink": the attribute byte of legend key K.
std::pair<char, std::uint8_t> parse_legend_entry(std::string_view text, int line) {
    // '#' is never a key, so the first one starts the entry's remark.
    const auto words = split_words(text.substr(0, text.find('#')));
    // A sixth word other than "blink" leaves this false, and the size test below then refuses the
    // entry. The size is tested first, so words[5] is read only if it exists.
    const bool blinking = words.size() == 6 && words[5] == "blink";
    if (!(words.size() == 5 || blinking) || words[0].size() != 1 || words[1] != "=" ||
        words[3] != "on")
        throw SourceError(line,
                          "legend entry must read 'KEY = FG on BG' or 'KEY = FG on BG blink'");
    const char key = words[0][0];
    // A space cannot be a key, as it separates words, and a byte of a non-ASCII character fails
    // here whether char is signed or not. '|' is allowed, since grid_row looks for bars only at
    // the two ends.
    if (key < 0x21 || key > 0x7E)
        throw SourceError(line, "legend key must be one printable ASCII character");
    const int foreground = parse_number(words[2], 0, 15, line, "foreground");
    const int background = parse_number(words[4], 0, 7, line, "background");
    return {key, make_attribute(foreground, background, blinking)};
}

// The 80 cells between the two bars of a grid row.
std::u32string grid_row(std::string_view text, int line) {
    // Decoding comes before the width check so that cells are counted in characters: a box-drawing
    // glyph is three bytes but one cell.
    const auto decoded = decode_utf8(text);
    if (!decoded) throw SourceError(line, "not valid UTF-8");
    const std::u32string& row = *decoded;
    // The size test stops a lone '|' from serving as both bars, which would make the subtraction
    // below wrap around. Nothing is trimmed, so a blank after the closing bar is an error too.
    if (row.size() < 2 || row.front() != U'|' || row.back() != U'|')
        throw SourceError(line, "grid row must start and end with '|'");
    const std::size_t width = row.size() - 2;
    if (width != static_cast<std::size_t>(kColumns))
        throw SourceError(line, "grid row holds " + std::to_string(width) + " cells, not " +
                                    std::to_string(kColumns));
    return row.substr(1, width);
}

// Also turns each inner run of blanks and tabs into one space, since the text is rebuilt from its
// words.
std::string trim(std::string_view text) {
    const auto words = split_words(text);
    std::string out;
    for (const auto word : words) {
        if (!out.empty()) out += ' ';
        out += word;
    }
    return out;
}

}  // namespace

SourceError::SourceError(int line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}

// With no '/' allowed and "." and ".." refused, an accepted name is a single path component that
// is neither the current nor the parent folder.
bool is_image_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

ImageSource parse_image_source(std::string_view text) {
    const auto lines = split_lines(text);
    ImageSource source;
    if (lines.empty()) throw SourceError(1, "first line must read 'image NAME'");
    const auto first = split_words(lines[0]);
    // The word test alone would accept an indented line or a tab after the keyword; the prefix
    // test demands "image " from the first column.
    if (first.size() != 2 || first[0] != "image" || lines[0].substr(0, 6) != "image ")
        throw SourceError(1, "first line must read 'image NAME'");
    if (!is_image_name(first[1]))
        throw SourceError(1, "image name may hold only letters, digits, '.', '_' and '-'");
    source.name = std::string(first[1]);

    const int line_count = static_cast<int>(lines.size());
    // Counts from 0, so errors report at + 1. The helpers below share this index and move it only
    // forward.
    int at = 1;  // index of the next line to read
    auto skip_comments = [&] {
        while (at < line_count && is_skippable(lines[at])) ++at;
    };
    // Skips blank and comment lines, then uses up the keyword's line. The whole line is compared,
    // so a remark after the keyword is refused.
    auto expect_keyword = [&](const char* keyword) {
        skip_comments();
        if (at >= line_count)
            throw SourceError(at + 1, std::string("missing '") + keyword + "' block");
        if (trim(lines[at]) != keyword)
            throw SourceError(
                at + 1, std::string("expected '") + keyword + "', found '" + trim(lines[at]) + "'");
        ++at;
    };
    // Reads the keyword and then kRows lines in a row. Comments are not skipped inside a grid: a
    // blank or '#' line there fails in grid_row. `cell` gets the row and column counted from 1,
    // and `at` ends on the line after the grid.
    auto read_grid = [&](const char* keyword, auto&& cell) {
        expect_keyword(keyword);
        for (int row = 1; row <= kRows; ++row, ++at) {
            if (at >= line_count)
                throw SourceError(at + 1, std::string("'") + keyword + "' block ends after " +
                                              std::to_string(row - 1) + " of " +
                                              std::to_string(kRows) + " rows");
            const std::u32string cells = grid_row(lines[at], at + 1);
            for (int column = 1; column <= kColumns; ++column)
                cell(row, column, cells[static_cast<std::size_t>(column - 1)], at + 1);
        }
    };

    expect_keyword("legend");
    std::map<char, std::uint8_t> legend;
    // Stops on the "glyphs" line without using it up, because read_grid expects to find it. Only
    // the first word is tested here; extra words on that line are refused by expect_keyword.
    for (; at < line_count; ++at) {
        if (is_skippable(lines[at])) continue;
        const std::string word = std::string(split_words(lines[at]).front());
        if (word == "glyphs") break;
        const auto [key, attribute] = parse_legend_entry(lines[at], at + 1);
        // emplace keeps the first entry on a duplicate, so its result must be checked or the
        // second definition would vanish unnoticed.
        if (!legend.emplace(key, attribute).second)
            throw SourceError(at + 1, std::string("legend key '") + key + "' defined twice");
    }
    if (legend.empty()) throw SourceError(at + 1, "legend defines no colours");

    read_grid("glyphs", [&](int row, int column, char32_t glyph, int line) {
        const auto code = glyph_code(glyph);
        if (!code)
            throw SourceError(line, "column " + std::to_string(column) + ": glyph " +
                                        describe(glyph) + " is not in code page 437");
        // This pass fills the character byte of each cell; the colours pass fills the attribute
        // byte right after it.
        source.page[cell_offset(row, column)] = *code;
    });
    read_grid("colours", [&](int row, int column, char32_t key, int line) {
        // The range is tested before narrowing to char; otherwise U+0161 could be cut down to 61h
        // and match the key 'a'.
        const auto found = key < 0x80 ? legend.find(static_cast<char>(key)) : legend.end();
        if (found == legend.end())
            throw SourceError(line, "column " + std::to_string(column) + ": colour letter '" +
                                        utf8_encode(key) + "' is not in the legend");
        source.page[cell_offset(row, column) + 1] = found->second;
    });
    skip_comments();
    if (at < line_count) throw SourceError(at + 1, "unexpected text after the 'colours' block");
    return source;
}

// Writes the form that parse_image_source reads. For the result to parse, `name` must satisfy
// is_image_name.
std::string write_image_source(std::string_view name, const ScreenPage& page) {
    // Keys in order of the attribute's first appearance, reading the screen row by row.
    std::map<std::uint8_t, char> key_of;
    std::vector<std::uint8_t> order;
    // Steps cell by cell and looks only at the attribute byte. The first attribute met gets 'a',
    // the second 'b', and a repeated one keeps its key.
    for (std::size_t cell = 0; cell < page.size(); cell += kCellBytes) {
        const std::uint8_t attribute = page[cell + 1];
        if (key_of.contains(attribute)) continue;
        // Checked before the key string is indexed, so the index stays within its length.
        if (order.size() == kLegendKeys.size())
            throw std::runtime_error("screen uses more than " + std::to_string(kLegendKeys.size()) +
                                     " colour attributes");
        key_of[attribute] = kLegendKeys[order.size()];
        order.push_back(attribute);
    }
    std::string out = "image " + std::string(name) + "\nlegend\n";
    // Follows `order`, because walking the map would sort the legend by attribute value instead of
    // by key.
    for (const std::uint8_t attribute : order) {
        out += "  ";
        out += key_of[attribute];
        out += " = " + std::to_string(foreground_of(attribute)) + " on " +
               std::to_string(background_of(attribute)) + (blinks(attribute) ? " blink" : "") +
               "\n";
    }
    out += "glyphs\n";
    for (int row = 1; row <= kRows; ++row) {
        out += '|';
        for (int column = 1; column <= kColumns; ++column)
            out += code_glyph(page[cell_offset(row, column)]);
        out += "|\n";
    }
    out += "colours\n";
    for (int row = 1; row <= kRows; ++row) {
        out += '|';
        for (int column = 1; column <= kColumns; ++column)
            out += key_of[page[cell_offset(row, column) + 1]];
        out += "|\n";
    }
    return out;
}

// Loads a binary screen image into a blank display memory and returns the page at its start. The
// size, header, length and load address are checked in that order, each relying on the one before,
// and all of them before any data is placed.
ScreenPage read_screen_image_file(const std::filesystem::path& path) {
    const std::string file = read_bounded_file(path, kLongestScreenImageFile);
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    const std::string shown = printable_text(path_text(path));
    if (bytes.size() < kScreenImageHeaderBytes)
        throw std::runtime_error(shown + ": not a screen image (shorter than its " +
                                 std::to_string(kScreenImageHeaderBytes) + "-byte header)");
    ScreenImageHeader header;
    if (!decode_screen_image_header(bytes, header) || header.identifier != kScreenImageIdentifier)
        throw std::runtime_error(shown + ": not a screen image (no FDh header)");
    const std::size_t data_bytes = bytes.size() - kScreenImageHeaderBytes;
    // Only a shortfall is an error; bytes beyond the header's length are accepted.
    if (header.length > data_bytes)
        throw std::runtime_error(shown + ": truncated screen image (its header gives " +
                                 std::to_string(header.length) + " bytes, the file holds " +
                                 std::to_string(data_bytes) + ")");
    // The data must land inside display memory, which starts at B800:0000.
    const long start = static_cast<long>(header.segment) * 16 + header.offset -
                       static_cast<long>(kColourTextSegment) * 16;
    // The offset is signed so that an address below display memory shows as negative: segment
    // B000h with offset 0 gives -32768. The end may equal the memory size but not pass it.
    if (start < 0 || start + header.length > static_cast<long>(kDisplayMemoryBytes))
        throw std::runtime_error(shown + ": not a screen image (it loads outside display memory)");
    // Starts zeroed, so cells the image does not cover come out as zero bytes. Placing into the
    // full memory first lets an image load at an offset or run past the first page.
    std::array<std::uint8_t, kDisplayMemoryBytes> memory{};
    place_screen_image(bytes, memory);
    ScreenPage page;
    std::copy_n(memory.begin(), page.size(), page.begin());
    return page;
}

// Writes to a temporary file beside the target and then puts it in the target's place, so a failed
// write leaves the existing file as it was. Failures are thrown as std::runtime_error.
void write_file_whole(const std::filesystem::path& path, std::string_view bytes) {
    const std::string shown = printable_text(path_text(path));
    // Only a regular file is replaced: a device, FIFO, folder or link given as output is refused.
    PathKind kind = PathKind::kMissing;
    if (path_kind(path, kind) && kind != PathKind::kMissing && kind != PathKind::kRegular)
        throw std::runtime_error(shown + ": exists and is not a regular file; not written");
    std::filesystem::path temporary = path;
    // The suffix is added to the full path, which keeps the temporary file in the target's folder,
    // and the process number keeps two processes writing the same target apart.
    temporary += ".part" + std::to_string(process_number());
    OpenedFile out = create_new_regular_file(temporary);
    if (out.problem != FileProblem::kNone)
        throw std::runtime_error(shown + ": cannot write file (" +
                                 describe_problem(out.problem, out.error) + ")");
    bool written = true;
    // write may take fewer bytes than asked: if 4096 of 10000 are taken, the next call starts at
    // 4096. An interrupted call is repeated, while a count of 0 ends the loop as a failure instead
    // of repeating forever. Empty content skips the loop and gives an empty file.
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t count = ::write(out.fd.get(), bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        written = count > 0;
        if (written) done += static_cast<std::size_t>(count);
    }
    // close stands first so that it runs even after a failed write, and its result counts because
    // some write errors appear only then. release gives up ownership, so the descriptor is not
    // closed a second time.
    written = ::close(out.fd.release()) == 0 && written;
    // The short circuit keeps an incomplete temporary file from replacing the target.
    written = written && replace_file(temporary, path) == 0;
    if (!written) {
        // Reached after a failed write, close or replacement, so none of them leaves the partial
        // file behind.
        remove_file(temporary);
        throw std::runtime_error(shown + ": cannot write file");
    }
}

}  // namespace orva
