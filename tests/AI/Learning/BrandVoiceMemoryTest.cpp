/*
 * Runs a brand voice memory against a UserDefaults file in a temporary folder. A test fills the
 * storage through addDocument or by writing the stored JSON itself, then sends edits through
 * updateDocument, which gives back either a change entry or an error. An accepted edit touches two
 * stored lists, the documents and the change log. What was really saved is seen by building a
 * second memory on the same defaults or by parsing the stored bytes.
 */
#include "AI/Learning/BrandVoiceMemory.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <limits>

namespace oryn {
namespace {

const QDateTime kMay(QDate(2026, 5, 20), QTime(8, 30), Qt::UTC);

BrandVoiceDocument document(const char* id)
{
    BrandVoiceDocument d;
    d.id = QString::fromLatin1(id);
    d.creatorID = QStringLiteral("creator");
    d.preferredTone = QStringLiteral("warm");
    d.doRules = {QStringLiteral("Open with a question"), QStringLiteral("Keep it short")};
    d.updatedAt = kMay;
    d.version = 1;
    return d;
}

// The folder is declared before the defaults because the file path is built from it. Members are
// destroyed in reverse order, so the defaults object is gone before its folder is removed.
class BrandVoiceMemoryTest : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults =
        std::make_unique<UserDefaults>(dir->path() + QStringLiteral("/defaults.ini"));
    const QString docsKey = PersistedKeys::brandVoiceDocuments().name;
    const QString changeKey = PersistedKeys::brandVoiceChangeLog().name;
};

TEST_F(BrandVoiceMemoryTest, AddingTakesNewIdsOnly)
{
    BrandVoiceMemory memory(defaults.get());
    struct Case {
        const char* id;
        bool added;
    };
    // The second "a" and the empty id are turned down, which leaves two documents out of four
    // attempts.
    for (const Case c : {Case{"a", true}, Case{"b", true}, Case{"a", false}, Case{"", false}})
        EXPECT_EQ(memory.addDocument(document(c.id)), c.added) << c.id;
    EXPECT_EQ(memory.documents().size(), 2);
    // A new memory on the same defaults sees both documents, so adding saves at once, with no
    // separate save call.
    EXPECT_EQ(BrandVoiceMemory(defaults.get()).documents(), memory.documents());
}

TEST_F(BrandVoiceMemoryTest, AnApprovedUpdateLogsWhatChangedAndRaisesTheVersion)
{
    BrandVoiceMemory memory(defaults.get());
    memory.addDocument(document("a"));
    // The spy starts after addDocument, so it counts only signals from the update: one, although
    // two fields change.
    QSignalSpy logged(&memory, &BrandVoiceMemory::changeLogChanged);

    BrandVoiceDocument edited = document("a");
    edited.doRules = {QStringLiteral("Keep it short"), QStringLiteral("Open with a question")}; // order matters
    edited.keyMessage = QStringLiteral("Make it yours");
    edited.version = 99; // bookkeeping is the memory's own
    const QDateTime later = kMay.addDays(1);
    const auto change = memory.updateDocument(edited, QStringLiteral("approval-1"), later);
    ASSERT_TRUE(change) << description(change.error()).toStdString();
    // The version went from 1 to 99 in the edit, yet it is not listed as a changed field. The
    // stored version becomes 2, counted from the stored 1.
    EXPECT_EQ(change->changedFields, (QList<QString>{QStringLiteral("doRules"), QStringLiteral("keyMessage")}));
    EXPECT_EQ(change->approvalRecordID, QStringLiteral("approval-1"));
    EXPECT_EQ(change->requestedAt, later);
    // The snapshot is the whole document as JSON from before the edit, with version 1 and the old
    // rule order, so the earlier state can be rebuilt from the log entry alone.
    EXPECT_EQ(decodeValue<BrandVoiceDocument>(change->previousSnapshot.toUtf8()).value(), document("a"));
    EXPECT_EQ(memory.documents().first().version, 2);
    EXPECT_EQ(memory.documents().first().updatedAt, later);
    EXPECT_EQ(logged.count(), 1);

    BrandVoiceMemory reloaded(defaults.get());
    EXPECT_EQ(reloaded.documents(), memory.documents());
    ASSERT_EQ(reloaded.changeLog().size(), 1);
    EXPECT_EQ(reloaded.changeLog().first().changedFields, change->changedFields);
    EXPECT_EQ(reloaded.changeLog().first().previousSnapshot, change->previousSnapshot);
}

TEST_F(BrandVoiceMemoryTest, UpdatesWithoutApprovalOrChangeAreRefused)
{
    BrandVoiceMemory memory(defaults.get());
    memory.addDocument(document("a"));
    BrandVoiceDocument changed = document("a");
    changed.hookStyle = QStringLiteral("cold open");
    struct Case {
        const char* name;
        BrandVoiceDocument doc;
        const char* approval;
        BrandVoiceUpdateError error;
    };
    // Each row has a single reason to fail. The two approval rows carry a real edit, and the last
    // row has an approval but no edit. Two spaces count as no approval.
    const Case cases[] = {
        {"unknown document", document("zzz"), "approval", BrandVoiceUpdateError::unknownDocument},
        {"no approval", changed, "", BrandVoiceUpdateError::missingApproval},
        {"blank approval", changed, "  ", BrandVoiceUpdateError::missingApproval},
        {"nothing changed", document("a"), "approval", BrandVoiceUpdateError::nothingChanged},
    };
    for (const Case& c : cases) {
        const auto result = memory.updateDocument(c.doc, QString::fromLatin1(c.approval), kMay);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error(), c.error) << c.name;
        EXPECT_FALSE(description(c.error).isEmpty());
    }
    // A refusal leaves no trace: after four failed calls the log is empty and the document still
    // has version 1.
    EXPECT_TRUE(memory.changeLog().isEmpty());
    EXPECT_EQ(memory.documents().first(), document("a"));
}

TEST_F(BrandVoiceMemoryTest, TheLargestStoredVersionStaysInsteadOfOverflowing)
{
    BrandVoiceDocument top = document("a");
    top.version = std::numeric_limits<qint64>::max();
    // The document is put into storage before the memory is built, so the memory starts out with
    // the highest version a qint64 can hold.
    defaults->setData(docsKey, *encodeValue(QList<BrandVoiceDocument>{top}));
    BrandVoiceMemory memory(defaults.get());
    BrandVoiceDocument edited = top;
    edited.preferredTone = QStringLiteral("dry");
    ASSERT_TRUE(memory.updateDocument(edited, QStringLiteral("ok"), kMay));
    // Adding 1 to this value would be signed overflow, which is undefined in C++. The update still
    // succeeds, and the version stays where it is.
    EXPECT_EQ(memory.documents().first().version, std::numeric_limits<qint64>::max());
}

TEST_F(BrandVoiceMemoryTest, DamagedEntriesAreKeptAndTheRestLoads)
{
    Json scopeAsCase = toJson(document("bad"));
    scopeAsCase["projectScope"] = "global";
    // The damaged document comes second here, while the damaged change comes first in its list, so
    // loading has to get past a bad entry in either place.
    const Json docs = Json::array({toJson(document("a")), scopeAsCase});
    BrandVoiceChange change{
        QStringLiteral("c1"),      QStringLiteral("a"), {QStringLiteral("hookStyle")}, QStringLiteral("{}"), kMay,
        QStringLiteral("approval")};
    Json noApproval = toJson(change);
    noApproval.erase("approvalRecordID");
    defaults->setData(docsKey, *encodeJson(docs));
    defaults->setData(changeKey, *encodeJson(Json::array({noApproval, toJson(change)})));

    BrandVoiceMemory memory(defaults.get());
    ASSERT_EQ(memory.documents().size(), 1);
    ASSERT_EQ(memory.changeLog().size(), 1);
    EXPECT_EQ(memory.changeLog().first().id, QStringLiteral("c1"));

    BrandVoiceDocument edited = document("a");
    edited.ctaStyle = QStringLiteral("soft");
    // An update writes both lists again. This is the moment when entries the memory could not read
    // would be lost if it saved only what it had loaded.
    ASSERT_TRUE(memory.updateDocument(edited, QStringLiteral("approval-2"), kMay));
    const Json storedDocs = *parseJson(*defaults->dataValue(docsKey));
    const Json storedChanges = *parseJson(*defaults->dataValue(changeKey));
    EXPECT_EQ(storedDocs.size(), 2u);
    // The damaged document was stored second and is now first: unreadable entries are written
    // ahead of the readable ones, unchanged. The log holds three entries: the damaged one, c1 and
    // the new change.
    EXPECT_EQ(storedDocs[0], scopeAsCase);
    EXPECT_EQ(storedChanges.size(), 3u);
    EXPECT_EQ(storedChanges[0], noApproval);
}

} // namespace
} // namespace oryn
