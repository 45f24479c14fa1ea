#pragma once

#include <SDL2/SDL.h>

namespace orva {

// Full screen and back for a window. Where a window manager that knows full screen runs, it is
// asked (SDL's desktop full screen); where none does (a kiosk's bare X server), nobody would
// answer, so the window takes the display's bounds itself, without its border, and gets its old
// place and size back afterwards.
class FullScreen {
  public:
    bool on() const { return on_; }
    void toggle(SDL_Window* window);

  private:
    bool on_ = false;
    bool by_hand_ = false;
    SDL_Rect windowed_{};
};

// Whether the display's window manager can make a window full screen: on X11, one that says so
// on the root window (_NET_SUPPORTED holds _NET_WM_STATE_FULLSCREEN, and the window it names as
// its own is there); any other driver's compositor is taken to.
bool window_manager_does_full_screen(SDL_Window* window);

}  // namespace orva
