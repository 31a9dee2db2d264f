#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tess::practice {

// Pictures of the assistant's window as its software canvas paints it, in a
// short scripted session beside the practice table: monitoring, a hint with
// both markers, auto-play with the clock running, and collapsed. Returns the
// files written (PNG where ImageMagick's convert is at hand, else BMP).
std::vector<std::string> writeAssistantPictures(const std::string& directory, std::ostream& out);

} // namespace tess::practice
