/*
 * Writes the two variable pages. GetVarInfoAsHTML lists a variable's fixed attributes from the
 * study model, and GetVarDocAsHTML lays out its documentation through the variable tabs of
 * template 0. The info page writes each item under a fixed heading in a set order, adding string
 * or numeric items by the variable's type. The documentation page hands TVarItemReader to
 * WriteTabBody, which reads each template item for this variable.
 */
#include "views/VariablePages.h"

#include "foundation/Tracker.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/docs/FileDescription.h"
#include "study/docs/LinkedText.h"
#include "study/docs/ListParts.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/NumericVar.h"
#include "study/variables/Universe.h"
#include "templates/TemplateEditItems.h"
#include "templates/Templates.h"
#include "views/TabBody.h"
#include "views/ValueTexts.h"

#include <sstream>

namespace Views {

namespace {

using namespace Templates;

void WriteItem(std::ostream& out, const char* heading, const std::string& valueHtml) {
    WriteFixedHeading(out, heading);
    WriteValueLine(out, valueHtml);
}

void WriteIntItem(std::ostream& out, const char* heading, int value) {
    // An integer marked as missing writes no item at all, heading included.
    if (!IsIntMissing(value))
        WriteItem(out, heading, std::to_string(value));
}

// Slot 1 counts only when slot 0 is set, and slot 2 only when slot 1 is.
void WriteStringMissing(std::ostream& out, const Dravono::TFixedStringVar& var) {
    if (var.GetMissing(0).Type == Dravono::TMissing::NONE)
        return;
    WriteFixedHeading(out, "<h5>Missing values</h5>");
    // The loop stops at the first unset slot, so with slots 0 and 2 set only slot 0 is written.
    for (int slot = 0; slot < 3 && var.GetMissing(slot).Type != Dravono::TMissing::NONE; ++slot)
        WriteValueLine(out, EncodeHTML(TUnicode(var.GetMissing(slot).Value)));
}

std::string MissingLine(const Dravono::TMissing& missing) {
    // The operator text comes before the value, and a system-missing value shows as "*".
    return MissingTypeToText(missing.Type) + ValueToString(missing.Value);
}

// A range takes slots 0 and 1; otherwise each set slot is one line, slot 2
// only after a set slot 1.
void WriteNumericMissing(std::ostream& out, const Dravono::TNumericVar& var) {
    Dravono::TMissing first = var.GetMissing(0);
    if (first.Type == Dravono::TMissing::NONE)
        return;
    WriteFixedHeading(out, "<h5>Missing values</h5>");
    Dravono::TMissing third = var.GetMissing(2);
    // For a range, slot 1's value is the upper end whatever its type, and slot 2 is then written
    // whenever it is set.
    if (first.Type == Dravono::TMissing::INTERVAL) {
        WriteValueLine(out, ValueToString(first.Value) + ".." + ValueToString(var.GetMissing(1).Value));
        if (third.Type != Dravono::TMissing::NONE)
            WriteValueLine(out, MissingLine(third));
        return;
    }
    WriteValueLine(out, MissingLine(first));
    Dravono::TMissing second = var.GetMissing(1);
    // Without slot 1, slot 2 is not written even when its type is set.
    if (second.Type == Dravono::TMissing::NONE)
        return;
    WriteValueLine(out, MissingLine(second));
    if (third.Type != Dravono::TMissing::NONE)
        WriteValueLine(out, MissingLine(third));
}

// The variable-level accessor class of the six kinds a variable's documentation shows.
struct TVarItemReader {
    // Refers to the caller's study pointer, so a reader lives only for the call it is built for.
    const TStudyPointer& Study;
    int VarID;

    // Only kinds 1, 3, 4, 6, 13 and 18 read a value. An item of any other kind, or one whose
    // accessor is not of the expected class, is left off the page.
    std::optional<TItemValue> operator()(int kind, const TItemEdit& edit) const {
        switch (kind) {
        case 1: return ReadAs<TVarAttributeEdit>(edit, Study, VarID);
        case 3: return ReadAs<TVarTextEdit>(edit, Study, VarID);
        case 4: return ReadAs<TVarLinkedTextEdit>(edit, Study, VarID);
        case 6: return ReadAs<TVarDateEdit>(edit, Study, VarID);
        case 13: return ReadAs<TVarKeywordsEdit>(edit, Study, VarID);
        case 18: return ReadAs<TVarUniverseEdit>(edit, Study, VarID);
        default: return std::nullopt;
        }
    }
};

} // namespace

std::string GetVarInfoAsHTML(TStudyPointer Study, int VarID) {
    TRACK("GetVarInfoAsHTML");
    const Dravono::TStudy& study = *Study;
    const Dravono::TVariable& var = study.GetVar(VarID);
    const Dravono::TDataset& dataset = var.GetDataset();
    const int type = var.GetType();
    std::ostringstream out;
    OpenPage(out);
    WriteItem(out, "<h5>Name</h5>", EncodeHTML(var.GetName()));
    if (TUnicode label = var.GetLabel(); !label.IsEmpty())
        WriteItem(out, "<h5>Label</h5>", EncodeHTML(label));
    WriteItem(out, "<h5>Type</h5>", VarTypeToString(type));
    // With a single dataset the Dataset item is left out.
    if (study.DatasetCount() >= 2)
        WriteItem(out, "<h5>Dataset</h5>", EncodeHTML(dataset.GetFileDescription().GetFileName()));
    if (type == Dravono::TVariable::FIXED_STRING) {
        const Dravono::TFixedStringVar& fixed = study.GetFixedStringVar(VarID);
        WriteItem(out, "<h5>String length</h5>", std::to_string(fixed.GetLength()));
        WriteStringMissing(out, fixed);
    }
    if (type == Dravono::TVariable::NUMERIC) {
        const Dravono::TNumericVar& numeric = study.GetNumericVar(VarID);
        WriteNumericMissing(out, numeric);
        WriteIntItem(out, "<h5>Decimals</h5>", numeric.GetDecimals());
        WriteItem(out, "<h5>Implicit decimals</h5>", BoolToString(numeric.GetImplicitDecimals()));
    }
    WriteItem(out, "<h5>Measure</h5>", MeasureToString(var.GetMeasure()));
    WriteIntItem(out, "<h5>Position</h5>", var.GetStartPos());
    WriteIntItem(out, "<h5>Width</h5>", var.GetWidth());
    WriteIntItem(out, "<h5>Record</h5>", var.GetRecord());
    // A weighted variable lists its weight variables by name, ascending by ID. Only a variable
    // without weights gets the "Is weight variable" item.
    std::set<int> weights = var.GetWeighting();
    if (!weights.empty()) {
        WriteFixedHeading(out, "<h5>Weights</h5>");
        for (int weight : weights)
            WriteValueLine(out, EncodeHTML(study.GetVar(weight).GetName()));
    } else {
        WriteItem(out, "<h5>Is weight variable</h5>", BoolToString(var.IsUsedAsWeight()));
    }
    WriteItem(out, "<h5>Is time variable</h5>", BoolToString(var.IsTemporal()));
    // Only numeric and fixed-string variables have an "Is geographical" item; other types skip it.
    if (type == Dravono::TVariable::NUMERIC)
        WriteItem(out, "<h5>Is geographical</h5>", BoolToString(study.GetNumericVar(VarID).IsGeographical()));
    if (type == Dravono::TVariable::FIXED_STRING)
        WriteItem(out, "<h5>Is geographical</h5>",
                  BoolToString(study.GetFixedStringVar(VarID).IsGeographical()));
    ClosePage(out);
    return out.str();
}

std::string GetVarDocAsHTML(TStudyPointer Study, int VarID, const TTemplates& Templates,
                            const TTemplateItemsDesc& Catalogue, const TItemEditManager& Registry) {
    TRACK("GetVarDocAsHTML");
    // Always the variable tabs of template 0, each tab written without its name.
    const TTabGroup& group = Templates.Template(0).VarDesc();
    std::ostringstream out;
    OpenPage(out);
    for (int i = 0; i < group.TabCount(); ++i)
        WriteTabBody(out, group.Tab(i), Catalogue, Registry, TVarItemReader{Study, VarID});
    ClosePage(out);
    return out.str();
}

} // namespace Views
