#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Date.h"
#include "foundation/SafePointer.h"
#include "foundation/Shared.h"
#include "templates/FieldKinds.h"

#include <string>

namespace Dravono {
class TStudy;
class TLinkedText;
class TLinkedTextList;
class TProducers;
class TFundings;
class TAuthors;
class TAcknowledgments;
class TDistributors;
class TContacts;
class TKeywords;
class TTimeSpans;
class TCountries;
class TDataCollectors;
class TStorageLocations;
class TUniverse;
} // namespace Dravono

namespace Templates {

using TStudyPointer = Memory::TSafePointer<Dravono::TStudy>;

// The way into one study documentation field. An accessor holds no data: every
// call borrows the open study (a non-owning copy of the caller's safe pointer)
// and, below study level, the dataset ID or variable ID. Callers cast an
// accessor to the kind class that its kind code names to reach SetValue and
// GetValue.
class TItemEdit : public TCopyProtected {
public:
    virtual std::string GetID() const = 0;
    virtual int GetKind() const = 0;
    virtual bool IsSingleLine() const = 0;
};

class TStudyItemEdit : public TItemEdit {};
class TDatasetItemEdit : public TItemEdit {};
class TVarItemEdit : public TItemEdit {};

// Kind classes: each fixes the kind code, the single-line flag and the value
// operations of its fields. GetValue returns a copy for texts, linked texts,
// dates and flags, and a read-only reference to the model's own object for
// lists, keyword lists and universes.

#define DRAVONO_KIND_CONSTANTS(KIND, SINGLE_LINE)                                                                      \
    int GetKind() const override { return KIND; }                                                                      \
    bool IsSingleLine() const override { return SINGLE_LINE; }

#define DRAVONO_STUDY_KIND(NAME, KIND, SINGLE_LINE, VALUE, RESULT)                                                    \
    class NAME : public TStudyItemEdit {                                                                               \
    public:                                                                                                            \
        DRAVONO_KIND_CONSTANTS(KIND, SINGLE_LINE)                                                                      \
        using TValue = VALUE;                                                                                          \
        using TResult = RESULT;                                                                                        \
        virtual void SetValue(TStudyPointer Study, VALUE Value) const = 0;                                            \
        virtual RESULT GetValue(TStudyPointer Study) const = 0;                                                       \
    };

#define DRAVONO_DATASET_KIND(NAME, KIND, SINGLE_LINE, VALUE, RESULT)                                                  \
    class NAME : public TDatasetItemEdit {                                                                             \
    public:                                                                                                            \
        DRAVONO_KIND_CONSTANTS(KIND, SINGLE_LINE)                                                                      \
        using TValue = VALUE;                                                                                          \
        using TResult = RESULT;                                                                                        \
        virtual void SetValue(TStudyPointer Study, int DatasetID, VALUE Value) const = 0;                             \
        virtual RESULT GetValue(TStudyPointer Study, int DatasetID) const = 0;                                        \
    };

#define DRAVONO_VAR_KIND(NAME, KIND, SINGLE_LINE, VALUE, RESULT)                                                      \
    class NAME : public TVarItemEdit {                                                                                 \
    public:                                                                                                            \
        DRAVONO_KIND_CONSTANTS(KIND, SINGLE_LINE)                                                                      \
        using TValue = VALUE;                                                                                          \
        using TResult = RESULT;                                                                                        \
        virtual void SetValue(TStudyPointer Study, int VarID, VALUE Value) const = 0;                                 \
        virtual RESULT GetValue(TStudyPointer Study, int VarID) const = 0;                                            \
    };

DRAVONO_STUDY_KIND(TStudyBooleanEdit, 0, true, bool, bool)
DRAVONO_STUDY_KIND(TStudyAttributeEdit, 1, true, const std::string&, std::string)

// A URI is an attribute with its own kind code.
class TStudyURIEdit : public TStudyAttributeEdit {
public:
    int GetKind() const override { return 2; }
};

DRAVONO_STUDY_KIND(TStudyTextEdit, 3, false, const std::string&, std::string)
DRAVONO_STUDY_KIND(TStudyLinkedTextEdit, 4, false, const Dravono::TLinkedText&, Dravono::TLinkedText)
DRAVONO_STUDY_KIND(TStudyLinkedTextListEdit, 5, false, const Dravono::TLinkedTextList&, const Dravono::TLinkedTextList&)
DRAVONO_STUDY_KIND(TStudyDateEdit, 6, true, const Utils::TDate&, Utils::TDate)
DRAVONO_STUDY_KIND(TStudyProducersEdit, 7, false, const Dravono::TProducers&, const Dravono::TProducers&)
DRAVONO_STUDY_KIND(TStudyFundingsEdit, 8, false, const Dravono::TFundings&, const Dravono::TFundings&)
DRAVONO_STUDY_KIND(TStudyAuthorsEdit, 9, false, const Dravono::TAuthors&, const Dravono::TAuthors&)
DRAVONO_STUDY_KIND(TStudyAcknowledgmentsEdit, 10, false, const Dravono::TAcknowledgments&,
                   const Dravono::TAcknowledgments&)
DRAVONO_STUDY_KIND(TStudyDistributorsEdit, 11, false, const Dravono::TDistributors&, const Dravono::TDistributors&)
DRAVONO_STUDY_KIND(TStudyContactsEdit, 12, false, const Dravono::TContacts&, const Dravono::TContacts&)
DRAVONO_STUDY_KIND(TStudyKeywordsEdit, 13, false, const Dravono::TKeywords&, const Dravono::TKeywords&)
DRAVONO_STUDY_KIND(TStudyTimeSpansEdit, 14, false, const Dravono::TTimeSpans&, const Dravono::TTimeSpans&)
DRAVONO_STUDY_KIND(TStudyCountriesEdit, 15, false, const Dravono::TCountries&, const Dravono::TCountries&)
DRAVONO_STUDY_KIND(TStudyDataCollectorsEdit, 16, false, const Dravono::TDataCollectors&,
                   const Dravono::TDataCollectors&)
DRAVONO_STUDY_KIND(TStudyStorageLocationsEdit, 17, false, const Dravono::TStorageLocations&,
                   const Dravono::TStorageLocations&)
// No field has this kind; the study pages read universes through it.
DRAVONO_STUDY_KIND(TStudyUniverseEdit, 18, false, const Dravono::TUniverse&, const Dravono::TUniverse&)

DRAVONO_DATASET_KIND(TDatasetAttributeEdit, 19, true, const std::string&, std::string)
DRAVONO_DATASET_KIND(TDatasetLinkedTextEdit, 20, false, const Dravono::TLinkedText&, Dravono::TLinkedText)
DRAVONO_DATASET_KIND(TDatasetDateEdit, 21, true, const Utils::TDate&, Utils::TDate)

DRAVONO_VAR_KIND(TVarAttributeEdit, 22, true, const std::string&, std::string)
DRAVONO_VAR_KIND(TVarTextEdit, 23, false, const std::string&, std::string)
DRAVONO_VAR_KIND(TVarLinkedTextEdit, 24, false, const Dravono::TLinkedText&, Dravono::TLinkedText)
DRAVONO_VAR_KIND(TVarDateEdit, 25, true, const Utils::TDate&, Utils::TDate)
DRAVONO_VAR_KIND(TVarUniverseEdit, 26, false, const Dravono::TUniverse&, const Dravono::TUniverse&)
DRAVONO_VAR_KIND(TVarKeywordsEdit, 27, false, const Dravono::TKeywords&, const Dravono::TKeywords&)

#undef DRAVONO_STUDY_KIND
#undef DRAVONO_DATASET_KIND
#undef DRAVONO_VAR_KIND
#undef DRAVONO_KIND_CONSTANTS

using TSharedItemEdit = Memory::TShared<TItemEdit>;

// The one accessor of every study documentation field, found by its field ID
// (exact, case-sensitive). It also tells the templates reader which field IDs
// exist and the kind of each.
class TItemEditManager : public TCopyProtected, public AFieldKinds {
public:
    TItemEditManager();
    ~TItemEditManager() override;

    // Raises ETemplatesError when an accessor with the same ID is installed.
    void Install(const TSharedItemEdit& Item);
    bool Contains(const std::string& ID) const override;
    // Raises ETemplatesError for an ID that is not installed.
    TSharedItemEdit Get(const std::string& ID) const;
    int GetKind(const std::string& ID) const override;

private:
    class TImpl;
    TImpl* MImpl;
};

// A new registry with the accessors of all documentation fields; the caller
// owns it.
TItemEditManager* CreateItemEditManager();

} // namespace Templates
