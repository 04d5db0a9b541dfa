#pragma once

#include "foundation/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

// The message of the exception of class E that running f raises; fails the
// test when f raises nothing or something else.
template <class E, class F>
std::string RaisedMessage(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected exception: " << e.what();
        return "<other exception>";
    }
    ADD_FAILURE() << "nothing was raised";
    return "<nothing raised>";
}
