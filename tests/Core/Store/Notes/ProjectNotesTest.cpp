#include "Core/Store/Notes/ProjectNotesStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JsonCodec.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

class ProjectNotes : public ::testing::Test {
protected:
    std::unique_ptr<ProjectNotesStore> open(const QString& package)
    {
        return std::make_unique<ProjectNotesStore>(
            package, [this] { return timecode; }, clock);
    }
    QString package() const { return dir->filePath(QStringLiteral("Film.orynproj")); }
    QString notesFile() const { return package() + QStringLiteral("/metadata/project-notes.json"); }
    void add(ProjectNotesStore& store, const QString& title, NoteTag tag = NoteTag::idea, const QString& body = {})
    {
        store.newNoteTitle = title;
        store.newNoteBody = body;
        store.newNoteTag = tag;
        store.addNote();
    }
    QStringList titles(const QList<ProjectNote>& notes) const
    {
        QStringList out;
        for (const ProjectNote& n : notes)
            out << n.title;
        return out;
    }

    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    FakeScheduler clock;
    QString timecode = QStringLiteral("00:00:01:05");
};

TEST_F(ProjectNotes, AddingRecordsThePlayheadAndKeepsTheNotesWithTheProject)
{
    ASSERT_TRUE(QDir().mkpath(package()));
    {
        auto store = open(package());
        add(*store, QStringLiteral("   \t"));
        EXPECT_TRUE(store->notes().isEmpty()) << "a blank title adds nothing";
        EXPECT_TRUE(store->status().isEmpty());
        store->showAddNote = true;
        add(*store, QStringLiteral("  Trim the intro "), NoteTag::todo, QStringLiteral("two\nlines"));
        ASSERT_EQ(store->notes().size(), 1);
        const ProjectNote& note = store->notes().first();
        EXPECT_EQ(note.title, QStringLiteral("  Trim the intro ")) << "stored as typed";
        EXPECT_EQ(note.timecode, QStringLiteral("00:00:01:05"));
        EXPECT_EQ(note.id, note.id.toUpper());
        EXPECT_EQ(note.id.size(), 36);
        EXPECT_FALSE(store->showAddNote);
        EXPECT_TRUE(store->newNoteTitle.isEmpty());
        EXPECT_EQ(store->newNoteTag, NoteTag::todo) << "the next note starts with the tag last used";
        EXPECT_EQ(store->status(), QStringLiteral("Note added"));
        timecode = QStringLiteral("00:00:09:00");
        add(*store, QStringLiteral("Client liked the grade"), NoteTag::feedback);
        store->togglePin(store->notes().last().id);
    }
    EXPECT_TRUE(QFile::exists(notesFile()));
    auto reopened = open(package());
    ASSERT_EQ(reopened->notes().size(), 2) << "notes survive closing the sheet";
    EXPECT_EQ(reopened->notes()[0].title, QStringLiteral("Client liked the grade"));
    EXPECT_TRUE(reopened->notes()[1].isPinned);
    EXPECT_EQ(reopened->notes()[1].body, QStringLiteral("two\nlines"));
}

TEST_F(ProjectNotes, FiltersCombineAndPinnedNotesComeFirst)
{
    auto store = open(QString());
    for (const char* t : {"U3", "P2", "U2", "P1", "U1"})
        add(*store, QString::fromLatin1(t), t[0] == 'P' ? NoteTag::bug : NoteTag::idea,
            QStringLiteral("body of ") + QString::fromLatin1(t));
    for (const ProjectNote& n : store->notes())
        if (n.title.startsWith(u'P'))
            store->togglePin(n.id);
    EXPECT_EQ(titles(store->filteredNotes()), (QStringList{"P1", "P2", "U1", "U2", "U3"}));

    store->searchQuery = QStringLiteral("BODY OF u");
    EXPECT_EQ(titles(store->filteredNotes()), (QStringList{"U1", "U2", "U3"})) << "case-insensitive, body searched";
    store->searchQuery = QStringLiteral("Bug");
    EXPECT_TRUE(store->filteredNotes().isEmpty()) << "the tag is not searched";
    store->searchQuery = QStringLiteral("P");
    store->filterTag = NoteTag::bug;
    store->showPinnedOnly = true;
    EXPECT_EQ(titles(store->filteredNotes()), (QStringList{"P1", "P2"}));
    store->filterTag = NoteTag::todo;
    EXPECT_TRUE(store->filteredNotes().isEmpty());

    store->filterTag = NoteTag::bug;
    store->searchQuery.clear();
    store->showPinnedOnly = false;
    EXPECT_EQ(store->exportNotes(), QStringLiteral("[Bug] P1\nbody of P1\n\n---\n\n[Bug] P2\nbody of P2"));
    EXPECT_EQ(store->status(), QStringLiteral("Copied 2 notes to clipboard"));
    store->filterTag = NoteTag::approved;
    EXPECT_EQ(store->exportNotes(), QString());
    EXPECT_EQ(store->status(), QStringLiteral("Copied 0 notes to clipboard"));
}

TEST_F(ProjectNotes, DeletePinAndEditFollowTheirRules)
{
    ASSERT_TRUE(QDir().mkpath(package()));
    auto store = open(package());
    add(*store, QStringLiteral("Keep"));
    add(*store, QStringLiteral("Drop"));
    const QString drop = store->notes().first().id;
    store->selectedNoteId = drop;
    store->deleteNote(drop);
    EXPECT_FALSE(store->selectedNoteId) << "deleting the open note clears the selection";
    store->deleteNote(QStringLiteral("nobody"));
    EXPECT_EQ(store->status(), QStringLiteral("Note deleted"));
    EXPECT_EQ(store->notes().size(), 1);
    store->togglePin(QStringLiteral("nobody"));
    EXPECT_EQ(store->status(), QStringLiteral("Note deleted")) << "pinning nothing says nothing";

    store->selectedNoteId = store->notes().first().id;
    store->editSelected(QStringLiteral("Keep this"), QStringLiteral("edited body"));
    EXPECT_EQ(store->selectedNote()->title, QStringLiteral("Keep this"));
    EXPECT_EQ(open(package())->notes().first().title, QStringLiteral("Keep")) << "typing writes once it pauses";
    clock.advance(ProjectNotesStore::kEditSaveDelayMs);
    EXPECT_EQ(open(package())->notes().first().title, QStringLiteral("Keep this"));

    store->editSelected(QString(ProjectNotesStore::kMaxTitleLength + 1, u'x'), QString());
    EXPECT_EQ(store->selectedNote()->title, QStringLiteral("Keep this")) << "too long a title is refused";
    EXPECT_FALSE(store->status().isEmpty());
    store->newNoteTitle = QStringLiteral("Big");
    store->newNoteBody = QString(ProjectNotesStore::kMaxBodyBytes + 1, u'a');
    store->addNote();
    EXPECT_EQ(store->notes().size(), 1) << "too long a text is refused";
}

TEST_F(ProjectNotes, ANoteThatDoesNotReadIsKeptAndWrittenBack)
{
    ASSERT_TRUE(QDir().mkpath(package() + QStringLiteral("/metadata")));
    QFile file(notesFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"([{"id": "A", "title": "Good", "body": "", "tag": "Idea", "isPinned": false, "createdAt": 0,
                    "timecode": ""},
                   {"id": "B", "title": "Bad tag", "body": "", "tag": "idea", "isPinned": false, "createdAt": 0,
                    "timecode": ""},
                   {"id": "C", "title": "No timecode", "body": "", "tag": "Bug", "isPinned": true, "createdAt": 0}])");
    file.close();
    {
        auto store = open(package());
        ASSERT_EQ(store->notes().size(), 1);
        EXPECT_EQ(store->notes().first().title, QStringLiteral("Good"));
        add(*store, QStringLiteral("New"));
    }
    QFile back(notesFile());
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    const Json saved = parseJson(back.readAll()).value();
    EXPECT_EQ(saved.value("formatVersion", -1), 1) << "saved in the current form, its version beside the notes";
    const Json written = saved.value("document", Json());
    ASSERT_EQ(written.size(), 4u) << "two readable notes and the two kept as they were";
    EXPECT_EQ(written[2]["tag"], "idea");
    EXPECT_FALSE(written[3].contains("timecode"));

    // A file that is no list of notes is set beside, not overwritten.
    QFile odd(notesFile());
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.write(R"({"notes": "elsewhere"})");
    odd.close();
    auto store = open(package());
    EXPECT_TRUE(store->notes().isEmpty());
    EXPECT_FALSE(store->problems().isEmpty());
    EXPECT_TRUE(QFile::exists(package() + QStringLiteral("/metadata/project-notes-unreadable.json")));
}

} // namespace
} // namespace oryn
