/*
 * Turns a console key press into the PC's key string, trying Alt with a letter, then the function
 * keys, the named keys and last the typed character. The interrupt test is separate and comes
 * first in the caller, since Ctrl-C's character 3 gives no key here.
 */
#include "platform/windows_console/windows_console_keys.hpp"

#include <windows.h>

#include "console/keys.hpp"

namespace orva {

bool is_interrupt_key(const ConsoleKeyPress& key) {
    // Either sign is enough: the C key's code or the character 3.
    return key.ctrl && !key.alt && (key.virtual_key == 'C' || key.text == 3);
}

std::optional<std::string> pc_key_of(const ConsoleKeyPress& key) {
    const std::uint16_t vk = key.virtual_key;
    // Letter keys have the capitals' ASCII codes: 'C' - 'A' is 2, which gives alt_key('c'), with
    // Shift or without. Tested before the text, which would give a plain letter.
    if (key.alt && !key.ctrl && vk >= 'A' && vk <= 'Z')
        return alt_key(static_cast<char>('a' + (vk - 'A')));
    if (vk >= VK_F1 && vk <= VK_F12) return function_key(vk - VK_F1 + 1);
    switch (vk) {
        case VK_ESCAPE:
            return std::string(1, kEscKey);
        case VK_RETURN:
            return std::string(1, kEnterKey);
        case VK_BACK:
            return std::string(1, '\b');
        case VK_TAB:
            return std::string(1, '\t');
        case VK_UP:
            return extended_key(scan::kUp);
        case VK_DOWN:
            return extended_key(scan::kDown);
        case VK_LEFT:
            return extended_key(scan::kLeft);
        case VK_RIGHT:
            return extended_key(scan::kRight);
        case VK_PRIOR:
            return extended_key(scan::kPageUp);
        case VK_NEXT:
            return extended_key(scan::kPageDown);
        case VK_HOME:
            return extended_key(scan::kHome);
        case VK_END:
            return extended_key(scan::kEnd);
        case VK_INSERT:
            return extended_key(scan::kInsert);
        case VK_DELETE:
            return extended_key(scan::kDelete);
        default:
            break;
    }
    // Printable ASCII only: the PC's keyboard has nothing else.
    if (key.text >= U' ' && key.text < 127) return std::string(1, static_cast<char>(key.text));
    // Control characters end here too.
    return std::nullopt;
}

}  // namespace orva
