#pragma once

#include "Core/Engine/Picture/BlendFormulas.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace oryn {

struct Timeline;

/// One video layer of the compositor: a clip of the current timeline with the
/// blend mode and opacity it stores, and the compositor's own flags for it.
struct LayerEntry {
    QString id; ///< the clip's id
    QString clipName;
    qint64 lane = 0; ///< 0 the primary storyline, else the connected clip's lane
    BlendFormula blendMode = BlendFormula::normal;
    double opacity = 1.0;
    bool isLocked = false;
    bool isSolo = false;
    bool isMasked = false;
    QColor colorLabel;

    bool operator==(const LayerEntry&) const = default;
};

/// The layer compositor's rows: every video layer of the current timeline (the
/// storyline's clips, then connected clips by lane), each with the mode and opacity
/// its clip stores. A rebuild after an edit keeps each row's solo, lock, label
/// colour and place in the order by clip id; new clips go at the end in timeline
/// order, clips that are gone leave. Main thread.
class LayerCompositorStore : public QObject {
    Q_OBJECT
public:
    explicit LayerCompositorStore(QObject* parent = nullptr);

    const QList<LayerEntry>& layers() const { return m_layers; }
    std::optional<QString> selectedLayerID() const { return m_selected; }
    /// The selected row, when it is still listed.
    std::optional<LayerEntry> selectedLayer() const;

    /// Rows from `timeline`; nothing changes without one.
    void buildFromTimeline(const std::optional<Timeline>& timeline);
    void select(const std::optional<QString>& id);
    /// Solo on that row alone, or off when it was on; an unknown id clears every solo.
    void toggleSolo(const QString& id);
    void setLocked(const QString& id, bool locked);
    void setOpacity(const QString& id, double opacity);
    void setBlendMode(const QString& id, BlendFormula mode);
    /// Moves the row at `from` to `to` (positions in the list as it is).
    void move(int from, int to);

    /// The modes by category, in the fixed order Normal, Arithmetic, Darken,
    /// Lighten, Contrast, Inversion, Component.
    static QList<std::pair<QString, QList<BlendFormula>>> blendModesByCategory();
    /// The five label colours rows are given.
    static QList<QColor> labelPalette();

Q_SIGNALS:
    void changed();

private:
    void edit(const QString& id, const std::function<void(LayerEntry&)>& change);

    QList<LayerEntry> m_layers;
    std::optional<QString> m_selected;
};

} // namespace oryn
