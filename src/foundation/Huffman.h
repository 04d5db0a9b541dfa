#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Exceptions.h"
#include "foundation/Progress.h"

#include <memory>
#include <string>

namespace Compression {

DECLARE_EXCEPTION(ECorruptDataError);

// A byte-buffer compressor. Returned buffers belong to the caller.
class ACompressor : public TCopyProtected {
public:
    // A new compressed buffer and its length; null and 0 when Size is 0 or less.
    virtual std::unique_ptr<unsigned char[]> Compress(const unsigned char* Data, int Size, int& OutSize,
                                                      Progress::TProgress& Progress) = 0;
    // The length Compress would produce for the data.
    virtual int CompressedSize(const unsigned char* Data, int Size, Progress::TProgress& Progress) = 0;
    // A new buffer with the restored data and its length.
    virtual std::unique_ptr<unsigned char[]> Decompress(const unsigned char* Data, int Size, int& OutSize,
                                                        Progress::TProgress& Progress) = 0;
};

// Static Huffman code per buffer. Layout of a compressed buffer, little-endian:
//   n (uint16): number of distinct byte values
//   n x { value (uint8), frequency (int32) } in ascending order of value
//   L (uint32): length of the data
//   the codes of the data's bytes in order, bits filling each byte from bit 0
// The decoder rebuilds the encoder's tree from the frequencies alone.
class THuffman : public ACompressor {
public:
    std::unique_ptr<unsigned char[]> Compress(const unsigned char* Data, int Size, int& OutSize,
                                              Progress::TProgress& Progress) override;
    int CompressedSize(const unsigned char* Data, int Size, Progress::TProgress& Progress) override;
    // The progress object is not used.
    std::unique_ptr<unsigned char[]> Decompress(const unsigned char* Data, int Size, int& OutSize,
                                                Progress::TProgress& Progress) override;

private:
    [[noreturn]] void CorruptData() const;
};

// Compresses the string's bytes, reporting to a private progress object.
std::unique_ptr<unsigned char[]> CompressString(ACompressor& Compressor, const std::string& Text, int& OutSize);
// The bytes that were compressed, as a string of exactly their length.
std::string DecompressToString(ACompressor& Compressor, const std::string& Compressed);
// The length of the data that Huffman-compressed bytes claim to hold, read
// from their header without decoding; -1 when the header is cut short.
std::int64_t HuffmanStoredLength(const std::string& Compressed);

} // namespace Compression
