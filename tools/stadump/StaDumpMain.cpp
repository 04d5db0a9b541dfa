// sta-dump FILE: prints a .sta file of the layout in docs/sta-file-layout.md
// as text, read with code of its own so that it checks the layout, not the writer.
//
//   variables V cases C
//   column N name=... label=... width=W decimals=D date=F/K missing=M
//   label N value=X short=S long=L        (long=- when the label has none)
//   case N: X1 X2 ...
//
// Numbers are printed in their shortest exact form. Exit codes: 0 printed, 1 wrong
// arguments, 2 the file is missing, incomplete or not of the layout.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class TReader {
public:
    explicit TReader(std::string bytes) : MBytes(std::move(bytes)) {}

    void Seek(std::uint64_t position) {
        if (position > MBytes.size())
            throw std::runtime_error("position beyond the end of the file");
        MAt = position;
    }
    template <class T> T Number() {
        unsigned char bytes[sizeof(T)];
        Take(bytes, sizeof bytes);
        std::uint64_t bits = 0;
        for (std::size_t i = sizeof(T); i-- > 0;)
            bits = bits << 8 | bytes[i];
        T value;
        if constexpr (sizeof(T) == 8) {
            std::memcpy(&value, &bits, 8);
        } else {
            const auto narrow = static_cast<std::uint32_t>(bits);
            std::memcpy(&value, &narrow, sizeof(T));
        }
        return value;
    }
    std::string Text() {
        const std::uint32_t length = Number<std::uint32_t>();
        std::string text(length, '\0');
        Take(text.data(), length);
        return text;
    }
    std::uint8_t Byte() {
        std::uint8_t byte;
        Take(&byte, 1);
        return byte;
    }

private:
    void Take(void* out, std::size_t size) {
        if (MAt + size > MBytes.size())
            throw std::runtime_error("the file ends inside a record");
        std::memcpy(out, MBytes.data() + MAt, size);
        MAt += size;
    }

    std::string MBytes;
    std::uint64_t MAt = 0;
};

// The shortest of "%.15g" to "%.17g" that reads back as the same double.
std::string Number(double value) {
    char text[64];
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*g", precision, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

void Dump(const std::string& bytes) {
    TReader in(bytes);
    if (bytes.size() < 32 || bytes.compare(0, 8, "DRVSTA01") != 0)
        throw std::runtime_error("not a .sta file of this layout");
    in.Seek(8);
    const auto vars = in.Number<std::uint32_t>();
    const auto cases = in.Number<std::uint32_t>();
    const auto dictionary = in.Number<std::uint64_t>();
    if (dictionary == 0)
        throw std::runtime_error("the file was never completed");
    if (dictionary != 32 + std::uint64_t(vars) * cases * 8)
        throw std::runtime_error("the dictionary does not follow the data");
    std::cout << "variables " << vars << " cases " << cases << "\n";
    in.Seek(dictionary);
    for (std::uint32_t v = 1; v <= vars; ++v) {
        const std::string name = in.Text();
        const std::string label = in.Text();
        const auto width = in.Number<std::int32_t>();
        const auto decimals = in.Number<std::int32_t>();
        const auto dateFlag = in.Number<std::int32_t>();
        const auto dateFormat = in.Number<std::int32_t>();
        const auto missing = in.Number<double>();
        std::cout << "column " << v << " name=" << name << " label=" << label << " width=" << width
                  << " decimals=" << decimals << " date=" << dateFlag << "/" << dateFormat
                  << " missing=" << Number(missing) << "\n";
        const auto labels = in.Number<std::uint32_t>();
        for (std::uint32_t l = 0; l < labels; ++l) {
            const auto value = in.Number<double>();
            const std::string shortText = in.Text();
            const bool hasLong = in.Byte() != 0;
            std::cout << "label " << v << " value=" << Number(value) << " short=" << shortText
                      << " long=" << (hasLong ? in.Text() : std::string("-")) << "\n";
        }
    }
    in.Seek(32);
    for (std::uint32_t c = 1; c <= cases; ++c) {
        std::cout << "case " << c << ":";
        for (std::uint32_t v = 1; v <= vars; ++v)
            std::cout << " " << Number(in.Number<double>());
        std::cout << "\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sta-dump FILE\n";
        return 1;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "sta-dump: cannot open " << argv[1] << "\n";
        return 2;
    }
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    try {
        Dump(bytes);
    } catch (const std::exception& error) {
        std::cerr << "sta-dump: " << argv[1] << ": " << error.what() << "\n";
        return 2;
    }
    return 0;
}
