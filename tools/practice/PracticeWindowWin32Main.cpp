// tessarine-practice on Windows: everything the headless tool does, and
// --window, the table in a Win32 window of its own.

#include "gui/win32/PracticeWindow.h"
#include "tools/practice/PracticeRun.h"

#include <iostream>

int main(int argc, char** argv) {
    return tess::practice::runPracticeCommand(
        argc, argv, std::cout, std::cerr, [](const tess::practice::WindowRequest& request) {
            tess::gui::win32::PracticeWindowOptions options;
            options.seed = request.seed;
            options.pieceCount = request.pieceCount;
            options.statusFile = request.statusFile;
            if (request.at) {
                options.left = request.at->x;
                options.top = request.at->y;
            }
            return tess::gui::win32::runPracticeWindow(options, std::cerr);
        });
}
