/*
 * Writes one variable as a JSON object. The fields common to all kinds come first, then the
 * statistics options, then the fields and first case values of the variable's kind. After that
 * come the documentation, if asked for, and finally whatever the caller's Extra callback adds.
 * Enum helpers turn values outside their known range into "unknown". System-missing doubles and
 * unset integers become null, and empty texts leave out their key entirely.
 */
#include "studydump/DumpVariable.h"

#include "foundation/Date.h"
#include "study/variables/Categories.h"
#include "study/variables/CategoryLevelDescriptions.h"
#include "study/Dataset.h"
#include "study/variables/DateVar.h"
#include "study/variables/DynamicStringVar.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/Missing.h"
#include "study/variables/NumericVar.h"
#include "study/variables/NumericVarImpl.h"
#include "study/variables/StatisticsOptions.h"
#include "study/variables/Universe.h"
#include "study/variables/Variable.h"
#include "study/variables/VariableDocumentation.h"
#include "study/variables/VariableImpl.h"

#include <algorithm>
#include <string>

namespace StudyDump {

namespace {

using Dravono::TMissing;
using Dravono::TVariable;

const char* KindName(TVariable::TType type) {
    switch (type) {
    case TVariable::NUMERIC: return "numeric";
    case TVariable::FIXED_STRING: return "fixed string";
    case TVariable::DYNAMIC_STRING: return "dynamic string";
    case TVariable::DATE: return "date";
    }
    return "unknown";
}

const char* MeasureName(TVariable::TMeasure measure) {
    switch (measure) {
    case TVariable::UNDEFINED: return "undefined";
    case TVariable::NOMINAL: return "nominal";
    case TVariable::ORDINAL: return "ordinal";
    case TVariable::SCALE: return "scale";
    }
    return "unknown";
}

const char* DataTypeName(Dravono::TNumericVar::TDataType type) {
    static const char* const names[] = {"NODATA", "COMPRESSED", "UINT4",  "UINT8", "UINT16", "UINT24",
                                        "UINT32", "UINT40",     "UINT48", "INT64", "DOUBLE"};
    // The array index equals the enum value; a value outside 0 to 10 gives "unknown" instead of
    // reading past the array.
    return type >= 0 && type <= 10 ? names[type] : "unknown";
}

const char* MissingTypeName(TMissing::TType type) {
    switch (type) {
    case TMissing::NONE: return "none";
    case TMissing::DISCRETE: return "discrete";
    case TMissing::INTERVAL: return "interval";
    case TMissing::GREATER_OR_EQUAL: return ">=";
    case TMissing::LESS_OR_EQUAL: return "<=";
    }
    return "unknown";
}

const char* SortingName(Dravono::TStatisticsOptions::TSorting sorting) {
    static const char* const names[] = {"VALUE_ASCENDING", "VALUE_DESCENDING", "LABEL_ASCENDING", "LABEL_DESCENDING",
                                        "N_ASCENDING",     "N_DESCENDING",     "WN_ASCENDING",    "WN_DESCENDING"};
    // Same scheme as DataTypeName: values 0 to 7 index the array, anything else gives "unknown".
    return sorting >= 0 && sorting <= 7 ? names[sorting] : "unknown";
}

void Number(TJsonWriter& json, const char* key, double value) {
    json.Key(key);
    if (IsSysMissing(value))
        json.Null();
    else
        json.Number(value);
}

// An integer field whose 2147483647 means not set.
void IntField(TJsonWriter& json, const char* key, int value) {
    json.Key(key);
    if (IsIntMissing(value))
        json.Null();
    else
        json.Integer(value);
}

// A date without a year is written as null. Documentation writes its date keys only when HasYear
// holds, so a null date appears only under minimum, maximum and values.
void Date(TJsonWriter& json, const Utils::TDate& date) {
    if (date.HasYear())
        json.String(date.ToString());
    else
        json.Null();
}

// An empty text leaves out its key too, so a missing member means empty text.
void Text(TJsonWriter& json, const char* key, const TUnicode& text) {
    if (text.IsEmpty())
        return;
    json.Key(key);
    json.String(text.GetValue());
}

void LinkedText(TJsonWriter& json, const char* key, const Dravono::TLinkedText& text) {
    if (!text.HasContent())
        return;
    json.Key(key);
    json.BeginObject();
    json.Key("text");
    json.String(text.GetText().GetValue());
    // The link's members are written only when the link has content, and each one is left out if
    // it is empty.
    if (text.GetLink().HasContent()) {
        Text(json, "uri", text.GetLink().GetURI());
        Text(json, "title", text.GetLink().GetTitle());
        Text(json, "role", text.GetLink().GetRole());
    }
    json.EndObject();
}

void GeoMap(TJsonWriter& json, const Dravono::TGeoMap& map) {
    json.BeginObject();
    json.Key("uri");
    json.String(map.GetURI().GetValue());
    json.Key("format");
    json.String(map.GetFormat().GetValue());
    json.Key("desc");
    json.String(map.GetDesc().GetValue());
    json.EndObject();
}

void Categories(TJsonWriter& json, const Dravono::TCategories& categories) {
    json.Key("categories");
    json.BeginArray();
    // Tracks the deepest category level, which bounds the levels loop. For example, categories at
    // levels 1 and 2 make that loop visit -1, 1 and 2.
    int deepest = 0;
    for (int i = 0; i < categories.Count(); ++i) {
        const Dravono::TCategory& category = categories.Get(i);
        int level = categories.GetLevel(category.GetValue());
        deepest = std::max(deepest, level);
        json.BeginObject();
        json.Key("value");
        json.String(category.GetValue());
        json.Key("label");
        json.String(category.GetLabel().GetValue());
        Text(json, "text", category.GetText());
        // A "parent" key appears only for a category whose parent is non-empty.
        if (!category.GetParent().empty()) {
            json.Key("parent");
            json.String(category.GetParent());
        }
        json.Key("level");
        json.Integer(level);
        json.EndObject();
    }
    json.EndArray();

    // Level -1 is the variable as a whole; levels 1 and deeper those of the hierarchy.
    const Dravono::TCategoryLevelDescriptions& levels = categories.GetLevelDescriptions();
    json.Key("levels");
    json.BeginArray();
    for (int level = -1; level <= deepest; ++level) {
        if (level == 0)
            continue;
        TUnicode label = levels.GetLabel(level);
        // A level with neither a label nor a geo map is left out of the array.
        if (label.IsEmpty() && !levels.HasGeoMap(level))
            continue;
        json.BeginObject();
        json.Key("id");
        json.Integer(level);
        Text(json, "label", label);
        if (levels.HasGeoMap(level)) {
            json.Key("geoMap");
            GeoMap(json, levels.GetGeoMap(level));
        }
        json.EndObject();
    }
    json.EndArray();
}

// Works for any missing type with a Type field and a string Value field, as fixed-string missing
// values are.
template <class TStringMissing>
void StringMissing(TJsonWriter& json, const TStringMissing& missing) {
    json.BeginObject();
    json.Key("type");
    json.String(MissingTypeName(missing.Type));
    json.Key("value");
    json.String(missing.Value);
    json.EndObject();
}

void Numeric(TJsonWriter& json, const Dravono::TNumericVar& variable, long cases) {
    const DravonoImpl::TNumericVarImpl& impl = variable.GetNumericImpl();
    json.Key("dataType");
    json.String(DataTypeName(variable.GetDataType()));
    json.Key("valueOffset");
    json.Integer(impl.GetValueOffset());
    IntField(json, "decimals", variable.GetDecimals());
    json.Key("implicitDecimals");
    json.Bool(variable.GetImplicitDecimals());
    Number(json, "minimum", variable.GetMin());
    Number(json, "maximum", variable.GetMax());
    json.Key("additivity");
    json.Integer(impl.GetAdditivity());
    json.Key("aggregationMethod");
    json.Integer(impl.GetAggregationMethod());
    json.Key("missing");
    json.BeginArray();
    // All three missing slots are always written, including those of type "none", so the array
    // always has three entries.
    for (int k = 0; k < 3; ++k) {
        TMissing missing = variable.GetMissing(k);
        json.BeginObject();
        json.Key("type");
        json.String(MissingTypeName(missing.Type));
        Number(json, "value", missing.Value);
        json.EndObject();
    }
    json.EndArray();
    json.Key("geographical");
    json.Bool(variable.IsGeographical());
    if (variable.HasGeoMap()) {
        json.Key("geoMap");
        GeoMap(json, variable.GetGeoMap());
    }
    Categories(json, variable.GetCategories());
    json.Key("values");
    json.BeginArray();
    // One entry per case up to the clamped count. System-missing values are written as null.
    for (int i = 0; i < cases; ++i) {
        double value = variable.GetData(i);
        if (IsSysMissing(value))
            json.Null();
        else
            json.Number(value);
    }
    json.EndArray();
}

void FixedString(TJsonWriter& json, const Dravono::TFixedStringVar& variable, long cases) {
    json.Key("length");
    json.Integer(variable.GetLength());
    json.Key("missing");
    json.BeginArray();
    for (int k = 0; k < 3; ++k)
        StringMissing(json, variable.GetMissing(k));
    json.EndArray();
    json.Key("geographical");
    json.Bool(variable.IsGeographical());
    Categories(json, variable.GetCategories());
    json.Key("values");
    json.BeginArray();
    for (int i = 0; i < cases; ++i)
        json.String(variable.GetData(i));
    json.EndArray();
}

// Only the values are written here; DumpVariable writes the geographical flag before this.
void DynamicString(TJsonWriter& json, const Dravono::TDynamicStringVar& variable, long cases) {
    json.Key("values");
    json.BeginArray();
    for (int i = 0; i < cases; ++i)
        json.String(variable.GetData(i).GetValue());
    json.EndArray();
}

void DateVariable(TJsonWriter& json, const Dravono::TDateVar& variable, long cases) {
    json.Key("minimum");
    Date(json, variable.GetMin());
    json.Key("maximum");
    Date(json, variable.GetMax());
    json.Key("values");
    json.BeginArray();
    for (int i = 0; i < cases; ++i)
        Date(json, variable.GetData(i));
    json.EndArray();
}

void StatisticsOptions(TJsonWriter& json, const Dravono::TStatisticsOptions& options) {
    json.Key("statisticsOptions");
    json.BeginObject();
    // The table fixes the key order: ten flags, followed by "sorting".
    const struct {
        const char* Name;
        bool Value;
    } flags[] = {
        {"weighted", options.GetWeighted()},   {"frequencies", options.GetFrequencies()},
        {"missingAtEnd", options.GetMissingAtEnd()}, {"valid", options.GetValid()},
        {"min", options.GetMin()},             {"max", options.GetMax()},
        {"mean", options.GetMean()},           {"meanWeighted", options.GetMeanWeighted()},
        {"stdDev", options.GetStdDev()},       {"stdDevWeighted", options.GetStdDevWeighted()},
    };
    for (const auto& flag : flags) {
        json.Key(flag.Name);
        json.Bool(flag.Value);
    }
    json.Key("sorting");
    json.String(SortingName(options.GetSorting()));
    json.EndObject();
}

// Each text member is left out when empty. The universe, version and concepts are written only
// when they have content, and each date only when it has a year.
void Documentation(TJsonWriter& json, const Dravono::TVariableDocumentation& documentation) {
    json.Key("documentation");
    json.BeginObject();
    Text(json, "imputation", documentation.GetImputation());
    Text(json, "security", documentation.GetSecurity());
    Text(json, "respUnit", documentation.GetRespUnit());
    Text(json, "anlysUnit", documentation.GetAnlysUnit());
    Text(json, "preQuest", documentation.GetPreQuest());
    Text(json, "litQuest", documentation.GetLitQuest());
    Text(json, "postQuest", documentation.GetPostQuest());
    Text(json, "intrvInstr", documentation.GetIntrvInstr());
    Text(json, "undocCodes", documentation.GetUndocCodes());
    Text(json, "totalResp", documentation.GetTotalResp());
    Text(json, "text", documentation.GetText());
    Text(json, "codingInstr", documentation.GetCodingInstr());
    const Dravono::TUniverse& universe = documentation.GetUniverse();
    if (universe.HasContent()) {
        json.Key("universe");
        json.BeginObject();
        LinkedText(json, "text", universe.GetText());
        json.Key("included");
        json.Bool(universe.IsIncludedInUniverse());
        json.EndObject();
    }
    if (documentation.GetEmbargoDate().HasYear()) {
        json.Key("embargoDate");
        Date(json, documentation.GetEmbargoDate());
    }
    if (documentation.GetStdCatsDate().HasYear()) {
        json.Key("stdCatsDate");
        Date(json, documentation.GetStdCatsDate());
    }
    const Dravono::TVersion& version = documentation.GetVersion();
    if (version.HasContent()) {
        json.Key("version");
        json.BeginObject();
        LinkedText(json, "text", version.GetText());
        Text(json, "type", version.GetType());
        if (version.GetDate().HasYear()) {
            json.Key("date");
            Date(json, version.GetDate());
        }
        LinkedText(json, "responsibility", version.GetResponsibility());
        Text(json, "affiliation", version.GetAffiliation());
        LinkedText(json, "notes", version.GetNotes());
        json.EndObject();
    }
    const Dravono::TKeywords& keywords = documentation.GetKeywords();
    if (keywords.HasContent()) {
        json.Key("concepts");
        json.BeginArray();
        for (int i = 0; i < keywords.Count(); ++i) {
            Dravono::TKeyword keyword = keywords.Get(i);
            json.BeginObject();
            json.Key("text");
            json.String(keyword.Text.GetValue());
            Text(json, "vocab", keyword.Vocab);
            Text(json, "vocabURI", keyword.VocabURI);
            json.EndObject();
        }
        json.EndArray();
    }
    LinkedText(json, "embargo", documentation.GetEmbargo());
    LinkedText(json, "stdCats", documentation.GetStdCats());
    LinkedText(json, "notes", documentation.GetNotes());
    json.EndObject();
}

} // namespace

void DumpVariable(TJsonWriter& json, const TVariable& variable, long Cases, bool Docs,
                  const std::function<void(TJsonWriter&)>& Extra) {
    // For example, Cases 100 on a dataset of 30 cases writes 30 values per kind.
    long cases = std::min<long>(Cases, variable.GetDataset().CaseCount());
    json.BeginObject();
    json.Key("id");
    json.Integer(variable.GetID());
    json.Key("name");
    json.String(variable.GetName().GetValue());
    json.Key("label");
    json.String(variable.GetLabel().GetValue());
    json.Key("kind");
    json.String(KindName(variable.GetType()));
    json.Key("measure");
    json.String(MeasureName(variable.GetMeasure()));
    IntField(json, "record", variable.GetRecord());
    IntField(json, "startPos", variable.GetStartPos());
    IntField(json, "width", variable.GetWidth());
    json.Key("byte159");
    json.Integer(variable.GetByte159());
    json.Key("temporal");
    json.Bool(variable.IsTemporal());
    json.Key("valueColWidth");
    json.Integer(variable.GetValueColWidth());
    json.Key("labelColWidth");
    json.Integer(variable.GetLabelColWidth());
    json.Key("usedAsWeight");
    json.Bool(variable.IsUsedAsWeight());
    json.Key("weighting");
    json.BeginArray();
    for (int id : variable.GetWeighting())
        json.Integer(id);
    json.EndArray();
    StatisticsOptions(json, variable.GetStatisticsOptions());
    // The static casts rely on GetType matching the concrete class. Numeric and fixed-string
    // variables write their geographical flag in their own helper, while the other two kinds write
    // it here. A type outside the four cases gets no kind-specific members.
    switch (variable.GetType()) {
    case TVariable::NUMERIC: Numeric(json, static_cast<const Dravono::TNumericVar&>(variable), cases); break;
    case TVariable::FIXED_STRING:
        FixedString(json, static_cast<const Dravono::TFixedStringVar&>(variable), cases);
        break;
    case TVariable::DYNAMIC_STRING:
        json.Key("geographical");
        json.Bool(variable.GetVarImpl().IsGeographical());
        DynamicString(json, static_cast<const Dravono::TDynamicStringVar&>(variable), cases);
        break;
    case TVariable::DATE:
        json.Key("geographical");
        json.Bool(variable.GetVarImpl().IsGeographical());
        DateVariable(json, static_cast<const Dravono::TDateVar&>(variable), cases);
        break;
    }
    if (Docs)
        Documentation(json, variable.GetDocumentation());
    // Extra runs last, before the object closes, so whatever it writes ends up inside this
    // variable's object after every other member.
    if (Extra)
        Extra(json);
    json.EndObject();
}

} // namespace StudyDump
