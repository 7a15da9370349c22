#pragma once

#include "Core/Store/TimelineTools/ClipConnection.h"

#include <QList>
#include <QObject>

namespace oryn {

class EditorStore;

/// The clip connections panel's working list: every connected clip of the
/// current timeline with its anchor (its parent when it has one, else the
/// storyline clip whose start is nearest), read when the model is made. Nudges,
/// ticks and gap choices change the list; "Apply" writes the offsets and ticks
/// back as one undo step "Update Clip Connections"; an Apply that moves nothing
/// records no step and says why. The last status outlives the panel. Main thread
/// only.
class ClipConnectionsModel : public QObject {
    Q_OBJECT
public:
    explicit ClipConnectionsModel(EditorStore& store, QObject* parent = nullptr);

    const QList<ClipConnection>& connections() const { return m_connections; }
    /// The rows whose name or anchor holds the text (case-insensitive); all for none.
    QList<ClipConnection> visible(const QString& search) const;

    void updateOffset(const QString& id, qint64 delta);
    void toggleEnabled(const QString& id);
    void setGapBehavior(const QString& id, GapBehavior behavior);
    void apply();

    QString status() const;
    /// The status, or "<n> connections" before the first action.
    QString footerText() const;
    /// "+12", "+0", "-3".
    static QString offsetLabel(qint64 offset);
    /// The anchor's name up to its first ".".
    static QString anchorLabel(const QString& anchorName);
    /// Why the gap menu is shown disabled: no removal reads a connection's gap
    /// choice, so the menu only records it in the working list.
    static QString gapMenuDisabledReason();

Q_SIGNALS:
    void changed();

private:
    void setStatus(const QString& status);

    EditorStore& m_store;
    QList<ClipConnection> m_connections;
};

} // namespace oryn
