// Prints each pause of the guided path with its golden screen's file under tests/golden, one
// "label<TAB>file" line each, for the script tests that compare screens with them.
#include <iostream>

#include "tests/golden_screens.hpp"
#include "tour/guided_path.hpp"

int main() {
    for (const orva::KeyWait* step : orva::kGuidedPath)
        std::cout << step->label << '\t' << orva::golden::golden_file(*step).string() << '\n';
}
