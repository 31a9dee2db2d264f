#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The capture tool's work, kept out of main() so that tests can run it.
namespace tess::capture {

// Renders the frame that shows each reference picture, cuts the picture from
// it and writes <folder>/<id>.bmp. Returns the ids written; an id whose file
// cannot be written is left out.
std::vector<std::int32_t> capturePictures(const std::string& folder);

// Writes one BMP per screen of the tour into `folder`; returns the file names.
std::vector<std::string> writeScreenTour(const std::string& folder);

// One captured glyph template: its run-length rows and its character code,
// in the glyph table's form.
struct CapturedTemplate {
    std::vector<std::int32_t> values; // rows with their 0 ends, then the code
    std::int32_t width = 0;
    std::int32_t height = 0;
    char character = '0';
};

// Shows every glyph of the digit fonts on a score screen, reads the score
// with the text reading's learning dump (under a simulated desktop whose
// executable lies in `workFolder`) and turns the dump's log lines into
// templates, in glyph-table order. Empty when the dump did not yield one line
// per glyph.
std::vector<CapturedTemplate> captureGlyphTemplates(const std::string& workFolder);

// Replaces the template rows of the glyph table source (the lines between the
// section header and its end mark) with `templates`. False when the file
// cannot be read, has no such section, or cannot be written.
bool writeGlyphTable(const std::string& sourcePath, const std::vector<CapturedTemplate>& templates);

} // namespace tess::capture
