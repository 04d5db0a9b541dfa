#pragma once

#include "foundation/Exceptions.h"
#include "foundation/FileName.h"
#include "templates/TemplateItemsDesc.h"

#include <memory>

namespace TemplateItemsDescIO {

// The catalogue file does not exist.
DECLARE_EXCEPTION(ETemplateItemsDescIOError);
// Every fault of the catalogue file's content.
DECLARE_EXCEPTION(EParseError);

// The name of the catalogue file beside the reader, without its folder.
inline const char* const CatalogueName = "TItemsDescEng";
inline const char* const CatalogueExtension = "TIDescLib";

// Reads a catalogue file (root "TemplateItemsDesc" with one "Desc" element per
// field). The caller owns the result.
std::unique_ptr<Templates::TTemplateItemsDesc> ReadItemsDesc(const FileUtils::TFileName& fileName);

} // namespace TemplateItemsDescIO
