#pragma once

#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <memory>

namespace oryn::test {

/// A settings file of its own for one test, in a fresh temporary folder.
struct TempDefaults {
    std::unique_ptr<QTemporaryDir> dir = makeTempDir();
    QString path = dir->path() + QStringLiteral("/defaults.ini");
    std::unique_ptr<UserDefaults> defaults = std::make_unique<UserDefaults>(path);

    UserDefaults& operator*() const { return *defaults; }
    UserDefaults* operator->() const { return defaults.get(); }
};

} // namespace oryn::test
