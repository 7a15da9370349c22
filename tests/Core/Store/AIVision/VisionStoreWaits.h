#pragma once

#include <QObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn::test {

/// Lets the event loop run until `done()` holds, each turn ending with a `changed`
/// notice of `store` (a job's result or progress); fails after 60 s without one.
template <class Store, class Done>
::testing::AssertionResult settles(Store& store, Done done)
{
    QSignalSpy changed(&store, &Store::changed);
    while (!done()) {
        if (!changed.wait(600'000))
            return ::testing::AssertionFailure() << "no change within 60 s";
    }
    return ::testing::AssertionSuccess();
}

} // namespace oryn::test
