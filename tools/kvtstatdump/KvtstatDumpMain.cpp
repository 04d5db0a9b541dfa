// kvtstat-dump: opens a KVTstat dataset file read-only and prints it as JSON.
//
//   kvtstat-dump [--cases N] FILE
//
// Prints the dataset's type, case and variable counts, every variable (name,
// label, kind, measure, missing values, categories, weights), the values of
// the first N cases of each variable and the documentation roots as XML text.
// A file the module refuses prints its message on standard error and exits
// with code 2; wrong arguments exit with code 1.

#include "foundation/FileName.h"
#include "foundation/XmlElement.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/Module.h"
#include "kvtstat/docs/DocumentDescriptionImpl.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/FileDescriptionImpl.h"
#include "kvtstat/docs/OtherMaterialsImpl.h"
#include "kvtstat/docs/StudyDescriptionImpl.h"
#include "kvtstat/variables/Categories.h"
#include "kvtstat/variables/Category.h"
#include "kvtstat/variables/Missing.h"
#include "kvtstat/variables/VarGroupsImpl.h"
#include "kvtstat/variables/Variable.h"
#include "studydump/Json.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <exception>
#include <functional>
#include <sstream>
#include <string>

namespace {

using StudyDump::TJsonWriter;

// Every argument fault returns through this, so callers can write "return Usage();"; the help goes
// to standard error and the result is exit code 1.
int Usage() {
    std::fputs("usage: kvtstat-dump [--cases N] FILE\n"
               "Prints a KVTstat dataset file as JSON: its header, every variable and the\n"
               "documentation roots.\n"
               "  --cases N  also print the values of the first N cases of every variable\n"
               "Exit code 0 on success, 1 on wrong arguments, 2 when the file is refused.\n",
               stderr);
    return 1;
}

// A null root gives an empty string, so a dataset without a documentation part still gets its key,
// with "" as the value.
std::string XmlText(const XML::TElement* element) {
    if (!element)
        return "";
    std::ostringstream text;
    element->Write(text, "", true, false);
    return text.str();
}

// Writes {"kind": ..., "value": ...}. The callback must write exactly one JSON value, which lets
// numeric and string missing values share this object layout.
void DumpMissing(TJsonWriter& json, int kind, const std::function<void()>& value) {
    json.BeginObject();
    json.Key("kind");
    json.Integer(kind);
    json.Key("value");
    value();
    json.EndObject();
}

// Writes the "categories" key and its array itself, so the caller must be inside an open object;
// each category gives its value, its label text and its parent as strings.
void DumpCategories(TJsonWriter& json, KVTstat::TCategories& categories) {
    json.Key("categories");
    json.BeginArray();
    for (int i = 0; i < categories.Count(); ++i) {
        const KVTstat::TCategory& category = categories.Get(i);
        json.BeginObject();
        json.Key("value");
        json.String(category.GetValue());
        json.Key("label");
        json.String(category.GetLabel().GetValue());
        json.Key("parent");
        json.String(category.GetParent());
        json.EndObject();
    }
    json.EndArray();
}

// The system-missing value becomes JSON null, so it cannot be mistaken for an ordinary number.
void DumpNumber(TJsonWriter& json, double value) {
    if (KVTstat::IsSysMiss(value))
        json.Null();
    else
        json.Number(value);
}

void DumpVariable(TJsonWriter& json, KVTstat::TDataset& dataset, int index, long cases) {
    KVTstat::TVariable& variable = *dataset.GetVariable(index);
    // GetType() indexes this array directly, so its order must match the type enumeration's
    // values.
    static const char* const kinds[] = {"numeric", "fixedString", "dynamicString", "date"};
    json.BeginObject();
    json.Key("name");
    json.String(variable.GetName());
    json.Key("label");
    json.String(variable.GetLabel());
    json.Key("kind");
    json.String(kinds[variable.GetType()]);
    json.Key("measure");
    json.Integer(variable.GetMeasure());
    json.Key("weights");
    json.BeginArray();
    for (const std::string& name : variable.GetWeighting())
        json.String(name);
    json.EndArray();
    // Never more cases than the dataset holds: with --cases 1000 and 250 cases, 250 values are
    // printed per variable.
    const int shown = static_cast<int>(std::min<long>(cases, dataset.CaseCount()));
    switch (variable.GetType()) {
    case KVTstat::TVariable::NUMERIC: {
        KVTstat::TNumericVariable& numeric = *dataset.GetNumericVariable(index);
        json.Key("decimals");
        json.Integer(numeric.GetDecimals());
        json.Key("missing");
        json.BeginArray();
        // Each numeric variable always writes three missing-value slots, whatever their kinds.
        for (int m = 0; m < 3; ++m) {
            KVTstat::TMissing missing = numeric.GetMissing(m);
            DumpMissing(json, missing.Kind, [&] { DumpNumber(json, missing.Value); });
        }
        json.EndArray();
        DumpCategories(json, numeric.GetCategories());
        json.Key("cases");
        json.BeginArray();
        for (int k = 0; k < shown; ++k)
            DumpNumber(json, numeric.GetValue(k));
        json.EndArray();
        break;
    }
    case KVTstat::TVariable::FIXED_STRING: {
        KVTstat::TFixedStringVariable& fixed = *dataset.GetFixedStringVariable(index);
        json.Key("length");
        json.Integer(fixed.GetLength());
        json.Key("missing");
        json.BeginArray();
        for (int m = 0; m < 3; ++m) {
            KVTstat::TStringMissing missing = fixed.GetMissing(m);
            DumpMissing(json, missing.Kind, [&] { json.String(missing.Value); });
        }
        json.EndArray();
        DumpCategories(json, fixed.GetCategories());
        json.Key("cases");
        json.BeginArray();
        for (int k = 0; k < shown; ++k)
            json.String(fixed.GetValue(k));
        json.EndArray();
        break;
    }
    // Dynamic string variables get only their case values: no missing values and no categories.
    case KVTstat::TVariable::DYNAMIC_STRING: {
        KVTstat::TDynamicStringVariable& dynamic = *dataset.GetDynamicStringVariable(index);
        json.Key("cases");
        json.BeginArray();
        for (int k = 0; k < shown; ++k)
            json.String(dynamic.GetValue(k));
        json.EndArray();
        break;
    }
    case KVTstat::TVariable::DATE: {
        KVTstat::TDateVariable& date = *dataset.GetDateVariable(index);
        json.Key("cases");
        json.BeginArray();
        for (int k = 0; k < shown; ++k) {
            KVTstat::TDate value = date.GetValue(k);
            // An empty date is written as null, not as an empty string.
            if (value.IsEmpty())
                json.Null();
            else
                json.String(value.ToString());
        }
        json.EndArray();
        break;
    }
    }
    json.EndObject();
}

// The whole JSON text is built in memory before anything is written. An exception part-way through
// therefore leaves standard output empty instead of holding half a document.
std::string Dump(KVTstat::TDataset& dataset, long cases) {
    TJsonWriter json;
    json.BeginObject();
    json.Key("type");
    json.Integer(dataset.GetType());
    json.Key("caseCount");
    json.Integer(dataset.CaseCount());
    json.Key("variableCount");
    json.Integer(dataset.VariableCount());
    json.Key("weights");
    json.BeginArray();
    for (const std::string& name : dataset.GetWeighting())
        json.String(name);
    json.EndArray();
    json.Key("variables");
    json.BeginArray();
    for (int i = 0; i < dataset.VariableCount(); ++i)
        DumpVariable(json, dataset, i, cases);
    json.EndArray();
    json.Key("documentation");
    json.BeginObject();
    json.Key("DocDesc");
    // The documentation parts expose their XML root only through their implementation, reached
    // here through TPartAccess::Impl. VarGroups reaches its own through GetImpl().
    json.String(XmlText(KVTstat::TPartAccess::Impl(dataset.GetDocumentDescription()).GetElement()));
    json.Key("StudyDesc");
    json.String(XmlText(KVTstat::TPartAccess::Impl(dataset.GetStudyDescription()).GetElement()));
    json.Key("FileDesc");
    json.String(XmlText(KVTstat::TPartAccess::Impl(dataset.GetFileDescription()).GetElement()));
    json.Key("OtherMaterials");
    json.String(XmlText(KVTstat::TPartAccess::Impl(dataset.GetOtherMaterials()).GetElement()));
    json.Key("VarGroups");
    json.String(XmlText(dataset.GetVarGroups().GetImpl().GetElement()));
    json.EndObject();
    json.EndObject();
    return json.Text() + "\n";
}

} // namespace

int main(int argc, char** argv) {
    std::string file;
    long cases = 0;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // A trailing "--cases" with no value fails this test and falls through to Usage.
        if (argument == "--cases" && i + 1 < argc) {
            char* end = nullptr;
            errno = 0;
            cases = std::strtol(argv[++i], &end, 10);
            // Rejects overflow (errno), trailing characters ("5x"), an empty number and negative
            // counts.
            if (errno || *end || end == argv[i] || cases < 0)
                return Usage();
        } else if (!argument.empty() && argument[0] != '-' && file.empty()) {
            file = argument;
        } else {
            return Usage();
        }
    }
    if (file.empty())
        return Usage();
    try {
        // Any error the dataset throws while opening or reading is caught below and gives exit
        // code 2.
        KVTstat::TDataset dataset(FileUtils::TFileName(file), true);
        std::string text = Dump(dataset, cases);
        std::fwrite(text.data(), 1, text.size(), stdout);
        // A failed flush of standard output also gives exit code 2.
        return std::fflush(stdout) == 0 ? 0 : 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kvtstat-dump: %s\n", error.what());
        return 2;
    }
}
