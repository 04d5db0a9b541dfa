#include "templates/TemplateEditItems.h"

#include "study/docs/AccessConditions.h"
#include "study/docs/AccessPermissions.h"
#include "study/docs/Availability.h"
#include "study/docs/Citation.h"
#include "study/Dataset.h"
#include "study/docs/DistributorStatement.h"
#include "study/docs/DocumentDescription.h"
#include "study/docs/FileDescription.h"
#include "study/docs/Holdings.h"
#include "study/docs/LinkedText.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/ListParts.h"
#include "study/docs/Methodology.h"
#include "study/docs/ProductionStatement.h"
#include "study/Study.h"
#include "study/docs/StudyDescription.h"
#include "study/docs/StudyScope.h"
#include "study/docs/SummaryDataDescription.h"
#include "study/docs/TimeSpans.h"
#include "study/docs/TitleStatement.h"
#include "study/docs/UseStatement.h"
#include "study/variables/Universe.h"
#include "study/variables/Variable.h"
#include "study/variables/VariableDocumentation.h"
#include "study/docs/Version.h"
#include "templates/TemplatesError.h"

#include <map>
#include <type_traits>
#include <utility>

namespace Templates {

namespace {

[[noreturn]] void InvalidOp(const std::string& Message) {
    throw ETemplatesError(EXCEPTION_INFO("InvalidOp", Message));
}

// The value a field's getter found, as the kind class hands it out: a text
// attribute as its string, anything else as it is. A reference result must
// refer to the model's own object, never to a temporary copy.
template <class TResult, class TFound>
TResult FieldValue(TFound&& Found) {
    static_assert(!std::is_reference_v<TResult> || std::is_lvalue_reference_v<TFound>,
                  "a field handed out by reference must be the model's own object");
    if constexpr (std::is_base_of_v<TUnicode, std::remove_cvref_t<TFound>>)
        return Found.GetValue();
    else
        return std::forward<TFound>(Found);
}

// Getters borrow the study through its read-only access and walk the const
// forms of the path; setters take the writable access.
const Dravono::TStudy& ReadStudy(const TStudyPointer& Study) { return Study; }

// The parameters of a level's calls and the start of its path up to the part,
// read-only and writable.
#define DRAVONO_LEVEL_PARAMS_Study TStudyPointer Study
#define DRAVONO_LEVEL_READ_Study ReadStudy(Study).
#define DRAVONO_LEVEL_CHANGE_Study Study->
#define DRAVONO_LEVEL_PARAMS_Dataset TStudyPointer Study, int DatasetID
#define DRAVONO_LEVEL_READ_Dataset ReadStudy(Study).GetDataset(DatasetID).
#define DRAVONO_LEVEL_CHANGE_Dataset Study->GetDataset(DatasetID).
#define DRAVONO_LEVEL_PARAMS_Var TStudyPointer Study, int VarID
#define DRAVONO_LEVEL_READ_Var ReadStudy(Study).GetVar(VarID).
#define DRAVONO_LEVEL_CHANGE_Var Study->GetVar(VarID).

// One accessor class per documentation field, named after its field ID. The
// part is read through std::as_const because a const level hands out its
// parts as writable references.
#define DRAVONO_EDIT_FIELD(NAME, ID, LEVEL, KIND, PART, PATH, MEMBER)                                                 \
    class T##NAME##Edit : public T##LEVEL##KIND##Edit {                                                                \
    public:                                                                                                            \
        std::string GetID() const override { return ID; }                                                              \
        void SetValue(DRAVONO_LEVEL_PARAMS_##LEVEL, TValue Value) const override {                                     \
            DRAVONO_LEVEL_CHANGE_##LEVEL Get##PART() PATH.Set##MEMBER(Value);                                          \
        }                                                                                                              \
        TResult GetValue(DRAVONO_LEVEL_PARAMS_##LEVEL) const override {                                                \
            return FieldValue<TResult>(std::as_const(DRAVONO_LEVEL_READ_##LEVEL Get##PART()) PATH.Get##MEMBER());      \
        }                                                                                                              \
    };
#include "templates/TemplateEditFields.def"
#undef DRAVONO_EDIT_FIELD

#undef DRAVONO_LEVEL_PARAMS_Study
#undef DRAVONO_LEVEL_READ_Study
#undef DRAVONO_LEVEL_CHANGE_Study
#undef DRAVONO_LEVEL_PARAMS_Dataset
#undef DRAVONO_LEVEL_READ_Dataset
#undef DRAVONO_LEVEL_CHANGE_Dataset
#undef DRAVONO_LEVEL_PARAMS_Var
#undef DRAVONO_LEVEL_READ_Var
#undef DRAVONO_LEVEL_CHANGE_Var

} // namespace

class TItemEditManager::TImpl : public TCopyProtected {
public:
    std::map<std::string, TSharedItemEdit> Items;
};

TItemEditManager::TItemEditManager() : MImpl(new TImpl) {}

TItemEditManager::~TItemEditManager() { delete MImpl; }

void TItemEditManager::Install(const TSharedItemEdit& Item) {
    std::string ID = Item->GetID();
    if (MImpl->Items.count(ID) != 0)
        InvalidOp("An edit item with ID='" + ID + "' already exists.");
    MImpl->Items.emplace(ID, Item);
}

bool TItemEditManager::Contains(const std::string& ID) const { return MImpl->Items.count(ID) != 0; }

TSharedItemEdit TItemEditManager::Get(const std::string& ID) const {
    auto i = MImpl->Items.find(ID);
    if (i == MImpl->Items.end())
        InvalidOp("There is no edit item with ID='" + ID + "'.");
    return i->second;
}

int TItemEditManager::GetKind(const std::string& ID) const { return Get(ID)->GetKind(); }

TItemEditManager* CreateItemEditManager() {
    auto* Manager = new TItemEditManager;
    try {
#define DRAVONO_EDIT_FIELD(NAME, ...) Manager->Install(TSharedItemEdit(new T##NAME##Edit));
#include "templates/TemplateEditFields.def"
#undef DRAVONO_EDIT_FIELD
    } catch (...) {
        delete Manager;
        throw;
    }
    return Manager;
}

} // namespace Templates
