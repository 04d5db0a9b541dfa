#pragma once

#include <exception>
#include <memory>
#include <string>

namespace Exceptions {

// One error: message, raising function, source position and compile stamp.
class TExceptionInfo {
public:
    TExceptionInfo();
    TExceptionInfo(const std::string& message, const std::string& function, const std::string& file,
                   int line, const std::string& compileDate, const std::string& compileTime);
    TExceptionInfo(const TExceptionInfo& other);
    TExceptionInfo& operator=(const TExceptionInfo& other);
    ~TExceptionInfo();

    std::string GetMessageText() const;
    std::string GetExceptionName() const;
    std::string GetFunction() const;
    std::string GetFile() const;
    int GetLine() const;
    std::string GetCompileDate() const;
    std::string GetCompileTime() const;

    // Only the exception base names the class that recorded the error.
    void SetExceptionName(const std::string& name);

private:
    struct TExceptionInfoImpl;
    std::unique_ptr<TExceptionInfoImpl> MImpl;
};

// Base of every exception the system raises. It keeps no copy of its record:
// construction writes the process-wide last-exception record, which what() reads.
class EException : public std::exception {
public:
    explicit EException(const TExceptionInfo& info);
    EException(const EException& other) noexcept;
    ~EException() override;

    const char* what() const noexcept override;
    const TExceptionInfo& GetExceptionInfo() const;

protected:
    void RecordClassName() const;
};

const TExceptionInfo& GetLastExceptionInfo();

// Qualified name (namespace::class) of an object's dynamic type.
std::string QualifiedTypeName(const std::type_info& type);

} // namespace Exceptions

// Text of a result code of the dataset writers.
std::string GetErrorCodeText(int code);

// Builds the error record of the raising code in place.
#define EXCEPTION_INFO(function, message) \
    ::Exceptions::TExceptionInfo((message), (function), __FILE__, __LINE__, __DATE__, __TIME__)

// Declares an exception class that adds nothing to the base but its name.
#define DECLARE_EXCEPTION(Name)                                                      \
    class Name : public ::Exceptions::EException {                                   \
    public:                                                                          \
        explicit Name(const ::Exceptions::TExceptionInfo& info) : EException(info) { \
            RecordClassName();                                                       \
        }                                                                            \
        ~Name() override = default;                                                  \
    }
