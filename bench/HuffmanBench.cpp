// Huffman codec throughput on a 10 MB XML-like document.
#include "foundation/Huffman.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// Documentation-like XML: nested elements, attributes, prose and numbers.
const std::string& XmlText() {
    // Built once, with a fixed seed, so every run compresses the same document and the ratio stays
    // comparable.
    static const std::string text = [] {
        std::mt19937 random(42);
        const char* words[] = {"survey",   "respondent", "household", "income",   "the",      "of",
                               "and",      "question",   "interview", "Germany",  "sample",   "weighted",
                               "answer",   "employment", "education", "region",   "for",      "in",
                               "variable", "missing",    "category",  "age",      "children", "year"};
        std::string s = "<?xml version='1.0'?><Study>";
        int id = 0;
        // Whole variables are appended until the text reaches 10 MiB (10,485,760 bytes); the last
        // one may overshoot before the closing tag.
        while (s.size() < 10 * 1024 * 1024) {
            ++id;
            s += "<Variable ID=\"" + std::to_string(id) + "\" name=\"V" + std::to_string(id) + "\"><Label>";
            // Each label gets 3 to 8 words.
            for (int w = 3 + random() % 6; w > 0; --w)
                s += std::string(words[random() % 24]) + " ";
            s += "</Label><VarDoc><QstnLit><![CDATA[";
            // The question text gets 10 to 49 words, about one in nine followed by a comma.
            for (int w = 10 + random() % 40; w > 0; --w)
                s += std::string(words[random() % 24]) + (random() % 9 == 0 ? ", " : " ");
            s += "]]></QstnLit></VarDoc><Categories>";
            // Each variable gets 0 to 5 categories with values from 0 to 99.
            for (int c = random() % 6; c > 0; --c)
                s += "<Cat value=\"" + std::to_string(random() % 100) + "\">" + words[random() % 24] + "</Cat>";
            s += "</Categories></Variable>\n";
        }
        s += "</Study>";
        return s;
    }();
    return text;
}

void BM_HuffmanEncode(benchmark::State& state) {
    const std::string& text = XmlText();
    Compression::THuffman huffman;
    for (auto _ : state) {
        Progress::TProgress progress;
        int size = 0;
        // Compress writes the compressed length into size; the cast to int limits the input to
        // what an int can count.
        auto buffer = huffman.Compress(reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()), size, progress);
        benchmark::DoNotOptimize(buffer.get());
    }
    // Bytes are counted on the uncompressed text in both benchmarks, so encode and decode rates
    // compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_HuffmanEncode)->Unit(benchmark::kMillisecond);

void BM_HuffmanDecode(benchmark::State& state) {
    const std::string& text = XmlText();
    Compression::THuffman huffman;
    int compressedSize = 0;
    Progress::TProgress encoding;
    // Compressed once before the loop, so only decompression is timed; compressedSize is the
    // length Decompress needs.
    auto compressed = huffman.Compress(reinterpret_cast<const unsigned char*>(text.data()),
                                       static_cast<int>(text.size()), compressedSize, encoding);
    for (auto _ : state) {
        Progress::TProgress progress;
        int size = 0;
        auto buffer = huffman.Decompress(compressed.get(), compressedSize, size, progress);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    // Compressed over original size: 4 MB from 10 MB would give 0.4.
    state.counters["ratio"] = double(compressedSize) / double(text.size());
}
BENCHMARK(BM_HuffmanDecode)->Unit(benchmark::kMillisecond);

} // namespace
