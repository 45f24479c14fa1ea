/*
 * Takes a window to the whole display and back, through SDL or by hand. The way chosen on entering
 * is kept in by_hand_, so that leaving undoes that same one.
 */
#include "platform/window/full_screen.hpp"

namespace orva {

void FullScreen::toggle(SDL_Window* window) {
    if (on_) {
        on_ = false;
        if (!by_hand_) {
            SDL_SetWindowFullscreen(window, 0);
            return;
        }
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
        return;
    }
    on_ = true;
    by_hand_ = !window_manager_does_full_screen(window);
    if (!by_hand_) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Read before the border goes and the window moves, as leaving by hand restores these.
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.w, &windowed_.h);
    SDL_Rect bounds{};
    const int display = SDL_GetWindowDisplayIndex(window);
    // No bounds: the window is still untouched, so only the state goes back.
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) {
        on_ = false;
        return;
    }
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
}

}  // namespace orva
