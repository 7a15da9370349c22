/*
 * Keeps the project's notes in memory and mirrors them to one JSON document in the package. The
 * constructor loads that document and sorts its entries into readable notes and raw leftovers;
 * persist() later writes both back as one list. Adding, deleting and pinning save before they
 * signal the change, while text edits go through a delayed save that flush() can bring forward.
 * The public filter, selection and form fields are plain state that the methods read when called,
 * so setting one emits no signal.
 */
#include "Core/Store/Notes/ProjectNotesStore.h"

#include "Core/Store/History/ProjectSidecarStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcProjectNotes, "ProjectNotes")

namespace oryn {

namespace {

/// Spaces and tabs at both ends; line breaks stay.
QString trimmedOfSpaces(const QString& text)
{
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    // The two indexes close in from both ends and one copy is made at the end. A text of blanks
    // alone ends with start equal to end and gives an empty string.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// Gives the refusal to show, or nothing when both texts fit. The limits count differently: the
// title in UTF-16 units, the body in UTF-8 bytes, so "é" is one towards the title's limit and two
// towards the body's.
std::optional<QString> tooLong(const QString& title, const QString& body)
{
    if (title.size() > ProjectNotesStore::kMaxTitleLength)
        return QStringLiteral("A note's title can be at most %1.")
            .arg(CountText::of(ProjectNotesStore::kMaxTitleLength, u"character"));
    if (body.toUtf8().size() > ProjectNotesStore::kMaxBodyBytes)
        return QStringLiteral("A note's text can be at most 1 MB.");
    return std::nullopt;
}

} // namespace

ProjectNotesStore::ProjectNotesStore(QString packagePath, std::function<QString()> playheadTimecode,
                                     Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_playheadTimecode(std::move(playheadTimecode))
    , m_scheduler(scheduler)
{
    // Without a path m_sidecar stays null, which persist() takes as nothing to write.
    if (packagePath.isEmpty())
        return;
    m_sidecar = std::make_unique<ProjectSidecarStore>(std::move(packagePath));
    const QString name = QString::fromLatin1(kDocumentName);
    const std::optional<Json> document = m_sidecar->loadOnly(name);
    m_problems = m_sidecar->problems();
    if (!document)
        return;
    if (!document->is_array()) {
        // Kept beside under its own name, so the next write cannot lose it.
        m_problems << QStringLiteral("Could not read “%1”: not a list of notes").arg(name);
        (void)m_sidecar->setAside(name, QStringLiteral("project-notes-unreadable.json"), *document);
        for (const QString& problem : std::as_const(m_problems))
            qCWarning(lcProjectNotes).noquote() << problem;
        return;
    }
    // One bad entry does not cost the others. Its raw JSON is held apart, and since persist()
    // appends such entries after the notes, it moves to the end of the list at the next write.
    for (const Json& entry : *document) {
        ProjectNote note;
        if (const JsonStatus read = fromJson(entry, note); read)
            m_notes.append(std::move(note));
        else {
            qCWarning(lcProjectNotes).noquote()
                << "A stored note could not be read and is kept as it is:" << read.error().message();
            m_unreadable.append(entry);
        }
    }
    for (const QString& problem : std::as_const(m_problems))
        qCWarning(lcProjectNotes).noquote() << problem;
}

ProjectNotesStore::~ProjectNotesStore()
{
    // The delayed save is tied to this object, so an edit from the last 500 ms would be lost
    // without this.
    flush();
}

QList<ProjectNote> ProjectNotesStore::filteredNotes() const
{
    QList<ProjectNote> shown;
    for (const ProjectNote& note : m_notes) {
        if (showPinnedOnly && !note.isPinned)
            continue;
        if (filterTag && note.tag != *filterTag)
            continue;
        if (!searchQuery.isEmpty() && !note.title.contains(searchQuery, Qt::CaseInsensitive)
            && !note.body.contains(searchQuery, Qt::CaseInsensitive))
            continue;
        shown.append(note);
    }
    // The sort must be stable to keep stored order within each group: A, B (pinned), C, D (pinned)
    // becomes B, D, A, C.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const ProjectNote& a, const ProjectNote& b) { return a.isPinned && !b.isPinned; });
    return shown;
}

// Returns a copy, so changing it does not change the store; edits go through editSelected().
std::optional<ProjectNote> ProjectNotesStore::selectedNote() const
{
    if (!selectedNoteId)
        return std::nullopt;
    for (const ProjectNote& note : m_notes)
        if (note.id == *selectedNoteId)
            return note;
    return std::nullopt;
}

void ProjectNotesStore::addNote()
{
    // Trimming serves this test only; the title is stored as typed, outer blanks included.
    if (trimmedOfSpaces(newNoteTitle).isEmpty())
        return;
    // A refusal leaves the form's texts and showAddNote as they are, so the user can shorten the
    // note and try again.
    if (const auto refusal = tooLong(newNoteTitle, newNoteBody)) {
        m_status = *refusal;
        Q_EMIT changed();
        return;
    }
    ProjectNote note;
    note.id = newUuidString().toUpper();
    note.title = newNoteTitle;
    note.body = newNoteBody;
    note.tag = newNoteTag;
    note.createdAt = QDateTime::currentDateTimeUtc();
    note.timecode = m_playheadTimecode ? m_playheadTimecode() : QString();
    m_notes.prepend(std::move(note));
    newNoteTitle.clear();
    newNoteBody.clear();
    showAddNote = false;
    m_status = QStringLiteral("Note added");
    // Saving comes after the status is set, so that a failed write can replace "Note added" with
    // its own message, and before the signal, so that listeners read the final status.
    persist();
    Q_EMIT changed();
}

void ProjectNotesStore::deleteNote(const QString& id)
{
    const auto removed = m_notes.removeIf([&](const ProjectNote& note) { return note.id == id; });
    // An unset selection never equals an id, so no separate check is needed.
    if (selectedNoteId == id)
        selectedNoteId.reset();
    m_status = QStringLiteral("Note deleted");
    if (removed > 0)
        persist();
    Q_EMIT changed();
}

void ProjectNotesStore::togglePin(const QString& id)
{
    const auto it =
        std::find_if(m_notes.begin(), m_notes.end(), [&](const ProjectNote& note) { return note.id == id; });
    if (it == m_notes.end())
        return;
    it->isPinned = !it->isPinned;
    // This writes the whole list, so a text edit still waiting for its delay goes out as well; its
    // timer stays set and writes again later.
    persist();
    Q_EMIT changed();
}

void ProjectNotesStore::editSelected(const QString& title, const QString& body)
{
    if (!selectedNoteId)
        return;
    const auto it = std::find_if(m_notes.begin(), m_notes.end(),
                                 [&](const ProjectNote& note) { return note.id == *selectedNoteId; });
    // Unchanged texts stop here and neither restart the delay nor signal a change.
    if (it == m_notes.end() || (it->title == title && it->body == body))
        return;
    if (const auto refusal = tooLong(title, body)) {
        m_status = *refusal;
        Q_EMIT changed();
        return;
    }
    it->title = title;
    it->body = body;
    // Typing writes once it pauses, not on every key.
    if (m_pendingSave)
        m_scheduler.cancel(m_pendingSave);
    // Each edit restarts the delay: changes at 0, 200 and 400 ms lead to one write at about 900
    // ms. The handle is zeroed first when the timer fires, because 0 is what flush() and the next
    // edit read as nothing pending.
    m_pendingSave = scheduleFor(m_scheduler, kEditSaveDelayMs, this, [this] {
        m_pendingSave = 0;
        persist();
    });
    Q_EMIT changed();
}

QString ProjectNotesStore::exportNotes()
{
    // Only the notes that pass the current filters are exported, in display order with pinned ones
    // first.
    const QList<ProjectNote> shown = filteredNotes();
    QStringList blocks;
    for (const ProjectNote& note : shown)
        blocks << u'[' + rawValue(note.tag) + QStringLiteral("] ") + note.title + u'\n' + note.body;
    m_status = QStringLiteral("Copied ") + CountText::of(shown.size(), u"note") + QStringLiteral(" to clipboard");
    qCDebug(lcProjectNotes) << "Copied notes to clipboard (" << shown.size() << "notes)";
    Q_EMIT changed();
    return blocks.join(QStringLiteral("\n\n---\n\n"));
}

void ProjectNotesStore::flush()
{
    if (!m_pendingSave)
        return;
    m_scheduler.cancel(m_pendingSave);
    m_pendingSave = 0;
    persist();
}

// Rewrites the complete document every time. A failed save changes only the status; the notes stay
// in memory and go out again with the next write.
void ProjectNotesStore::persist()
{
    if (!m_sidecar)
        return;
    Json list = Json::array();
    for (const ProjectNote& note : std::as_const(m_notes))
        list.push_back(toJson(note));
    for (const Json& kept : std::as_const(m_unreadable))
        list.push_back(kept);
    m_sidecar->setDocument(QString::fromLatin1(kDocumentName), list);
    if (const auto saved = m_sidecar->save(); !saved) {
        m_status = QStringLiteral("Notes not saved: ") + saved.error();
        qCWarning(lcProjectNotes).noquote() << m_status;
    }
}

} // namespace oryn
