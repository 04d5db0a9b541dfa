#pragma once

#include "DocParts.h"
#include "VariablesFixture.h"
#include "foundation/Exceptions.h"
#include "kvtstat/variables/ExtendedDatasetInfo.h"
#include "kvtstat/variables/ExtendedVarInfo.h"
#include "kvtstat/StoredXml.h"
#include "kvtstat/variables/VariableImpl.h"

#include <memory>
#include <string>

// A dataset with numeric variables w, AGE and x, a fixed string s and a date d.
inline std::string MakeWeightsDataset(const TTempFolder& folder, const std::string& name = "weights.KVTstat") {
    return MakeDataset(folder, name, 2,
                       {FloatVar("w"), IntVar("AGE", 0, 120), FloatVar("x"), FixedVar("s", 4), DateVar("d")});
}

// A variable part that counts the extended-information notices it hears of.
struct TCountingVariable : KVTstat::AVariableImpl {
    using AVariableImpl::AVariableImpl;
    void CategoriesChanged() override {}
    void DocumentationChanged() override {}
    void ExtendedVarInfoChanged() override { ++Changes; }
    int Changes = 0;
};

// The function text of the last exception record.
inline std::string LastFunction() {
    return Exceptions::GetLastExceptionInfo().GetFunction();
}

// The stored XML of a documentation block as one line, or "<none>" without a block.
inline std::string StoredXml(const std::string& path, int id) {
    if (id <= 0)
        return "<none>";
    std::string error;
    auto element = KVTstat::ParseDocumentation(BlockBytes(TTempFolder::Read(path), id), error);
    return element ? DocParts::Text(element.get()) : "<unreadable: " + error + ">";
}

// The stored extended information of variable Index.
inline std::string StoredExtVarInf(const std::string& path, int index) {
    return StoredXml(path, static_cast<int>(GetLE(StoredRecord(path, index), 115, 4)));
}

inline std::string StoredExtDatasetInfo(const std::string& path) {
    return StoredXml(path, HeaderI32(TTempFolder::Read(path), 58));
}
