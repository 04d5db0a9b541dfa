/*
 * Reads the documentation templates embedded in a study's program-specific data, giving null
 * templates when that block is absent or empty.
 */
#include "templates/TemplateIO.h"

#include "foundation/Tracker.h"
#include "study/Study.h"

namespace TemplateIO {

std::unique_ptr<Templates::TTemplates> ReadStudyTemplates(const Dravono::TStudy& study,
                                                          const Templates::AFieldKinds& kinds) {
    TRACK("TemplateIO::ReadStudyTemplates");
    const std::string text = StudyBlockText(study, Dravono::EmbeddedTemplateID);
    if (text.empty())
        return nullptr;
    return ReadTemplates(text, kinds);
}

std::string StudyBlockText(const Dravono::TStudy& study, const std::string& block) {
    // A missing block and a block of size zero both give empty text, which ReadStudyTemplates
    // turns into null templates.
    if (!study.HasProgramSpecificData(block, 0, 0) || study.GetProgramSpecificDataSize(block) == 0)
        return {};
    Memory::TShared<FileUtils::TDataBuffer> data = study.GetProgramSpecificData(block);
    // The document's text ends at the first NUL byte, if any.
    return data->ReadCStr(0, data->GetSize());
}

} // namespace TemplateIO
