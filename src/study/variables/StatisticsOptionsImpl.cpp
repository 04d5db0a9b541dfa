/*
 * Holds a variable's statistics options as a StatOptions XML element that is parsed lazily and
 * written back with only its non-default values. Each getter calls Require, which runs Initialize
 * once to read every flag, defaulting to true, and to turn a recognised Sorting text into an enum
 * value. GetElement builds a clone of the stored element once, adding an attribute for each false
 * flag and for any order other than value ascending. If the options were never read, the stored
 * element is cloned unchanged.
 */
#include "study/variables/StatisticsOptionsImpl.h"

#include "foundation/Shell.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "study/XMLIO.h"

#include <map>
#include <string>

namespace DravonoImpl {

using Dravono::TStatisticsOptions;

namespace {

// Lookup is exact and case-sensitive, so "value_ascending" is not found and ReadSorting leaves
// such a text in the element.
const std::map<std::string, TStatisticsOptions::TSorting>& SortingByText() {
    static const std::map<std::string, TStatisticsOptions::TSorting> table = {
        {"VALUE_ASCENDING", TStatisticsOptions::VALUE_ASCENDING},
        {"VALUE_DESCENDING", TStatisticsOptions::VALUE_DESCENDING},
        {"LABEL_ASCENDING", TStatisticsOptions::LABEL_ASCENDING},
        {"LABEL_DESCENDING", TStatisticsOptions::LABEL_DESCENDING},
        {"N_ASCENDING", TStatisticsOptions::N_ASCENDING},
        {"N_DESCENDING", TStatisticsOptions::N_DESCENDING},
        {"WN_ASCENDING", TStatisticsOptions::WN_ASCENDING},
        {"WN_DESCENDING", TStatisticsOptions::WN_DESCENDING},
    };
    return table;
}

const std::map<TStatisticsOptions::TSorting, std::string>& TextBySorting() {
    // Built once from the forward table, so the two tables cannot disagree; every TSorting value
    // has an entry, which the at() call in BuildElement relies on.
    static const std::map<TStatisticsOptions::TSorting, std::string> table = [] {
        std::map<TStatisticsOptions::TSorting, std::string> inverse;
        for (const auto& [text, sorting] : SortingByText())
            inverse[sorting] = text;
        return inverse;
    }();
    return table;
}

// A false flag is written as "FALSE"; true is the default and is never written.
void WriteFlag(XML::TElement& element, const char* name, bool value) {
    if (!value)
        InsertAttribute(&element, name, "FALSE");
}

} // namespace

// A fresh object is initialized at once. Left at its defaults, its element gains no attributes, so
// GetElement returns null for it.
TStatisticsOptionsImpl::TStatisticsOptionsImpl(TExtendedVarInfo* Owner)
    : MOwner(Owner), MElement(new XML::TElement("StatOptions")) {
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TStatisticsOptionsImpl::TStatisticsOptionsImpl");
    SetDefaults();
    MInitialized = true;
}

// MElement owns Element before the checks run; MInitialized stays false, so the attributes are
// read on the first getter call.
TStatisticsOptionsImpl::TStatisticsOptionsImpl(TExtendedVarInfo* Owner, XML::TElement* Element)
    : MOwner(Owner), MElement(Element) {
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TStatisticsOptionsImpl::TStatisticsOptionsImpl");
    INVARIANT(Element!=NULL, "Invalid parameter.", "TStatisticsOptionsImpl::TStatisticsOptionsImpl");
    INVARIANT(Element->GetName()=="StatOptions",
              "Expected 'StatOptions' element, got '" + Element->GetName().GetValue() + "' element.",
              "TStatisticsOptionsImpl::TStatisticsOptionsImpl");
}

// Each getter of Other runs Other's lazy read, so the values copied here are parsed values and
// this object needs no Initialize of its own.
TStatisticsOptionsImpl::TStatisticsOptionsImpl(const TStatisticsOptions& Other) : MOwner(nullptr) {
    MWeighted = Other.GetWeighted();
    MFrequencies = Other.GetFrequencies();
    MMissingAtEnd = Other.GetMissingAtEnd();
    MSorting = Other.GetSorting();
    MValid = Other.GetValid();
    MMin = Other.GetMin();
    MMax = Other.GetMax();
    MMean = Other.GetMean();
    MMeanWeighted = Other.GetMeanWeighted();
    MStdDev = Other.GetStdDev();
    MStdDevWeighted = Other.GetStdDevWeighted();
    // Taken after the reads, so that it holds only what the source did not consume.
    MElement.reset(XML::CloneElement(*Other.GetImpl()->MElement));
    MInitialized = true;
}

TStatisticsOptionsImpl::~TStatisticsOptionsImpl() = default;

// These are the same values as the member initializers; BuildElement writes nothing for options
// left like this.
void TStatisticsOptionsImpl::SetDefaults() {
    MWeighted = MFrequencies = MMissingAtEnd = true;
    MSorting = TStatisticsOptions::VALUE_ASCENDING;
    MValid = MMin = MMax = MMean = MMeanWeighted = MStdDev = MStdDevWeighted = true;
}

void TStatisticsOptionsImpl::Initialize() {
    // A second run would find the Sorting attribute already removed by ReadSorting and would reset
    // the order to value ascending.
    INVARIANT(!MInitialized, "Already initialized.", "TStatisticsOptionsImpl::Initialize");
    XML::TElement* element = MElement.get();
    MWeighted = ReadBoolAttribute(element, "Weighted", true);
    MFrequencies = ReadBoolAttribute(element, "Frequencies", true);
    MMissingAtEnd = ReadBoolAttribute(element, "MissingAtEnd", true);
    ReadSorting();
    MValid = ReadBoolAttribute(element, "Valid", true);
    MMin = ReadBoolAttribute(element, "Min", true);
    MMax = ReadBoolAttribute(element, "Max", true);
    MMean = ReadBoolAttribute(element, "Mean", true);
    MMeanWeighted = ReadBoolAttribute(element, "MeanWeighted", true);
    MStdDev = ReadBoolAttribute(element, "StdDev", true);
    MStdDevWeighted = ReadBoolAttribute(element, "StdDevWeighted", true);
    MInitialized = true;
}

// A text that names none of the orders stays in the element.
void TStatisticsOptionsImpl::ReadSorting() {
    // The default comes first, so a missing attribute means value ascending. A recognised text is
    // removed so that BuildElement writes it again only when it is not the default: "N_DESCENDING"
    // is written back, while "VALUE_ASCENDING" drops out of the output.
    MSorting = TStatisticsOptions::VALUE_ASCENDING;
    if (!MElement->HasAttribute("Sorting"))
        return;
    auto found = SortingByText().find(MElement->GetAttribute("Sorting")->GetValue().GetValue());
    if (found == SortingByText().end())
        return;
    MSorting = found->second;
    MElement->RemoveAttribute("Sorting");
}

void TStatisticsOptionsImpl::BuildElement() {
    // Built at most once. The class offers no setters, so the cached result cannot go out of date.
    if (MBuilt)
        return;
    std::unique_ptr<XML::TElement> built(XML::CloneElement(*MElement));
    // When the values were never read, the clone already carries the original attributes, so
    // nothing is added.
    if (MInitialized) {
        WriteFlag(*built, "Weighted", MWeighted);
        WriteFlag(*built, "Frequencies", MFrequencies);
        WriteFlag(*built, "MissingAtEnd", MMissingAtEnd);
        if (MSorting != TStatisticsOptions::VALUE_ASCENDING)
            InsertAttribute(built.get(), "Sorting", TextBySorting().at(MSorting));
        WriteFlag(*built, "Valid", MValid);
        WriteFlag(*built, "Min", MMin);
        WriteFlag(*built, "Max", MMax);
        WriteFlag(*built, "Mean", MMean);
        WriteFlag(*built, "StdDev", MStdDev);
        WriteFlag(*built, "MeanWeighted", MMeanWeighted);
        WriteFlag(*built, "StdDevWeighted", MStdDevWeighted);
    }
    // A copy holds no empty character data, so a count of 0 means nothing to write.
    if (built->GetAttributeCount() > 0 || built->GetContentCount() > 0)
        MBuiltElement = std::move(built);
    // Set even when nothing was kept, so later calls return null without cloning again.
    MBuilt = true;
}

const XML::TElement* TStatisticsOptionsImpl::GetElement() {
    BuildElement();
    return MBuiltElement.get();
}

// Each generated getter reads the element on its first call, through Require, and then returns the
// stored flag.
#define STATISTICS_OPTION(Getter, Member)      \
    bool TStatisticsOptionsImpl::Getter() {    \
        Require();                             \
        return Member;                         \
    }
STATISTICS_OPTION(GetWeighted, MWeighted)
STATISTICS_OPTION(GetFrequencies, MFrequencies)
STATISTICS_OPTION(GetMissingAtEnd, MMissingAtEnd)
STATISTICS_OPTION(GetValid, MValid)
STATISTICS_OPTION(GetMin, MMin)
STATISTICS_OPTION(GetMax, MMax)
STATISTICS_OPTION(GetMean, MMean)
STATISTICS_OPTION(GetMeanWeighted, MMeanWeighted)
STATISTICS_OPTION(GetStdDev, MStdDev)
STATISTICS_OPTION(GetStdDevWeighted, MStdDevWeighted)
#undef STATISTICS_OPTION

TStatisticsOptions::TSorting TStatisticsOptionsImpl::GetSorting() {
    Require();
    return MSorting;
}

} // namespace DravonoImpl
