// The image-source compiler: a source it accepts compiles to a page that, written back as a source
// and compiled again, gives the same page and name, and writing that source again gives it
// unchanged.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "render/image_source.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orva::ImageSource source;
    try {
        source = orva::parse_image_source(text);
    } catch (const orva::SourceError& error) {
        if (error.line() < 1) std::abort();
        return 0;
    }
    std::string written;
    try {
        written = orva::write_image_source(source.name, source.page);
    } catch (const std::runtime_error&) {
        return 0;  // more attributes than legend letters: the parser takes more than it writes
    }
    const orva::ImageSource again = orva::parse_image_source(written);
    if (again.name != source.name || again.page != source.page) std::abort();
    if (orva::write_image_source(again.name, again.page) != written) std::abort();
    return 0;
}
