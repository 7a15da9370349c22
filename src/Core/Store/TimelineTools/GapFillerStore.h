#pragma once

#include "Core/Store/TimelineTools/GapInfo.h"

#include <QList>
#include <QObject>

#include <expected>
#include <functional>
#include <optional>

namespace oryn {

class EditorStore;
struct Timeline;

/// The gap filler panel's store: the gap clips of the current timeline's primary
/// storyline (stored order) found by the last scan, a mode for each and the
/// default mode. "Fill" fills one gap through the given filler (one undo step);
/// "Fill All" fills every unfilled gap with the default mode as one step, and so
/// does a scan while "Auto-fill when detected" is on. A gap the filler cannot fill
/// stays listed, and the status says why. Main thread only.
class GapFillerStore : public QObject {
    Q_OBJECT
public:
    /// Fills the gap clip's range with the mode; the error says why it could not.
    using Filler = std::function<std::expected<void, QString>(const GapInfo& gap, GapFillPanelMode mode)>;

    GapFillerStore(EditorStore& store, Filler filler, QObject* parent = nullptr);

    const QList<GapInfo>& gaps() const { return m_gaps; }
    GapFillPanelMode selectedMode() const { return m_selectedMode; }
    void setSelectedMode(GapFillPanelMode mode);
    /// Whether a scan fills what it finds with the default mode. Off until the
    /// user turns it on, so a scan alone never edits the timeline.
    bool autoFill() const { return m_autoFill; }
    void setAutoFill(bool on);
    const QString& status() const { return m_status; }
    qsizetype unresolvedCount() const;

    void scan();
    void scanForGaps(const std::optional<Timeline>& timeline, double frameRate);
    void resolveGap(const QString& id);
    void resolveAll();
    void setGapMode(const QString& id, GapFillPanelMode mode);

    /// The frame as the toolbar writes it at the timeline's rate.
    static QString framesToTC(qint64 frames, double fps);

Q_SIGNALS:
    void changed();

private:
    void setStatus(const QString& status);
    struct Filled {
        qsizetype count = 0;
        QString failure; ///< why the last gap that stayed unfilled did
    };
    /// Fills every unfilled gap with the default mode as one undo step.
    Filled fillUnresolved();

    EditorStore& m_store;
    Filler m_filler;
    QList<GapInfo> m_gaps;
    GapFillPanelMode m_selectedMode = GapFillPanelMode::bRoll;
    bool m_autoFill = false;
    QString m_status = QStringLiteral("Tap Scan to detect gaps in the primary storyline");
};

} // namespace oryn
