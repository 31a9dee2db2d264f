// tessarine-practice where a desktop front-end is built: everything the
// headless tool does, and --window, the table in a window of its own.

#include "gui/wx/PracticeWindow.h"
#include "tools/practice/PracticeRun.h"

#include <iostream>

int main(int argc, char** argv) {
    return tess::practice::runPracticeCommand(
        argc, argv, std::cout, std::cerr, [argv](const tess::practice::WindowRequest& request) {
            tess::gui::PracticeWindowOptions options;
            options.seed = request.seed;
            options.pieceCount = request.pieceCount;
            options.statusFile = request.statusFile;
            options.lagMs = request.lagMs;
            if (request.at) {
                options.left = request.at->x;
                options.top = request.at->y;
            }
            // The toolkit reads its own options from the command line; it
            // gets none.
            int toolkitArgc = 1;
            return tess::gui::runPracticeWindow(toolkitArgc, argv, options, std::cerr);
        });
}
