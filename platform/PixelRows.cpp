#include "platform/PixelRows.h"

namespace tess::platform {

namespace {

// One loop, written so that the compiler turns it into byte shuffles of
// whole vectors where the instruction set has them (SSSE3's pshufb); the
// build compiles this file with the vectoriser's full cost model. Baseline
// x86-64 (SSE2) has no byte shuffle, so there the loop stays nearly scalar:
// an SSSE3 copy of it is compiled beside it and chosen at run time. (AVX2
// is no faster here, the copy is bound by memory, and MinGW's compiler
// cannot keep 32-byte vectors on the stack safely.)
[[gnu::always_inline]] inline void convertLoop(const std::uint8_t* __restrict from,
                                               std::uint8_t* __restrict to, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        to[3 * i + 0] = from[4 * i + 2];
        to[3 * i + 1] = from[4 * i + 1];
        to[3 * i + 2] = from[4 * i + 0];
    }
}

using Convert = void (*)(const std::uint8_t*, std::uint8_t*, std::size_t);

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
__attribute__((target("ssse3"))) void convertSsse3(const std::uint8_t* __restrict from,
                                                   std::uint8_t* __restrict to, std::size_t count) {
    convertLoop(from, to, count);
}

Convert pick() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") ? convertSsse3 : bgrxToRgbPlain;
}
#else
Convert pick() {
    return bgrxToRgbPlain;
}
#endif

} // namespace

void bgrxToRgbPlain(const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
    convertLoop(from, to, count);
}

void bgrxToRgb(const std::uint8_t* from, std::uint8_t* to, std::size_t count) {
    static const Convert convert = pick();
    convert(from, to, count);
}

} // namespace tess::platform
