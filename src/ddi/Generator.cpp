#include "ddi/Generator.h"

#include "ddi/Exceptions.h"
#include "ddi/Identifiers.h"
#include "ddi/sections/DataDscr.h"
#include "ddi/sections/DocDscr.h"
#include "ddi/sections/FileDscr.h"
#include "ddi/sections/OtherMat.h"
#include "ddi/sections/StdyDscr.h"
#include "foundation/FileUtils.h"
#include "foundation/Shell.h"
#include "foundation/Tracker.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlWriter.h"

#include <cstring>
#include <sstream>

namespace DDI {

std::unique_ptr<XML::TDocument> BuildCodeBook(const Dravono::TStudy& study, const std::string& dataFileExtension,
                                              const TParams& params) {
    TRACK("DDI::BuildCodeBook");
    auto document = std::make_unique<XML::TDocument>(new XML::TElement("codeBook"));
    XML::TElement& codeBook = *document->GetRootElement();
    codeBook.AddAttribute("version", "1.2.2");
    codeBook.AddAttribute("ID", GetCodeBookID(study).GetValue());
    codeBook.AddAttribute("xmlns", DDINamespace);
    codeBook.AddAttribute("xmlns:xsi", SchemaInstanceNamespace);
    codeBook.AddAttribute("xsi:schemaLocation", std::string(DDINamespace) + " " + DDINamespace + "/Version1-2-2.xsd");

    WriteDocDscr(study, params, codeBook);
    WriteStdyDscr(study, params, codeBook);
    WriteFileDscrs(study, dataFileExtension, params, codeBook);
    WriteDataDscr(study, params, codeBook);
    WriteOtherMat(study, codeBook);
    return document;
}

std::string WriteCodeBook(const XML::TDocument& document, const TParams& params) {
    std::ostringstream text;
    XML::WriteDocument(text, document, "", params.CompactXML, true, XML::TTextLayout::Inline);
    return text.str();
}

void GenerateDDIDoc(const Dravono::TStudy& study, const std::string& dataFileExtension, const TParams& params,
                    const FileUtils::TFileName& fileName) {
    TRACK("DDI::GenerateDDIDoc");
    const std::string path = fileName.GetFullName();
    if (FileUtils::FileExists(fileName))
        InvariantTest("!FileExists(FileName)", "The file '" + path + "' already exists.", "GenerateDDIDoc", __FILE__,
                      __LINE__);
    const std::string text = WriteCodeBook(*BuildCodeBook(study, dataFileExtension, params), params);
    if (int error = FileUtils::WriteNewFile(path, text))
        throw EDDIError(EXCEPTION_INFO("DDI::GenerateDDIDoc", "The DDI document could not be written to the file '" +
                                                                  path + "': " + FileUtils::WriteFailureCause(error) +
                                                                  "."));
}

} // namespace DDI
