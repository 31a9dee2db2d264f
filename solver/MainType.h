#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tess {

// One puzzle piece as the piece reading saw it: four edge signatures, the size
// of its bounding box and where to pick it up. A default record is the blank
// piece, which the search uses for an empty cell and for a used pool entry.
class mainType {
  public:
    mainType() = default;
    mainType(const mainType&) = default;
    mainType(mainType&&) = default;
    mainType& operator=(const mainType&) = default;
    mainType& operator=(mainType&&) = default;
    virtual ~mainType() = default;

    bool isTopFlat() const;
    bool isBottomFlat() const;
    bool isLeftFlat() const;
    bool isRightFlat() const;

    // Size and the four signatures; whether the piece is present and where it
    // lies on the table do not make it another piece.
    friend bool operator==(const mainType& a, const mainType& b);

    bool present = false;
    std::string bottomEdge;
    std::string topEdge;
    std::string rightEdge;
    std::string leftEdge;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t grabX = -1;
    std::int32_t grabY = -1;
};

// Pieces in order: the pieces read, a grid (one record per cell, row-major)
// or the search's pool. Copies are deep, which the search relies on.
using PieceList = std::vector<mainType>;

// True for the blank piece (four empty edges, size 0 by 0).
bool isBlank(const mainType& piece);

// A straight stretch of at least thirty pixels reads as thirty '0's.
bool isFlatEdge(const std::string& edge);

// How well the candidate's edge fits the neighbour's facing edge: the number
// of 12-character windows of the candidate that occur in the neighbour at
// nearly the same relative position. 0 is a misfit.
std::int32_t matchEdges(std::string candidateEdge, std::string neighbourEdge);

} // namespace tess
