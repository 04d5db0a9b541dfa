/*
 * Writes HTML pages of a resource description, laid out by a template tab group, and tests whether
 * one tab has anything to show. TResDescItemReader is the Read function that WriteTabBody and
 * TabHasContent call for each item: it narrows the item's accessor by kind and reads the value
 * from the description. The whole-description page first writes the resource, as a link when
 * ResourceLinks accepts the target and otherwise as plain text.
 */
#include "views/ResourceDescriptionPages.h"

#include "foundation/FileUtils.h"
#include "foundation/Tracker.h"
#include "study/resources/ResDescValues.h"
#include "study/resources/ResourceDescription.h"
#include "templates/resdesc/ResDescTemplateEditItems.h"
#include "templates/resdesc/ResDescTemplates.h"
#include "views/ResourceLinks.h"
#include "views/TabBody.h"

#include <filesystem>
#include <sstream>

namespace Views {

namespace {

using namespace ResDescTemplates;

struct TResDescItemReader {
    const TResDescPointer& Description;

    // Kinds 0 to 7 each pick one edit class. A mismatched accessor or any other kind answers
    // nothing, so the item is skipped both for writing and for the content test.
    std::optional<TItemValue> operator()(int kind, const TItemEdit& edit) const {
        switch (kind) {
        case 0: return ReadAs<TSingleLineEdit>(edit, Description);
        case 1: return ReadAs<TMultiLineEdit>(edit, Description);
        case 2: return ReadAs<TSingleLineListEdit>(edit, Description);
        case 3: return ReadAs<TMultiLineListEdit>(edit, Description);
        case 4: return ReadAs<TDateEdit>(edit, Description);
        case 5: return ReadAs<TDateListEdit>(edit, Description);
        case 6: return ReadAs<TDateRangeEdit>(edit, Description);
        case 7: return ReadAs<TDatePeriodsEdit>(edit, Description);
        default: return std::nullopt;
        }
    }
};

// A stored directory that starts at the root, or names a drive or a network
// share the way stored Windows paths do, is used as it is.
bool IsAbsoluteDirectory(const std::string& directory) {
    // For example "/data", "C:\files" and a path holding "\\", as a network share does, count as
    // absolute, while "data\raw" does not.
    return (!directory.empty() && (directory[0] == '/' || directory[0] == '\\')) ||
           directory.find(':') != std::string::npos || directory.find("\\\\") != std::string::npos;
}

void WriteFileResource(std::ostream& out, const FileUtils::TFileName& studyFile, const FileUtils::TFileName& stored) {
    if (stored.IsEmpty())
        return;
    WriteFixedHeading(out, "<h5>Resource</h5>");
    FileUtils::TFileName resolved = stored;
    // A relative stored directory is joined to the study file's directory, so the file is looked
    // for beside the study file.
    if (!IsAbsoluteDirectory(stored.GetDirectory()))
        resolved.SetDirectory(studyFile.GetDirectory() + stored.GetDirectory());
    std::string name = EncodeHTML(std::string_view(stored.GetFullName()));
    // A link holds an absolute path (a relative one would read as a host),
    // and only to a file that the reader's link handler would open.
    std::error_code error;
    // lexically_normal folds "." and ".." steps, so "/a/b/../c" becomes "/a/c" before the file is
    // checked. If absolute fails, the name is written as text.
    const std::string path = std::filesystem::absolute(resolved.GetFullName(), error).lexically_normal().string();
    if (!error && IsSafeLocalFile(path))
        out << "<a href=\"" << EncodeHTML(FileURL(path)) << "\">" << name << "</a><br/>\n";
    else
        WriteValueLine(out, name);
}

// Only addresses the link handler opens become links; any other is shown as text.
void WriteURIResource(std::ostream& out, const TUnicode& uri) {
    if (uri.IsEmpty())
        return;
    WriteFixedHeading(out, "<h5>Resource</h5>");
    std::string text = EncodeHTML(uri);
    // The same encoded text serves as both the href and the link text.
    if (IsWebLink(uri.GetValue()))
        out << "<a href=\"" << text << "\">" << text << "</a><br/>\n";
    else
        WriteValueLine(out, text);
}

} // namespace

void GetResDescTabContent(std::ostream& out, TResDescPointer Description, const TTab& Tab,
                          const TTemplateItemsDesc& Catalogue, const TItemEditManager& Registry) {
    TRACK("GetResDescTabContent");
    WriteTabBody(out, Tab, Catalogue, Registry, TResDescItemReader{Description});
}

std::string GetResDescAsHTML(const FileUtils::TFileName& StudyFileName, TResDescPointer Description,
                             const TTabGroup& Group, const TTemplateItemsDesc& Catalogue,
                             const TItemEditManager& Registry) {
    TRACK("GetResDescAsHTML");
    std::ostringstream out;
    OpenPage(out);
    const Dravono::TResourceDescription& description = *Description;
    // Any resource type other than FILE is shown through its URI.
    if (description.GetResourceType() == Dravono::TResourceDescription::FILE)
        WriteFileResource(out, StudyFileName, description.GetFile());
    else
        WriteURIResource(out, description.GetURI());
    for (int i = 0; i < Group.TabCount(); ++i)
        GetResDescTabContent(out, Description, Group.Tab(i), Catalogue, Registry);
    ClosePage(out);
    return out.str();
}

std::string GetResDescTabAsHTML(TResDescPointer Description, const TTabGroup& Group, int TabIndex,
                                const TTemplateItemsDesc& Catalogue, const TItemEditManager& Registry) {
    TRACK("GetResDescTabAsHTML");
    const TTab& tab = Group.Tab(TabIndex);
    std::ostringstream out;
    OpenPage(out);
    GetResDescTabContent(out, Description, tab, Catalogue, Registry);
    ClosePage(out);
    return out.str();
}

bool HasTabContent(TResDescPointer Description, const TTab& Tab, const TItemEditManager& Registry) {
    TRACK("HasTabContent");
    // Stops at the first item with content, which can be true for a tab whose page writes nothing.
    return TabHasContent(Tab, Registry, TResDescItemReader{Description});
}

} // namespace Views
