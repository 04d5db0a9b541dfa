/*
 * Writes one "var" element of a codebook's data description through a sink. WriteVar sets the
 * attributes on a detached element and opens it in the sink. It then adds children through
 * sink.Current() in a fixed order: location, label, documentation texts, value ranges, summary
 * statistics, categories, then coding instructions, version, concepts, format and notes, and
 * finally closes the element. Categories go through the sink in WriteCategories, so the current
 * element is fetched again afterwards. Statistics come from the params' cache when one is set and
 * are computed locally otherwise.
 */
#include "ddi/sections/Var.h"

#include "ddi/CodeBookSink.h"
#include "ddi/ElementWriters.h"
#include "ddi/Identifiers.h"
#include "ddi/Params.h"
#include "ddi/sections/Catgry.h"
#include "ddi/sections/SumStat.h"
#include "ddi/sections/VarGrp.h"
#include "foundation/StringUtils.h"
#include "foundation/TypeConversion.h"
#include "foundation/Unicode.h"
#include "foundation/XmlElement.h"
#include "study/Dataset.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/Missing.h"
#include "study/variables/NumericVar.h"
#include "study/variables/StatisticsOptions.h"
#include "study/variables/Universe.h"
#include "study/variables/VariableDocumentation.h"
#include "views/statistics/BufferedStatistics.h"
#include "views/statistics/Statistics.h"

#include <climits>
#include <cmath>
#include <memory>

namespace DDI {

namespace {

// Integer fields such as decimals, start position and width equal this value when they are not
// set.
constexpr int IntNotSet = INT_MAX;

// The text right-trimmed, when anything is left of it.
void WriteTrimmedText(XML::TElement& parent, const char* name, const TUnicode& text) {
    // Only the right end is trimmed, so leading whitespace stays in the written text.
    WriteTextElement(parent, name, TUnicode(TrimRight(text.GetValue())));
}

// Values of variables stored as whole numbers are written truncated toward
// zero; one beyond the 32-bit range keeps its truncated value in full.
std::string MissingValueText(double value, bool real) {
    if (real)
        return TypeConversion::DoubleToString(value);
    // For example, -3.7 gives "-3". 5e9 lies outside the int range, so its truncated value
    // 5000000000 goes through DoubleToString instead.
    const double truncated = std::trunc(value);
    // The range check comes before the cast, because converting an out-of-range double to int is
    // undefined behaviour.
    if (truncated >= INT_MIN && truncated <= INT_MAX)
        return std::to_string(static_cast<int>(truncated));
    return TypeConversion::DoubleToString(truncated);
}

XML::TElement* AddRange(XML::TElement& parent, bool real) {
    XML::TElement* range = parent.AddElement("range");
    // Only real variables get UNITS="REAL"; integer ranges carry no UNITS attribute.
    if (real)
        range->AddAttribute("UNITS", "REAL");
    return range;
}

void WriteMissingItem(XML::TElement& invalrng, const Dravono::TMissing& missing, bool real) {
    // A system-missing slot writes neither an item nor a range.
    if (IsSysMissing(missing.Value))
        return;
    const std::string value = MissingValueText(missing.Value, real);
    // DISCRETE gives an "item" with VALUE, GREATER_OR_EQUAL a range with only "min", and
    // LESS_OR_EQUAL a range with only "max". Any other type writes nothing here.
    switch (missing.Type) {
    case Dravono::TMissing::DISCRETE: {
        XML::TElement* item = invalrng.AddElement("item");
        if (real)
            item->AddAttribute("UNITS", "REAL");
        item->AddAttribute("VALUE", value);
        break;
    }
    case Dravono::TMissing::GREATER_OR_EQUAL:
        AddRange(invalrng, real)->AddAttribute("min", value);
        break;
    case Dravono::TMissing::LESS_OR_EQUAL:
        AddRange(invalrng, real)->AddAttribute("max", value);
        break;
    default:
        break;
    }
}

// Removes "invalrng" again when none of its entries wrote anything.
void DropIfEmpty(XML::TElement& var, XML::TElement* invalrng) {
    // This is needed because "invalrng" is added before anyone knows whether its entries will
    // write anything.
    if (invalrng->GetElementCount() == 0)
        var.RemoveElement(invalrng);
}

void WriteNumericRanges(XML::TElement& var, const Dravono::TNumericVar& variable) {
    // Only DOUBLE counts as real. Missing values of other numeric types are written truncated, as
    // integers.
    const bool real = variable.GetDataType() == Dravono::TNumericVar::DOUBLE;
    const double min = variable.GetMin();
    const double max = variable.GetMax();
    // "valrng" appears only when at least one bound is set, and a one-sided range gets only that
    // attribute.
    if (!IsSysMissing(min) || !IsSysMissing(max)) {
        XML::TElement* range = AddRange(*var.AddElement("valrng"), real);
        if (!IsSysMissing(min))
            range->AddAttribute("min", TypeConversion::DoubleToString(min));
        if (!IsSysMissing(max))
            range->AddAttribute("max", TypeConversion::DoubleToString(max));
    }
    // Slot 0 decides the shape. NONE there means the variable has no missing values, and nothing
    // more is written.
    const Dravono::TMissing first = variable.GetMissing(0);
    if (first.Type == Dravono::TMissing::NONE)
        return;
    XML::TElement* invalrng = var.AddElement("invalrng");
    // Slots 0 and 1 together form one interval, so 97 and 99 give a range with min "97" and max
    // "99". Slot 2 can still add a discrete item or a one-sided range next to it.
    if (first.Type == Dravono::TMissing::INTERVAL) {
        const Dravono::TMissing second = variable.GetMissing(1);
        XML::TElement* range = AddRange(*invalrng, real);
        if (!IsSysMissing(first.Value))
            range->AddAttribute("min", MissingValueText(first.Value, real));
        if (!IsSysMissing(second.Value))
            range->AddAttribute("max", MissingValueText(second.Value, real));
    } else {
        // Otherwise slots 0 and 1 are written independently, each as an item or a one-sided range.
        WriteMissingItem(*invalrng, first, real);
        WriteMissingItem(*invalrng, variable.GetMissing(1), real);
    }
    WriteMissingItem(*invalrng, variable.GetMissing(2), real);
    DropIfEmpty(var, invalrng);
}

void WriteStringRanges(XML::TElement& var, const Dravono::TFixedStringVar& variable) {
    // String missing values are written only when slot 0 is DISCRETE. Discrete values in later
    // slots are ignored otherwise.
    if (variable.GetMissing(0).Type != Dravono::TMissing::DISCRETE)
        return;
    XML::TElement* invalrng = var.AddElement("invalrng");
    for (int i = 0; i < 3; ++i) {
        const Dravono::TStringMissing missing = variable.GetMissing(i);
        // Empty strings are skipped. If all are empty, "invalrng" stays empty and is dropped
        // below.
        if (missing.Type == Dravono::TMissing::DISCRETE && !missing.Value.empty())
            invalrng->AddElement("item")->AddAttribute("VALUE", missing.Value);
    }
    DropIfEmpty(var, invalrng);
}

void WriteRanges(XML::TElement& var, const Dravono::TDataset& dataset, const Dravono::TVariable& variable) {
    // Only numeric and fixed-string variables get ranges; every other type, such as dates, gets
    // none.
    switch (variable.GetType()) {
    case Dravono::TVariable::NUMERIC:
        WriteNumericRanges(var, dataset.GetNumericVarAtIndex(variable.GetIndex()));
        break;
    case Dravono::TVariable::FIXED_STRING:
        WriteStringRanges(var, dataset.GetFixedStringVarAtIndex(variable.GetIndex()));
        break;
    default:
        break;
    }
}

// The weight variables that the document holds.
std::string WeightVarsText(const std::set<int>& weighting, const std::set<int>& variableIDs) {
    std::vector<std::string> ids;
    // Weights that are not among the document's variables are left out. The set is iterated in
    // ascending ID order.
    for (int id : weighting)
        if (variableIDs.count(id))
            ids.push_back(VariableID(id));
    return IDList(ids);
}

void WriteVarAttributes(XML::TElement& var, const Dravono::TDataset& dataset, const Dravono::TVariable& variable,
                        const std::set<int>& variableIDs) {
    var.AddAttribute("ID", VariableID(variable.GetID()));
    var.AddAttribute("name", variable.GetName().GetValue());
    // "wgt" marks a variable that is itself used as a weight, while "wgt-var" lists the weights
    // applied to this variable.
    if (variable.IsUsedAsWeight())
        var.AddAttribute("wgt", "wgt");
    AddAttributeIfSet(var, "wgt-var", WeightVarsText(variable.GetWeighting(), variableIDs));
    var.AddAttribute("files", FileID(dataset.GetID()));
    const bool numeric = variable.GetType() == Dravono::TVariable::NUMERIC;
    if (numeric) {
        const int decimals = dataset.GetNumericVarAtIndex(variable.GetIndex()).GetDecimals();
        // Decimals are written only for numeric variables, and only when set.
        if (decimals != IntNotSet)
            var.AddAttribute("dcml", std::to_string(decimals));
    }
    // Only a numeric variable with measure SCALE is "contin"; every other variable is "discrete".
    var.AddAttribute("intrvl", numeric && variable.GetMeasure() == Dravono::TVariable::SCALE ? "contin" : "discrete");
}

void WriteLocation(XML::TElement& var, const Dravono::TVariable& variable) {
    const int start = variable.GetStartPos();
    const int width = variable.GetWidth();
    if (start == IntNotSet && width == IntNotSet)
        return;
    XML::TElement* location = var.AddElement("location");
    // For example, start 10 and width 3 give StartPos 10, EndPos 12 and width 3. The sum is taken
    // in long long, so a start near INT_MAX cannot overflow. A width without a start gives only
    // "width".
    if (start != IntNotSet) {
        location->AddAttribute("StartPos", std::to_string(start));
        if (width != IntNotSet)
            location->AddAttribute("EndPos", std::to_string(static_cast<long long>(start) + width - 1));
    }
    if (width != IntNotSet)
        location->AddAttribute("width", std::to_string(width));
}

void WriteEmbargo(XML::TElement& var, const Dravono::TVariableDocumentation& documentation) {
    const Dravono::TLinkedText embargo = documentation.GetEmbargo();
    const Utils::TDate date = documentation.GetEmbargoDate();
    // The element is written when either the text or the date exists. A date adds both "date" and
    // event "notBefore".
    if (!embargo.HasContent() && !date.HasYear())
        return;
    XML::TElement* element = WriteLinkedText(var, "embargo", embargo, true);
    if (date.HasYear()) {
        element->AddAttribute("date", DateText(date));
        element->AddAttribute("event", "notBefore");
    }
}

void WriteQstn(XML::TElement& var, const Dravono::TVariableDocumentation& documentation) {
    const TUnicode pre = documentation.GetPreQuest();
    const TUnicode literal = documentation.GetLitQuest();
    const TUnicode post = documentation.GetPostQuest();
    const TUnicode instruction = documentation.GetIntrvInstr();
    // "qstn" is added only when at least one of the four texts is non-empty. Each child still goes
    // through WriteTrimmedText on its own.
    if (pre.IsEmpty() && literal.IsEmpty() && post.IsEmpty() && instruction.IsEmpty())
        return;
    XML::TElement* qstn = var.AddElement("qstn");
    WriteTrimmedText(*qstn, "preQTxt", pre);
    WriteTrimmedText(*qstn, "qstnLit", literal);
    WriteTrimmedText(*qstn, "postQTxt", post);
    WriteTrimmedText(*qstn, "ivuInstr", instruction);
}

void WriteStdCatgry(XML::TElement& var, const Dravono::TVariableDocumentation& documentation) {
    const Dravono::TLinkedText categories = documentation.GetStdCats();
    // Without category text, no element is written, even when a date is set.
    if (!categories.HasContent())
        return;
    XML::TElement* element = WriteLinkedText(var, "stdCatgry", categories, true);
    const Utils::TDate date = documentation.GetStdCatsDate();
    if (date.HasYear())
        element->AddAttribute("date", DateText(date));
}

void WriteVarFormat(XML::TElement& var, const Dravono::TVariable& variable) {
    XML::TElement* format = var.AddElement("varFormat");
    // Only NUMERIC maps to "numeric", so DATE variables are "character" and get the date format
    // attributes below.
    format->AddAttribute("type", variable.GetType() == Dravono::TVariable::NUMERIC ? "numeric" : "character");
    if (variable.GetType() == Dravono::TVariable::DATE) {
        format->AddAttribute("formatname", "Dravono.date");
        format->AddAttribute("schema", "other");
        format->AddAttribute("category", "date");
    } else {
        format->AddAttribute("schema", "other");
    }
}

// The variable's statistics from the reader's cache, or computed into
// computed as the cache would compute them.
const Statistics::TStatistics& StatisticsOf(const Dravono::TVariable& variable, const TParams& params,
                                            Statistics::TStatistics& computed) {
    // With a cache, its reference is returned and computed is left untouched. Otherwise computed
    // is filled and returned, so it must outlive every use of the result.
    if (params.StatisticsCache)
        return params.StatisticsCache->GetStatistics(params.CachedStudy, variable.GetID());
    computed = BufferedStatistics::CalculateVariableStatistics(variable);
    return computed;
}

} // namespace

void WriteVar(ACodeBookSink& sink, const Dravono::TDataset& dataset, int index, const TVarContext& context) {
    const Dravono::TVariable& variable = dataset.GetVarAtIndex(index);
    // The attributes are set before Open, so they are already present when the sink receives the
    // element.
    auto element = std::make_unique<XML::TElement>("var");
    WriteVarAttributes(*element, dataset, variable, context.VariableIDs);
    sink.Open(std::move(element));
    XML::TElement* var = &sink.Current();
    if (!context.Params.BriefVariables)
        WriteLocation(*var, variable);
    AddTextElement(*var, "labl", variable.GetLabel());
    // In brief mode a "var" holds only its attributes and label; the location is left out as well.
    if (context.Params.BriefVariables) {
        sink.Close();
        return;
    }

    const Dravono::TVariableDocumentation& documentation = variable.GetDocumentation();
    WriteTrimmedText(*var, "imputation", documentation.GetImputation());
    WriteTrimmedText(*var, "security", documentation.GetSecurity());
    WriteEmbargo(*var, documentation);
    WriteTrimmedText(*var, "respUnit", documentation.GetRespUnit());
    WriteTrimmedText(*var, "anlysUnit", documentation.GetAnlysUnit());
    WriteQstn(*var, documentation);
    WriteRanges(*var, dataset, variable);
    // computed lives in this scope, so the reference returned by StatisticsOf stays valid through
    // WriteSumStat and WriteCategories.
    Statistics::TStatistics computed;
    const Statistics::TStatistics& statistics = StatisticsOf(variable, context.Params, computed);
    // The statistics are weighted when the variable has weight variables.
    const bool weighted = !variable.GetWeighting().empty();
    WriteTrimmedText(*var, "undocCod", documentation.GetUndocCodes());
    WriteUniverse(*var, documentation.GetUniverse());
    WriteTrimmedText(*var, "TotlResp", documentation.GetTotalResp());
    // Invalid counts are written only for numeric and fixed-string variables.
    const bool invalidCounts =
        variable.GetType() == Dravono::TVariable::NUMERIC || variable.GetType() == Dravono::TVariable::FIXED_STRING;
    WriteSumStat(*var, variable.GetStatisticsOptions(), statistics.Summary, invalidCounts);
    WriteTrimmedText(*var, "txt", documentation.GetText());
    WriteStdCatgry(*var, documentation);
    // A variable's categories can be many: each is written and freed once complete.
    WriteCategories(sink, variable, statistics.Categories, weighted);
    // Later children are added to whatever element the sink holds as current once the categories
    // have been written.
    var = &sink.Current();
    WriteTrimmedText(*var, "codInstr", documentation.GetCodingInstr());
    WriteVerStmt(*var, documentation.GetVersion());
    WriteKeywordElements(documentation.GetKeywords(), *var, "concept");
    WriteVarFormat(*var, variable);
    WriteLinkedText(*var, "notes", documentation.GetNotes());
    // Closing comes after the notes and ends this "var".
    sink.Close();
}

} // namespace DDI
