/*
 * Builds the script by walking kGuidedPath in order, with commas only between keys: "a,b,c,...".
 */
#include "tour/guided_path.hpp"

namespace orva {

std::string guided_path_keys() {
    std::string keys;
    for (const GuidedStep& step : kGuidedPath) {
        if (!keys.empty()) keys += ',';
        keys += step.key;
    }
    return keys;
}

}  // namespace orva
