#pragma once

#include <cstddef>
#include <cstdint>

namespace tess {

// The file interface the picture encoder writes through. The slot order of
// the virtual operations is part of the interface: keep it.
class DibFile {
  public:
    virtual ~DibFile() = default;

    // Closes the stream when the file object owns it; true when there was
    // nothing to close or it closed without error.
    virtual bool Close() = 0;
    // Reads `count` items of `size` bytes; the number of whole items read.
    virtual std::size_t Read(void* buffer, std::size_t size, std::size_t count) = 0;
    // Writes `count` items of `size` bytes; the number of whole items written.
    virtual std::size_t Write(const void* buffer, std::size_t size, std::size_t count) = 0;
    // `origin` is SEEK_SET, SEEK_CUR or SEEK_END.
    virtual bool Seek(std::int64_t offset, int origin) = 0;
    // Current position, -1 without a file.
    virtual std::int64_t Tell() = 0;
    // File length (the position is restored afterwards), -1 without a file.
    virtual std::int64_t Size() = 0;
    virtual bool Flush() = 0;
    // True at end of file or without a file.
    virtual bool Eof() = 0;
    // Nonzero on a stream error, -1 without a file.
    virtual int Error() = 0;
    virtual bool PutChar(std::uint8_t byte) { return Write(&byte, 1, 1) == 1; }
    // The next byte, or -1.
    virtual int GetChar() = 0;

  protected:
    DibFile() = default;
    DibFile(const DibFile&) = default;
    DibFile& operator=(const DibFile&) = default;
};

} // namespace tess
