#pragma once

// Change notices of the documentation parts. A part tells its owner that it
// changed through one of these interfaces and never includes its owner's
// header; the study and the dataset implement the top-level ones.
namespace DravonoImpl {

// Owner of a documentation part below the top level: every change of the part
// arrives here. Derived virtually, so that an implementation that is a link
// manager and a parts manager at once has one Changed.
class APartOwner {
public:
    virtual void Changed() = 0;

protected:
    APartOwner() = default;
    ~APartOwner() = default;
    APartOwner(const APartOwner&) = default;
    APartOwner& operator=(const APartOwner&) = default;
};

// Owner of the documentation parts kept in the study's own blocks.
class AStudyPartsOwner {
public:
    virtual void DocumentDescriptionChanged() = 0;
    virtual void StudyDescriptionChanged() = 0;
    virtual void OtherMaterialsChanged() = 0;

protected:
    ~AStudyPartsOwner() = default;
};

// Owner of a dataset's file description.
class ADatasetPartsOwner {
public:
    virtual void FileDescriptionChanged() = 0;

protected:
    ~ADatasetPartsOwner() = default;
};

} // namespace DravonoImpl
