/*
 * Builds the DDI codeBook by running the section writers against a sink. TCodeBookTree keeps the
 * whole tree in memory as an XML document; TCodeBookFile streams each flushed element into a new
 * file and frees it. BuildCodeBook opens the codeBook root and writes the document, study and file
 * descriptions, with a flush after each. It then hands the sink itself to the data description,
 * appends other material and closes the root. The public BuildCodeBook returns the tree,
 * WriteCodeBook turns a tree into text, and GenerateDDIDoc streams straight to a file.
 */
#include "ddi/Generator.h"

#include "ddi/CodeBookSink.h"
#include "ddi/Exceptions.h"
#include "ddi/Identifiers.h"
#include "ddi/sections/DataDscr.h"
#include "ddi/sections/DocDscr.h"
#include "ddi/sections/FileDscr.h"
#include "ddi/sections/OtherMat.h"
#include "ddi/sections/StdyDscr.h"
#include "foundation/FileUtils.h"
#include "foundation/NewFile.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlDocumentStream.h"
#include "foundation/XmlWriter.h"

#include <sstream>
#include <vector>

namespace DDI {

namespace {

// The codeBook kept whole as a document.
class TCodeBookTree : public ACodeBookSink {
public:
    // The first element opened becomes the document's root; later ones are appended to the
    // innermost open element, and the document then owns them.
    void Open(std::unique_ptr<XML::TElement> element) override {
        XML::TElement* opened = element.get();
        if (MOpen.empty())
            MDocument = std::make_unique<XML::TDocument>(element.release());
        else
            MOpen.back()->AppendElement(element.release());
        MOpen.push_back(opened);
    }
    XML::TElement& Current() override { return *MOpen.back(); }
    // There is nothing to do here, because the tree keeps every element until it is released.
    void Flush() override {}
    void Close() override { MOpen.pop_back(); }

    // Moves the document out, leaving the tree without one; call it after the root is closed.
    std::unique_ptr<XML::TDocument> Release() { return std::move(MDocument); }

private:
    std::unique_ptr<XML::TDocument> MDocument;
    std::vector<XML::TElement*> MOpen; // owned by the document
};

EDDIError WriteError(const std::string& path, int error) {
    return EDDIError(EXCEPTION_INFO("DDI::GenerateDDIDoc", "The DDI document could not be written to the file '" +
                                                               path + "': " + FileUtils::WriteFailureCause(error) +
                                                               "."));
}

// The codeBook written into a new file as it is built: each flushed element
// is written and freed at once.
class TCodeBookFile : public ACodeBookSink {
public:
    TCodeBookFile(const std::string& path, const TParams& params)
        : MPath(path), MFile(path), MStream([this](std::string_view piece) { MFile.Write(piece); }, "",
                                            params.CompactXML, true, XML::TTextLayout::Inline) {
        // Reports a file error at once, before anything is written.
        Check();
    }

    void Open(std::unique_ptr<XML::TElement> element) override {
        // Children already appended to the parent are written first, so they precede the new
        // element in the file.
        if (!MOpen.empty())
            Flush();
        MStream.Open(*element);
        // Its attributes are written: what stays is where the children go.
        MOpen.push_back(std::make_unique<XML::TElement>(element->GetName()));
    }
    XML::TElement& Current() override { return *MOpen.back(); }
    void Flush() override {
        XML::TElement& current = *MOpen.back();
        const unsigned count = current.GetElementCount();
        if (count == 0)
            return;
        for (unsigned i = 0; i < count; ++i)
            MStream.Write(*current.GetElement(i));
        // A few children, as a variable's pieces come, are removed one by one,
        // so that the element and its lists are used again; many go with it.
        if (count <= 16) {
            // Children are removed from the last to the first.
            for (unsigned i = count; i > 0; --i)
                current.RemoveElement(i - 1);
        } else {
            // Replacing the element frees all the children together; any reference previously
            // taken from Current is no longer valid.
            MOpen.back() = std::make_unique<XML::TElement>(current.GetName());
        }
        // Write errors are thrown after each batch, not only at Finish.
        Check();
    }
    void Close() override {
        // Pending children go out before the stream closes the element.
        Flush();
        MStream.Close();
        MOpen.pop_back();
    }

    // Ends the document; the file is complete once this returns.
    void Finish() {
        MStream.Finish();
        // A failure to close the file is thrown as well.
        if (int error = MFile.Close())
            throw WriteError(MPath, error);
    }

private:
    void Check() const {
        if (MFile.Error())
            throw WriteError(MPath, MFile.Error());
    }

    std::string MPath;
    FileUtils::TNewFile MFile;
    XML::TDocumentStream MStream;
    std::vector<std::unique_ptr<XML::TElement>> MOpen;
};

std::unique_ptr<XML::TElement> CodeBookElement(const Dravono::TStudy& study) {
    auto codeBook = std::make_unique<XML::TElement>("codeBook");
    // The version attribute and the Version1-2-2.xsd schema location, paired with the namespace in
    // schemaLocation, name the same DDI version.
    codeBook->AddAttribute("version", "1.2.2");
    codeBook->AddAttribute("ID", GetCodeBookID(study).GetValue());
    codeBook->AddAttribute("xmlns", DDINamespace);
    codeBook->AddAttribute("xmlns:xsi", SchemaInstanceNamespace);
    codeBook->AddAttribute("xsi:schemaLocation", std::string(DDINamespace) + " " + DDINamespace + "/Version1-2-2.xsd");
    return codeBook;
}

// The sections in file order, each handed to the sink once complete.
void BuildCodeBook(const Dravono::TStudy& study, const std::string& dataFileExtension, const TParams& params,
                   ACodeBookSink& sink) {
    sink.Open(CodeBookElement(study));
    // Each section is written into Current and flushed before the next begins, so the file sink
    // holds only one section at a time.
    WriteDocDscr(study, params, sink.Current());
    sink.Flush();
    WriteStdyDscr(study, params, sink.Current());
    sink.Flush();
    WriteFileDscrs(study, dataFileExtension, params, sink.Current());
    sink.Flush();
    // The data description gets the sink itself, so it can open its own elements and flush them
    // piece by piece.
    WriteDataDscr(study, params, sink);
    // No flush follows other material, because Close flushes it.
    WriteOtherMat(study, sink.Current());
    sink.Close();
}

} // namespace

std::unique_ptr<XML::TDocument> BuildCodeBook(const Dravono::TStudy& study, const std::string& dataFileExtension,
                                              const TParams& params) {
    TRACK("DDI::BuildCodeBook");
    TCodeBookTree tree;
    BuildCodeBook(study, dataFileExtension, params, tree);
    return tree.Release();
}

std::string WriteCodeBook(const XML::TDocument& document, const TParams& params) {
    std::ostringstream text;
    // Uses the same layout settings as TCodeBookFile's stream.
    XML::WriteDocument(text, document, "", params.CompactXML, true, XML::TTextLayout::Inline);
    return text.str();
}

void GenerateDDIDoc(const Dravono::TStudy& study, const std::string& dataFileExtension, const TParams& params,
                    const FileUtils::TFileName& fileName) {
    TRACK("DDI::GenerateDDIDoc");
    const std::string path = fileName.GetFullName();
    // The file must not exist yet; an existing file is reported through InvariantTest before
    // TNewFile is constructed.
    if (FileUtils::FileExists(fileName))
        InvariantTest("!FileExists(FileName)", "The file '" + path + "' already exists.", "GenerateDDIDoc", __FILE__,
                      __LINE__);
    TCodeBookFile file(path, params);
    BuildCodeBook(study, dataFileExtension, params, file);
    // The document is ended and the file closed here; until Finish returns, the file is
    // incomplete.
    file.Finish();
}

} // namespace DDI
