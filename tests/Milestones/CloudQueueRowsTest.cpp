#include "Milestones/CloudQueueRows.h"
#include "Core/Store/CloudRenderQueue.h"
#include "Core/Style/ZODColor.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace oryn;

namespace {

CloudJob job(const char* id, CloudJobStatus status, CloudJobKind kind = CloudJobKind::exportRender)
{
    CloudJob j;
    j.id = QString::fromLatin1(id);
    j.kind = kind;
    j.status = status;
    j.progress = 0.4;
    j.payloadHint = QStringLiteral("hint");
    return j;
}

} // namespace

TEST(CloudQueuePanel, RowsByStatus)
{
    struct Case {
        CloudJobStatus status;
        const char* label;
        QColor color;
        bool progress;
        bool cancel;
    };
    const Case cases[] = {
        {CloudJobStatus::queued, "QUEUED", ZODColor::primary(), false, true},
        {CloudJobStatus::running, "RUNNING", ZODColor::primary(), true, true},
        {CloudJobStatus::succeeded, "SUCCEEDED", ZODColor::primary(), false, false},
        {CloudJobStatus::failed, "FAILED", ZODColor::destructive(), false, false},
        {CloudJobStatus::canceled, "CANCELED", ZODColor::ink5(), false, false},
    };
    for (const Case& c : cases) {
        const CloudQueueRow row = CloudQueueRows::row(job("a", c.status));
        EXPECT_EQ(row.statusLabel, QString::fromLatin1(c.label));
        EXPECT_EQ(row.statusColor, c.color) << c.label;
        EXPECT_EQ(row.showsProgress, c.progress) << c.label;
        EXPECT_EQ(row.offersCancel, c.cancel) << c.label;
    }
    EXPECT_EQ(CloudQueueRows::subtitle(0), QStringLiteral("0 jobs"));
    EXPECT_EQ(CloudQueueRows::subtitle(1), QStringLiteral("1 job"));
    EXPECT_EQ(CloudQueueRows::subtitle(3), QStringLiteral("3 jobs"));
    EXPECT_EQ(CloudQueueRows::row(job("v", CloudJobStatus::queued, CloudJobKind::voiceoverSynth)).kindLabel,
              QStringLiteral("Voiceover synthesis"));
}

TEST(CloudQueuePanel, CancelStopsTheWorkBehindAnUnfinishedJobOnce)
{
    CloudRenderQueue queue([] { return QDateTime(QDate(2026, 3, 8), QTime(10, 0), Qt::UTC); });
    queue.setJobs({job("run", CloudJobStatus::running), job("done", CloudJobStatus::succeeded)});
    int stopped = 0;
    queue.setStopper(QStringLiteral("run"), [&] { ++stopped; });
    queue.setStopper(QStringLiteral("done"), [&] { ++stopped; });
    queue.cancel(QStringLiteral("done")); // finished: nothing changes, nothing stops
    EXPECT_EQ(stopped, 0);
    queue.cancel(QStringLiteral("run"));
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(queue.jobs()[0].status, CloudJobStatus::canceled);
    EXPECT_EQ(queue.jobs()[0].completedAtISO8601, QStringLiteral("2026-03-08T10:00:00Z"));
    queue.cancel(QStringLiteral("run")); // already canceled
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(queue.hasStopper(QStringLiteral("run")));
}
