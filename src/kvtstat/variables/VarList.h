#pragma once

#include <memory>
#include <set>
#include <string>

namespace XML {
class TElement;
}

namespace KVTstat {

class TDataset;

// A set of names of stored numeric variables of one dataset, kept as a
// "Variables" element with one "Variable" child (attribute "Name") per name.
// It holds the weight variables of a variable or of the dataset.
//
// A list read from an element keeps that element, and writes it back as it
// was, until its names change; from then on the element is built from the
// names, in ascending byte order.
class TVarList {
public:
    // An empty list without an element.
    explicit TVarList(TDataset* dataset);
    // Takes the "Variables" element over and reads the names from it; nothing
    // is taken when reading fails.
    TVarList(TDataset* dataset, XML::TElement* element);
    ~TVarList();
    TVarList(const TVarList&) = delete;
    TVarList& operator=(const TVarList&) = delete;

    // Replaces the names and then checks them; when the check fails the list
    // holds the new names all the same.
    void Assign(const std::set<std::string>& names);
    // Replaces the first name equal to Old without regard to case by New;
    // false when no name matched.
    bool Rename(const std::string& oldName, const std::string& newName);
    const std::set<std::string>& GetVars() const { return MNames; }
    // The element to store, owned by the list; null for an empty list that
    // was not read from an element.
    const XML::TElement* GetElement();

    // Each name must be a stored numeric variable of the dataset.
    static void CheckVars(const TDataset& dataset, const std::set<std::string>& names);

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    void Initialize();
    void BuildElement();

    TDataset* MDataset;
    std::unique_ptr<XML::TElement> MElement;
    std::set<std::string> MNames;
};

} // namespace KVTstat
