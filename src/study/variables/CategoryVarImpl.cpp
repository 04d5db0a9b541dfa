/*
 * Creates the categories object for a variable, either empty or loaded from a Categories part of
 * the study.
 */
#include "study/variables/CategoryVarImpl.h"

#include "foundation/XmlElement.h"
#include "study/variables/Categories.h"
#include "study/variables/CategoriesImpl.h"
#include "study/DatasetImpl.h"
#include "study/StudyImpl.h"

namespace DravonoImpl {

std::unique_ptr<Dravono::TCategories> LoadVarCategories(const TDatasetImpl& Dataset, TCategoryVarImpl* Var,
                                                        int CategoriesID) {
    // An ID of 0 or less means there are no stored categories, so a new empty set is returned.
    if (CategoriesID <= 0)
        return std::make_unique<Dravono::TCategories>(new TCategoriesImpl(Var));
    std::unique_ptr<XML::TElement> element = Dataset.GetStudy().ReadXMLPart(CategoriesID, "Categories");
    // The element read from the study is handed to the categories, which load it at once.
    return std::make_unique<Dravono::TCategories>(new TCategoriesImpl(Var, element.release()));
}

} // namespace DravonoImpl
