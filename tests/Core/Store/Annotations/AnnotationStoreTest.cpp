#include "Core/Store/Annotations/AnnotationStore.h"
#include "Platform/Foundation/UserDefaults.h"

#include "support/TempDefaults.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// One note as the older store wrote it: compact, keys in order, seconds since 2001.
const QByteArray kStored =
    R"([{"id":"A1","frameNumber":1800,"elements":[{"id":"E1","type":"Arrow","points":[[0.25,0.5],[0.75,0.5]],"color":{"r":1,"g":0,"b":0,"a":1},"lineWidth":2},{"id":"E2","type":"Text","points":[[0.1,0.2]],"color":{"r":1,"g":1,"b":1,"a":1},"lineWidth":3,"text":"Fix the sky"}],"label":"","authorInitials":"JD","createdAt":60,"resolved":false}])";

TEST(AnnotationStore, StoredFormIsReadAndWrittenByteForByte)
{
    test::TempDefaults defaults;
    defaults->setData(AnnotationStore::storageKey(), kStored);
    AnnotationStore store(defaults.defaults.get());
    ASSERT_EQ(store.annotations().size(), 1);
    const FrameAnnotation& a = store.annotations().first();
    EXPECT_EQ(a.frameNumber, 1800);
    EXPECT_EQ(a.createdAt, QDateTime(QDate(2001, 1, 1), QTime(0, 1), Qt::UTC));
    EXPECT_FALSE(a.projectID.has_value());
    ASSERT_EQ(a.elements.size(), 2);
    EXPECT_FALSE(a.elements.at(0).text.has_value());
    EXPECT_EQ(a.elements.at(1).text, u"Fix the sky"_s);
    EXPECT_EQ(a.elements.at(0).points.at(1), QPointF(0.75, 0.5));

    // A change rewrites the same form: resolving twice gives the original bytes back.
    store.resolveAnnotation(u"A1"_s);
    EXPECT_TRUE(store.annotations().first().resolved);
    EXPECT_TRUE(defaults->dataValue(AnnotationStore::storageKey())->contains(R"("resolved":true)"));
    store.resolveAnnotation(u"A1"_s);
    EXPECT_EQ(defaults->dataValue(AnnotationStore::storageKey()), kStored);
    store.resolveAnnotation(u"nobody"_s);
    EXPECT_EQ(defaults->dataValue(AnnotationStore::storageKey()), kStored);
}

TEST(AnnotationStore, StartsFromItsDefaultsAndLimitsTheWidth)
{
    test::TempDefaults defaults;
    AnnotationStore store(defaults.defaults.get());
    EXPECT_TRUE(store.annotations().isEmpty());
    EXPECT_EQ(store.selectedTool(), AnnotationElementType::arrow);
    EXPECT_EQ(store.selectedColor(), (CodableColor{1, 0, 0, 1}));
    EXPECT_EQ(store.lineWidth(), 2.0);
    EXPECT_EQ(store.currentFrameNumber(), 0);
    EXPECT_FALSE(store.showOnlyCurrentFrame());
    for (const auto& [asked, kept] : {std::pair{0.0, 1.0}, {9.0, 8.0}, {5.0, 5.0}, {NAN, 5.0}}) {
        store.setLineWidth(asked);
        EXPECT_EQ(store.lineWidth(), kept) << asked;
    }
}

TEST(AnnotationStore, OneUnreadableNoteIsSkippedAndKeptThroughSaves)
{
    struct Case {
        const char* name;
        QByteArray bad;
    };
    const QList<Case> cases{
        {"lower-case type",
         R"({"id":"B","frameNumber":3,"elements":[{"id":"x","type":"arrow","points":[],"color":{"r":1,"g":0,"b":0,"a":1},"lineWidth":2}],"label":"","authorInitials":"","createdAt":0,"resolved":false})"},
        {"fractional frame",
         R"({"id":"B","frameNumber":1.5,"elements":[],"label":"","authorInitials":"","createdAt":0,"resolved":false})"},
        {"missing key",
         R"({"id":"B","frameNumber":3,"elements":[],"authorInitials":"","createdAt":0,"resolved":false})"},
        {"colour without a",
         R"({"id":"B","frameNumber":3,"elements":[{"id":"x","type":"Line","points":[],"color":{"r":1,"g":0,"b":0},"lineWidth":2}],"label":"","authorInitials":"","createdAt":0,"resolved":false})"},
    };
    for (const Case& c : cases) {
        test::TempDefaults defaults;
        const QByteArray stored = "[" + kStored.mid(1, kStored.size() - 2) + "," + c.bad + "]";
        defaults->setData(AnnotationStore::storageKey(), stored);
        AnnotationStore store(defaults.defaults.get());
        ASSERT_EQ(store.annotations().size(), 1) << c.name;
        EXPECT_EQ(store.unreadableCount(), 1) << c.name;
        store.deleteAnnotation(u"A1"_s);
        EXPECT_TRUE(store.annotations().isEmpty());
        // The unreadable note is still stored, unchanged.
        const QByteArray after = defaults->dataValue(AnnotationStore::storageKey()).value_or(QByteArray());
        EXPECT_TRUE(after.contains(c.bad)) << c.name << ": " << after.toStdString();
    }
    // Stored data that is no list at all is kept aside before the first save.
    test::TempDefaults defaults;
    defaults->setData(AnnotationStore::storageKey(), "{\"not\": \"a list\"");
    AnnotationStore store(defaults.defaults.get());
    EXPECT_TRUE(store.annotations().isEmpty());
    store.addAnnotation(FrameAnnotation{.id = u"N"_s, .createdAt = QDateTime::currentDateTimeUtc()});
    EXPECT_EQ(defaults->dataValue(AnnotationStore::storageKey() + u".unreadable"_s),
              QByteArray("{\"not\": \"a list\""));
}

TEST(AnnotationStore, NotesBelongToTheirProjectAndTheFilterFollowsTheFrame)
{
    test::TempDefaults defaults;
    defaults->setData(AnnotationStore::storageKey(), kStored); // a note without a project
    AnnotationStore store(defaults.defaults.get());
    store.setProjectID(u"P1"_s);
    auto note = [](const QString& id, qint64 frame) {
        return FrameAnnotation{.id = id, .frameNumber = frame, .createdAt = QDateTime::currentDateTimeUtc()};
    };
    store.addAnnotation(note(u"mine"_s, 0));
    store.addAnnotation(note(u"twin"_s, 0));
    store.addAnnotation(note(u"twin"_s, 5));
    store.setProjectID(u"P2"_s);
    store.addAnnotation(note(u"theirs"_s, 0));
    auto ids = [](const QList<FrameAnnotation>& list) {
        QStringList out;
        for (const FrameAnnotation& a : list)
            out << a.id;
        return out;
    };
    EXPECT_EQ(ids(store.visibleAnnotations()), (QStringList{u"A1"_s, u"theirs"_s}));
    store.setProjectID(u"P1"_s);
    EXPECT_EQ(ids(store.visibleAnnotations()), (QStringList{u"A1"_s, u"mine"_s, u"twin"_s, u"twin"_s}));
    store.setShowOnlyCurrentFrame(true);
    EXPECT_EQ(ids(store.visibleAnnotations()), (QStringList{u"mine"_s, u"twin"_s}));
    store.setCurrentFrameNumber(1800);
    EXPECT_EQ(ids(store.visibleAnnotations()), (QStringList{u"A1"_s}));
    EXPECT_EQ(store.unresolvedCount(), 4);

    // Two notes sharing an id: resolving flips the first, deleting removes both.
    store.resolveAnnotation(u"twin"_s);
    EXPECT_EQ(store.unresolvedCount(), 3);
    store.deleteAnnotation(u"twin"_s);
    EXPECT_EQ(ids(store.annotations()), (QStringList{u"A1"_s, u"mine"_s, u"theirs"_s}));

    // A second store reads the projects back.
    AnnotationStore again(defaults.defaults.get());
    EXPECT_EQ(again.annotations().at(1).projectID, u"P1"_s);
    EXPECT_EQ(again.annotations().at(2).projectID, u"P2"_s);
}

TEST(AnnotationStore, RowTimecodes)
{
    struct Case {
        qint64 frame;
        double rate;
        const char* text;
    };
    for (const Case& c : {Case{1800, 29.97, "1:00:00"}, Case{45, 30, "0:01:15"}, Case{0, 30, "0:00:00"},
                          Case{75, 0.5, "1:15:00"}, Case{108000, 30, "60:00:00"}, Case{10, NAN, "0:00:10"}})
        EXPECT_EQ(AnnotationStore::frameTimecode(c.frame, c.rate), QString::fromLatin1(c.text)) << c.frame;
}

TEST(AnnotationStore, OversizedOrDeeplyNestedStoredDataIsKeptAsideUnread)
{
    test::TempDefaults defaults;
    const QByteArray huge = "[" + QByteArray(AnnotationStore::kStoredSizeCap + 10, ' ') + "]";
    defaults->setData(AnnotationStore::storageKey(), huge);
    {
        AnnotationStore store(defaults.defaults.get());
        EXPECT_TRUE(store.annotations().isEmpty());
    }
    EXPECT_EQ(defaults->dataValue(AnnotationStore::storageKey() + u".tooLarge"_s)->size(), huge.size());

    test::TempDefaults nested;
    const QByteArray deep = QByteArray(5000, '[') + QByteArray(5000, ']');
    nested->setData(AnnotationStore::storageKey(), deep);
    AnnotationStore store(nested.defaults.get());
    EXPECT_TRUE(store.annotations().isEmpty());
    store.addAnnotation(FrameAnnotation{.id = u"N"_s, .createdAt = QDateTime::currentDateTimeUtc()});
    EXPECT_EQ(nested->dataValue(AnnotationStore::storageKey() + u".unreadable"_s), deep);
}

} // namespace
} // namespace oryn
