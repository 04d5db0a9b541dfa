#pragma once

// The documentation templates that a study carries in its named data block
// "DRAVONO_PUBLISHER_EMBEDDED_TEMPLATE".

#include "studywriter/StudyWriter.h"

#include <string>

namespace StudyWriter {

// A realistic templates document: template 0, "Standard Study Template", has
// tabs for the document, study, file and variable descriptions and places
// fields of every item kind, with labels, descriptions, flags, default values
// and controlled vocabularies; a second, shorter template follows.
const std::string& TemplatesDocument();

// Adds a templates document to the study's named data blocks.
void AddTemplates(TStudy& study, const std::string& document = TemplatesDocument());

} // namespace StudyWriter
