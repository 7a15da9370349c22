#pragma once

#include "Core/Activity/ActivityCenter.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

namespace oryn::test {

/// One element the JSON reader itself refuses, so that a stored list holding it
/// does not read as a whole.
struct JsonLevelCase {
    const char* what;
    QByteArray element;
    /// Text settings hold characters, not bytes: a byte that is no UTF-8 cannot be there.
    bool storableAsText = true;
};

inline QList<JsonLevelCase> jsonLevelCases()
{
    return {
        {"nesting 600 deep", QByteArray(600, '[') + QByteArray(600, ']')},
        {"a lone surrogate", R"("\ud800")"},
        {"a byte that is no UTF-8", "\"\xff\"", false},
        {"a number out of range", "1e400"},
        {"a bare NaN", "NaN"},
    };
}

} // namespace oryn::test

/// The suite's fixture, shared by the files whose stores it covers (one suite needs
/// one fixture type). Some stores report to the activity centre.
class StoredListsAtTheJsonLevel : public ::testing::Test {
protected:
    void SetUp() override { oryn::ActivityCenter::setShared(&activity); }
    void TearDown() override { oryn::ActivityCenter::setShared(nullptr); }
    oryn::ActivityCenter activity;
};
