#pragma once

#include "foundation/Exceptions.h"

#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Factory {

// Copies objects of one registered class, seen through their base class.
template <class Base>
class TAbstractCloner {
public:
    virtual ~TAbstractCloner() = default;
    // A new object that the caller owns.
    virtual Base* Clone(const Base* source) const = 0;
};

template <class Derived, class Base>
class TCloner : public TAbstractCloner<Base> {
public:
    Base* Clone(const Base* source) const override {
        return new Derived(dynamic_cast<const Derived&>(*source));
    }
};

// Maps the qualified name of each registered class to the cloner of exactly
// that class, so that an object held through its base class can be copied as
// an object of its own most-derived class.
template <class Base>
class TCloneFactory {
public:
    TCloneFactory() = default;
    TCloneFactory(const TCloneFactory&) = delete;
    TCloneFactory& operator=(const TCloneFactory&) = delete;

    ~TCloneFactory() {
        for (auto& entry : MCloners)
            delete entry.second;
    }

    template <class Derived>
    void Install() {
        const std::string name = Exceptions::QualifiedTypeName(typeid(Derived));
        if (MCloners.count(name) != 0)
            throw std::invalid_argument(name + " is already installed in factory.");
        auto* cloner = new TCloner<Derived, Base>();
        try {
            MCloners.emplace(name, cloner);
        } catch (...) {
            delete cloner;
            throw;
        }
    }

    // A new object of the source's most-derived class, copy-constructed from it.
    Base* Clone(const Base& source) const {
        const std::string name = Exceptions::QualifiedTypeName(typeid(source));
        auto found = MCloners.find(name);
        if (found == MCloners.end())
            throw std::invalid_argument(name + " is not installed in factory.");
        return found->second->Clone(&source);
    }

private:
    std::map<std::string, TAbstractCloner<Base>*> MCloners;
};

} // namespace Factory
