/*
 * Keeps the music cue list and writes it out as CSV. Changes to cues go through a persisted list
 * whose change signal is forwarded as the store's own, while the state of the add/edit form sits
 * in two members that are not saved. A form session runs from beginEditing to saveCue, which
 * closes the form again. Filling from a timeline gathers the music clips, sorts them by start and
 * appends those not yet listed in a single save.
 */
#include "Export/MusicCueSheetStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/SpreadsheetCell.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/PersistedList.h"

#include <QLoggingCategory>
#include <QUuid>

#include <algorithm>

namespace oryn {
namespace {

Q_LOGGING_CATEGORY(lcMusicCueSheet, "oryn.musicCueSheet")

QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\r'))
        && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair goes on, or the outer pair would be doubled
    // too: the text a "b", c becomes "a ""b"", c".
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

MusicCueSheetStore::MusicCueSheetStore(UserDefaults& defaults, QObject* parent)
    : QObject(parent)
    , m_list(std::make_unique<PersistedList<MusicCue>>(defaults, PersistedKeys::musicCueSheet(), lcMusicCueSheet()))
{
    connect(m_list.get(), &PersistedStore::changed, this, &MusicCueSheetStore::changed);
}

// Defined here and not in the header, because the unique_ptr needs the full PersistedList type to
// delete it and the header only declares that template.
MusicCueSheetStore::~MusicCueSheetStore() = default;

const QList<MusicCue>& MusicCueSheetStore::cues() const
{
    return m_list->items();
}

qsizetype MusicCueSheetStore::unlicensedCount() const
{
    return std::ranges::count_if(cues(),
                                 [](const MusicCue& c) { return c.licenseType == MusicCue::LicenseType::none; });
}

qsizetype MusicCueSheetStore::unreadableCount() const
{
    return m_list->unreadableCount();
}

QString MusicCueSheetStore::loadProblem() const
{
    // A refused list comes before the count of single unreadable cues, so only one sentence is
    // ever returned.
    if (m_list->asideName())
        return QStringLiteral("The stored cue sheet could not be read; it is kept aside as \u201c%1\u201d.")
            .arg(*m_list->asideName());
    if (const qsizetype n = unreadableCount(); n > 0)
        return n == 1 ? QStringLiteral("1 stored cue could not be read; it is kept as stored.")
                      : QStringLiteral("%1 stored cues could not be read; they are kept as stored.").arg(n);
    return {};
}

std::optional<QString> MusicCueSheetStore::keptAsideName() const
{
    return m_list->asideName();
}

void MusicCueSheetStore::setShowAddSheet(bool show)
{
    if (m_showAddSheet == show)
        return;
    m_showAddSheet = show;
    Q_EMIT changed();
}

void MusicCueSheetStore::beginEditing(const std::optional<QString>& cueID)
{
    // Cleared first, so an id that is not in the list opens the form as for a new cue. The form
    // gets a copy; the list changes only through saveCue.
    m_editing.reset();
    if (cueID) {
        for (const MusicCue& c : cues()) {
            if (c.id == *cueID)
                m_editing = c;
        }
    }
    m_showAddSheet = true;
    Q_EMIT changed();
}

MusicCue MusicCueSheetStore::newCue() const
{
    MusicCue cue;
    cue.id = newID();
    // Starting from 0 gives an empty sheet the number 1. Gaps are not filled: cues 1, 2 and 7 lead
    // to 8.
    qint64 highest = 0;
    for (const MusicCue& c : cues())
        highest = std::max(highest, c.cueNumber);
    // One past the largest qint64 would overflow, so at that limit the highest number is used
    // again.
    cue.cueNumber = highest < std::numeric_limits<qint64>::max() ? highest + 1 : highest;
    return cue;
}

bool MusicCueSheetStore::saveCue(MusicCue cue)
{
    if (cue.id.isEmpty())
        cue.id = newID();
    // JSON has no form for NaN or infinity, so such times are stored as 0.
    if (!std::isfinite(cue.startTimeSeconds))
        cue.startTimeSeconds = 0;
    if (!std::isfinite(cue.durationSeconds))
        cue.durationSeconds = 0;
    // The id is copied because the cue is moved into the same call whose predicate still needs it.
    const QString id = cue.id;
    m_editing.reset();
    m_showAddSheet = false;
    const bool saved = m_list->replaceOrAppend(std::move(cue), [&id](const MusicCue& c) { return c.id == id; });
    Q_EMIT changed();
    return saved;
}

bool MusicCueSheetStore::removeCue(const QString& id)
{
    return m_list->removeIf([&id](const MusicCue& c) { return c.id == id; }) > 0;
}

QList<Clip> MusicCueSheetStore::musicClips(const Timeline& timeline)
{
    QList<Clip> music;
    // The storyline comes first; the stable sort in fillFromTimeline relies on this order for
    // clips with equal starts.
    for (const ClipList* lane : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *lane) {
            if (clip.details().audio.role.compare(QLatin1String("music"), Qt::CaseInsensitive) == 0)
                music.append(clip);
        }
    }
    return music;
}

qsizetype MusicCueSheetStore::musicClipCount(const Timeline& timeline)
{
    return musicClips(timeline).size();
}

qsizetype MusicCueSheetStore::fillFromTimeline(const Timeline& timeline)
{
    // NaN fails the first test and infinity the second, so the divisions below always have a
    // finite rate above zero.
    const double fps = timeline.frameRate > 0 && std::isfinite(timeline.frameRate) ? timeline.frameRate : 30.0;
    QList<Clip> music = musicClips(timeline);
    std::stable_sort(music.begin(), music.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    // This copy grows with each added cue, so two clips of the same title and start within one
    // fill are listed once.
    QList<MusicCue> all = cues();
    qint64 number = newCue().cueNumber;
    qsizetype added = 0;
    for (const Clip& clip : music) {
        MusicCue cue;
        cue.id = newID();
        cue.cueNumber = number;
        cue.title = clip.name;
        cue.startTimeSeconds = double(clip.timelineStartFrame) / fps;
        cue.durationSeconds = double(std::max<qint64>(clip.durationFrames, 0)) / fps;
        cue.usageType = MusicCue::UsageType::background;
        cue.isBackground = true;
        // Starts are compared as printed, not as seconds, so two starts that read alike in the
        // sheet count as the same.
        const bool listed = std::ranges::any_of(
            all, [&](const MusicCue& c) { return c.title == cue.title && c.formattedStart() == cue.formattedStart(); });
        if (listed)
            continue;
        all.append(cue);
        // Raised only for an added cue, so skipped clips leave no gap: after cue 4, three clips of
        // which one is already listed become 5 and 6.
        ++number;
        ++added;
    }
    if (added > 0)
        m_list->set(all);
    return added;
}

QString MusicCueSheetStore::exportCSV() const
{
    return csvText(cues());
}

QString MusicCueSheetStore::csvText(const QList<MusicCue>& cues)
{
    QString text = QStringLiteral("Cue #,Title,Composer,Publisher,License Type,Usage,Start,Duration,License #\n");
    QStringList rows;
    for (const MusicCue& c : cues) {
        // The apostrophe goes on before the quoting, so it ends up inside the quotes: =a,b becomes
        // "'=a,b". The other way round, the field would start with a quote and the leading sign
        // would be missed.
        const auto cell = [](const QString& s) { return csvField(spreadsheetText(s)); };
        rows.append(QStringList{QString::number(c.cueNumber), cell(c.title), cell(c.composer), cell(c.publisher),
                                rawValue(c.licenseType), rawValue(c.usageType), c.formattedStart(),
                                c.formattedDuration(), cell(c.licenseNumber)}
                        .join(QLatin1Char(',')));
    }
    return text + rows.join(QLatin1Char('\n'));
}

} // namespace oryn
