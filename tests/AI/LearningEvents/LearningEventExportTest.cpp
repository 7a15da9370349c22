#include "AI/LearningEvents/LearningEventExport.h"
#include "AI/Provider/AILearningEvent.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Json.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace oryn;

namespace {

AILearningEvent event(const char* id, std::optional<QString> draft)
{
    AILearningEvent e;
    e.id = QString::fromLatin1(id);
    e.projectID = QStringLiteral("p1");
    e.createdAtISO8601 = QStringLiteral("2026-03-08T10:00:00Z");
    e.eventType = AILearningEventType::exportCompleted;
    e.draftID = std::move(draft);
    e.operationIDs = {QStringLiteral("op")};
    e.compactSignal = {{QStringLiteral("zeta"), CodableValue(1.5)}, {QStringLiteral("alpha"), CodableValue(true)}};
    return e;
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(LearningEventExport, SortedKeysAndNoDraftKeyWhenAbsent)
{
    EXPECT_EQ(LearningEventExport::encode({})->trimmed(), QByteArray("[]"));
    const QByteArray bytes = *LearningEventExport::encode({event("a", std::nullopt), event("b", QStringLiteral("d"))});
    const Json array = *parseJson(bytes);
    ASSERT_EQ(array.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : array[0].items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"compactSignal", "createdAtISO8601", "eventType", "id", "operationIDs",
                                        "projectID"}));
    EXPECT_TRUE(array[1].contains("draftID"));
    EXPECT_LT(bytes.indexOf("\"alpha\""), bytes.indexOf("\"zeta\"")); // nested objects sorted too
    EXPECT_EQ(array[0]["compactSignal"]["zeta"], 1.5); // plain JSON values, no wrapper
    EXPECT_TRUE(bytes.contains('\n')); // pretty-printed
}

TEST(LearningEventExport, ConsentButton)
{
    const std::tuple<const char*, const char*, AILearningConsentState> cases[] = {
        {"agreed", "Revoke", AILearningConsentState::revoked}, {"notAsked", "Grant", AILearningConsentState::agreed},
        {"declined", "Grant", AILearningConsentState::agreed}, {"revoked", "Grant", AILearningConsentState::agreed},
        {"AGREED", "Grant", AILearningConsentState::agreed},   {"", "Grant", AILearningConsentState::agreed},
    };
    for (const auto& [stored, label, next] : cases) {
        const auto button = LearningEventExport::consentButton(QString::fromLatin1(stored));
        EXPECT_EQ(button.label, QString::fromLatin1(label)) << stored;
        EXPECT_EQ(button.next, next) << stored;
        EXPECT_EQ(button.tint, next == AILearningConsentState::revoked ? ZODColor::warning() : ZODColor::primary());
    }
    EXPECT_EQ(LearningEventExport::consentText(QStringLiteral("notAsked")), QStringLiteral("Notasked"));
    EXPECT_EQ(LearningEventExport::consentText(QStringLiteral("junk")), QStringLiteral("Notasked"));
    EXPECT_EQ(LearningEventExport::consentText(QStringLiteral("agreed")), QStringLiteral("Agreed"));
}

TEST(LearningEventExport, WritesAtomicallyAndLogsTheOutcome)
{
    auto dir = test::makeTempDir();
    ActivityCenter activity;
    const QString name = LearningEventExport::suggestedFileName(QDateTime(QDate(2026, 3, 8), QTime(10, 15, 0)));
    EXPECT_EQ(name, QStringLiteral("oryn-activity-2026-03-08-101500.json"));
    const QString path = dir->filePath(name);
    ASSERT_TRUE(LearningEventExport::exportTo(path, {}, activity));
    EXPECT_EQ(read(path).trimmed(), QByteArray("[]"));
    ASSERT_EQ(activity.entries().size(), 1);
    EXPECT_EQ(activity.entries()[0].kind, ActivityEntry::Kind::export_);
    EXPECT_EQ(activity.entries()[0].title, QStringLiteral("Activity log exported"));
    EXPECT_EQ(activity.entries()[0].detail, QStringLiteral("0 events → ") + name);

    // An unwritable folder: the failure is logged and the earlier file stays whole.
    const QString locked = dir->filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString earlier = locked + QStringLiteral("/out.json");
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto failed = LearningEventExport::exportTo(earlier, {event("a", std::nullopt)}, activity);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    EXPECT_FALSE(failed);
    EXPECT_EQ(activity.entries()[0].kind, ActivityEntry::Kind::error);
    EXPECT_EQ(activity.entries()[0].title, QStringLiteral("Activity export failed"));
    EXPECT_EQ(read(earlier), QByteArray("earlier"));
}

TEST(LearningEventExport, AnUnreadableEventsFileCountsNoneAndPurgeForgetsEverything)
{
    auto dir = test::makeTempDir();
    const QString file = dir->filePath(QStringLiteral("events.jsonl"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xff\xfe not json\n");
    }
    {
        AILearningEventLog log([file] { return std::optional<QString>(file); },
                               [] { return AILearningConsentState::agreed; });
        EXPECT_EQ(log.eventCount(), 0);
        EXPECT_EQ(LearningEventExport::encode(log.loadedEvents())->trimmed(), QByteArray("[]"));
    }
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    AILearningEventLog log([file] { return std::optional<QString>(file); },
                           [] { return AILearningConsentState::agreed; });
    log.append(event("a", std::nullopt));
    log.append(event("b", std::nullopt));
    QObject context;
    std::optional<bool> removed;
    QSignalSpy never(&context, &QObject::objectNameChanged);
    EXPECT_EQ(log.purge(&context,
                        [&](bool ok) {
                            removed = ok;
                            context.setObjectName(QStringLiteral("done"));
                        }),
              2);
    EXPECT_EQ(log.eventCount(), 0);
    ASSERT_TRUE(never.wait(600'000));
    EXPECT_EQ(removed, true);
    EXPECT_FALSE(QFileInfo::exists(file));
    log.waitForWrites();
    EXPECT_FALSE(QFileInfo::exists(file)); // no queued append brings an event back
}
