/*
 * Holds a variable's ExtVarInf element as the model sees it. Initialize copies the known
 * attributes and children into fields and removes them from MElement, so MElement keeps only
 * content this code does not read. BuildElement works the other way: it clones the kept element
 * and adds back the fields that differ from their defaults, the weight list and the statistics
 * options. The result is cached in MBuiltElement after the first build. The weight list and
 * statistics options take ownership of the children extracted for them.
 */
#include "study/variables/ExtendedVarInfo.h"

#include "foundation/Shell.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "study/docs/DocumentationPart.h"
#include "study/Exceptions.h"
#include "study/variables/StatisticsOptions.h"
#include "study/variables/StatisticsOptionsImpl.h"
#include "study/variables/VarList.h"
#include "study/variables/VariableImpl.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {

// The first child of that name, created at the end when there is none.
XML::TElement& FirstChild(XML::TElement& parent, const char* name) {
    // HasElement is tested first, so an existing child is reused rather than a second one
    // appended.
    return parent.HasElement(name) ? *parent.GetElement(name) : *parent.AddElement(name);
}

} // namespace

// Starts from a new empty ExtVarInf element and default values; Initialize is not run, as there is
// nothing to read.
TExtendedVarInfo::TExtendedVarInfo(TVariableImpl* Owner) : MOwner(Owner), MElement(new XML::TElement("ExtVarInf")) {
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TExtendedVarInfo::TExtendedVarInfo");
    MStatisticsOptions = std::make_unique<Dravono::TStatisticsOptions>(new TStatisticsOptionsImpl(this));
    MWeighting = std::make_unique<TVarList>(&Owner->GetOwner());
}

// With no owner, Initialize, which requires MOwner, is not run for this object.
TExtendedVarInfo::TExtendedVarInfo(TDatasetImpl* Dataset) : MOwner(nullptr) {
    MStatisticsOptions = std::make_unique<Dravono::TStatisticsOptions>(new TStatisticsOptionsImpl(this));
    MWeighting = std::make_unique<TVarList>(Dataset);
}

TExtendedVarInfo::TExtendedVarInfo(TVariableImpl* Owner, XML::TElement* Element) : MOwner(Owner), MElement(Element) {
    INVARIANT(Owner!=NULL, "Invalid parameter.", "TExtendedVarInfo::TExtendedVarInfo");
    INVARIANT(Element!=NULL, "Invalid parameter.", "TExtendedVarInfo::TExtendedVarInfo");
    INVARIANT(Element->GetName()=="ExtVarInf",
              "Expected 'ExtVarInf' element, got '" + Element->GetName().GetValue() + "' element.",
              "TExtendedVarInfo::TExtendedVarInfo");
    Initialize();
}

TExtendedVarInfo::~TExtendedVarInfo() = default;

// Bounds are inclusive: 5 and 1000 pass, while 4 and 1001 fail with EInvalidFile.
void TExtendedVarInfo::CheckWidth(int Width) {
    if (Width < MIN_COL_WIDTH || Width > MAX_COL_WIDTH)
        Dravono::InvalidFile("Column width(" + std::to_string(Width) + ") out of bounds.");
}

void TExtendedVarInfo::Initialize() {
    INVARIANT(MOwner!=NULL, "Must have an owner.", "TExtendedVarInfo::Initialize");
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TExtendedVarInfo::Initialize");
    XML::TElement* element = MElement.get();
    // Defaults are set first, so an element without ViewParams keeps 40 and 90.
    MValueColWidth = 40;
    MLabelColWidth = 90;
    MIsTemporal = ReadBoolAttribute(element, "IsTemporal", false);
    MIsGeographical = ReadBoolAttribute(element, "IsGeographical", false);
    MUsedAsWeightCount = 0;

    if (element->HasElement("ViewParams")) {
        XML::TElement* view = element->GetElement("ViewParams");
        if (view->HasAttribute("ValueColWidth")) {
            MValueColWidth = TypeConversion::FromString<int>(view->GetAttribute("ValueColWidth")->GetValue().GetValue());
            // The attribute is removed once read, so BuildElement can add it back from the field
            // without a duplicate.
            view->RemoveAttribute("ValueColWidth");
            CheckWidth(MValueColWidth);
        }
        if (view->HasAttribute("LabelColWidth")) {
            MLabelColWidth = TypeConversion::FromString<int>(view->GetAttribute("LabelColWidth")->GetValue().GetValue());
            view->RemoveAttribute("LabelColWidth");
            CheckWidth(MLabelColWidth);
        }
        // ViewParams is dropped when nothing kept is left in it, so no empty child survives.
        if (!HasKeptContent(*view))
            element->RemoveElement("ViewParams");
    }

    TDatasetImpl* dataset = &MOwner->GetOwner();
    if (element->HasElement("Weighting")) {
        XML::TElement* weighting = element->GetElement("Weighting");
        // The Vars child is taken out of the element and handed to the weight list.
        if (weighting->HasElement("Vars"))
            MWeighting = std::make_unique<TVarList>(dataset, weighting->ExtractElement("Vars"));
        else
            MWeighting = std::make_unique<TVarList>(dataset);
        int count = 0;
        // A count that does not parse, or is negative, leaves 0 rather than failing the read.
        if (TypeConversion::TryFromString(ReadAttribute(weighting, "UsedAsWeightCount"), count) && count >= 0)
            MUsedAsWeightCount = count;
        if (!HasKeptContent(*weighting))
            element->RemoveElement("Weighting");
    } else {
        MWeighting = std::make_unique<TVarList>(dataset);
    }

    // StatOptions is extracted too, so it is written back only through MStatisticsOptions.
    if (element->HasElement("StatOptions"))
        MStatisticsOptions = std::make_unique<Dravono::TStatisticsOptions>(
            new TStatisticsOptionsImpl(this, element->ExtractElement("StatOptions")));
    else
        MStatisticsOptions = std::make_unique<Dravono::TStatisticsOptions>(new TStatisticsOptionsImpl(this));
}

std::set<int> TExtendedVarInfo::GetWeighting() const {
    // A virtual variable reports no weight variables.
    if (MIsVirtual)
        return {};
    return MWeighting->GetVarIDs();
}

void TExtendedVarInfo::BuildElement() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TExtendedVarInfo::BuildElement");
    // Built at most once: every later call returns the first result.
    if (MBuilt)
        return;
    // Working on a clone leaves the kept element free of the written attributes.
    std::unique_ptr<XML::TElement> built(XML::CloneElement(*MElement));
    if (MIsTemporal)
        built->AddAttribute("IsTemporal", "TRUE");
    if (MIsGeographical)
        built->AddAttribute("IsGeographical", "TRUE");
    // Both widths are written when either differs from its default: 40 and 120 writes
    // ValueColWidth 40 as well.
    if (MValueColWidth != 40 || MLabelColWidth != 90) {
        XML::TElement& view = FirstChild(*built, "ViewParams");
        view.AddAttribute("ValueColWidth", std::to_string(MValueColWidth));
        view.AddAttribute("LabelColWidth", std::to_string(MLabelColWidth));
    }
    const XML::TElement* vars = MWeighting->GetElement();
    // Weighting appears only with a weight list element or a positive count; a count of 0 is not
    // written.
    if (vars || MUsedAsWeightCount > 0) {
        XML::TElement& weighting = FirstChild(*built, "Weighting");
        if (vars)
            weighting.AppendElement(XML::CloneElement(*vars));
        if (MUsedAsWeightCount > 0)
            weighting.AddAttribute("UsedAsWeightCount", std::to_string(MUsedAsWeightCount));
    }
    if (const XML::TElement* options = MStatisticsOptions->GetImpl()->GetElement())
        built->AppendElement(XML::CloneElement(*options));
    // An element with no attributes and no content leaves MBuiltElement null, which GetElement
    // returns to mean nothing to write.
    if (built->GetAttributeCount() > 0 || built->GetContentCount() > 0)
        MBuiltElement = std::move(built);
    MBuilt = true;
}

const XML::TElement* TExtendedVarInfo::GetElement() {
    INVARIANT(!MIsVirtual, "Function cannot be used on virtual variables.", "TExtendedVarInfo::GetElement");
    BuildElement();
    return MBuiltElement.get();
}

} // namespace DravonoImpl
