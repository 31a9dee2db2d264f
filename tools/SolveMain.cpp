/*
 * Hands the arguments and standard streams to runSolveTool.
 */
#include "tools/SolveTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return tess::runSolveTool(argc, argv, std::cout, std::cerr);
}
