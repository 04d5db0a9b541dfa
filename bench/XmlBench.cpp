// Parsing a 5 MB documentation document into the model and writing it back.
#include "foundation/XmlDocument.h"
#include "foundation/XmlParser.h"
#include "foundation/XmlWriter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// A documentation document of the study vocabulary's shape: descriptions with
// attributes, one-line texts, multi-line texts (CDATA), variables with categories.
const std::string& DocumentationText() {
    // The lambda runs once, on the first call, because it initializes a function-local static, so
    // every benchmark shares one text and building it falls outside all timed loops.
    static const std::string text = [] {
        auto* root = new XML::TElement("Study");
        root->AddAttribute("Version", "1.02");
        XML::TElement* description = root->AddElement("StudyDesc");
        description->AddElement("Title", "Survey of household income & living conditions 2004");
        // The abstract holds a newline and a double space, so the model and writer get multi-line
        // text as well as one-line text.
        description->AddElement("Abstract", "The survey covers households in all regions.\n"
                                            "Interviews were held face to face;  questionnaires in two languages.");
        XML::TElement* variables = root->AddElement("Variables");
        // The loop has no condition, so its only exit is the size check below; each pass adds one
        // Var with six Cat children.
        for (int v = 0;; ++v) {
            XML::TElement* variable = variables->AddElement("Var");
            // IDs and names follow the counter, e.g. v = 7 gives ID "V7" and Name "q7_income", so
            // no two variables share them.
            variable->AddAttribute("ID", TAttributeValue("V" + std::to_string(v)));
            variable->AddAttribute("Name", TAttributeValue("q" + std::to_string(v) + "_income"));
            // The label holds '<' and '>', which XML text cannot carry unescaped.
            variable->AddElement("Label", "Monthly net income of the household <in EUR>");
            variable->AddElement("QstnLit", "How high is the monthly net income of your household?\n"
                                            "Please include all sources of income.");
            XML::TElement* categories = variable->AddElement("Categories");
            for (int c = 1; c <= 6; ++c) {
                XML::TElement* category = categories->AddElement("Cat");
                category->AddAttribute("Value", TAttributeValue(std::to_string(c)));
                // Only category 6 is marked missing, so each variable has five FALSE and one TRUE.
                category->AddAttribute("Missing", c == 6 ? "TRUE" : "FALSE");
                // The label mixes ASCII with multi-byte UTF-8 sequences, so non-ASCII text also
                // goes through the model.
                category->AddElement("Label", TUnicode("Income group " + std::to_string(c) + " \xE2\x80\x93 "
                                                            "r\xC3\xA9ponse"));
            }
            // Serializing the whole tree is costly, so the size is measured only after variables
            // 499, 999, 1499 and so on. The text can therefore overshoot 5 MB by up to 499
            // variables.
            if (v % 500 == 499) {
                std::ostringstream text;
                // This probe writes only the root element, not the document.
                root->Write(text, "", false, true);
                if (text.str().size() >= 5u * 1024 * 1024)
                    break;
            }
        }
        // The finished tree is wrapped in a document so that streaming it gives the full document
        // text, which is what gets parsed.
        XML::TDocument document(root);
        std::ostringstream text;
        text << document;
        return text.str();
    }();
    return text;
}

// Times ParseString on the shared text, with the parser built afresh on each iteration.
void BM_ParseDocumentation(benchmark::State& state) {
    const std::string& text = DocumentationText();
    for (auto _ : state) {
        XML::TParser parser;
        std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
        // A null result marks the run as failed rather than timing a parse that produced nothing.
        if (!document)
            state.SkipWithError("parse failed");
        // Keeps the parsed tree observable, so the parse cannot be optimized away.
        benchmark::DoNotOptimize(document.get());
        // Freeing the tree is not part of the parse.
        state.PauseTiming();
        document.reset();
        state.ResumeTiming();
    }
    // Throughput is iterations times input size, e.g. 100 iterations of a 5.2 MB text report 520
    // MB processed.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseDocumentation)->Unit(benchmark::kMillisecond);

// This is the mirror of the parse benchmark: parsing runs paused and only the destruction of the
// tree is timed.
void BM_FreeDocumentation(benchmark::State& state) {
    const std::string& text = DocumentationText();
    for (auto _ : state) {
        state.PauseTiming();
        XML::TParser parser;
        std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
        state.ResumeTiming();
        // Resetting the pointer destroys the document and its tree. It is the only timed step.
        document.reset();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FreeDocumentation)->Unit(benchmark::kMillisecond);

// Writing into a file, as the exports and the crash message file do.
void BM_WriteDocumentationToFile(benchmark::State& state) {
    // The document is parsed once, outside the loop, so that only writing is timed.
    const std::string& source = DocumentationText();
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(source));
    // The process ID in the name keeps concurrent runs from writing the same file.
    const std::string path = "/tmp/xml_bench_" + std::to_string(getpid()) + ".xml";
    std::size_t written = 0;
    for (auto _ : state) {
        // Truncating on each iteration makes every pass write a file from empty. Opening and
        // closing the file fall inside the timing.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << *document;
        file.flush();
        // tellp after the flush gives the count of bytes written, which is used as the output
        // size.
        written = static_cast<std::size_t>(file.tellp());
    }
    // The file is removed once, after all iterations.
    std::remove(path.c_str());
    // Uses the size from the last iteration; every iteration writes the same document.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written));
}
BENCHMARK(BM_WriteDocumentationToFile)->Unit(benchmark::kMillisecond);

// Writing into a string stream, as the storage of compressed documentation blocks does.
void BM_WriteDocumentationToString(benchmark::State& state) {
    const std::string& source = DocumentationText();
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(source));
    std::size_t written = 0;
    for (auto _ : state) {
        std::ostringstream text;
        // Writes the root element through Write, not the document through operator<<.
        document->GetRootElement()->Write(text, "", true, true);
        written = static_cast<std::size_t>(text.tellp());
        // Keeps the written size observable, so the stream work is not discarded.
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written));
}
BENCHMARK(BM_WriteDocumentationToString)->Unit(benchmark::kMillisecond);

} // namespace
