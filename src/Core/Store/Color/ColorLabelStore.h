#pragma once

#include "Core/Store/Color/LabeledClip.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace oryn {

struct Timeline;

/// The colour label panel's state: one record per clip of the current timeline
/// (storyline, then connected clips; gaps left out), a label filter, a name
/// search, the panel's selection marks and the last status. Labels reach the
/// clips through `writer`, which gets every labelled clip of one action at once,
/// so the action is one undo step. Main thread only; every change emits `changed`.
class ColorLabelStore : public QObject {
    Q_OBJECT
public:
    /// Gives the clips `ids` the label as one edit.
    using Writer = std::function<void(const QStringList& ids, ClipColorLabel label)>;

    explicit ColorLabelStore(Writer writer = {}, QObject* parent = nullptr);

    /// The records of `timeline`'s clips, each clip's label read from the clip;
    /// selection marks of records that stay are kept.
    void setTimeline(const std::optional<Timeline>& timeline);

    const QList<LabeledClip>& clips() const { return m_clips; }
    void setClips(const QList<LabeledClip>& clips);
    std::optional<ClipColorLabel> filterLabel() const { return m_filter; }
    void setFilterLabel(std::optional<ClipColorLabel> label);
    const QString& searchQuery() const { return m_search; }
    void setSearchQuery(const QString& query);
    const QString& status() const { return m_status; }

    /// The records that pass the label filter and the (case-insensitive) name search, in order.
    QList<LabeledClip> filtered() const;
    /// Selected records over the whole list, hidden ones included.
    int selectedCount() const;

    /// Labels the first record of `id` and its clip; an unknown id changes nothing.
    void applyLabel(ClipColorLabel label, const QString& id);
    /// Labels every selected record (hidden ones too) in one edit.
    void applyLabelToSelected(ClipColorLabel label);
    void toggleSelected(const QString& id);
    void selectAll();
    void deselectAll();

Q_SIGNALS:
    void changed();

private:
    void setStatus(const QString& status);

    Writer m_writer;
    QList<LabeledClip> m_clips;
    std::optional<ClipColorLabel> m_filter;
    QString m_search;
    QString m_status;
};

} // namespace oryn
