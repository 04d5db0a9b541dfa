/*
 * Reaches through a linked text's public link handle to the ExtLink element its implementation
 * owns.
 */
#include "study/docs/LinkManager.h"

#include "study/docs/LinkImpl.h"
#include "study/docs/LinkedText.h"

namespace DravonoImpl {

XML::TElement* TLinkManager::GetLinkElement(const Dravono::TLinkedText& linkedText) const {
    return linkedText.GetLink().GetImpl()->GetElement();
}

} // namespace DravonoImpl
