/*
 * Keeps each slot with one owner: a move leaves -1 behind, and destruction, assignment or forget()
 * gives back the slot held until then.
 */
#include "console/temporary_names.hpp"

namespace orva {

ListedTemporary::ListedTemporary(const std::filesystem::path& path) : slot_(list(path)) {}

ListedTemporary::~ListedTemporary() {
    forget();
}

ListedTemporary& ListedTemporary::operator=(ListedTemporary&& other) noexcept {
    if (this != &other) {
        forget();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void ListedTemporary::forget() {
    unlist(slot_);
    slot_ = -1;
}

}  // namespace orva
