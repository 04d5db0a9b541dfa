#pragma once

#include <cstdint>
#include <string>

namespace KVTstatExport {

// The exception of the dataset-conversion code: a result code in the
// numbering of the writers' result codes (1 general error, 2 internal error,
// 104 invalid variable name) and a message. It has no base class on purpose:
// it is thrown by value, and the export's callers catch it by its type.
class ExcInfo {
public:
    ExcInfo(std::int32_t code, const std::string& message) : MCode(code), MMessage(message) {}
    // Code 1, a general error.
    explicit ExcInfo(const std::string& message) : MCode(1), MMessage(message) {}

    std::int32_t GetCode() const { return MCode; }
    const std::string& GetMessage() const { return MMessage; }

private:
    std::int32_t MCode;
    std::string MMessage;
};

} // namespace KVTstatExport
