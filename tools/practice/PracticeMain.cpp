#include "tools/practice/PracticeRun.h"

#include <iostream>

int main(int argc, char** argv) {
    return tess::practice::runPracticeTool(argc, argv, std::cout, std::cerr);
}
