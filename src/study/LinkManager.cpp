/*
 * Returns the XML element of a linked text, taken from its link's implementation.
 */
#include "study/LinkManager.h"

#include "study/LinkImpl.h"
#include "study/LinkedText.h"

namespace DravonoImpl {

XML::TElement* TLinkManager::GetLinkElement(const Dravono::TLinkedText& linkedText) const {
    return linkedText.GetLink().GetImpl()->GetElement();
}

} // namespace DravonoImpl
