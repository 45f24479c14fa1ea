/*
 * Connects the viewer to a browser page and turns its data into JSON for that page. Waits may end
 * early on input, so the caller has to look at the keys, the requests and the clock afterwards.
 * With virtual_clock_ set, time is now_ alone, which moves only inside the wait and sleep methods,
 * while tones and commands are recorded. Requests arrive as short texts that request_from_text
 * parses; the JSON functions build the text going out.
 */
#include "front_ends/web_front_end.hpp"

#include <algorithm>
#include <charconv>
#include <span>
#include <string_view>

#include "platform/headless/headless_platform.hpp"
#include "platform/web/web_page_bridge.hpp"
#include "tour/guided_path.hpp"
#include "tour/key_wait.hpp"
#include "viewer/viewer_controls.hpp"

namespace orva {
namespace {

// Labels, titles and key names are plain ASCII; a quote or backslash is escaped all the same.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Control characters are dropped, not escaped. The cast matters where char is signed:
        // bytes of 0x80 and above would otherwise compare as negative and be lost.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + '"';
}

std::string_view boolean(bool value) {
    return value ? "true" : "false";
}

// What the keys do at a wait: [{"key":"M","does":"shows the chart","endsTour":false}, ...], the
// empty key standing for every key the others do not name.
std::string keys_json(std::span<const WaitKey> keys) {
    std::string json = "[";
    for (const WaitKey& entry : keys) {
        // A length above 1 means an entry already follows the bracket, so commas fall between
        // entries and an empty list stays [].
        if (json.size() > 1) json += ',';
        json += "{\"key\":" + quoted(entry.key) + ",\"does\":" + quoted(entry.does) +
                ",\"endsTour\":" + std::string(boolean(entry.ends_tour)) + '}';
    }
    return json + ']';
}

// Rounds toward zero to whole milliseconds: 2500999 becomes 2500.
std::string milliseconds(Micros micros) {
    return std::to_string(micros / 1000);
}

}  // namespace

WebFrontEnd::WebFrontEnd(WebLivePlatform& page, bool virtual_clock, Micros utc_start)
    : page_(page), virtual_clock_(virtual_clock), utc_start_(utc_start) {}

Micros WebFrontEnd::monotonic_now() {
    return virtual_clock_ ? now_ : page_.monotonic_now();
}

Micros WebFrontEnd::utc_now() {
    return virtual_clock_ ? utc_start_ + now_ : page_.utc_now();
}

void WebFrontEnd::wait_for_key() {
    web_page::note_wait();
    web_page::wait(-1, true);
    // The virtual clock measures no real time: a key wait costs the fixed delay however long the
    // page took.
    if (virtual_clock_) now_ += HeadlessPlatform::kKeyDelay;
}

void WebFrontEnd::wait_for_key_until(Micros deadline) {
    web_page::note_wait();
    if (!virtual_clock_) {
        web_page::wait(static_cast<double>(deadline) / 1000.0, true);
        return;
    }
    // Once round the browser's events, for input to come in; then the clock goes on.
    web_page::wait(0, true);
    // Held input costs the key delay but never passes the deadline; otherwise the clock jumps to
    // it. The inner max keeps now_ from running backwards when the deadline is already behind:
    // with now_ at 5000 and a deadline of 3000, both branches leave 5000.
    now_ = web_page::input_held()
               ? std::min(std::max(now_, deadline), now_ + HeadlessPlatform::kKeyDelay)
               : std::max(now_, deadline);
}

void WebFrontEnd::sleep_until(Micros deadline) {
    web_page::note_wait();
    if (virtual_clock_) {
        now_ = std::max(now_, deadline);
    } else if (deadline > page_.monotonic_now()) {
        // Input ends the sleep, so that the viewer acts on its keys at once.
        web_page::wait(static_cast<double>(deadline) / 1000.0, true);
    }
}

void WebFrontEnd::sound_tone(const Tone& tone) {
    // Captions get the tone before the two clocks part ways, so the page shows them on the virtual
    // clock too.
    captions_.tone_handed(tone);
    if (!virtual_clock_) return page_.sound_tone(tone);
    web_page::record_tone(static_cast<double>(tone.start) / 1000.0, tone.frequency_hz,
                          tone.duration_ticks);
}

void WebFrontEnd::stop_tones() {
    captions_.stopped();
    page_.stop_tones();
}

void WebFrontEnd::run_command(const std::string& command_line) {
    if (!virtual_clock_) return page_.run_command(command_line);
    web_page::record_command(command_line);
}

std::optional<ViewerRequest> WebFrontEnd::read_request() {
    // A request the page does not know is dropped; the next one is read.
    for (std::string text = web_page::take_request(); !text.empty();
         text = web_page::take_request()) {
        if (auto request = request_from_text(text)) return request;
    }
    return std::nullopt;
}

void WebFrontEnd::show_status(const ViewerStatus& status) {
    web_page::show_status(status_json(status));
}

void WebFrontEnd::set_muted(bool muted) {
    web_page::set_muted(muted);
}

// Splits the text at its first blank into a name and an optional number, then looks the name up in
// kNamed. "chapter 4" becomes kChapter with count 4; "next 2" is refused because next takes no
// number. Whether such a chapter exists is not checked here.
std::optional<ViewerRequest> request_from_text(const std::string& text) {
    using Kind = ViewerRequest::Kind;
    const std::size_t blank = text.find(' ');
    const std::string_view name = std::string_view(text).substr(0, blank);
    std::optional<long long> number;
    if (blank != std::string::npos) {
        long long value = 0;
        const char* first = text.data() + blank + 1;
        const char* last = text.data() + text.size();
        const auto [end, error] = std::from_chars(first, last, value);
        // The number must fill the rest of the text: "back ", "back 3x" and "back -1" are all
        // refused, as is a value too large for long long.
        if (error != std::errc() || end != last || value < 0) return std::nullopt;
        number = value;
    }
    struct Named {
        std::string_view name;
        Kind kind;
        bool takes_number;
    };
    static constexpr Named kNamed[] = {
        {"back", Kind::kBack, true},
        {"next", Kind::kNext, false},
        {"chapters", Kind::kChapterList, false},
        {"chapter", Kind::kChapter, true},
        {"pause", Kind::kAutoPause, false},
        {"goto", Kind::kPause, true},
        {"sound", Kind::kToggleSound, false},
        {"play", Kind::kAutoPlay, false},
        {"delay", Kind::kAutoDelay, true},
        {"again", Kind::kStartAgain, false},
    };
    for (const Named& named : kNamed) {
        if (named.name != name) continue;
        if (number && !named.takes_number) return std::nullopt;
        // Only back may come without its number; count then keeps the default that ViewerRequest
        // gives it.
        if (!number && named.takes_number && named.kind != Kind::kBack) return std::nullopt;
        ViewerRequest request;
        request.kind = named.kind;
        // The delay arrives in milliseconds and is kept in microseconds, so "delay 2500" gives
        // 2500000.
        if (named.kind == Kind::kAutoDelay) {
            request.delay = *number * 1000;
        } else if (number) {
            request.count = static_cast<std::size_t>(*number);
        }
        return request;
    }
    return std::nullopt;
}

std::string status_json(const ViewerStatus& status) {
    std::string json = "{";
    // The value is written as it stands, so strings must come through quoted(), while numbers,
    // booleans, null and the keys array go in bare.
    const auto field = [&json](std::string_view name, std::string_view value) {
        if (json.size() > 1) json += ',';
        json += quoted(name) + ':' + std::string(value);
    };
    field("pause", std::to_string(status.pause));
    field("pauses", std::to_string(status.pauses));
    field("chapter", std::to_string(status.chapter));
    field("title", quoted(status.chapter_title));
    field("label", quoted(status.label));
    field("pathKey", quoted(status.path_key));
    field("keys", keys_json(status.keys));
    field("endsAuto", boolean(status.ends_auto));
    field("waiting", boolean(status.waiting));
    field("waitsBefore", std::to_string(status.waits_before));
    field("kiosk", boolean(status.kiosk));
    field("muted", boolean(status.muted));
    field("soundDevice", boolean(status.sound_device));
    field("auto", boolean(status.auto_mode));
    field("autoPaused", boolean(status.auto_paused));
    field("autoDelayMs", milliseconds(status.auto_delay));
    field("resumesInMs", status.resumes_in ? milliseconds(*status.resumes_in) : "null");
    field("chapterListOpen", boolean(status.chapter_list_open));
    field("nothingBefore", boolean(status.nothing_before));
    return json + '}';
}

std::string guided_path_json() {
    std::string json = "{\"chapters\":[";
    for (const Chapter& chapter : kChapters) {
        // The comma relies on the first chapter in kChapters being number 1 and the later ones
        // higher.
        if (chapter.number > 1) json += ',';
        json += "{\"number\":" + std::to_string(chapter.number) +
                ",\"title\":" + quoted(chapter.title) +
                ",\"first\":" + std::to_string(first_step_of_chapter(chapter.number)) + '}';
    }
    json += "],\"steps\":[";
    for (std::size_t i = 0; i < kGuidedPath.size(); ++i) {
        const KeyWait& wait = *kGuidedPath[i];
        if (i > 0) json += ',';
        json += "{\"key\":" + quoted(wait.path_key) + ",\"label\":" + quoted(wait.label) +
                ",\"chapter\":" + std::to_string(wait.chapter) + '}';
    }
    return json + "]}";
}

// Times leave in whole milliseconds and a range as [least,most]. The pause count is the length of
// kGuidedPath, so it matches the number of steps in guided_path_json.
std::string viewer_defaults_json() {
    const auto range = [](MicrosRange taken) {
        return '[' + milliseconds(taken.least) + ',' + milliseconds(taken.most) + ']';
    };
    return "{\"autoDelayMs\":" + milliseconds(kDefaultAutoDelay) +
           ",\"kioskIdleMs\":" + milliseconds(kDefaultKioskIdle) +
           ",\"autoDelayRangeMs\":" + range(kAutoDelayRange) +
           ",\"kioskIdleRangeMs\":" + range(kKioskIdleRange) +
           ",\"pauses\":" + std::to_string(kGuidedPath.size()) + '}';
}

}  // namespace orva
