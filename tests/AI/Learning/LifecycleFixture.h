#pragma once

#include "Core/Activity/ActivityCenter.h"
#include "Core/Store/Approvals/ApprovalCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <memory>

namespace oryn::test {

/// Defaults of their own, a fixed clock, an activity log and an approval centre:
/// what every store of the model lifecycle is built on in a test.
struct LifecycleFixture {
    std::unique_ptr<QTemporaryDir> dir = makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    QDateTime now = QDateTime(QDate(2026, 12, 19), QTime(10, 0, 0), Qt::UTC);
    ActivityCenter activity{[this] { return now; }};
    std::unique_ptr<ApprovalCenter> approvals = makeApprovals();

    std::function<QDateTime()> clock()
    {
        return [this] { return now; };
    }
    std::unique_ptr<ApprovalCenter> makeApprovals()
    {
        ApprovalCenterDependencies deps;
        deps.defaults = &defaults;
        deps.now = clock();
        deps.signedInUserId = [] { return std::optional<QString>(QStringLiteral("user-1")); };
        deps.activity = &activity;
        return std::make_unique<ApprovalCenter>(std::move(deps));
    }
    /// The user's decision in the inbox, through the API.
    bool approve(const std::optional<QString>& id) { return id && approvals->approve(*id); }
    QByteArray stored(const char* key) const
    {
        return defaults.dataValue(QString::fromLatin1(key)).value_or(QByteArray());
    }
};

} // namespace oryn::test
