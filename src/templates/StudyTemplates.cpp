#include "templates/TemplateIO.h"

#include "foundation/Tracker.h"
#include "study/Study.h"

namespace TemplateIO {

std::unique_ptr<Templates::TTemplates> ReadStudyTemplates(const Dravono::TStudy& study,
                                                          const Templates::AFieldKinds& kinds) {
    TRACK("TemplateIO::ReadStudyTemplates");
    const std::string& block = Dravono::EmbeddedTemplateID;
    if (!study.HasProgramSpecificData(block, 0, 0) || study.GetProgramSpecificDataSize(block) == 0)
        return nullptr;
    Memory::TShared<FileUtils::TDataBuffer> data = study.GetProgramSpecificData(block);
    // The document's text ends at the first NUL byte, if any.
    const std::string text = data->ReadCStr(0, data->GetSize());
    if (text.empty())
        return nullptr;
    return ReadTemplates(text, kinds);
}

} // namespace TemplateIO
