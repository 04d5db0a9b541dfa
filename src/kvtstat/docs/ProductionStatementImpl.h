#pragma once

#include "kvtstat/Date.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/Producers.h"
#include "kvtstat/docs/ProductionStatement.h"

#include <memory>

namespace XML {
class TElement;
}

namespace KVTstat {

class TCitationImpl;

// Changed overrides the link manager's hook, so changes from the linked text reach this statement.
class TProductionStatementImpl : public TLinkManager {
public:
    explicit TProductionStatementImpl(TCitationImpl* owner);
    // Takes the element over on success.
    TProductionStatementImpl(TCitationImpl* owner, XML::TElement* element);
    ~TProductionStatementImpl() override;
    TProductionStatementImpl(const TProductionStatementImpl&) = delete;
    TProductionStatementImpl& operator=(const TProductionStatementImpl&) = delete;

    void SetCopyright(const TUnicode& copyright);
    void SetProductionDate(const TDate& date);
    const TDate& GetProductionDate() const { return MProductionDate; }
    void SetProductionPlace(const TLinkedText& place);
    TProducers& GetProducers() { return *MProducers; }
    TFundings& GetFundings() { return *MFundings; }

    bool HasContent() const;
    // The built element, owned by the part; null when the part has no content.
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    // Stays null while reading, so changes raised during Initialize go no further.
    TCitationImpl* MOwner = nullptr;
    TPartElements MElements;
    std::unique_ptr<TProducers> MProducers;
    TUnicode MCopyright;
    TDate MProductionDate;
    // Held by pointer because CreateLinkedText and ReadLinkedText return the object, bound to this
    // statement.
    std::unique_ptr<TLinkedText> MProductionPlace;
    std::unique_ptr<TFundings> MFundings;
};

} // namespace KVTstat
