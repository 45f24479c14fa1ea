#include "recording/run_timeline.hpp"

#include "console/console.hpp"
#include "console/errors.hpp"
#include "recording/recording_platform.hpp"
#include "tour/program_variables.hpp"
#include "tour/tour.hpp"

namespace orva {

RunTimeline preview_run(const RunPlan& plan) {
    TimelineRecorder recorder;
    RecordingPlatform platform(plan.utc_start, plan.keys, plan.pause, {recorder});
    Console console(platform, plan.folders);
    ProgramVariables vars;
    // However the run ends, it ends there in the recorded run too.
    try {
        run_tour(console, vars);
    } catch (const ProgramEnd&) {
    } catch (const KeysExhausted&) {
    } catch (const FatalError&) {
    }
    platform.finish_recordings();
    return recorder.timeline();
}

}  // namespace orva
