/*
 * Plays the scenes in sequence over one shared vars; run_closing never returns, so neither does
 * run_tour.
 */
#include "tour/tour.hpp"

#include "tour/scenes.hpp"

namespace orva {

void run_tour(Console& console, ProgramVariables& vars) {
    run_opening_tour(console, vars);
    run_cluster_arrival(console, vars);
    run_cluster_tour(console, vars);
    run_talk_tour(console, vars);
    run_closing(console, vars);
}

}  // namespace orva
