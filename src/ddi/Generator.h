#pragma once

#include "ddi/Params.h"
#include "foundation/FileName.h"

#include <memory>
#include <string>

namespace XML {
class TDocument;
}

namespace Dravono {
class TStudy;
}

namespace DDI {

// The DDI 1.2.2 namespace and the address of its schema.
inline constexpr const char* DDINamespace = "http://www.icpsr.umich.edu/DDI";
inline constexpr const char* SchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// Writes the study as a DDI 1.2.2 codeBook document into a new file. The file
// must not exist (a broken precondition). Each variable is written once it is
// built, so that memory stays flat however many variables the study has. A
// file that cannot be created or written raises EDDIError, and any failure,
// the study model's included, leaves no file behind. The data-file extension
// reaches only the file descriptions' "fileName" elements.
void GenerateDDIDoc(const Dravono::TStudy& study, const std::string& dataFileExtension, const TParams& params,
                    const FileUtils::TFileName& fileName);

// The codeBook element with its sections, in file order: docDscr, stdyDscr,
// one fileDscr per dataset, dataDscr, one otherMat per other material.
std::unique_ptr<XML::TDocument> BuildCodeBook(const Dravono::TStudy& study, const std::string& dataFileExtension,
                                              const TParams& params);

// The document as written to the file: text-only elements on one line, so
// that readers that keep whitespace see the texts exactly.
std::string WriteCodeBook(const XML::TDocument& document, const TParams& params);

} // namespace DDI
