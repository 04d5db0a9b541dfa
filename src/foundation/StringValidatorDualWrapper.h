#pragma once

#include <string>
#include <utility>

namespace Wrappers {

// Companion base of every validated text type. A validator policy offers
//   static int Validate(const Narrow&)      position of the first refused byte, or -1
//   [[noreturn]] static void Raise(const Narrow&)   throws the policy's own exception
// and a converter offers static ToWide and FromWide.
template <class Narrow, class Wide, class Converter, class Validator>
class TValidatorDualWrapper {
protected:
    TValidatorDualWrapper() = default;
    ~TValidatorDualWrapper() = default;

    // Raises through the policy when it refuses the text; stores nothing then.
    static void Check(const Narrow& text) {
        if (Validator::Validate(text) != -1)
            Validator::Raise(text);
    }
};

// Narrow text checked by its validator on every construction and assignment,
// convertible to and from wide text.
template <class Narrow, class Wide, class Converter, class Validator>
class TStringValidatorDualWrapper : public TValidatorDualWrapper<Narrow, Wide, Converter, Validator> {
    using TBase = TValidatorDualWrapper<Narrow, Wide, Converter, Validator>;

public:
    TStringValidatorDualWrapper() = default;
    TStringValidatorDualWrapper(const Narrow& text) { Assign(text); }
    TStringValidatorDualWrapper(Narrow&& text) { Assign(std::move(text)); }
    // A null pointer stands for the empty text.
    TStringValidatorDualWrapper(const char* text) { Assign(text); }

    void Assign(const Narrow& text) {
        TBase::Check(text);
        MValue = text;
    }
    void Assign(Narrow&& text) {
        TBase::Check(text);
        MValue = std::move(text);
    }
    void Assign(const char* text) { Assign(Narrow(text ? text : "")); }
    void AssignWide(const Wide& text) { Assign(Converter::FromWide(text)); }

    const Narrow& GetValue() const { return MValue; }
    Wide GetWide() const { return Converter::ToWide(MValue); }
    bool IsEmpty() const { return MValue.empty(); }

    // Same length and same bytes.
    friend bool operator==(const TStringValidatorDualWrapper& a, const TStringValidatorDualWrapper& b) {
        return a.MValue == b.MValue;
    }
    // Bytes compared as unsigned; on a common prefix the shorter text is less.
    friend bool operator<(const TStringValidatorDualWrapper& a, const TStringValidatorDualWrapper& b) {
        return a.MValue.compare(b.MValue) < 0;
    }

private:
    Narrow MValue;
};

} // namespace Wrappers
