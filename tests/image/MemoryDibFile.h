/*
 * Emulates a seekable file in memory, so image code can run without a disk. Read, Write, Seek and
 * GetChar share one position, as with a C FILE, so a reader must seek back after writing.
 */
#pragma once

#include "image/DibFile.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace tess::test {

// A DibFile over a byte vector; `failWrites` makes every write come up short,
// as a full disk would.
class MemoryDibFile final : public DibFile {
  public:
    std::vector<std::uint8_t> bytes;
    std::size_t position = 0;
    bool failWrites = false;

    bool Close() override { return true; }
    std::size_t Read(void* buffer, std::size_t size, std::size_t count) override {
        std::size_t items = 0;
        // Copies whole items only: with 10 bytes, size 4 and count 3 it returns 2 and leaves
        // position at 8, before the 2 spare bytes.
        while (items < count && size > 0 && position + size <= bytes.size()) {
            std::memcpy(static_cast<std::uint8_t*>(buffer) + items * size, &bytes[position], size);
            position += size;
            ++items;
        }
        return items;
    }
    std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override {
        if (failWrites) {
            return 0;
        }
        const auto* in = static_cast<const std::uint8_t*>(buffer);
        // Overwrites in place and grows the vector only when the write passes its end. After a
        // seek beyond the end, resize fills the gap with zeros.
        bytes.resize(std::max(bytes.size(), position + size * count));
        std::memcpy(&bytes[position], in, size * count);
        position += size * count;
        return count;
    }
    bool Seek(std::int64_t offset, int origin) override {
        const std::int64_t base = origin == SEEK_SET   ? 0
                                  : origin == SEEK_CUR ? static_cast<std::int64_t>(position)
                                                       : static_cast<std::int64_t>(bytes.size());
        if (base + offset < 0) {
            return false;
        }
        position = static_cast<std::size_t>(base + offset);
        return true;
    }
    std::int64_t Tell() override { return static_cast<std::int64_t>(position); }
    std::int64_t Size() override { return static_cast<std::int64_t>(bytes.size()); }
    bool Flush() override { return true; }
    // True as soon as position reaches the end, whereas C feof needs a read to fail first.
    bool Eof() override { return position >= bytes.size(); }
    int Error() override { return 0; }
    int GetChar() override { return position < bytes.size() ? bytes[position++] : -1; }
};

} // namespace tess::test
