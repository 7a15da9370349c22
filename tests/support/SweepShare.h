#pragma once

// A sweep over every member of a catalogue (every menu entry, every effect type) run
// as a few test cases, each over its share of the members: the shares are tests of
// their own, which CTest runs beside each other (tests/CMakeLists.txt gives each its
// own CTest test), and every member is still swept, by exactly one share.
//
//   class Sweep : public SomeFixture, public ::testing::WithParamInterface<int> { };
//   TEST_P(Sweep, EveryMemberDoesWhatItSays) { const test::SweepShare share{GetParam()}; … if (share.takes(i)) … }
//   INSTANTIATE_TEST_SUITE_P(Share, Sweep, test::SweepShare::all());

#include <gtest/gtest.h>

#include <QtGlobal>

namespace oryn::test {

struct SweepShare {
    /// How many shares a sweep is dealt into.
    static constexpr int kCount = 4;

    int index = 0;

    /// Whether the member at `position` of the sweep's walk falls to this share.
    bool takes(qsizetype position) const { return position % kCount == index; }

    /// The shares' parameters, for INSTANTIATE_TEST_SUITE_P.
    static auto all() { return ::testing::Range(0, kCount); }
};

} // namespace oryn::test
