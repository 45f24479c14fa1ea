#include "platform/window/full_screen.hpp"

#include <SDL2/SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace orva {
namespace {

// An X error while the window manager's own window is looked at: it is gone, so none runs.
int ignore_x_error(Display*, XErrorEvent*) {
    return 0;
}

// The property `name` of `window` as 32-bit items (atoms or windows); empty when absent.
struct WindowProperty {
    WindowProperty(Display* display, Window window, const char* name, Atom type) {
        const Atom atom = XInternAtom(display, name, True);
        if (atom == None) return;
        Atom got_type = None;
        int format = 0;
        unsigned long after = 0;
        if (XGetWindowProperty(display, window, atom, 0, 1024, False, type, &got_type, &format,
                               &count, &after, &data) != Success ||
            got_type != type || format != 32) {
            count = 0;
        }
    }
    ~WindowProperty() {
        if (data) XFree(data);
    }
    WindowProperty(const WindowProperty&) = delete;
    WindowProperty& operator=(const WindowProperty&) = delete;

    // Xlib hands 32-bit items over as longs.
    unsigned long at(unsigned long index) const {
        unsigned long item = 0;
        std::memcpy(&item, data + index * sizeof(long), sizeof(long));
        return item;
    }

    unsigned char* data = nullptr;
    unsigned long count = 0;
};

bool x11_manager_does_full_screen(Display* display) {
    const Window root = DefaultRootWindow(display);
    const WindowProperty check(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.count == 0) return false;
    // A manager that ended leaves its properties behind: its window must still be there and name
    // itself.
    XSync(display, False);
    const auto previous = XSetErrorHandler(ignore_x_error);
    const WindowProperty own(display, static_cast<Window>(check.at(0)), "_NET_SUPPORTING_WM_CHECK",
                             XA_WINDOW);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (own.count == 0 || own.at(0) != check.at(0)) return false;
    const Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (full_screen == None) return false;
    const WindowProperty supported(display, root, "_NET_SUPPORTED", XA_ATOM);
    for (unsigned long index = 0; index < supported.count; ++index)
        if (supported.at(index) == full_screen) return true;
    return false;
}

}  // namespace

bool window_manager_does_full_screen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
    if (info.subsystem != SDL_SYSWM_X11) return true;
    return x11_manager_does_full_screen(info.info.x11.display);
}

}  // namespace orva
