#include "platform/printing/print_spooler.hpp"

namespace orva {

// Windows has no spooler that takes a text file as it is; the order form is not printed there.
SpoolOutcome spool_file(const std::filesystem::path&, const SpoolWatch&) {
    return {SpoolResult::kNoPrinting};
}

}  // namespace orva
