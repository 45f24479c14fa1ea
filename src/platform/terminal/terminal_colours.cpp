/*
 * Picks how many colours to use on a terminal, then writes the SGR parameters for that choice.
 * choose_colours weighs the gathered facts once, strongest first, and its result selects the
 * branch in both parameter builders. They return bare parameters, so the caller adds the ESC [ and
 * m.
 */
#include "platform/terminal/terminal_colours.hpp"

#include "console/attribute.hpp"
#include "platform/terminal/terminal_answers.hpp"

namespace orva {

TerminalColours choose_colours(const ColourFacts& facts) {
    if (facts.asked) return *facts.asked;
    const int colours = facts.terminfo_colours;
    if (colours >= 256) return TerminalColours::k256;
    if (colours >= 8 && (facts.colorterm == "truecolor" || facts.colorterm == "24bit"))
        return TerminalColours::k256;
    // Terminfo must report at least 8 colours before COLORTERM or the palette answer counts; below
    // that the result is kNone unless a choice was asked for.
    if (colours >= 8 && facts.palette_256) return TerminalColours::k256;
    if (colours >= 16) return TerminalColours::kSixteen;
    if (colours >= 8) {
        const bool vt220_or_later = facts.device_class && *facts.device_class >= 62;
        if (vt220_or_later || (facts.answered && names_sixteen_colour_family(facts.term)))
            return TerminalColours::kSixteen;
        return TerminalColours::kEight;
    }
    return TerminalColours::kNone;
}

std::string colour_parameters(std::uint8_t attribute, TerminalColours colours) {
    const int foreground = foreground_of(attribute);
    const int background = background_of(attribute);
    const auto ansi = [](int colour) {
        // The remainder drops the bright bit, so colour 14 becomes 6 and then ANSI 3; brightness
        // is expressed separately below.
        return std::to_string(kAnsiColourNumbers[static_cast<std::size_t>(colour % 8)]);
    };
    switch (colours) {
        case TerminalColours::kNone:
            return {};
        case TerminalColours::kEight:
            // Foreground 14 on background 1 gives "0;33;44;1" here and "0;93;44" with sixteen
            // colours. The leading 0 clears the bold of an earlier cell, which would otherwise
            // carry over.
            return "0;3" + ansi(foreground) + ";4" + ansi(background) +
                   (foreground >= 8 ? ";1" : "");
        case TerminalColours::kSixteen:
            return std::string(foreground >= 8 ? "0;9" : "0;3") + ansi(foreground) + ";4" +
                   ansi(background);
        case TerminalColours::k256:
            return "0;38;5;" +
                   std::to_string(kXterm256Colours[static_cast<std::size_t>(foreground)]) +
                   ";48;5;" +
                   std::to_string(kXterm256Colours[static_cast<std::size_t>(background)]);
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

std::string status_parameters(TerminalColours colours) {
    switch (colours) {
        case TerminalColours::kNone:
            return {};
        case TerminalColours::kEight:
        case TerminalColours::kSixteen:
            return "0;37;40";
        case TerminalColours::k256:
            return "0;38;5;" + std::to_string(kStatusXterm256) + ";48;5;" +
                   std::to_string(kBlackXterm256);
    }
    return {};
}

}  // namespace orva
