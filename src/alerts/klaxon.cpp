/*
 * Plays the klaxon as strict high-low pairs, the pattern is_klaxon matches when captioning.
 */
#include "alerts/klaxon.hpp"

namespace orva {

void sound_klaxon(Console& console) {
    for (int cycle = 0; cycle < kKlaxonCycles; ++cycle) {
        console.play_tone(kKlaxonHighHz, kKlaxonHighTicks);
        console.play_tone(kKlaxonLowHz, kKlaxonLowTicks);
    }
}

}  // namespace orva
