#pragma once

#include "image/DibFile.h"

#include <cstdio>

namespace tess {

// DibFile over a buffered stdio stream. A stream handed in is borrowed: it is
// never closed here. A stream opened by Open is owned and closed by Close or
// by the destructor.
class DibIOFile final : public DibFile {
  public:
    DibIOFile() = default;
    explicit DibIOFile(std::FILE* borrowed) : stream_(borrowed), owns_(false) {}
    ~DibIOFile() override;

    DibIOFile(const DibIOFile&) = delete;
    DibIOFile& operator=(const DibIOFile&) = delete;

    // Opens `path` with a stdio mode ("rb", "wb", ...); closes an owned
    // stream first.
    bool Open(const char* path, const char* mode);

    bool Close() override;
    std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t size, std::size_t count) override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() override;
    std::int64_t Size() override;
    bool Flush() override;
    bool Eof() override;
    int Error() override;
    bool PutChar(std::uint8_t byte) override;
    int GetChar() override;

    std::FILE* stream() const { return stream_; }

  private:
    std::FILE* stream_ = nullptr;
    bool owns_ = false;
};

} // namespace tess
