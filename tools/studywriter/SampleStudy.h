#pragma once

// The demo study that the build writes to samples/survey.Dravono.

#include "studywriter/StudyWriter.h"

namespace StudyWriter {

// The Regional Living Conditions Survey 2004: one dataset of 2,400 interviews
// with 48 variables of all four kinds (numbers with value labels and missing
// values, fixed and dynamic strings, dates), the full documentation set, both
// templates documents, nested variable groups and external resources with
// resource descriptions. The values are made up, the same on every run.
TStudy SampleStudy();

} // namespace StudyWriter
