// Writes the sample snapshots of the solver: generated puzzles, read in a
// seeded random order, cut off after a number of pieces.
//   tessarine-make-samples FOLDER
#include "tools/SampleSnapshots.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tessarine-make-samples FOLDER\n";
        return 2;
    }
    for (const tess::SampleSpec& spec : tess::sampleSpecs()) {
        const std::string path = std::string(argv[1]) + "/" + spec.fileName;
        std::ofstream out(path, std::ios::binary);
        out << tess::sampleText(spec);
        if (!out) {
            std::cerr << path << ": cannot be written\n";
            return 1;
        }
        std::cout << "wrote " << path << '\n';
    }
    return 0;
}
