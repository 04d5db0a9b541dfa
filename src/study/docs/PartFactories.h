#pragma once

#include "study/docs/ListParts.h"
#include "study/docs/Version.h"

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TVersionImpl;
template <class THandle, class TImpl>
class TPartsManager;

// A new version part of the owner, empty or read from a Version element that
// it takes over; the caller owns it.
Dravono::TVersion* CreateVersion(TPartsManager<Dravono::TVersion, TVersionImpl>* owner,
                                 XML::TElement* element = nullptr);

// A new keyword list of the owner, empty or read from a Keywords element that
// it takes over; the caller owns it.
Dravono::TKeywords* CreateKeywords(TPartsManager<Dravono::TKeywords, TKeywordsImpl>* owner,
                                   XML::TElement* element = nullptr);

} // namespace DravonoImpl
