/*
 * Checks learning review sessions as JSON records, then the store that keeps the whole list under
 * one defaults key. The builders use fixed values, so two calls with the same id give equal
 * sessions and can serve as the expected result. Store tests write through one store and read
 * through a new one on the same defaults, which shows what was really saved. One unreadable
 * session is held back and written out again, while a value that isn't a list is copied to a
 * second key when the next save replaces it.
 */
#include "AI/Learning/LearningLoopStore.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>

namespace oryn {
namespace {

// The 400 milliseconds are deliberate test data: an encoding that cut dates to whole seconds would
// make the round trip come back unequal.
const QDateTime kDate(QDate(2026, 3, 4), QTime(10, 20, 30, 400), Qt::UTC);

LearningPrompt prompt(const char* id, LearningPromptKind kind)
{
    return {QString::fromLatin1(id),
            QStringLiteral("p1"),
            QStringLiteral("Launch film"),
            QStringLiteral("What would you keep?"),
            kind,
            KnowledgeNoteKind::projectWin,
            false,
            kDate};
}

// The approval argument decides whether the JSON has an approvalRecordID at all; pass nullopt for
// a note without one.
DraftLearningNote note(const char* id, std::optional<QString> approval)
{
    return {QString::fromLatin1(id),  QStringLiteral("q1"),
            QStringLiteral("p1"),     KnowledgeNoteKind::projectLesson,
            QStringLiteral("Hooks"),  QStringLiteral("Open on the product."),
            {QStringLiteral("hook")}, std::move(approval),
            kDate.addSecs(60),        false};
}

// Holds one note without an approval and one with, so a single round trip covers both forms. Only
// the session's own id varies; its prompts and notes have the same ids in every session built
// here.
LearningReviewSession session(const char* id)
{
    return {QString::fromLatin1(id),
            QStringLiteral("p1"),
            QStringLiteral("Launch film"),
            {prompt("q1", LearningPromptKind::whatWorked), prompt("q2", LearningPromptKind::whatDidntWork)},
            {note("n1", std::nullopt), note("n2", QStringLiteral("approval-7"))},
            kDate,
            true};
}

TEST(LearningReviewSessionTest, KindsListTheirLabelsInOrder)
{
    // These labels are also the text stored in the JSON, so rewording one would make sessions
    // saved earlier unreadable.
    QStringList labels;
    for (LearningPromptKind kind : allCases<LearningPromptKind>())
        labels.append(rawValue(kind));
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("What Worked"), QStringLiteral("What Didn't Work"),
                           QStringLiteral("Client Feedback"), QStringLiteral("Technical Lesson"),
                           QStringLiteral("Creative Insight"), QStringLiteral("Workflow Improvement")}));
    QStringList notes;
    for (KnowledgeNoteKind kind : allCases<KnowledgeNoteKind>())
        notes.append(rawValue(kind));
    EXPECT_EQ(notes,
              (QStringList{QStringLiteral("Insight"), QStringLiteral("Research"), QStringLiteral("Client Feedback"),
                           QStringLiteral("Self Note"), QStringLiteral("Brand Rule"), QStringLiteral("Project Win"),
                           QStringLiteral("Project Lesson"), QStringLiteral("Custom")}));
}

TEST(LearningReviewSessionTest, RoundTripsInOrderAndOmitsAnAbsentApproval)
{
    const LearningReviewSession s = session("s1");
    const Json j = toJson(s);
    // An absent approval leaves the key out, and the second note shows it is written when there is
    // one.
    EXPECT_FALSE(j["draftNotes"][0].contains("approvalRecordID"));
    EXPECT_EQ(j["draftNotes"][1]["approvalRecordID"], "approval-7");
    EXPECT_EQ(j["prompts"][1]["promptKind"], "What Didn't Work");
    EXPECT_EQ(j["prompts"][0]["suggestedNoteKind"], "Project Win");
    LearningReviewSession back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, s);

    // Reading is more lenient than writing: a null is taken as no approval, although the encoder
    // omits the key.
    Json withNull = toJson(note("n3", std::nullopt));
    withNull["approvalRecordID"] = nullptr;
    DraftLearningNote n;
    ASSERT_TRUE(fromJson(withNull, n));
    EXPECT_FALSE(n.approvalRecordID);
}

TEST(LearningReviewSessionTest, AnyBadMemberFailsTheWholeRecord)
{
    // Each entry spoils one member of an otherwise valid session, at any depth. Labels must match
    // to the letter, so a curly apostrophe is refused where a straight one is stored, and the
    // number 1 doesn't pass for true.
    const std::pair<const char*, std::function<void(Json&)>> spoils[] = {
        {"kind differing in case", [](Json& x) { x["prompts"][0]["promptKind"] = "what worked"; }},
        {"kind as case name", [](Json& x) { x["prompts"][0]["promptKind"] = "whatWorked"; }},
        {"curly apostrophe", [](Json& x) { x["prompts"][1]["promptKind"] = "What Didn\u2019t Work"; }},
        {"unknown note kind", [](Json& x) { x["draftNotes"][0]["kind"] = "Idea"; }},
        {"prompt without createdAt", [](Json& x) { x["prompts"][0].erase("createdAt"); }},
        {"note without isDiscarded", [](Json& x) { x["draftNotes"][1].erase("isDiscarded"); }},
        {"tags as text", [](Json& x) { x["draftNotes"][0]["tags"] = "hook"; }},
        {"session date that is not a date", [](Json& x) { x["sessionDate"] = "today"; }},
        {"isComplete as number", [](Json& x) { x["isComplete"] = 1; }},
        {"null prompts", [](Json& x) { x["prompts"] = nullptr; }},
    };
    for (const auto& [name, spoil] : spoils) {
        Json j = toJson(session("s1"));
        spoil(j);
        // The id marks the target, so a refused read that had already begun to fill it in would
        // show.
        LearningReviewSession out = session("untouched");
        EXPECT_FALSE(fromJson(j, out)) << name;
        EXPECT_EQ(out.id, QStringLiteral("untouched")) << name;
    }
}

class LearningLoopStoreTest : public ::testing::Test {
protected:
    // Declared before the defaults, whose file lies in this directory. Members are destroyed in
    // reverse order, so the UserDefaults object goes before its directory does.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults =
        std::make_unique<UserDefaults>(dir->path() + QStringLiteral("/defaults.ini"));
    const QString key = PersistedKeys::learningReviewSessions().name;
};

TEST_F(LearningLoopStoreTest, SessionsAreSavedOnEveryChangeAndReadBack)
{
    LearningLoopStore store(defaults.get());
    EXPECT_TRUE(store.sessions().isEmpty());
    QSignalSpy changed(&store, &LearningLoopStore::sessionsChanged);
    store.setSessions({session("a"), session("b")});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(LearningLoopStore(defaults.get()).sessions(), store.sessions());
    // An empty list has to replace the two sessions already saved, not be taken as having nothing
    // to save.
    store.setSessions({});
    EXPECT_TRUE(LearningLoopStore(defaults.get()).sessions().isEmpty());
}

TEST_F(LearningLoopStoreTest, OneDamagedSessionIsKeptWhileTheOthersLoad)
{
    Json bad = toJson(session("bad"));
    bad["prompts"][0]["promptKind"] = "Lessons";
    // The damaged session stands between two good ones, so loading "b" shows that reading carries
    // on past it.
    const Json stored = Json::array({toJson(session("a")), bad, toJson(session("b"))});
    defaults->setData(key, *encodeJson(stored));

    LearningLoopStore store(defaults.get());
    ASSERT_EQ(store.sessions().size(), 2);
    EXPECT_EQ(store.sessions().at(1).id, QStringLiteral("b"));

    store.setSessions({session("c")});
    // The new list replaces "a" and "b" but not the session that couldn't be read. That one is
    // written first and unchanged, which makes two elements although the store itself holds only
    // "c".
    const Json after = *parseJson(*defaults->dataValue(key));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], bad);
    EXPECT_EQ(LearningLoopStore(defaults.get()).sessions(), store.sessions());
}

TEST_F(LearningLoopStoreTest, AStoredValueThatIsNoListIsBackedUpBeforeItIsReplaced)
{
    defaults->setData(key, "{\"sessions\":");
    LearningLoopStore store(defaults.get());
    EXPECT_TRUE(store.sessions().isEmpty());
    // Loading alone changes nothing in storage. The backup is made when a save is about to replace
    // the value.
    EXPECT_FALSE(defaults->contains(key + QStringLiteral(".unreadable")));
    store.setSessions({session("a")});
    EXPECT_EQ(defaults->dataValue(key + QStringLiteral(".unreadable")), QByteArray("{\"sessions\":"));
    EXPECT_EQ(LearningLoopStore(defaults.get()).sessions().size(), 1);
}

} // namespace
} // namespace oryn
