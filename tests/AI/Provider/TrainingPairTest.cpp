/*
 * Checks a log of training pairs kept as one JSON object per line: which consent lets a pair be
 * written, what reading skips, how the caps trim and what a purge takes away. Writes are queued on
 * a serial job queue, so the tests call waitForWrites before they look at the file. Each fixture
 * owns its folder and the consent state, which the exporter reaches through callbacks. QueueHold
 * blocks the same queue where a test must act between an append and its write.
 */
#include "AI/Provider/TrainingPairExporter.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <atomic>

namespace oryn {
namespace {

/// A pairs file of its own and a consent the test sets.
struct PairsFixture {
    // Declared first because folder and path are built from it; the destructor body waits for the
    // queue before this member is destroyed.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    QString folder = dir->filePath(QStringLiteral("ORYN/training"));
    QString path = folder + QStringLiteral("/pairs.jsonl");
    // The exporter's callback holds its own reference to this state, so a store made after open()
    // is seen at the next load.
    std::shared_ptr<std::atomic<AILearningConsentState>> consent =
        std::make_shared<std::atomic<AILearningConsentState>>(AILearningConsentState::agreed);

    // Queued writes call back into the fixture.
    ~PairsFixture() { JobRegistry::serial(QStringLiteral("oryn.training.pairs")).waitForIdle(); }

    // The path callback captures this, so the fixture must stay where it is and outlive the writes
    // queued through it.
    std::unique_ptr<TrainingPairExporter> open(TrainingPairLogLimits limits = {})
    {
        return std::make_unique<TrainingPairExporter>(
            [this]() -> std::optional<QString> {
                // Only the folder is made here, so a pairs file that exists was made by a write.
                QDir().mkpath(folder);
                return path;
            },
            [c = consent] { return c->load(); }, limits);
    }
    QByteArray file() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Returns void because ASSERT_TRUE needs that; a failed open leaves this helper but not the
    // calling test.
    void write(const QByteArray& bytes) const
    {
        QDir().mkpath(folder);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TrainingPair pair(const char* feature, const char* teacher, QStringList tags = {})
{
    return TrainingPair::make(QString::fromLatin1(feature), QStringLiteral("sig"), QString::fromUtf8(teacher),
                              std::nullopt, std::nullopt, std::move(tags));
}

// The newline belongs to the line, so its size is the full cost of a pair in bytes.
QByteArray line(const TrainingPair& p)
{
    return *encodeJson(toJson(p)) + '\n';
}

/// Holds the pairs queue until released, so a test decides what is still queued.
struct QueueHold {
    QSemaphore entered;
    QSemaphore release;
    // Waits until the job is running, so whatever is queued after the constructor stays behind it.
    // Without open() the job never ends and a later waitForWrites would hang.
    QueueHold()
    {
        JobRegistry::serial(QStringLiteral("oryn.training.pairs")).start([this](JobContext&) {
            entered.release();
            release.acquire();
        });
        entered.acquire();
    }
    void open() { release.release(); }
};

TEST(TrainingPair, OnlyAgreedConsentWritesAndTheFirstLineMakesTheFile)
{
    for (AILearningConsentState state :
         {AILearningConsentState::notAsked, AILearningConsentState::declined, AILearningConsentState::revoked}) {
        PairsFixture f;
        f.consent->store(state);
        auto log = f.open();
        log->append(pair("hook-generator-hi", "x"));
        log->waitForWrites();
        EXPECT_FALSE(QFileInfo::exists(f.path));
        EXPECT_EQ(log->count(), 0);
    }
    PairsFixture f;
    auto log = f.open();
    const TrainingPair first = pair("hook-generator-hi", "Kya aapne", {});
    log->append(first);
    log->waitForWrites();
    const QByteArray text = f.file();
    EXPECT_EQ(text.count('\n'), 1);
    EXPECT_TRUE(text.endsWith('\n'));
    // Both optionals of the pair are empty: their keys are left out, while an empty tag list is
    // still written as [].
    EXPECT_FALSE(text.contains("orynOutput"));
    EXPECT_FALSE(text.contains("userOutcome"));
    EXPECT_TRUE(text.contains(R"("contextTags":[])"));
    EXPECT_EQ(log->recent(QStringLiteral("hook-generator-hi"), 5), QList<TrainingPair>{first});
}

TEST(TrainingPair, ReadsSkipBadBlankAndOverlongLinesAndRecentGivesTheNewest)
{
    PairsFixture f;
    const TrainingPair a = pair("f", "A"), b = pair("f", "B"), c = pair("f", "C"), other = pair("g", "G");
    f.write(line(a) + "{not json\n\n" + line(other) + line(b) + "\n" + line(c));
    auto log = f.open();
    // Four good lines and the broken one make 5: the total counts lines that are not blank, parsed
    // or not, while the count by feature takes in only pairs that parse.
    EXPECT_EQ(log->count(), 5);
    EXPECT_EQ(log->count(QStringLiteral("f")), 3);
    // The newest two of A, B, C are B and C, given oldest first.
    EXPECT_EQ(log->recent(QStringLiteral("f"), 2), (QList<TrainingPair>{b, c}));
    EXPECT_EQ(log->recent(QStringLiteral("f"), 10), (QList<TrainingPair>{a, b, c}));
    EXPECT_TRUE(log->recent(QStringLiteral("F"), 10).isEmpty());
    EXPECT_TRUE(log->recent(QStringLiteral("f"), 0).isEmpty());

    // A 100 MB line among good ones is skipped without being held whole.
    PairsFixture huge;
    {
        QDir().mkpath(huge.folder);
        QFile file(huge.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line(a));
        const QByteArray block(1 << 20, 'x');
        for (int i = 0; i < 100; ++i)
            file.write(block);
        // The leading newline ends the 100 MiB line, so b starts a line of its own.
        file.write("\n" + line(b));
    }
    auto hugeLog = huge.open();
    EXPECT_EQ(hugeLog->recent(QStringLiteral("f"), 10), (QList<TrainingPair>{a, b}));
    // Unlike the short broken line above, the overlong one is not counted.
    EXPECT_EQ(hugeLog->count(), 2);
}

TEST(TrainingPair, CapBoundsLinesAndBytesAndTrimsToNinetyPercent)
{
    {
        PairsFixture f;
        auto log = f.open({.maxLines = 20, .maxBytes = 10'000'000, .trimFraction = 0.9});
        QList<TrainingPair> written;
        for (int i = 0; i < 21; ++i) {
            written.append(pair("f", QByteArray::number(i).constData()));
            log->append(written.last());
        }
        log->waitForWrites();
        // The 21st line passes the cap of 20, and trimming goes down to 20 * 0.9 = 18, which drops
        // the oldest three.
        EXPECT_EQ(log->count(), 18);
        EXPECT_EQ(log->recent(QStringLiteral("f"), 100), written.mid(3));
    }
    {
        PairsFixture f;
        // Every pair below has this same length, so the byte cap is exactly ten lines: the
        // eleventh passes it and nine are kept.
        const qint64 oneLine = line(pair("f", "0123456789")).size();
        auto log = f.open({.maxLines = 50'000, .maxBytes = oneLine * 10, .trimFraction = 0.9});
        for (int i = 0; i < 11; ++i)
            log->append(pair("f", "0123456789"));
        log->waitForWrites();
        EXPECT_LE(f.file().size(), oneLine * 9);
        EXPECT_EQ(log->count(), 9);
    }
}

TEST(TrainingPair, PurgeRemovesQueuedWritesAndRevokedConsentStopsThem)
{
    PairsFixture f;
    auto log = f.open();
    log->append(pair("f", "on disk"));
    log->waitForWrites();
    {
        QueueHold hold;
        log->append(pair("f", "queued before the purge"));
        // The write is still waiting behind the hold, so the purge has to cancel it as well as
        // remove the file.
        log->purge();
        hold.open();
    }
    log->waitForWrites();
    EXPECT_FALSE(QFileInfo::exists(f.path));
    EXPECT_EQ(log->count(), 0);

    {
        QueueHold hold;
        log->append(pair("f", "accepted, then consent revoked"));
        // Consent was given when the pair was appended and is gone before the write can run, so it
        // has to be read again at write time.
        f.consent->store(AILearningConsentState::revoked);
        hold.open();
    }
    log->waitForWrites();
    EXPECT_FALSE(QFileInfo::exists(f.path));
    log->purge(); // nothing there: nothing happens
    log->waitForWrites();
    EXPECT_EQ(log->count(), 0);
}

} // namespace
} // namespace oryn
