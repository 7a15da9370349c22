/*
 * Checks which job in a cloud render queue a cancel reaches, and how a job survives a trip through
 * JSON. The queue takes its clock as a callable, so the completion stamp can be compared exactly.
 * A small builder supplies the common job fields, and each test overrides what it needs.
 */
#include "Core/Store/CloudRenderQueue.h"

#include "Platform/Foundation/JsonCodec.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

CloudJob job(const char* id, CloudJobStatus status)
{
    CloudJob j;
    j.id = QString::fromLatin1(id);
    j.status = status;
    j.progress = 0.4;
    j.submittedAtISO8601 = QStringLiteral("2026-03-01T09:00:00Z");
    j.payloadHint = QStringLiteral("hint");
    return j;
}

TEST(CloudRenderQueue, CancelsOnlyTheFirstActiveMatch)
{
    // The 700 ms are there to be dropped: the stamp expected below is 09:30:00Z, in whole seconds.
    const QDateTime now(QDate(2026, 3, 1), QTime(9, 30, 0, 700), Qt::UTC);
    CloudRenderQueue queue([now] { return now; });
    CloudJob running = job("b", CloudJobStatus::running);
    running.startedAtISO8601 = QStringLiteral("2026-03-01T09:10:00Z");
    CloudJob finished = job("done", CloudJobStatus::succeeded);
    finished.completedAtISO8601 = QStringLiteral("2026-03-01T09:20:00Z");
    queue.setJobs({job("a", CloudJobStatus::queued), running, finished, job("dup", CloudJobStatus::succeeded),
                   job("dup", CloudJobStatus::running)});
    const auto before = queue.jobs();
    QSignalSpy spy(&queue, &CloudRenderQueue::changed);

    // None of these may signal or alter anything: an unknown id, a finished job, and an id whose
    // first holder has finished. The running second "dup" must not be canceled in its place.
    for (const char* id : {"missing", "done", "dup"})
        queue.cancel(QString::fromLatin1(id));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(queue.jobs(), before);

    queue.cancel(QStringLiteral("b"));
    queue.cancel(QStringLiteral("a"));
    EXPECT_EQ(spy.count(), 2);
    const CloudJob& b = queue.jobs()[1];
    EXPECT_EQ(b.status, CloudJobStatus::canceled);
    EXPECT_EQ(b.progress, 0.4);
    EXPECT_EQ(b.startedAtISO8601, running.startedAtISO8601);
    EXPECT_EQ(b.completedAtISO8601, QStringLiteral("2026-03-01T09:30:00Z"));
    // A job canceled while still queued gets no start time.
    EXPECT_FALSE(queue.jobs()[0].startedAtISO8601.has_value());
    EXPECT_EQ(queue.jobs()[0].status, CloudJobStatus::canceled);
}

TEST(CloudJob, JsonRoundTripAndExactKinds)
{
    CloudJob j = job("x", CloudJobStatus::failed);
    j.kind = CloudJobKind::generativeBRoll;
    j.resultURL = QUrl(QStringLiteral("https://cdn.example.org/r/1.mp4"));
    j.error = QStringLiteral("quota");
    const auto text = encodeValue(j);
    ASSERT_TRUE(text);
    // Unset optional fields are left out rather than written as null.
    EXPECT_FALSE(text->contains("startedAtISO8601"));
    EXPECT_EQ(decodeValue<CloudJob>(*text), j);
    EXPECT_EQ(qHash(j), qHash(*decodeValue<CloudJob>(*text)));

    // Kind names match by exact case, so one changed letter makes the whole job undecodable.
    QByteArray capital = *text;
    capital.replace("\"generativeBRoll\"", "\"GenerativeBRoll\"");
    EXPECT_FALSE(decodeValue<CloudJob>(capital).has_value());
    // An explicit null reads as an unset field.
    QByteArray nulls = *text;
    nulls.replace("\"error\":\"quota\"", "\"error\":null");
    EXPECT_FALSE(decodeValue<CloudJob>(nulls)->error.has_value());
}

} // namespace
} // namespace oryn
