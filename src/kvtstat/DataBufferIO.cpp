#include "kvtstat/DataBuffer.h"

#include "foundation/File.h"
#include "foundation/Shell.h"
#include "kvtstat/Errors.h"

// The buffer's transfers from and to the dataset file.
namespace KVTstat {

TDataBuffer::TDataBuffer(FileUtils::TFile& file, std::int64_t position, std::int64_t size, TReading reading) {
    CheckSize(size);
    if (position < 0)
        InvalidOp("Position(" + std::to_string(position) + ") out of bounds.");
    // A region past the end of the file is refused before room is made for it.
    file.CheckReadable(position, size);
    MData.resize(static_cast<std::size_t>(size));
    if (reading == RUN)
        file.ReadRun(position, MData.data(), size);
    else
        file.Read(position, MData.data(), size);
    MPosition = position;
}

bool TDataBuffer::WriteToFile(FileUtils::TFile& file) const {
    return WriteToFile(file, MPosition, GetSize());
}

bool TDataBuffer::WriteToFile(FileUtils::TFile& file, std::int64_t position) const {
    return WriteToFile(file, position, GetSize());
}

bool TDataBuffer::WriteToFile(FileUtils::TFile& file, std::int64_t position, std::int64_t n) const {
    if (!(n <= GetSize()))
        _assert("Size<=MSize", __FILE__, __LINE__);
    if (position < 0)
        InvalidOp("Position(" + std::to_string(position) + ") out of bounds.");
    return file.Write(position, MData.data(), n);
}

} // namespace KVTstat
