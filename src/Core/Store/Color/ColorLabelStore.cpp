/*
 * Keeps the label panel's clip records with their selection, filter and search, and applies labels
 * to one clip or to the selected ones. `setTimeline` rebuilds the records from a timeline and
 * passes them to `setClips`, which signals just when they differ. Labelling goes through the
 * injected writer first and then brings the local records in line. The writer may refresh those
 * records while it runs, so iterators into `m_clips` must not be held across that call.
 */
#include "Core/Store/Color/ColorLabelStore.h"

#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/CountText.h"

#include <QSet>

namespace oryn {

using namespace Qt::Literals::StringLiterals;

ColorLabelStore::ColorLabelStore(Writer writer, QObject* parent)
    : QObject(parent)
    , m_writer(std::move(writer))
{
}

void ColorLabelStore::setTimeline(const std::optional<Timeline>& timeline)
{
    // Selection lives in these records and not in the timeline, so it is carried over by clip id.
    // A clip that has gone loses its selection, and a new one starts unselected.
    QSet<QString> selected;
    for (const LabeledClip& c : m_clips)
        if (c.isSelected)
            selected.insert(c.id);
    QList<LabeledClip> records;
    // Without a timeline the list stays empty, which clears the panel.
    if (timeline) {
        const RationalFrameRate rate = RationalFrameRate::fromFramesPerSecond(timeline->frameRate);
        const auto add = [&](const Clip& clip) {
            if (ClipKind::isGap(clip.type))
                return;
            records.append(LabeledClip{clip.id, clip.name, clipColorLabelOfStored(clip.details().colorLabel),
                                       clip.details().notes.value_or(QString()),
                                       Timecode::format(clip.durationFrames, TimecodeFormat::hmsf, rate),
                                       selected.contains(clip.id)});
        };
        for (const Clip& clip : timeline->primaryStoryline)
            add(clip);
        for (const Clip& clip : timeline->connectedClips)
            add(clip);
    }
    setClips(records);
}

void ColorLabelStore::setClips(const QList<LabeledClip>& clips)
{
    if (clips == m_clips)
        return;
    m_clips = clips;
    Q_EMIT changed();
}

void ColorLabelStore::setFilterLabel(std::optional<ClipColorLabel> label)
{
    if (label == m_filter)
        return;
    m_filter = label;
    Q_EMIT changed();
}

void ColorLabelStore::setSearchQuery(const QString& query)
{
    if (query == m_search)
        return;
    m_search = query;
    Q_EMIT changed();
}

void ColorLabelStore::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT changed();
}

QList<LabeledClip> ColorLabelStore::filtered() const
{
    QList<LabeledClip> out;
    for (const LabeledClip& c : m_clips) {
        // An unset filter lets every label pass, while a filter set to `ClipColorLabel::none`
        // keeps just the clips without a label. Filter and search must both match.
        if (m_filter && c.label != *m_filter)
            continue;
        if (!m_search.isEmpty() && !c.name.contains(m_search, Qt::CaseInsensitive))
            continue;
        out.append(c);
    }
    return out;
}

int ColorLabelStore::selectedCount() const
{
    return int(std::count_if(m_clips.cbegin(), m_clips.cend(), [](const LabeledClip& c) { return c.isSelected; }));
}

void ColorLabelStore::applyLabel(ClipColorLabel label, const QString& id)
{
    // Kept as a lambda so the search can run again after the writer, when the iterator from the
    // first search may no longer be valid.
    const auto find = [&] {
        return std::find_if(m_clips.begin(), m_clips.end(), [&](const LabeledClip& c) { return c.id == id; });
    };
    if (find() == m_clips.end())
        return;
    // The writer's edit refreshes the records from the timeline: look the record up again.
    if (m_writer)
        m_writer({id}, label);
    // If the refresh has already brought the new label, or removed the clip, there is nothing to
    // change or signal. Without a writer, this is where the label is set.
    if (const auto it = find(); it != m_clips.end() && it->label != label) {
        it->label = label;
        Q_EMIT changed();
    }
    setStatus(u"Label applied: "_s + clipColorLabelName(label));
}

void ColorLabelStore::applyLabelToSelected(ClipColorLabel label)
{
    // The ids are copied out before the writer runs, as it may replace the records they come from.
    QStringList ids;
    for (const LabeledClip& c : m_clips)
        if (c.isSelected)
            ids.append(c.id);
    if (ids.isEmpty()) {
        setStatus(u"Select clips first"_s);
        return;
    }
    if (m_writer)
        m_writer(ids, label);
    bool relabelled = false;
    // Starts a fresh pass over the records, whatever the writer did to them, and gathers the
    // changes into one signal.
    for (LabeledClip& c : m_clips)
        if (c.isSelected && c.label != label) {
            c.label = label;
            relabelled = true;
        }
    if (relabelled)
        Q_EMIT changed();
    // Counts the clips selected at the start, including those that already had the label: three
    // selected, one of them already red, still reports three.
    setStatus(clipColorLabelName(label) + u" applied to "_s + CountText::of(ids.size(), u"clip"));
}

void ColorLabelStore::toggleSelected(const QString& id)
{
    const auto it = std::find_if(m_clips.begin(), m_clips.end(), [&](const LabeledClip& c) { return c.id == id; });
    // An unknown id changes nothing and emits nothing.
    if (it == m_clips.end())
        return;
    it->isSelected = !it->isSelected;
    Q_EMIT changed();
}

void ColorLabelStore::selectAll()
{
    // Working on a copy lets `setClips` compare old and new, so selecting everything emits once,
    // or not at all when every clip was already selected.
    QList<LabeledClip> next = m_clips;
    for (LabeledClip& c : next)
        c.isSelected = true;
    setClips(next);
}

void ColorLabelStore::deselectAll()
{
    // The same copy and compare as in `selectAll`; filter and search are ignored, so hidden clips
    // are deselected too.
    QList<LabeledClip> next = m_clips;
    for (LabeledClip& c : next)
        c.isSelected = false;
    setClips(next);
}

} // namespace oryn
