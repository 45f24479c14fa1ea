#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "console/file_lookup.hpp"
#include "console/platform.hpp"
#include "platform/device_platform.hpp"
#include "platform/sound/speech.hpp"

namespace orva {

class SdlAudio;

// A device platform whose keys wait in a queue of its own until the tour reads them, whose
// speaker is the host's sound device and whose "PRINT file" goes to the host's spooler, on the
// host's clocks: what the desktop window and Windows' console do alike. A front end adds its
// screen, and the wait for its own input, which queues the keys that come.
class HostDevicePlatform : public DevicePlatform {
  public:
    ~HostDevicePlatform() override;
    HostDevicePlatform(const HostDevicePlatform&) = delete;
    HostDevicePlatform& operator=(const HostDevicePlatform&) = delete;

    Micros monotonic_now() override;
    Micros utc_now() override;
    std::string read_key() override;
    void wait_for_key() override;
    void wait_for_key_until(Micros deadline) override;
    // Returns early once a key is there; keys typed meanwhile stay queued.
    void sleep_until(Micros deadline) override;
    void sound_tone(const Tone& tone) override;
    void stop_tones() override;
    void run_command(const std::string& command_line) override;
    void note_file_problem(const std::string& notice) override;

    void set_muted(bool muted) override;
    void speak(std::string_view text, std::string_view voice) override;
    void stop_speaking() override;
    std::string sound_problem() const override;
    const std::string& print_notice() const override;
    const std::string& file_problem() const override;

  protected:
    // Where the file of a "PRINT file" command is found; whether the sound starts off.
    HostDevicePlatform(FileFolders files, bool muted);

    // What the front end's input and waits share with the services here: the keys typed and not
    // yet read, oldest first, and the speaker once the front end has opened it.
    struct Shared {
        std::deque<std::string> keys;
        std::unique_ptr<SdlAudio> audio;
        // Opens the speaker on the host's sound device.
        void open_audio();
        // The sooner of `deadline` and the speaker's own (its closing after a second of silence).
        std::optional<Micros> sooner_of(std::optional<Micros> deadline) const;
    };
    Shared& shared() { return shared_; }

    // Shows what changed, waits until `deadline` (without one: as long as it takes) for input,
    // and queues the keys that came.
    virtual void take_input(std::optional<Micros> deadline) = 0;
    // Queues the keys already typed, without waiting.
    virtual void take_pending_input() = 0;
    // Shows the notice of a print command that printed nothing.
    virtual void show_print_notice(const std::string& notice) = 0;

  private:
    Shared shared_;
    FileFolders files_;
    bool muted_;
    Voice voice_;
    std::string print_notice_;
    std::string file_problem_;
};

}  // namespace orva
