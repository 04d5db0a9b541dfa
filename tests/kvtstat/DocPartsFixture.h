/*
 * A test fixture with a writable dataset in a temporary folder, counting owners, and a tree of
 * documentation part implementations. Each implementation is built with its parent, so a change
 * can be traced up to a counting owner or the dataset. Read and Empty create part handles through
 * MakePart, from XML or with no element. Members are initialised in declaration order, so each one
 * may use only the members declared above it.
 */
#pragma once

#include "DocParts.h"
#include "foundation/TempFolder.h"
#include "kvtstat/docs/AccessConditionsImpl.h"
#include "kvtstat/docs/AuthorsImpl.h"
#include "kvtstat/docs/AvailabilityImpl.h"
#include "kvtstat/docs/CitationImpl.h"
#include "kvtstat/docs/ContactsImpl.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/docs/DistributorStatementImpl.h"
#include "kvtstat/docs/DocumentDescriptionImpl.h"
#include "kvtstat/docs/FileDescriptionImpl.h"
#include "kvtstat/docs/HoldingsImpl.h"
#include "kvtstat/docs/KeywordsImpl.h"
#include "kvtstat/docs/MethodologyImpl.h"
#include "kvtstat/docs/OtherMaterialsImpl.h"
#include "kvtstat/docs/ProducersImpl.h"
#include "kvtstat/docs/ProductionStatementImpl.h"
#include "kvtstat/docs/StudyDescriptionImpl.h"
#include "kvtstat/docs/StudyScopeImpl.h"
#include "kvtstat/docs/SummaryDataDescriptionImpl.h"
#include "kvtstat/docs/TimeSpansImpl.h"
#include "kvtstat/docs/TitleStatementImpl.h"
#include "kvtstat/docs/VersionImpl.h"

#include <gtest/gtest.h>

// A writable dataset with one owner of every kind, for building documentation
// parts by themselves.
class TDocPartsTest : public ::testing::Test {
protected:
    template <class THandle, class TImpl, class TOwner>
    static std::unique_ptr<THandle> Read(TOwner* owner, const std::string& xml) {
        // Parse throws on malformed XML, so a bad fixture string stops the test before MakePart
        // runs.
        return KVTstat::MakePart<THandle, TImpl>(owner, DocParts::Parse(xml));
    }
    template <class THandle, class TImpl, class TOwner>
    static std::unique_ptr<THandle> Empty(TOwner* owner) {
        // No element is passed, so the part starts without stored XML.
        return KVTstat::MakePart<THandle, TImpl>(owner, nullptr);
    }

    // The dataset's state tells whether a change reached it since the last save.
    bool DatasetHeardOfAChange() const { return DatasetImpl->GetState() != 0; }
    // Call this before the step under test, so that DatasetHeardOfAChange reports only that step.
    // ASSERT_TRUE ends the test if the save fails.
    void Settle() { ASSERT_TRUE(Dataset->Save()); }

    TTempFolder Folder;
    std::unique_ptr<KVTstat::TDataset> Dataset =
        std::make_unique<KVTstat::TDataset>(Folder.Path("parts.KVTstat"), 1);
    // This relies on Dataset being declared, and so constructed, before it.
    KVTstat::TDatasetImpl* DatasetImpl = &Dataset->GetImpl();
    DocParts::TCountingCitations Citations;
    DocParts::TCountingVersions Versions;
    DocParts::TCountingKeywords Keywords;
    DocParts::TCountingContacts Contacts;
    // The citation's owner is the counting Citations. Production and Distribution sit under the
    // citation.
    KVTstat::TCitationImpl Citation{&Citations};
    KVTstat::TProductionStatementImpl Production{&Citation};
    KVTstat::TDistributorStatementImpl Distribution{&Citation};
    // The study's parent is the dataset implementation itself. Scope, Methodology, Access and
    // StudyMaterials hang under it, and Summary hangs under Scope.
    KVTstat::TStudyDescriptionImpl Study{DatasetImpl};
    KVTstat::TStudyScopeImpl Scope{&Study};
    KVTstat::TSummaryDataDescriptionImpl Summary{&Scope};
    KVTstat::TMethodologyImpl Methodology{&Study};
    KVTstat::TAccessConditionsImpl Access{&Study};
    KVTstat::TAvailabilityImpl Availability{&Access};
    KVTstat::TUseStatementImpl Use{&Access};
    KVTstat::TOtherStudyMaterialsImpl StudyMaterials{&Study};
    // Materials is the second part whose parent is the dataset implementation.
    KVTstat::TOtherMaterialsImpl Materials{DatasetImpl};
};
