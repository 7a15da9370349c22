#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;

namespace oryn {

struct Timeline;

/// The status line under the timeline: edit length, clip count, the In/Out
/// duration, the selection count and the frame rate. Read-only.
class ORYNTimelineStatsStrip : public QWidget {
    Q_OBJECT
public:
    explicit ORYNTimelineStatsStrip(QWidget* parent = nullptr);
    /// `timeline` may be null (no clips); it is read during the call only.
    void setInputs(const Timeline* timeline, std::optional<qint64> inPoint, std::optional<qint64> outPoint,
                   qsizetype selectedCount, double frameRate);
    /// The texts shown, left to right (for tests).
    QStringList texts() const;

private:
    static void setSizedText(QLabel* label, const QString& text);

    QStringList m_key;
    QPointer<QLabel> m_total;
    QPointer<QLabel> m_count;
};

} // namespace oryn
