#include "platform/window/full_screen.hpp"

namespace orva {

// Windows' own window manager makes any window full screen when asked.
bool window_manager_does_full_screen(SDL_Window*) {
    return true;
}

}  // namespace orva
