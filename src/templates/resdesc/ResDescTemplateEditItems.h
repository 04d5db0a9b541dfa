#pragma once

// The field editors of resource descriptions: one accessor per field ID that
// reads and writes that field of a description, and the registry that finds
// an accessor by its ID.

#include "foundation/CopyProtected.h"
#include "foundation/SafePointer.h"
#include "foundation/Shared.h"
#include "foundation/Unicode.h"
#include "study/resources/ResDescValues.h"

#include <string>
#include <vector>

namespace Dravono {
class TResourceDescription;
}

namespace ResDescTemplates {

using TResDescPointer = Memory::TSafePointer<Dravono::TResourceDescription>;

// The accessor of one field. It holds no data: every call borrows the
// description (a non-owning copy of the caller's safe pointer). Callers cast an
// accessor to the kind class that its kind code names to reach SetValue and
// GetValue.
class TItemEdit : public TCopyProtected {
public:
    virtual std::string GetID() const = 0;
    // 0 to 7, the code of the tab item kind that shows the field.
    virtual int GetKind() const = 0;
    virtual int GetKindGroup() const = 0;
    virtual bool IsSingleLine() const = 0;
};

// A kind: its code, constants and value type. SetValue stores the value
// unchanged; GetValue returns a copy that the caller may keep or change.
template <int Kind, int KindGroup, bool SingleLine, class TValueType>
class TKindEdit : public TItemEdit {
public:
    using TValue = TValueType;
    static constexpr int KindCode = Kind;

    int GetKind() const override { return Kind; }
    int GetKindGroup() const override { return KindGroup; }
    bool IsSingleLine() const override { return SingleLine; }

    virtual void SetValue(TResDescPointer Description, const TValue& Value) const = 0;
    virtual TValue GetValue(TResDescPointer Description) const = 0;
};

// Distinct classes (not aliases), so that a run-time type test tells the kinds
// apart even where two share their value type.
class TSingleLineEdit : public TKindEdit<0, 2, true, TUnicode> {};
class TMultiLineEdit : public TKindEdit<1, 3, false, TUnicode> {};
class TSingleLineListEdit : public TKindEdit<2, 7, false, Dravono::TStringList> {};
class TMultiLineListEdit : public TKindEdit<3, 7, false, Dravono::TStringList> {};
class TDateEdit : public TKindEdit<4, 2, true, Dravono::TDate> {};
class TDateListEdit : public TKindEdit<5, 7, false, Dravono::TDateList> {};
class TDateRangeEdit : public TKindEdit<6, 4, true, Dravono::TDateRange> {};
class TDatePeriodsEdit : public TKindEdit<7, 7, false, Dravono::TDatePeriods> {};

using TSharedItemEdit = Memory::TShared<TItemEdit>;

// The accessors by field ID (exact, case-sensitive). Entries are only added.
class TItemEditManager : public TCopyProtected {
public:
    TItemEditManager();
    ~TItemEditManager() override;

    // Registers the accessor under the ID it reports; raises ETemplatesError
    // when that ID is registered already.
    void Install(const TSharedItemEdit& Item);
    bool Contains(const std::string& ID) const;
    // Raises ETemplatesError for an ID that is not registered.
    TSharedItemEdit Get(const std::string& ID) const;
    int Count() const;
    // The registered IDs in byte order.
    std::vector<std::string> IDs() const;

private:
    class TItemEditManagerImpl;
    TItemEditManagerImpl* MImpl;
};

// A new registry with the accessors of all 119 fields; the caller owns it.
TItemEditManager* CreateItemEditManager();

} // namespace ResDescTemplates
