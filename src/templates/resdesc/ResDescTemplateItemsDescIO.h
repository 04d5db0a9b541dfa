#pragma once

// Reads the resource-description field-description catalogue, the file
// RDTItemsDescEng.RDTIDescLib beside the reader (root
// "ResDescTemplateItemsDesc", version "1.00", one "Desc" element per field).

#include "foundation/Exceptions.h"
#include "foundation/FileName.h"
#include "templates/resdesc/ResDescTemplateItemsDesc.h"

#include <memory>

namespace ResDescTemplateItemsDescIO {

// The catalogue file does not exist.
DECLARE_EXCEPTION(ETemplateItemsDescIOError);
// Every fault of the catalogue file's content.
DECLARE_EXCEPTION(EParseError);

inline constexpr const char* CatalogueName = "RDTItemsDescEng";
inline constexpr const char* CatalogueExtension = "RDTIDescLib";
inline constexpr const char* CurrentVersion = "1.00";

// The caller owns the result. Raises ETemplateItemsDescIOError, EParseError,
// or ResDescTemplates::ETemplatesError for an empty ID.
std::unique_ptr<ResDescTemplates::TTemplateItemsDesc> ReadItemsDesc(const FileUtils::TFileName& fileName);

} // namespace ResDescTemplateItemsDescIO
