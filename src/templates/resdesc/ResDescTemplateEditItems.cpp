/*
 * Builds one accessor class per resource-description field by expanding the field list
 * DRAVONO_RESDESC_FIELDS twice. The first expansion declares the classes and the second, in
 * CreateItemEditManager, registers one instance of each. A part accessor reads the part, changes
 * one field on the copy and writes the whole part back. A whole accessor sets the description's
 * field directly. The registry maps each accessor's reported ID to a shared handle and refuses
 * duplicates.
 */
#include "templates/resdesc/ResDescTemplateEditItems.h"

#include "foundation/Tracker.h"
#include "study/resources/ResourceDescription.h"
#include "templates/resdesc/ResDescFields.h"
#include "templates/resdesc/ResDescTemplatesError.h"

#include <map>
#include <memory>

namespace ResDescTemplates {

namespace {

// Turns registry misuse into ETemplatesError; being noreturn, it can be the only statement of an
// error branch.
[[noreturn]] void InvalidOp(const std::string& Message) { throw ETemplatesError(EXCEPTION_INFO("InvalidOp", Message)); }

// One accessor class per field, named after its field ID. A part field is
// written by storing a changed copy of its whole part, so the part's other
// fields keep their values; reading goes through the description's read-only
// access.

#define DRAVONO_PART_EDIT(Prefix, Part, Field, Kind)                                                                   \
    class T##Prefix##Field##Edit final : public Kind {                                                                 \
    public:                                                                                                            \
        std::string GetID() const override { return #Prefix "_" #Field; }                                              \
        void SetValue(TResDescPointer Description, const TValue& Value) const override {                               \
            auto part = Description->Get##Part();                                                                      \
            part.Set##Field(Value);                                                                                    \
            Description->Set##Part(part);                                                                              \
        }                                                                                                              \
        TValue GetValue(TResDescPointer Description) const override {                                                  \
            const Dravono::TResourceDescription& Model = Description;                                                  \
            return Model.Get##Part().Get##Field();                                                                     \
        }                                                                                                              \
    };

// For a name Xyz this gives the class TXyzEdit reporting the ID "Xyz"; the part macro above, given
// Pre, Part and Fld, gives TPreFldEdit reporting "Pre_Fld".
#define DRAVONO_WHOLE_EDIT(Name, Kind)                                                                                 \
    class T##Name##Edit final : public Kind {                                                                          \
    public:                                                                                                            \
        std::string GetID() const override { return #Name; }                                                           \
        void SetValue(TResDescPointer Description, const TValue& Value) const override {                               \
            Description->Set##Name(Value);                                                                             \
        }                                                                                                              \
        TValue GetValue(TResDescPointer Description) const override {                                                  \
            const Dravono::TResourceDescription& Model = Description;                                                  \
            return Model.Get##Name();                                                                                  \
        }                                                                                                              \
    };

// Each list entry becomes one final class here; the registration below expands the same list, so
// adding a field to the list both declares and registers its accessor.
DRAVONO_RESDESC_FIELDS(DRAVONO_PART_EDIT, DRAVONO_WHOLE_EDIT)

#undef DRAVONO_PART_EDIT
#undef DRAVONO_WHOLE_EDIT

} // namespace

// ------------------------------------------------------------ registry

class TItemEditManager::TItemEditManagerImpl : public TCopyProtected {
public:
    // std::map keeps its keys ordered by std::string comparison, and that ordering is what IDs()
    // returns.
    std::map<std::string, TSharedItemEdit> Items;
};

TItemEditManager::TItemEditManager() : MImpl(new TItemEditManagerImpl) {}

// The manager alone owns the implementation that its constructor allocated.
TItemEditManager::~TItemEditManager() { delete MImpl; }

void TItemEditManager::Install(const TSharedItemEdit& Item) {
    // The ID is read once, so the duplicate check and the stored key use the same value.
    const std::string id = Item->GetID();
    // The check must come first, because emplace on an existing key would keep the old accessor
    // and drop the new one without any error.
    if (Contains(id))
        InvalidOp("An edit item with ID='" + id + "' already exists.");
    MImpl->Items.emplace(id, Item);
}

// On a std::map count is 0 or 1, so this is a pure presence test.
bool TItemEditManager::Contains(const std::string& ID) const { return MImpl->Items.count(ID) != 0; }

TSharedItemEdit TItemEditManager::Get(const std::string& ID) const {
    auto found = MImpl->Items.find(ID);
    if (found == MImpl->Items.end())
        InvalidOp("There is no edit item with ID='" + ID + "'.");
    // Returns a shared handle, and the registry keeps its own.
    return found->second;
}

int TItemEditManager::Count() const { return static_cast<int>(MImpl->Items.size()); }

std::vector<std::string> TItemEditManager::IDs() const {
    std::vector<std::string> ids;
    ids.reserve(MImpl->Items.size());
    for (const auto& entry : MImpl->Items)
        ids.push_back(entry.first);
    return ids;
}

// The registry stays in a unique_ptr until every Install has succeeded, so a duplicate ID that
// throws partway frees the partial registry; release hands ownership to the caller only at the
// end.
TItemEditManager* CreateItemEditManager() {
    TRACK("ResDescTemplates::CreateItemEditManager");
    auto manager = std::make_unique<TItemEditManager>();
// Each expansion creates and installs one accessor, so two list entries whose classes report the
// same ID make this function raise ETemplatesError.
#define DRAVONO_INSTALL_PART(Prefix, Part, Field, Kind) manager->Install(TSharedItemEdit(new T##Prefix##Field##Edit));
#define DRAVONO_INSTALL_WHOLE(Name, Kind) manager->Install(TSharedItemEdit(new T##Name##Edit));
    DRAVONO_RESDESC_FIELDS(DRAVONO_INSTALL_PART, DRAVONO_INSTALL_WHOLE)
#undef DRAVONO_INSTALL_PART
#undef DRAVONO_INSTALL_WHOLE
    return manager.release();
}

} // namespace ResDescTemplates
