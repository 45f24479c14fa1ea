/*
 * Carries calls from the C++ program to the page's Module.orva object and brings its answers back.
 * Each web_page function turns its arguments into plain numbers and pointers for a JavaScript
 * stub, which reads text and screen bytes straight out of the WebAssembly memory. Text coming back
 * is allocated on that heap by the stub and owned by the C++ side, which copies it into a
 * std::string and frees it. Two of the stubs are asynchronous and suspend the program until the
 * page's promise settles.
 */
#include "platform/web/web_page_bridge.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "console/keys.hpp"

namespace {

// clang-format off
EM_JS(void, js_present, (const std::uint8_t* page, double now_us), {
    Module.orva.present(HEAPU8.subarray(page, page + 4000), now_us);
});
// allocateUTF8 copies the name into memory from malloc, which the caller must free; 0 stands for
// no key.
EM_JS(char*, js_take_key, (), {
    const key = Module.orva.takeKey();
    return key ? allocateUTF8(key) : 0;
});
// The await suspends the whole C++ call stack and resumes it here, so callers see an ordinary
// blocking call while the browser goes on handling events.
EM_ASYNC_JS(void, js_wait, (double deadline_ms, int on_key), {
    await Module.orva.waitForKeyOrDeadline(deadline_ms, on_key);
});
EM_JS(void, js_sound_tone, (int hz, double start_us, double duration_us), {
    Module.orva.soundTone(hz, start_us, duration_us);
});
EM_JS(void, js_stop_tones, (), { Module.orva.stopTones(); });
// Both texts are turned into JavaScript strings before the page is called, so the pointers need to
// last only for this call. The times travel as doubles, which hold whole microseconds exactly up
// to 2^53.
EM_JS(void, js_show_caption, (const char* text, const char* when_over, double sound_start_us,
                              double from_us, double until_us, double linger_until_us), {
    Module.orva.showCaption(UTF8ToString(text), UTF8ToString(when_over), sound_start_us, from_us,
                            until_us, linger_until_us);
});
EM_JS(void, js_print_text, (const char* text), { Module.orva.printText(UTF8ToString(text)); });
// slice copies the 4000 bytes, so a recorded screen stays as it was when the program draws again.
// js_present passes a subarray, a view onto the program's own memory, which the page must read
// before that memory changes.
EM_JS(void, js_record_snapshot, (const std::uint8_t* page), {
    Module.orva.recordSnapshot(HEAPU8.slice(page, page + 4000));
});
EM_JS(void, js_record_tone, (double start_ms, int hz, double ticks), {
    Module.orva.recordTone(start_ms, hz, ticks);
});
EM_JS(void, js_record_command, (const char* line), {
    Module.orva.recordCommand(UTF8ToString(line));
});
// Allocates even for an empty text, unlike js_take_key, which returns 0 when there is nothing.
EM_ASYNC_JS(char*, js_wait_for_more_keys, (), {
    const keys = await Module.orva.waitForMoreKeys();
    return allocateUTF8(keys);
});
EM_JS(void, js_note_wait, (), { Module.orva.noteWait(); });
EM_JS(char*, js_take_request, (), {
    const request = Module.orva.takeRequest();
    return request ? allocateUTF8(request) : 0;
});
EM_JS(int, js_input_held, (), { return Module.orva.inputHeld() ? 1 : 0; });
EM_JS(void, js_show_status, (const char* json), { Module.orva.showStatus(UTF8ToString(json)); });
EM_JS(void, js_set_muted, (int muted), { Module.orva.setMuted(muted !== 0); });
EM_JS(void, js_tour_stopped, (const char* status, const char* message), {
    Module.orva.tourStopped(UTF8ToString(status), UTF8ToString(message));
});
// clang-format on

struct FreeMemory {
    // Matches the malloc behind allocateUTF8; `delete` would be the wrong way to release it.
    void operator()(char* text) const { std::free(text); }
};

}  // namespace

namespace orva::web_page {

void present(const std::uint8_t* page0, Micros now) {
    js_present(page0, static_cast<double>(now));
}

std::string take_key() {
    // The page names keys as the replay's key script does; one table turns names into keys.
    const std::unique_ptr<char, FreeMemory> name(js_take_key());
    if (!name) return {};
    // A name the table does not know gives the empty text, the same answer as no key at all.
    return key_from_name(name.get()).value_or(std::string());
}

void wait(double deadline_ms, bool on_key) {
    // A negative deadline is passed through unchanged, so wait(-1, true) ends only with a key.
    js_wait(deadline_ms, on_key ? 1 : 0);
}

void sound_tone(const Tone& tone) {
    js_sound_tone(tone.frequency_hz, static_cast<double>(tone.start),
                  static_cast<double>(tone.duration));
}

void stop_tones() {
    js_stop_tones();
}

void show_caption(const Caption& caption) {
    js_show_caption(caption.text.c_str(), caption.text_when_over.c_str(),
                    static_cast<double>(caption.sound_start), static_cast<double>(caption.from),
                    static_cast<double>(caption.until), static_cast<double>(caption.linger_until));
}

void print_text(const std::string& text) {
    js_print_text(text.c_str());
}

void record_snapshot(const std::uint8_t* page0) {
    js_record_snapshot(page0);
}

void record_tone(double start_ms, int frequency_hz, double ticks) {
    js_record_tone(start_ms, frequency_hz, ticks);
}

void record_command(const std::string& command_line) {
    js_record_command(command_line.c_str());
}

std::string wait_for_more_keys() {
    const std::unique_ptr<char, FreeMemory> keys(js_wait_for_more_keys());
    return keys ? std::string(keys.get()) : std::string();
}

void note_wait() {
    js_note_wait();
}

std::string take_request() {
    const std::unique_ptr<char, FreeMemory> request(js_take_request());
    // The text is copied before `request` goes out of scope and frees the page's buffer.
    return request ? std::string(request.get()) : std::string();
}

bool input_held() {
    return js_input_held() != 0;
}

void show_status(const std::string& json) {
    js_show_status(json.c_str());
}

void set_muted(bool muted) {
    js_set_muted(muted ? 1 : 0);
}

void tour_stopped(const char* status, const std::string& message) {
    js_tour_stopped(status, message.c_str());
}

}  // namespace orva::web_page
