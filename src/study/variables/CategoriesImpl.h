#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"
#include "study/variables/Categories.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace XML {
class TElement;
}

namespace Dravono {
class TCategoryLevelDescriptions;
}

namespace DravonoImpl {

class TCategoryVarImpl;

// One category: read from its Category element on the first request, or
// copied, initialized, from another category.
class TCategoryImpl {
public:
    // Takes the Category element, which must have the attribute "Value".
    explicit TCategoryImpl(XML::TElement* Element);
    // Reads the source first when it has not been read; the copy has no element.
    TCategoryImpl(TCategoryImpl& Other);
    TCategoryImpl& operator=(const TCategoryImpl&) = delete;
    ~TCategoryImpl();

    void Initialize();
    const std::string& GetValue();
    bool IsNumeric();
    double GetNumericValue();
    const TUnicode& GetLabel();
    const TUnicode& GetText();
    const std::string& GetParent();
    bool GetFlag();

    // The element to write: the source element, or one built from the values
    // and kept; owned here.
    const XML::TElement* BuildElement();

private:
    void Require() {
        if (!MInitialized)
            Initialize();
    }

    std::unique_ptr<XML::TElement> MElement;
    bool MInitialized = false;
    double MHasNumericValue = 0;
    double MNumericValue = 0;
    std::string MValue;
    TUnicode MLabel;
    TUnicode MText;
    std::string MParent;
    bool MFlag = false;
};

// The categories of a variable, loaded whole from the Categories element.
class TCategoriesImpl : public TCopyProtected {
public:
    // Empty categories over a new empty Categories element.
    explicit TCategoriesImpl(TCategoryVarImpl* Owner);
    // Takes the Categories element and loads it: every Category child and the
    // first LevelsDesc child are consumed, everything else is kept. A category
    // without a value, a parent that names no category or a cycle in the
    // hierarchy is refused with EInvalidFile.
    TCategoriesImpl(TCategoryVarImpl* Owner, XML::TElement* Element);
    ~TCategoriesImpl() override;

    void SetHandle(Dravono::TCategories* Handle) { MHandle = Handle; }

    int Count() const { return static_cast<int>(MCategoryList.size()); }
    bool Contains(const std::string& Value) const { return MCategoryMap.count(Value) > 0; }
    bool Contains(double Value) const;
    const Dravono::TCategory& Get(int Index) const;
    const Dravono::TCategory& Get(const std::string& Value) const;
    const Dravono::TCategory& Get(double Value) const;
    bool HasHierarchy() const { return MRoots.size() != MCategoryList.size(); }
    int ChildCount(const std::string& Value) const;
    const Dravono::TCategory& GetChild(const std::string& Value, int Index) const;
    int GetLevel(const std::string& Value) const;
    const Dravono::TCategoryLevelDescriptions& GetLevelDescriptions() const { return *MLevelDescriptions; }

    // The element to write, or null when there is nothing to write; built once
    // and owned here.
    const XML::TElement* GetElement();

private:
    struct TCategoryEx {
        explicit TCategoryEx(const Dravono::TCategory& category) : Category(category) {}
        Dravono::TCategory Category;
        std::vector<std::string> Children;
        // 1 for a root, 1 more per ancestor; 0 until the hierarchy is checked.
        int Level = 0;
        // On the path being walked while the hierarchy is checked.
        bool OnPath = false;
    };

    void Load();
    void BuildHierarchy();
    void ValidateNode(const std::string& Value);
    const TCategoryEx& Find(const std::string& Value, const char* Function) const;

    [[maybe_unused]] Dravono::TCategories* MHandle = nullptr;
    [[maybe_unused]] TCategoryVarImpl* MOwner;
    std::unique_ptr<XML::TElement> MElement;
    std::unique_ptr<XML::TElement> MBuiltElement;
    std::vector<std::string> MCategoryList;
    std::vector<std::string> MRoots;
    std::map<std::string, TCategoryEx> MCategoryMap;
    std::unique_ptr<Dravono::TCategoryLevelDescriptions> MLevelDescriptions;
};

} // namespace DravonoImpl
