/*
 * Passes file operations on to one stdio stream and gives a failure value, rather than touching a
 * null pointer, when there is no stream. Once the object is built, Open and Close alone change
 * which stream is held and whether it is owned. Position, end-of-file and error state live in the
 * stream itself, so whoever else holds a borrowed stream sees them move.
 */
#include "image/DibIOFile.h"

#include <limits>

namespace tess {

DibIOFile::~DibIOFile() {
    Close();
}

bool DibIOFile::Open(const char* path, const char* mode) {
    // A borrowed stream stays open here and is merely forgotten when the next line replaces it.
    Close();
    stream_ = std::fopen(path, mode);
    owns_ = stream_ != nullptr;
    return stream_ != nullptr;
}

bool DibIOFile::Close() {
    if (stream_ == nullptr || !owns_) {
        return true;
    }
    const bool ok = std::fclose(stream_) == 0;
    // Cleared even when fclose reports an error, because the stream may not be used again after
    // that call.
    stream_ = nullptr;
    owns_ = false;
    return ok;
}

std::size_t DibIOFile::Read(void* buffer, std::size_t size, std::size_t count) {
    return stream_ != nullptr ? std::fread(buffer, size, count, stream_) : 0;
}

std::size_t DibIOFile::Write(const void* buffer, std::size_t size, std::size_t count) {
    return stream_ != nullptr ? std::fwrite(buffer, size, count, stream_) : 0;
}

bool DibIOFile::Seek(std::int64_t offset, int origin) {
    // long can be 32 bits wide, so an offset it cannot hold is refused rather than cut short by
    // the cast.
    if (stream_ == nullptr || offset < std::numeric_limits<long>::min() ||
        offset > std::numeric_limits<long>::max()) {
        return false;
    }
    return std::fseek(stream_, static_cast<long>(offset), origin) == 0;
}

std::int64_t DibIOFile::Tell() {
    return stream_ != nullptr ? std::int64_t{std::ftell(stream_)} : -1;
}

std::int64_t DibIOFile::Size() {
    if (stream_ == nullptr) {
        return -1;
    }
    const long position = std::ftell(stream_);
    if (position < 0 || std::fseek(stream_, 0, SEEK_END) != 0) {
        return -1;
    }
    const long size = std::ftell(stream_);
    std::fseek(stream_, position, SEEK_SET);
    return size;
}

bool DibIOFile::Flush() {
    return stream_ != nullptr && std::fflush(stream_) == 0;
}

bool DibIOFile::Eof() {
    return stream_ == nullptr || std::feof(stream_) != 0;
}

int DibIOFile::Error() {
    return stream_ != nullptr ? std::ferror(stream_) : -1;
}

bool DibIOFile::PutChar(std::uint8_t byte) {
    return stream_ != nullptr && std::fputc(byte, stream_) != EOF;
}

int DibIOFile::GetChar() {
    if (stream_ == nullptr) {
        return -1;
    }
    const int c = std::fgetc(stream_);
    return c == EOF ? -1 : c;
}

} // namespace tess
