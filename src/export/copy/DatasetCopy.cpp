#include "export/copy/DatasetCopy.h"

#include "export/CaseRuns.h"
#include "export/MissingAsRead.h"
#include "export/copy/DocumentationCopy.h"
#include "export/copy/VarGroupsCopy.h"
#include "foundation/Date.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"
#include "foundation/LateRelease.h"
#include "foundation/Progress.h"
#include "foundation/StopRequest.h"
#include "foundation/Tracker.h"
#include "foundation/Unicode.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/Errors.h"
#include "kvtstat/Module.h"
#include "kvtstat/docs/DocumentDescription.h"
#include "kvtstat/docs/FileDescription.h"
#include "kvtstat/docs/Keywords.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/OtherMaterials.h"
#include "kvtstat/docs/StudyDescription.h"
#include "kvtstat/docs/Version.h"
#include "kvtstat/variables/Categories.h"
#include "kvtstat/variables/Category.h"
#include "kvtstat/variables/GeoMap.h"
#include "kvtstat/variables/Missing.h"
#include "kvtstat/variables/NewVarInfo.h"
#include "kvtstat/variables/StatisticsOptions.h"
#include "kvtstat/variables/Universe.h"
#include "kvtstat/variables/VariableDocumentation.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/docs/LinkedText.h"
#include "study/docs/Version.h"
#include "study/variables/Categories.h"
#include "study/variables/CategoryLevelDescriptions.h"
#include "study/variables/DateVar.h"
#include "study/variables/DateVarImpl.h"
#include "study/variables/DynamicStringVar.h"
#include "study/variables/DynamicStringVarImpl.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/FixedStringVarImpl.h"
#include "study/variables/Missing.h"
#include "study/variables/MissingDefinition.h"
#include "study/variables/NumericVar.h"
#include "study/variables/NumericVarImpl.h"
#include "study/variables/StatisticsOptions.h"
#include "study/variables/Universe.h"
#include "study/variables/VariableDocumentation.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DravonoConvert {

namespace {

// The narrowest storage of a numeric variable, chosen from its values given
// in runs of cases (see MakeNumericVarInfo).
class TStorageChoice {
public:
    void Add(const std::vector<double>& values) {
        // Locals, so that the loop keeps the range in registers; an empty
        // range is +inf..-inf, so that the first value needs no test of its own.
        double min = MSeen ? MMin : std::numeric_limits<double>::infinity();
        double max = MSeen ? MMax : -std::numeric_limits<double>::infinity();
        std::size_t i = 0;
#if defined(__SSE2__)
        // Two values at a time while both are whole numbers of the 32-bit
        // range or missing; the loop below looks at the rest one by one.
        {
            const __m128d sysMiss = _mm_set1_pd(KVTstat::SysMissValue);
            const __m128d lowest = _mm_set1_pd(-2147483648.0);
            const __m128d beyond = _mm_set1_pd(2147483648.0);
            const __m128d noMin = _mm_set1_pd(std::numeric_limits<double>::infinity());
            const __m128d noMax = _mm_set1_pd(-std::numeric_limits<double>::infinity());
            __m128d low = _mm_set1_pd(min), high = _mm_set1_pd(max);
            for (; i + 2 <= values.size(); i += 2) {
                const __m128d value = _mm_loadu_pd(values.data() + i);
                const __m128d missing = _mm_cmpeq_pd(value, sysMiss);
                // NaN fails every comparison; within the range the truncation is exact.
                const __m128d whole = _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(value, lowest), _mm_cmplt_pd(value, beyond)),
                                                 _mm_cmpeq_pd(_mm_cvtepi32_pd(_mm_cvttpd_epi32(value)), value));
                if (_mm_movemask_pd(_mm_or_pd(missing, whole)) != 3)
                    break;
                // A missing value counts as no value: +inf for the minimum, -inf for the maximum.
                low = _mm_min_pd(low, _mm_or_pd(_mm_and_pd(missing, noMin), _mm_andnot_pd(missing, value)));
                high = _mm_max_pd(high, _mm_or_pd(_mm_and_pd(missing, noMax), _mm_andnot_pd(missing, value)));
            }
            double lows[2], highs[2];
            _mm_storeu_pd(lows, low);
            _mm_storeu_pd(highs, high);
            min = std::min(lows[0], lows[1]);
            max = std::max(highs[0], highs[1]);
        }
#endif
        for (; i < values.size(); ++i) {
            const double value = values[i];
            if (value == KVTstat::SysMissValue)
                continue;
            // A fraction, a value outside the 32-bit range or NaN needs a double.
            if (!(value >= -2147483648.0 && value < 2147483648.0) ||
                static_cast<double>(static_cast<std::int32_t>(value)) != value) {
                MNeedsDouble = true;
                return;
            }
            min = value < min ? value : min;
            max = value > max ? value : max;
        }
        if (min <= max) {
            MMin = min;
            MMax = max;
            MSeen = true;
        }
    }
    // Once true, later values change nothing.
    bool NeedsDouble() const { return MNeedsDouble; }
    KVTstat::TNewVarInfo Result() const {
        KVTstat::TNewVarInfo info;
        if (MNeedsDouble)
            return info;
        if (!MSeen) {
            info.Kind = KVTstat::TNewVarInfo::IntegerNumeric;
            info.Min = 0;
            info.Max = 0;
        } else if (MMax <= 2147483646.0) {
            info.Kind = KVTstat::TNewVarInfo::IntegerNumeric;
            info.Min = static_cast<int>(MMin);
            info.Max = static_cast<int>(MMax);
        }
        return info;
    }

private:
    bool MNeedsDouble = false;
    bool MSeen = false;
    double MMin = 0;
    double MMax = 0;
};

std::string AnsiName(const Dravono::TVariable& variable) { return Unicode::UTF8ToAnsi(variable.GetName().GetValue()); }

std::set<std::string> VarIDsToNames(const std::set<int>& ids, const Dravono::TDataset& dataset) {
    std::set<std::string> names;
    for (int id : ids)
        names.insert(AnsiName(*dataset.UseVar(id)));
    return names;
}

int ConvertMeasure(int measure) { return measure == 0 || measure == 2 || measure == 3 ? measure : 1; }

KVTstat::TMissing ConvertMissing(const Dravono::TMissing& missing) {
    int kind = missing.Type >= 1 && missing.Type <= 4 ? missing.Type : 0;
    return KVTstat::TMissing(kind, missing.Value);
}

// A KVTstat dataset keeps 8 bytes of a string missing value; the UTF-8 text
// is cut before a character that would not fit whole.
constexpr std::size_t StoredMissingBytes = 8;

KVTstat::TStringMissing ConvertStringMissing(const Dravono::TStringMissing& missing) {
    return KVTstat::TStringMissing(missing.Type == Dravono::TMissing::DISCRETE ? 1 : 0,
                                   Unicode::CutUTF8(missing.Value, StoredMissingBytes));
}

KVTstat::TStatisticsOptions::TSorting ConvertSorting(int sorting) {
    return static_cast<KVTstat::TStatisticsOptions::TSorting>(sorting >= 0 && sorting <= 7 ? sorting : 0);
}

KVTstat::TGeoMap ConvertGeoMap(const Dravono::TGeoMap& map) {
    KVTstat::TGeoMap result(map.GetURI());
    result.SetFormat(map.GetFormat());
    result.SetDesc(map.GetDesc());
    return result;
}

void CopyStatisticsOptions(const Dravono::TStatisticsOptions& from, KVTstat::TStatisticsOptions& to) {
    to.SetWeighted(from.GetWeighted());
    to.SetFrequencies(from.GetFrequencies());
    to.SetMissingAtEnd(from.GetMissingAtEnd());
    to.SetSorting(ConvertSorting(from.GetSorting()));
    to.SetValid(from.GetValid());
    to.SetMin(from.GetMin());
    to.SetMax(from.GetMax());
    to.SetMean(from.GetMean());
    to.SetMeanWeighted(from.GetMeanWeighted());
    to.SetStdDev(from.GetStdDev());
    to.SetStdDevWeighted(from.GetStdDevWeighted());
}

void CopyVariableDocumentation(const Dravono::TVariableDocumentation& from, KVTstat::TVariableDocumentation& to) {
    to.SetImputation(from.GetImputation().GetValue());
    to.SetSecurity(from.GetSecurity().GetValue());
    to.SetEmbargo(ConvertLinkedText(from.GetEmbargo()));
    to.SetEmbargoDate(ConvertDate(from.GetEmbargoDate()));
    to.SetRespUnit(from.GetRespUnit().GetValue());
    to.SetAnlysUnit(from.GetAnlysUnit().GetValue());
    to.SetPreQuest(from.GetPreQuest().GetValue());
    to.SetLitQuest(from.GetLitQuest().GetValue());
    to.SetPostQuest(from.GetPostQuest().GetValue());
    to.SetIntrvInstr(from.GetIntrvInstr().GetValue());
    to.SetUndocCodes(from.GetUndocCodes().GetValue());
    to.SetUniverse(ConvertUniverse(from.GetUniverse()));
    to.SetTotalResp(from.GetTotalResp().GetValue());
    to.SetText(from.GetText().GetValue());
    to.SetStdCats(ConvertLinkedText(from.GetStdCats()));
    to.SetStdCatsDate(ConvertDate(from.GetStdCatsDate()));
    to.SetCodingInstr(from.GetCodingInstr().GetValue());
    CopyVersion(from.GetVersion(), to.GetVersion());
    CopyKeywords(from.GetKeywords(), to.GetKeywords());
    to.SetNotes(ConvertLinkedText(from.GetNotes()));
}

// The KVTstat dataset keeps 255 characters of a category label, counted in
// UTF-16 units; a longer label is cut after the last whole character that fits.
constexpr std::size_t MaxCategoryLabel = 255;

std::string FittingCategoryLabel(const std::string& label) {
    return label.substr(0, Unicode::UTF16UnitsLength(label, MaxCategoryLabel));
}

// Categories first without parents, so that a parent later in the study's
// order exists before any child names it; then the parents; then the labels
// and maps of every level in use.
void CopyCategories(const Dravono::TCategories& from, KVTstat::TCategories& to) {
    for (int i = 0; i < from.Count(); ++i) {
        const Dravono::TCategory& category = from.Get(i);
        KVTstat::TCategory copy(category.GetValue());
        copy.SetLabel(FittingCategoryLabel(category.GetLabel().GetValue()));
        copy.SetText(category.GetText());
        to.Add(copy);
    }
    int depth = 0;
    for (int i = 0; i < from.Count(); ++i) {
        const Dravono::TCategory& category = from.Get(i);
        KVTstat::TCategory copy = to.Get(category.GetValue());
        copy.SetParent(category.GetParent());
        to.Replace(category.GetValue(), copy);
        depth = std::max(depth, from.GetLevel(category.GetValue()));
    }
    const Dravono::TCategoryLevelDescriptions& levels = from.GetLevelDescriptions();
    for (int level = 1; level <= depth; ++level) {
        to.GetLevelDescriptions().SetLabel(level, levels.GetLabel(level));
        if (levels.HasGeoMap(level))
            to.GetLevelDescriptions().SetGeoMap(level, ConvertGeoMap(levels.GetGeoMap(level)));
    }
}

// The width a dynamic string without a declared one gets: its longest value
// in bytes, at least the 255 a text field has always had.
constexpr int DefaultTextWidth = 255;

// A column width the study declares: set and not beyond the 32-bit range it
// was read from (4294967295 reads as -1).
bool IsDeclaredWidth(int width) { return width > 0 && !IsIntMissing(width); }

// TextWidth: the longest value of a dynamic string in bytes.
void CopyVariableInfo(const Dravono::TVariable& from, KVTstat::TVariable& to, int textWidth = 0) {
    to.SetLabel(from.GetLabel().GetValue());
    // Empty documentation would only set empty values and leave the copy's
    // documentation without content, as it was created: a variable that
    // stores none is left alone, which writes the same file without building
    // both sides' documentation for every variable.
    if (from.HasStoredDocumentation())
        CopyVariableDocumentation(from.GetDocumentation(), to.GetDocumentation());
    to.SetWeighting(VarIDsToNames(from.GetWeighting(), from.GetDataset()));
    // A study keeps 0 for a variable without a source layout, which the
    // KVTstat record refuses; the new variable's own default stands then.
    if (from.GetRecord() > 0)
        to.SetRecord(from.GetRecord());
    if (from.GetStartPos() > 0)
        to.SetStartPos(from.GetStartPos());
    // A width beyond what a KVTstat record holds is no layout: the variable
    // keeps the default, and the fixed-column exports refuse the study.
    const int width = from.GetWidth();
    if (from.GetType() == Dravono::TVariable::DYNAMIC_STRING && !IsDeclaredWidth(width))
        to.SetWidth(std::max(DefaultTextWidth, textWidth));
    else if (width >= 0)
        to.SetWidth(width);
    to.SetFormatCode(from.GetByte159());
    to.SetValueColWidth(from.GetValueColWidth());
    to.SetLabelColWidth(from.GetLabelColWidth());
    to.SetTimeDimension(from.IsTemporal());
    CopyStatisticsOptions(from.GetStatisticsOptions(), to.GetStatisticsOptions());
}

void CopyNumericVariable(const Dravono::TNumericVar& from, KVTstat::TNumericVariable& to) {
    CopyVariableInfo(from, to);
    to.SetMeasure(ConvertMeasure(from.GetMeasure()));
    to.SetMin(from.GetMin());
    to.SetMax(from.GetMax());
    to.SetDecimals(from.GetDecimals());
    to.SetImplicitDecimals(from.GetImplicitDecimals());
    // The slots as the reader tests values against them, so that every writer
    // sees the same missing values whatever it does with the slots.
    const auto slots = KVTstatExport::MissingSlots(KVTstatExport::NumericMissingAsRead(
        {ConvertMissing(from.GetMissing(0)), ConvertMissing(from.GetMissing(1)), ConvertMissing(from.GetMissing(2))}));
    for (int i = 0; i < 3; ++i)
        to.SetMissing(i, slots[static_cast<std::size_t>(i)]);
    // Without stored categories there is nothing to copy, nor a map.
    const bool categories = from.HasStoredCategories();
    if (categories)
        CopyCategories(from.GetCategories(), to.GetCategories());
    to.SetGeographical(from.IsGeographical());
    if (categories && from.HasGeoMap())
        to.SetGeoMap(ConvertGeoMap(from.GetGeoMap()));
}

void CopyFixedStringVariable(const Dravono::TFixedStringVar& from, KVTstat::TFixedStringVariable& to) {
    CopyVariableInfo(from, to);
    // As the reader compares values with them: blanks around them included.
    for (int i = 0; i < 3; ++i)
        to.SetMissingAsIs(i, ConvertStringMissing(from.GetMissing(i)));
    if (from.HasStoredCategories())
        CopyCategories(from.GetCategories(), to.GetCategories());
}

void CopyDateVariable(const Dravono::TDateVar& from, KVTstat::TDateVariable& to) {
    CopyVariableInfo(from, to);
    to.SetMin(ConvertDate(from.GetMin()));
    to.SetMax(ConvertDate(from.GetMax()));
}

KVTstat::TNewVarInfo NewVarInfo(int kind, const std::string& name) {
    KVTstat::TNewVarInfo info;
    info.Kind = kind;
    info.Name = name;
    return info;
}

// The study's texts hold Length Windows-1252 characters, which the copy keeps
// as they are. Their UTF-8 may need more bytes than characters: each value
// takes as many bytes as the longest one needs.
KVTstat::TNewVarInfo FixedStringVarInfo(const std::string& name, const Dravono::TFixedStringVar& from,
                                        std::vector<std::string>& values) {
    KVTstat::TNewVarInfo info(name, from.GetLength());
    std::size_t bytes = static_cast<std::size_t>(info.FixedStringLength);
    DravonoImpl::TFixedStringVarImpl& variable = from.GetFixedStringImpl();
    KVTstatExport::ForEachCaseRun(from.GetDataset().CaseCount(), [&](int first, int last) {
        variable.GetData(first, last, values);
        for (const std::string& value : values)
            bytes = std::max(bytes, value.size());
    });
    info.FixedStringBytes = static_cast<int>(std::min<std::size_t>(bytes, 4 * std::size_t(info.FixedStringLength)));
    return info;
}

// Numbers is a buffer kept from variable to variable, so that each run does not allocate and clear it anew.
// Returns the longest value of a dynamic string in bytes, 0 for the other kinds.
int CopyValues(const Dravono::TVarInUse& from, int index, KVTstat::TDataset& to, std::vector<double>& numbers) {
    const int caseCount = from->GetDataset().CaseCount();
    std::size_t longest = 0;
    switch (from->GetType()) {
    case Dravono::TVariable::DYNAMIC_STRING: {
        DravonoImpl::TDynamicStringVarImpl& variable = from.As<Dravono::TDynamicStringVar>().GetDynamicStringImpl();
        KVTstat::TDynamicStringVariable* target = to.GetDynamicStringVariable(index);
        std::vector<TUnicode> texts;
        std::vector<std::string> values;
        KVTstatExport::ForEachCaseRun(caseCount, [&](int first, int last) {
            variable.GetData(first, last, texts);
            values.clear();
            for (const TUnicode& text : texts) {
                values.push_back(text.GetValue());
                longest = std::max(longest, values.back().size());
            }
            target->SetValues(first, values);
        });
        break;
    }
    case Dravono::TVariable::FIXED_STRING: {
        DravonoImpl::TFixedStringVarImpl& variable = from.As<Dravono::TFixedStringVar>().GetFixedStringImpl();
        KVTstat::TFixedStringVariable* target = to.GetFixedStringVariable(index);
        std::vector<std::string> values;
        KVTstatExport::ForEachCaseRun(caseCount, [&](int first, int last) {
            variable.GetData(first, last, values);
            target->SetValues(first, values);
        });
        break;
    }
    case Dravono::TVariable::DATE: {
        DravonoImpl::TDateVarImpl& variable = from.As<Dravono::TDateVar>().GetDateImpl();
        KVTstat::TDateVariable* target = to.GetDateVariable(index);
        std::vector<Utils::TDate> dates;
        KVTstatExport::ForEachCaseRun(caseCount, [&](int first, int last) {
            variable.GetData(first, last, dates);
            for (std::size_t k = 0; k < dates.size(); ++k)
                target->SetValue(first + static_cast<int>(k), ConvertDate(dates[k]));
        });
        break;
    }
    default: {
        DravonoImpl::TNumericVarImpl& variable = from.As<Dravono::TNumericVar>().GetNumericImpl();
        KVTstat::TNumericVariable* target = to.GetNumericVariable(index);
        KVTstatExport::ForEachCaseRun(caseCount, [&](int first, int last) {
            variable.GetData(first, last, numbers);
            target->SetValues(first, numbers);
        });
        break;
    }
    }
    return static_cast<int>(std::min<std::size_t>(longest, std::numeric_limits<std::int32_t>::max() - 1));
}

// The storage of a numeric variable, read from its values in runs of cases.
KVTstat::TNewVarInfo ScanNumericVarInfo(DravonoImpl::TNumericVarImpl& variable, int caseCount,
                                        std::vector<double>& values) {
    // A plain loop, not ForEachCaseRun: inside a lambda the compiler kept the
    // range on the stack, and this scan runs over every value of the dataset.
    TStorageChoice choice;
    for (int first = 0; first < caseCount && !choice.NeedsDouble();) {
        const int last = first + std::min(KVTstatExport::CaseRunLength, caseCount - first) - 1;
        variable.GetData(first, last, values);
        choice.Add(values);
        first = last + 1;
    }
    return choice.Result();
}

void CopyMetadata(const Dravono::TVarInUse& from, int index, KVTstat::TDataset& to, int textWidth) {
    switch (from->GetType()) {
    case Dravono::TVariable::DYNAMIC_STRING: CopyVariableInfo(*from, *to.GetVariable(index), textWidth); break;
    case Dravono::TVariable::FIXED_STRING:
        CopyFixedStringVariable(from.As<Dravono::TFixedStringVar>(), *to.GetFixedStringVariable(index));
        break;
    case Dravono::TVariable::DATE: CopyDateVariable(from.As<Dravono::TDateVar>(), *to.GetDateVariable(index)); break;
    default: CopyNumericVariable(from.As<Dravono::TNumericVar>(), *to.GetNumericVariable(index)); break;
    }
}

// The variables copied between two settlings (see CopyVariablesAndData).
constexpr int SettleBatch = 256;

// The names of the variables that the dataset or any variable weights by.
std::set<std::string> WeightVariableNames(const Dravono::TDataset& dataset) {
    std::set<std::string> names = VarIDsToNames(dataset.GetWeighting(), dataset);
    for (int i = 0; i < dataset.VarCount(); ++i) {
        Shell::CheckStop();
        const std::set<int> weights = dataset.UseVarAtIndex(i)->GetWeighting();
        if (!weights.empty())
            names.merge(VarIDsToNames(weights, dataset));
    }
    return names;
}

// All cases are appended before any variable exists and all variables are
// added in one call, so the file is reorganised once for each.
bool CopyVariablesAndData(const Dravono::TDataset& from, KVTstat::TDataset& to, Progress::TProgress& progress) {
    const int varCount = from.VarCount();
    const bool hasCases = from.CaseCount() > 0;
    from.CheckVarNames();
    if (hasCases && !to.AddCases(from.CaseCount(), false))
        return false;

    Memory::TReleasedLater<KVTstat::TNewVarInfoList> list;
    list->reserve(static_cast<std::size_t>(varCount));
    std::vector<double> numbers;
    std::vector<std::string> texts;
    // Each pass takes the variables one at a time: those the study does not
    // hold yet are made for the step and let go after it.
    for (int i = 0; i < varCount; ++i) {
        const Dravono::TVarInUse variable = from.UseVarAtIndex(i);
        std::string name = AnsiName(*variable);
        switch (variable->GetType()) {
        case Dravono::TVariable::DYNAMIC_STRING:
            list->push_back(NewVarInfo(KVTstat::TNewVarInfo::DynamicString, name));
            break;
        case Dravono::TVariable::FIXED_STRING:
            list->push_back(FixedStringVarInfo(name, variable.As<Dravono::TFixedStringVar>(), texts));
            break;
        case Dravono::TVariable::DATE: list->push_back(NewVarInfo(KVTstat::TNewVarInfo::Date, name)); break;
        default: {
            KVTstat::TNewVarInfo info =
                ScanNumericVarInfo(variable.As<Dravono::TNumericVar>().GetNumericImpl(), from.CaseCount(), numbers);
            info.Name = name;
            list->push_back(info);
            break;
        }
        }
        progress.Step(1);
    }
    texts = std::vector<std::string>();

    if (!to.AddVariables(*list, false))
        return false;
    progress.Step(static_cast<std::uint32_t>(varCount));

    // Variables are copied in batches, the values of a batch and then its
    // descriptions, and settled, so that the copy holds the handles of one
    // batch only while the case values and the records still reach the file
    // in long runs. The weight variables keep their handles, since setting a
    // weighting counts its uses in them.
    const std::set<std::string> weights = WeightVariableNames(from);
    std::vector<int> textWidths;
    for (int first = 0; first < varCount; first += SettleBatch) {
        const int end = std::min(varCount, first + SettleBatch);
        // The longest text of each dynamic string, measured while its values are copied.
        textWidths.assign(static_cast<std::size_t>(end - first), 0);
        if (hasCases) {
            for (int j = first; j < end; ++j) {
                textWidths[static_cast<std::size_t>(j - first)] = CopyValues(from.UseVarAtIndex(j), j, to, numbers);
                progress.Step(1);
            }
        }
        for (int l = first; l < end; ++l) {
            Shell::CheckStop();
            const Dravono::TVarInUse variable = from.UseVarAtIndex(l);
            CopyMetadata(variable, l, to, textWidths[static_cast<std::size_t>(l - first)]);
            if (weights.count(AnsiName(*variable)) == 0)
                to.SettleVariable(l);
        }
    }
    return true;
}

// Fills and saves the new dataset; false when the disk filled up.
bool FillDataset(const Dravono::TStudy& study, const Dravono::TDataset& dataset, KVTstat::TDataset& copy,
                 Progress::TProgress& progress) {
    CopyDocumentDescription(study.GetDocumentDescription(), copy.GetDocumentDescription());
    CopyStudyDescription(study.GetStudyDescription(), copy.GetStudyDescription());
    CopyFileDescription(dataset.GetFileDescription(), copy.GetFileDescription());
    CopyOtherMaterials(study.GetOtherMaterials(), copy.GetOtherMaterials());
    progress.Step(1);

    if (!CopyVariablesAndData(dataset, copy, progress))
        return false;

    copy.SetWeighting(VarIDsToNames(dataset.GetWeighting(), dataset));
    if (dataset.GetDefaultMapVar() > 0)
        copy.SetDefaultMapVariable(AnsiName(*dataset.UseVar(dataset.GetDefaultMapVar())));

    CopyVarGroups(study.GetVarGroups(), copy.GetVarGroups(), dataset);
    progress.Step(1);

    if (!copy.Save())
        return false;
    progress.Step(1);
    return true;
}

} // namespace

KVTstat::TNewVarInfo MakeNumericVarInfo(const std::vector<double>& values) {
    TStorageChoice choice;
    choice.Add(values);
    return choice.Result();
}

bool ExportKVTstat(const Dravono::TStudy& study, int datasetID, const FileUtils::TFileName& fileName,
                   Memory::TShared<Progress::TProgress> progress) {
    TRACK_MSG("DravonoConvert::ExportKVTstat", fileName.GetFullName());
    const Dravono::TDataset& dataset = study.GetDataset(datasetID);
    progress->BeginProgress(static_cast<std::uint32_t>(3 * dataset.VarCount() + 3));

    std::unique_ptr<KVTstat::TDataset> copy;
    bool complete = false;
    try {
        copy = std::make_unique<KVTstat::TDataset>(fileName, 1);
        // Saved by FillDataset's own call, whose result it passes on.
        complete = FillDataset(study, dataset, *copy, *progress);
    } catch (const KVTstat::EOutOfDiskSpace&) {
        complete = false;
    } catch (...) {
        // A stop, or a failure of the study: the copy is deleted with the
        // export's temporary folder, and saving it on the way out would only
        // make the stop late.
        if (copy)
            copy->Abandon();
        throw;
    }
    if (!complete) {
        if (copy)
            copy->Abandon();
        copy.reset();
        progress->EndProgress();
        FileUtils::DeleteFile(fileName);
        return false;
    }
    copy.reset();
    progress->EndProgress();
    return true;
}

} // namespace DravonoConvert
