// The terminal key decoder: the same bytes give the same keys however they arrive (all at once, or
// split where the input says, with keys taken in between), and every key is one character or NUL
// and a scan code.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/terminal_keys.hpp"

namespace {

constexpr orva::Micros kLater = orva::TerminalKeyDecoder::kEscapeWait + 1;

void take_keys(orva::TerminalKeyDecoder& decoder, orva::Micros now,
               std::vector<std::string>& keys) {
    while (auto key = decoder.next(now)) {
        if (key->empty() || key->size() > 2 || (key->size() == 2 && (*key)[0] != '\0'))
            std::abort();
        keys.push_back(*key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte says where the bytes are split: after every (n % 7 + 1) bytes.
    const std::size_t step = data[0] % 7 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    orva::TerminalKeyDecoder whole;
    whole.feed(bytes, 0);
    std::vector<std::string> at_once;
    take_keys(whole, kLater, at_once);
    if (whole.wake_time()) std::abort();  // nothing is left waiting once the wait is over

    orva::TerminalKeyDecoder pieces;
    std::vector<std::string> split;
    for (std::size_t at = 0; at < bytes.size(); at += step) {
        pieces.feed(bytes.substr(at, step), 0);
        take_keys(pieces, 0, split);
    }
    take_keys(pieces, kLater, split);
    if (split != at_once) std::abort();
    return 0;
}
