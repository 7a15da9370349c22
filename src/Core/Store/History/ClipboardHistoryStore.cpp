/*
 * Builds clipboard entries from clips, keeps them in memory with the newest first, and puts an
 * entry's payload back on clips. A copy is made by attributesOf or gradeOf and handed to record,
 * which drops its older twin and trims the list. filteredEntries derives the shown list from
 * m_entries, the type filter and the search text without changing any of them. paste stands apart
 * from this state: it edits a copy of the editor's current timeline and hands the editor both
 * versions as one undo command.
 */
#include "Core/Store/History/ClipboardHistoryStore.h"

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

QString effectsText(const QList<Effect>& effects)
{
    return CountText::of(effects.size(), u"effect");
}

// Fills what both kinds of copy share and leaves payload and summary to the caller. The source is
// kept as the clip's name, which samePayload compares, so a copy from a renamed clip counts as a
// new one.
ClipboardEntry baseEntry(const Clip& clip, ClipboardEntryType type, const QString& title)
{
    ClipboardEntry entry;
    entry.id = newUuidString();
    entry.type = type;
    entry.title = title;
    entry.sourceClip = clip.name;
    entry.copiedAt = QDateTime::currentDateTimeUtc();
    return entry;
}

} // namespace

ClipboardHistoryStore::ClipboardHistoryStore(QObject* parent)
    : QObject(parent)
{
}

ClipboardHistoryStore& ClipboardHistoryStore::of(EditorStore& store)
{
    // Looking among the direct children first is what keeps one store per editor store. The parent
    // owns the new one and deletes it, so the raw new needs no matching delete.
    if (auto* existing = store.findChild<ClipboardHistoryStore*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ClipboardHistoryStore(&store);
}

ClipboardEntry ClipboardHistoryStore::attributesOf(const Clip& clip)
{
    ClipboardEntry entry = baseEntry(clip, ClipboardEntryType::attributes, QStringLiteral("Attributes"));
    entry.effects = clip.details().effects;
    entry.audio = clip.details().audio;
    entry.speed = clip.details().speed;
    // A volume of 0.8 reads "volume 80%" and a speed of 1.2345 reads "speed 1.23×"; a clip without
    // a speed gets no speed part.
    QStringList parts = {effectsText(entry.effects),
                         QStringLiteral("volume %1%").arg(std::lround(entry.audio->volume * 100))};
    if (entry.speed)
        parts << QStringLiteral("speed %1×").arg(*entry.speed, 0, 'g', 3);
    entry.summary = parts.join(QStringLiteral(" · "));
    return entry;
}

ClipboardEntry ClipboardHistoryStore::gradeOf(const Clip& clip, const Effect& effect)
{
    ClipboardEntry entry = baseEntry(clip, ClipboardEntryType::colorGrade, QStringLiteral("Color Grade"));
    entry.effects = {effect};
    QStringList parts;
    // Zero and non-numeric values are passed over. A grade with six non-zero numbers shows the
    // first four in the parameters' own order.
    for (auto it = effect.parameters.begin(); it != effect.parameters.end(); ++it) {
        if (const double* number = it.value().asDouble(); number && *number != 0)
            parts << QStringLiteral("%1 %2").arg(it.key()).arg(*number, 0, 'g', 3);
        if (parts.size() == 4)
            break;
    }
    entry.summary = parts.isEmpty() ? QStringLiteral("Neutral grade") : parts.join(QStringLiteral(", "));
    return entry;
}

void ClipboardHistoryStore::record(ClipboardEntry entry)
{
    // The twin goes before the new entry is added, because samePayload would match the new entry
    // as well. A pinned twin stays, so the same copy can be listed once pinned and once not.
    m_entries.removeIf([&](const ClipboardEntry& e) { return !e.isPinned && e.samePayload(entry); });
    m_entries.prepend(std::move(entry));
    qsizetype unpinned = std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return !e.isPinned; });
    // Walking from the oldest end keeps the remaining indices valid after a removal. With 51
    // unpinned entries the last unpinned one goes, and pinned entries behind it stay.
    for (qsizetype i = m_entries.size() - 1; i >= 0 && unpinned > kMaxHistory; --i) {
        if (!m_entries[i].isPinned) {
            m_entries.removeAt(i);
            --unpinned;
        }
    }
    Q_EMIT changed();
}

void ClipboardHistoryStore::setFilterType(std::optional<ClipboardEntryType> type)
{
    if (m_filterType == type)
        return;
    m_filterType = type;
    Q_EMIT changed();
}

void ClipboardHistoryStore::setSearchText(const QString& text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    Q_EMIT changed();
}

QList<ClipboardEntry> ClipboardHistoryStore::filteredEntries() const
{
    QList<ClipboardEntry> out;
    for (const ClipboardEntry& e : m_entries) {
        if (m_filterType && e.type != *m_filterType)
            continue;
        if (!m_searchText.isEmpty() && !e.title.contains(m_searchText, Qt::CaseInsensitive)
            && !e.sourceClip.contains(m_searchText, Qt::CaseInsensitive)
            && !e.summary.contains(m_searchText, Qt::CaseInsensitive))
            continue;
        out.append(e);
    }
    // The sort has to be stable: it keeps newest first within the pinned and within the unpinned
    // entries.
    std::stable_sort(out.begin(), out.end(),
                     [](const ClipboardEntry& a, const ClipboardEntry& b) { return a.isPinned && !b.isPinned; });
    return out;
}

void ClipboardHistoryStore::pin(const QString& id)
{
    for (ClipboardEntry& e : m_entries) {
        if (e.id == id) {
            e.isPinned = !e.isPinned;
            Q_EMIT changed();
            return;
        }
    }
}

void ClipboardHistoryStore::remove(const QString& id)
{
    const auto first = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.id == id; });
    if (first == m_entries.end() || first->isPinned)
        return;
    m_entries.removeIf([&](const ClipboardEntry& e) { return e.id == id; });
    Q_EMIT changed();
}

void ClipboardHistoryStore::clearAll()
{
    if (m_entries.removeIf([](const ClipboardEntry& e) { return !e.isPinned; }) > 0)
        Q_EMIT changed();
}

qsizetype ClipboardHistoryStore::paste(EditorStore& store, const ClipboardEntry& entry, const QList<QString>& targets)
{
    const auto before = store.currentTimeline();
    if (!before)
        return 0;
    Timeline after = *before;
    qsizetype pasted = 0;
    for (auto* list : {&after.primaryStoryline, &after.connectedClips}) {
        for (Clip& clip : *list) {
            if (!targets.contains(clip.id))
                continue;
            ClipDetails& details = clip.editDetails();
            if (entry.type == ClipboardEntryType::colorGrade && !entry.effects.isEmpty()) {
                // The grade takes the place of the clip's own grade, else it is added.
                Effect grade = entry.effects.first();
                // A fresh id for each target clip, so that pasted effects share no id with the
                // source or with each other.
                grade.id = newUuidString();
                const auto own = std::find_if(details.effects.begin(), details.effects.end(),
                                              [](const Effect& e) { return e.type == EffectTypeName::colorGrade; });
                if (own != details.effects.end())
                    *own = grade;
                else
                    details.effects.append(grade);
            } else {
                // The payload's effects replace the clip's whole list, while audio and speed
                // change only when the entry holds them.
                details.effects.clear();
                for (Effect effect : entry.effects) {
                    effect.id = newUuidString();
                    details.effects.append(effect);
                }
                if (entry.audio)
                    details.audio = *entry.audio;
                if (entry.speed)
                    details.speed = entry.speed;
            }
            ++pasted;
        }
    }
    // No target on the timeline, or a result equal to the old one, must not leave an empty undo
    // step.
    if (pasted == 0 || after == *before)
        return 0;
    store.execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Paste %1").arg(rawValue(entry.type)),
                                                                  *before, after, false));
    return pasted;
}

} // namespace oryn
