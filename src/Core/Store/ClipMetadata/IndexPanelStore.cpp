/*
 * Mirrors the editor's current timeline as flat clip and marker records and derives filtered
 * lists, roles and tag counts from them. Editor signals lead to requestRefresh, which queues a
 * single refresh; that rebuilds both lists through clipsOf and markersOf and emits changed() only
 * if they differ. The derived lists are computed afresh on each call from m_clips, m_markers, the
 * search text and the selected role, so there is no cache to keep in step.
 */
#include "Core/Store/ClipMetadata/IndexPanelStore.h"

#include "Core/Models/Project/Project.h"
#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/Captions/CaptionLaneEdits.h"
#include "Core/Store/EditorStore.h"

#include <QMap>

#include <algorithm>

namespace oryn {

namespace {

bool matches(const QString& value, const QString& search)
{
    return value.contains(search, Qt::CaseInsensitive);
}

QString kindText(const std::optional<MarkerKind>& kind)
{
    // A marker without a kind is shown as a standard one.
    switch (kind.value_or(MarkerKind::standard)) {
    case MarkerKind::standard: return QStringLiteral("Standard");
    case MarkerKind::chapter: return QStringLiteral("Chapter");
    case MarkerKind::todoIncomplete: return QStringLiteral("To Do");
    case MarkerKind::todoCompleted: return QStringLiteral("Completed");
    case MarkerKind::red: return QStringLiteral("Red");
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new kind is not handled.
    return QStringLiteral("Standard");
}

} // namespace

// The editor store is held as a plain pointer and not owned, so it must stay alive as long as
// refresh can run.
IndexPanelStore::IndexPanelStore(EditorStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    if (!m_store)
        return;
    connect(m_store, &EditorStore::projectChanged, this, &IndexPanelStore::requestRefresh);
    connect(m_store, &EditorStore::timelineChanged, this, &IndexPanelStore::requestRefresh);
    connect(m_store, &EditorStore::selectedTimelineIDChanged, this, &IndexPanelStore::requestRefresh);
    connect(m_store, &EditorStore::compoundBreadcrumbChanged, this, &IndexPanelStore::requestRefresh);
    // Fills the lists at once instead of waiting for the first editor signal.
    refresh();
}

IndexPanelStore::~IndexPanelStore() = default;

QList<IndexClip> IndexPanelStore::clipsOf(const Timeline& timeline, const Project& project)
{
    // Guards the divisions below against a zero, negative, infinite or NaN rate. A clip of 120
    // frames lasts 5 seconds at 24, and 4 seconds under the fallback of 30.
    const double rate = timeline.frameRate > 0 && std::isfinite(timeline.frameRate) ? timeline.frameRate : 30.0;
    // Points into the timeline's own clips, which is valid because the list does not outlive this
    // call. Collecting the captions once saves picking them out again for each clip.
    QList<const Clip*> captions;
    for (const Clip& clip : timeline.connectedClips)
        if (CaptionLaneEdits::isCaptionEntry(clip))
            captions.append(&clip);
    QList<IndexClip> records;
    // Storyline clips come first and connected clips after them, which sets the order of the
    // panel's rows.
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (ClipKind::isGap(clip.type) || CaptionLaneEdits::isCaptionEntry(clip))
                continue;
            const qint64 start = clip.timelineStartFrame;
            // The end is exclusive: a clip at frame 100 with 50 frames covers 100 to 149, and
            // frame 150 belongs to whatever follows.
            const qint64 end = start + clip.durationFrames;
            IndexClip record;
            record.id = clip.id;
            record.name = clip.name;
            record.duration = double(clip.durationFrames) / rate;
            record.role = clip.details().audio.role;
            record.tags = clip.details().keywords.value_or(QList<QString>());
            record.inTime = double(clip.sourceInFrame) / rate;
            record.outTime = double(clip.sourceOutFrame) / rate;
            // A clip without an asset, or whose asset is not in the project, keeps its own
            // keywords and a rating of 0.
            if (clip.assetId) {
                for (const MediaAsset& asset : project.mediaAssets) {
                    if (asset.id != *clip.assetId)
                        continue;
                    for (const QString& keyword : asset.assetKeywords)
                        if (!record.tags.contains(keyword))
                            record.tags.append(keyword);
                    record.rating = asset.assetRating == AssetRangeRating::favorite ? 5 : 0;
                    break;
                }
            }
            // A marker with a target counts for that clip alone, even if its frame lies within
            // another; the frame decides only for markers without one.
            record.hasMarker = std::any_of(timeline.markers.begin(), timeline.markers.end(), [&](const Marker& m) {
                return m.targetClipId ? *m.targetClipId == clip.id : (m.frame >= start && m.frame < end);
            });
            // Two half-open ranges overlap when each starts before the other ends. For a clip over
            // 100 to 150, a caption from 80 to 100 only touches it and does not count, while one
            // from 80 to 101 does.
            record.hasCaptions = std::any_of(captions.begin(), captions.end(), [&](const Clip* caption) {
                return caption->timelineStartFrame < end
                    && caption->timelineStartFrame + caption->durationFrames > start;
            });
            records.append(std::move(record));
        }
    }
    return records;
}

QList<IndexMarker> IndexPanelStore::markersOf(const Timeline& timeline)
{
    const RationalFrameRate rate = Timecode::editorRate(timeline.frameRate);
    QList<IndexMarker> records;
    for (const Marker& marker : timeline.markers)
        records.append({marker.id, marker.name, kindText(marker.kind),
                        Timecode::format(marker.frame, TimecodeFormat::hmsf, rate), marker.note.value_or(QString())});
    return records;
}

void IndexPanelStore::requestRefresh()
{
    // Several signals in one turn of the event loop collapse into one refresh, which runs after
    // the editor has finished its change.
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    QMetaObject::invokeMethod(this, &IndexPanelStore::refresh, Qt::QueuedConnection);
}

void IndexPanelStore::refresh()
{
    // Cleared before any early return; left set, it would block every later request.
    m_refreshQueued = false;
    // Without an editor store, the lists given to setClips and setMarkers stay untouched.
    if (!m_store)
        return;
    const std::optional<Timeline> timeline = m_store->currentTimeline();
    const std::optional<Project>& project = m_store->project();
    // With no current timeline both lists become empty, so rows of a closed one do not linger.
    QList<IndexClip> clips = timeline && project ? clipsOf(*timeline, *project) : QList<IndexClip>();
    QList<IndexMarker> markers = timeline ? markersOf(*timeline) : QList<IndexMarker>();
    if (clips == m_clips && markers == m_markers)
        return;
    m_clips = std::move(clips);
    m_markers = std::move(markers);
    Q_EMIT changed();
}

void IndexPanelStore::setSelectedCategory(IndexCategory category)
{
    if (m_category == category)
        return;
    m_category = category;
    Q_EMIT changed();
}

void IndexPanelStore::setSearchText(const QString& text)
{
    // Capped before the comparison, so a longer text with the same first 1000 characters counts as
    // unchanged.
    const QString capped = text.left(kMaxSearchLength);
    if (m_searchText == capped)
        return;
    m_searchText = capped;
    Q_EMIT changed();
}

void IndexPanelStore::setClips(QList<IndexClip> clips)
{
    if (m_clips == clips)
        return;
    m_clips = std::move(clips);
    Q_EMIT changed();
}

void IndexPanelStore::setMarkers(QList<IndexMarker> markers)
{
    if (m_markers == markers)
        return;
    m_markers = std::move(markers);
    Q_EMIT changed();
}

void IndexPanelStore::setSelectedClipId(std::optional<QString> id)
{
    if (m_selectedClipId == id)
        return;
    m_selectedClipId = std::move(id);
    Q_EMIT changed();
}

void IndexPanelStore::setSelectedRole(const QString& role)
{
    if (m_selectedRole == role)
        return;
    m_selectedRole = role;
    Q_EMIT changed();
}

QList<QString> IndexPanelStore::allRoles() const
{
    QList<QString> roles;
    for (const IndexClip& clip : m_clips)
        if (!roles.contains(clip.role))
            roles.append(clip.role);
    // Sorted before "All" is put in front, since sorting afterwards could move it from the first
    // place that roleSummary relies on.
    std::sort(roles.begin(), roles.end());
    roles.prepend(QStringLiteral("All"));
    return roles;
}

QList<IndexClip> IndexPanelStore::filteredClips() const
{
    QList<IndexClip> shown;
    const bool allRoles = m_selectedRole == QLatin1String("All");
    for (const IndexClip& clip : m_clips) {
        // A clip must pass both search and role filter. The search ignores case and looks at the
        // name and the tags, whereas the role must match exactly.
        const bool found = m_searchText.isEmpty() || matches(clip.name, m_searchText)
            || std::any_of(clip.tags.begin(), clip.tags.end(),
                           [&](const QString& tag) { return matches(tag, m_searchText); });
        if (found && (allRoles || clip.role == m_selectedRole))
            shown.append(clip);
    }
    return shown;
}

QList<IndexMarker> IndexPanelStore::filteredMarkers() const
{
    QList<IndexMarker> shown;
    // Only label and note are searched; the role filter has no effect on markers.
    for (const IndexMarker& marker : m_markers)
        if (m_searchText.isEmpty() || matches(marker.label, m_searchText) || matches(marker.note, m_searchText))
            shown.append(marker);
    return shown;
}

QList<IndexTagCount> IndexPanelStore::tagCloud() const
{
    QMap<QString, qint64> counts;
    // Tags are counted by exact text, so "Beach" and "beach" get separate entries.
    for (const IndexClip& clip : m_clips)
        for (const QString& tag : clip.tags)
            ++counts[tag];
    QList<IndexTagCount> cloud;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        cloud.append({it.key(), it.value()});
    // Ties in alphabetical order, case aside first ("apple", "Banana", "cherry").
    std::sort(cloud.begin(), cloud.end(), [](const IndexTagCount& a, const IndexTagCount& b) {
        if (a.count != b.count)
            return a.count > b.count;
        if (const int folded = a.tag.compare(b.tag, Qt::CaseInsensitive); folded != 0)
            return folded < 0;
        // Settles tags that differ only in case, so that the order is fully determined even though
        // std::sort is not stable.
        return a.tag < b.tag;
    });
    return cloud;
}

QList<QPair<QString, qint64>> IndexPanelStore::roleSummary() const
{
    QList<QPair<QString, qint64>> summary;
    const QList<QString> roles = allRoles();
    // Starts at 1 to skip the "All" entry. The counts ignore search and role filter, so they add
    // up to the number of clips.
    for (qsizetype i = 1; i < roles.size(); ++i)
        summary.append({roles[i], std::count_if(m_clips.begin(), m_clips.end(), [&](const IndexClip& c) {
                            return c.role == roles[i];
                        })});
    return summary;
}

} // namespace oryn
