/*
 * Provides keys, clocks, sound, speech and printing on the host, while a derived front end
 * supplies the screen and the input waits. Keys run through shared_.keys: take_input and
 * take_pending_input add them, and read_key removes them from the front. There is no speaker until
 * the front end calls open_audio.
 */
#include "platform/host_device/host_device_platform.hpp"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/host_clock.hpp"
#include "platform/printing/print_spooler.hpp"
#include "platform/sound/sdl_audio.hpp"

namespace orva {

HostDevicePlatform::HostDevicePlatform(FileFolders files, bool muted)
    : files_(std::move(files)), muted_(muted) {}

// Defined here because the header only declares SdlAudio, and deleting it through the unique_ptr
// needs the complete type.
HostDevicePlatform::~HostDevicePlatform() = default;

void HostDevicePlatform::Shared::open_audio() {
    audio = std::make_unique<SdlAudio>();
}

std::optional<Micros> HostDevicePlatform::Shared::sooner_of(std::optional<Micros> deadline) const {
    // No deadline means an endless wait, so the speaker's closing time then stands alone. With a
    // deadline of 5'000'000 and a closing time of 3'200'000 the result is 3'200'000.
    if (audio)
        if (const auto close = audio->close_time())
            deadline = deadline ? std::min(*deadline, *close) : *close;
    return deadline;
}

Micros HostDevicePlatform::monotonic_now() {
    return monotonic_micros();
}

Micros HostDevicePlatform::utc_now() {
    // This clock can be set while the program runs, so deadlines are measured on the monotonic
    // one.
    return clock_micros(CLOCK_REALTIME);
}

std::string HostDevicePlatform::read_key() {
    std::deque<std::string>& keys = shared_.keys;
    if (keys.empty()) take_pending_input();
    // The empty text means that no key is there; this call does not wait for one.
    if (keys.empty()) return {};
    std::string key = std::move(keys.front());
    keys.pop_front();
    return key;
}

void HostDevicePlatform::wait_for_key() {
    if (shared_.keys.empty()) take_input(std::nullopt);
}

void HostDevicePlatform::wait_for_key_until(Micros deadline) {
    if (shared_.keys.empty()) take_input(deadline);
}

// Loops so that a take_input that comes back early without a key does not cut the sleep short.
void HostDevicePlatform::sleep_until(Micros deadline) {
    while (monotonic_micros() < deadline && shared_.keys.empty()) take_input(deadline);
}

void HostDevicePlatform::sound_tone(const Tone& tone) {
    // Tones are dropped while muted, not held back for later.
    if (shared_.audio && !muted_) shared_.audio->play(tone);
}

void HostDevicePlatform::stop_tones() {
    if (shared_.audio) shared_.audio->stop();
}

void HostDevicePlatform::run_command(const std::string& command_line) {
    // The lambda leaves out the SpoolWatch, so this wait for the spooler watches for no signal.
    const std::string notice = run_print_command(
        command_line, files_, [](const std::filesystem::path& file) { return spool_file(file); });
    // An empty notice leaves the previous print_notice_ in place.
    if (notice.empty()) return;
    print_notice_ = notice;
    show_print_notice(notice);
}

void HostDevicePlatform::note_file_problem(const std::string& notice) {
    file_problem_ = notice;
}

void HostDevicePlatform::set_muted(bool muted) {
    muted_ = muted;
    if (muted) stop_tones();
}

void HostDevicePlatform::speak(std::string_view text, std::string_view voice) {
    voice_.say(text, voice);
}

void HostDevicePlatform::stop_speaking() {
    voice_.hush();
}

std::string HostDevicePlatform::sound_problem() const {
    if (!shared_.audio) return "no sound asked for";
    return shared_.audio->problem();
}

const std::string& HostDevicePlatform::print_notice() const {
    return print_notice_;
}

const std::string& HostDevicePlatform::file_problem() const {
    return file_problem_;
}

}  // namespace orva
