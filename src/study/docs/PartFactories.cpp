/*
 * Builds the public version and keyword-list handles for an owning parts manager, choosing between
 * a new empty implementation and one read from a given element.
 */
#include "study/docs/PartFactories.h"

#include "study/docs/PartsManager.h"
#include "study/docs/VersionImpl.h"

namespace DravonoImpl {

// A null element, the default argument, selects the empty constructor.
Dravono::TVersion* CreateVersion(TPartsManager<Dravono::TVersion, TVersionImpl>* owner, XML::TElement* element) {
    if (element == nullptr)
        return new Dravono::TVersion(new TVersionImpl(owner));
    return new Dravono::TVersion(new TVersionImpl(owner, element));
}

Dravono::TKeywords* CreateKeywords(TPartsManager<Dravono::TKeywords, TKeywordsImpl>* owner, XML::TElement* element) {
    if (element == nullptr)
        return new Dravono::TKeywords(new TKeywordsImpl(owner));
    return new Dravono::TKeywords(new TKeywordsImpl(owner, element));
}

} // namespace DravonoImpl
