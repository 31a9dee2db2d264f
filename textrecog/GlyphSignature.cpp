/*
 * Turns a filtered glyph picture into run lengths and finds the first table template that agrees
 * with them. matchGlyph locates the font's section and tries its templates in table order;
 * matchesTemplate walks signature and template in step and moves the table position it shares with
 * matchGlyph. Run lengths are positive, 0 ends a row and a negative value ends the signature or
 * template, so the sign alone tells where each stops.
 */
#include "textrecog/GlyphSignature.h"

#include "textrecog/GlyphTemplates.h"

#include <cstddef>
#include <cstdlib>

namespace tess {

GlyphSignature glyphSignature(const BoardImage& filtered, Rgb background) {
    GlyphSignature signature;
    for (std::int32_t y = 0; y < filtered.height(); ++y) {
        std::int32_t run = 0;
        bool runIsBackground = false;
        for (std::int32_t x = 0; x < filtered.width(); ++x) {
            const bool isBackground = filtered.pixel(x, y) == background;
            // A change of colour closes the run. The test for run > 0 keeps the row's first pixel
            // from pushing a 0, which would read as a row end. A row of blank, blank, ink, blank
            // gives 2,1,1,0.
            if (run > 0 && isBackground != runIsBackground) {
                signature.push_back(run);
                run = 0;
            }
            runIsBackground = isBackground;
            ++run;
        }
        if (run > 0) {
            signature.push_back(run);
        }
        signature.push_back(kGlyphRowEnd);
    }
    signature.push_back(kSignatureEnd);
    return signature;
}

std::string signatureText(const GlyphSignature& signature) {
    std::string text = ",";
    for (std::size_t i = 0; i < signature.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        text += std::to_string(signature[i]);
    }
    return text;
}

namespace {

struct Section {
    std::size_t firstTemplate = 0;
    std::int32_t runTolerance = 0;
    std::int32_t rowTolerance = 0;
};

// Sections are walked one by one, so a run length that happens to equal a font
// id is never mistaken for a section start.
std::optional<Section> findSection(std::span<const std::int32_t> table, std::int32_t fontId) {
    std::size_t pos = 0;
    while (pos + 3 <= table.size()) {
        if (table[pos] == fontId) {
            return Section{pos + 3, table[pos + 1], table[pos + 2]};
        }
        // Stepping over the header first keeps an id or tolerance from being taken for the end
        // marker.
        pos += 3;
        while (pos < table.size() && table[pos] != kGlyphSectionEnd) {
            ++pos;
        }
        ++pos;
    }
    return std::nullopt;
}

// Compares the signature with the template starting at `pos`. Leaves `pos` on
// the template's code (or at the table's end for a cut-off template).
bool matchesTemplate(std::span<const std::int32_t> table, std::size_t& pos,
                     const GlyphSignature& signature, const Section& section) {
    std::size_t i = 0;
    std::int32_t badRuns = 0;
    std::int32_t badRows = 0;
    auto templateEnded = [&] { return pos >= table.size() || table[pos] < 0; };
    auto signatureEnded = [&] { return i >= signature.size() || signature[i] < 0; };
    for (;;) {
        if (pos >= table.size()) {
            return false; // a template cut off before its code
        }
        const bool tplEnd = templateEnded();
        const bool sigEnd = signatureEnded();
        if (tplEnd && sigEnd) {
            return badRuns <= section.runTolerance && badRows <= section.rowTolerance;
        }
        if (tplEnd) {
            return false;
        }
        // The template has more left than the signature. Moving on to its code lets the caller's
        // single step reach the next template.
        if (sigEnd) {
            while (!templateEnded()) {
                ++pos;
            }
            return false;
        }
        const std::int32_t s = signature[i];
        const std::int32_t t = table[pos];
        // The signature's row has fewer runs: count one bad row and skip the template to its row
        // end. Both then stand on 0 and step on together, so the next rows are compared in line
        // again.
        if (s == kGlyphRowEnd && t != kGlyphRowEnd) {
            ++badRows;
            while (!templateEnded() && table[pos] != kGlyphRowEnd) {
                ++pos;
            }
            continue;
        }
        if (t == kGlyphRowEnd && s != kGlyphRowEnd) {
            ++badRows;
            while (!signatureEnded() && signature[i] != kGlyphRowEnd) {
                ++i;
            }
            continue;
        }
        // runTolerance serves twice: as the largest length difference that passes and, at the end,
        // as the number of runs allowed to exceed it. With 1, a run of 4 against 2 is bad, yet one
        // such run still matches.
        if (std::abs(s - t) > section.runTolerance) {
            ++badRuns;
        }
        ++i;
        ++pos;
    }
}

} // namespace

std::optional<char> matchGlyph(std::span<const std::int32_t> table, std::int32_t fontId,
                               const GlyphSignature& signature) {
    const std::optional<Section> section = findSection(table, fontId);
    if (!section) {
        return std::nullopt;
    }
    std::size_t pos = section->firstTemplate;
    while (pos < table.size() && table[pos] != kGlyphSectionEnd) {
        if (matchesTemplate(table, pos, signature, *section)) {
            return glyphCharacter(table[pos]);
        }
        ++pos; // past the code
    }
    return std::nullopt;
}

} // namespace tess
