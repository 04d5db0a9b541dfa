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

// A realistic resource-description templates document (block
// "DRAVONO_PUBLISHER_EMBEDDED_RESDESC_TEMPLATE"): template 0, "Library Resource
// Template", spreads fields of all eight kinds over four tabs with labels,
// explanatory texts, defaults and vocabularies; a second template follows.
const std::string& ResDescTemplatesSample();

// Adds a resource-description templates document to the study's named data blocks.
void AddResDescTemplates(TStudy& study, const std::string& document = ResDescTemplatesSample());

} // namespace StudyWriter
