/*
 * Builds the key script by walking kGuidedPath, whose order it therefore keeps.
 */
#include "tour/guided_path.hpp"

namespace orva {

std::string guided_path_keys() {
    std::string keys;
    for (const KeyWait* wait : kGuidedPath) {
        if (!keys.empty()) keys += ',';
        keys += wait->path_key;
    }
    return keys;
}

}  // namespace orva
