#pragma once

#include "DocParts.h"
#include "foundation/TempFolder.h"
#include "kvtstat/AccessConditionsImpl.h"
#include "kvtstat/AuthorsImpl.h"
#include "kvtstat/AvailabilityImpl.h"
#include "kvtstat/CitationImpl.h"
#include "kvtstat/ContactsImpl.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/DistributorStatementImpl.h"
#include "kvtstat/DocumentDescriptionImpl.h"
#include "kvtstat/FileDescriptionImpl.h"
#include "kvtstat/HoldingsImpl.h"
#include "kvtstat/KeywordsImpl.h"
#include "kvtstat/MethodologyImpl.h"
#include "kvtstat/OtherMaterialsImpl.h"
#include "kvtstat/ProducersImpl.h"
#include "kvtstat/ProductionStatementImpl.h"
#include "kvtstat/StudyDescriptionImpl.h"
#include "kvtstat/StudyScopeImpl.h"
#include "kvtstat/SummaryDataDescriptionImpl.h"
#include "kvtstat/TimeSpansImpl.h"
#include "kvtstat/TitleStatementImpl.h"
#include "kvtstat/VersionImpl.h"

#include <gtest/gtest.h>

// A writable dataset with one owner of every kind, for building documentation
// parts by themselves.
class TDocPartsTest : public ::testing::Test {
protected:
    template <class THandle, class TImpl, class TOwner>
    static std::unique_ptr<THandle> Read(TOwner* owner, const std::string& xml) {
        return KVTstat::MakePart<THandle, TImpl>(owner, DocParts::Parse(xml));
    }
    template <class THandle, class TImpl, class TOwner>
    static std::unique_ptr<THandle> Empty(TOwner* owner) {
        return KVTstat::MakePart<THandle, TImpl>(owner, nullptr);
    }

    // The dataset's state tells whether a change reached it since the last save.
    bool DatasetHeardOfAChange() const { return DatasetImpl->GetState() != 0; }
    void Settle() { ASSERT_TRUE(Dataset->Save()); }

    TTempFolder Folder;
    // Held by pointer: its destructor may raise.
    std::unique_ptr<KVTstat::TDataset> Dataset =
        std::make_unique<KVTstat::TDataset>(Folder.Path("parts.KVTstat"), 1);
    KVTstat::TDatasetImpl* DatasetImpl = &Dataset->GetImpl();
    DocParts::TCountingCitations Citations;
    DocParts::TCountingVersions Versions;
    DocParts::TCountingKeywords Keywords;
    DocParts::TCountingContacts Contacts;
    KVTstat::TCitationImpl Citation{&Citations};
    KVTstat::TProductionStatementImpl Production{&Citation};
    KVTstat::TDistributorStatementImpl Distribution{&Citation};
    KVTstat::TStudyDescriptionImpl Study{DatasetImpl};
    KVTstat::TStudyScopeImpl Scope{&Study};
    KVTstat::TSummaryDataDescriptionImpl Summary{&Scope};
    KVTstat::TMethodologyImpl Methodology{&Study};
    KVTstat::TAccessConditionsImpl Access{&Study};
    KVTstat::TAvailabilityImpl Availability{&Access};
    KVTstat::TUseStatementImpl Use{&Access};
    KVTstat::TOtherStudyMaterialsImpl StudyMaterials{&Study};
    KVTstat::TOtherMaterialsImpl Materials{DatasetImpl};
};
