#pragma once

#include "Platform/Foundation/Scheduler.h"
#include "Theme/ORYNViewExtensions.h"

#include <QAbstractButton>
#include <QList>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace oryn {

class SymbolView;

/// What the AI result card reads of an edit result.
struct AIResultToastInput {
    bool success = true;
    QString appliedCommandName;
    qsizetype affectedClipCount = 0;
    qsizetype skippedClipCount = 0;
    QString message;
};

/// A card reporting one AI edit's outcome, with a close button. Its caller decides how
/// long it stays.
class ORYNAIResultToast : public Surface {
    Q_OBJECT
public:
    ORYNAIResultToast(const AIResultToastInput& result, std::function<void()> onDismiss, QWidget* parent = nullptr);
    QString symbol() const;
    QAbstractButton* closeButton() const { return m_close; }
    QLabel* messageLabel() const { return m_message; }

private:
    SymbolView* m_symbol;
    QLabel* m_message;
    QAbstractButton* m_close;
};

/// Eight generated level bars over the timeline: random while playing, falling when stopped.
class ORYNAudioMonitorOverlay : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAudioMonitorOverlay(bool isPlaying, Scheduler& scheduler = Scheduler::shared(),
                                     std::function<double()> random = {}, QWidget* parent = nullptr);
    ~ORYNAudioMonitorOverlay() override;
    void setPlaying(bool isPlaying);
    const QList<double>& levels() const { return m_levels; }
    bool hasTimer() const { return m_timer != 0; }
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void startMeter();
    void flattenMeter();
    void stopTimer();
    void tick(bool playing);
    void flattenTick();

    bool m_playing;
    Scheduler& m_scheduler;
    std::function<double()> m_random;
    QList<double> m_levels;
    Scheduler::TaskId m_timer = 0;
};

/// A dashboard tile: label, large value, optional subtitle, icon and trend; lit on hover.
class ORYNMetricTile : public QWidget {
    Q_OBJECT
public:
    ORYNMetricTile(const QString& label, const QString& value, std::optional<QString> subtitle,
                   std::optional<double> trend, std::optional<QString> icon, const QColor& color,
                   QWidget* parent = nullptr);
    bool hovered() const { return m_hovered; }
    QString trendText() const;

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    std::optional<double> m_trend;
    QColor m_color;
    bool m_hovered = false;
};

/// The keyframe toggle beside a keyframeable row: a count badge and a diamond button.
class ORYNKeyframeDiamond : public QWidget {
    Q_OBJECT
public:
    ORYNKeyframeDiamond(bool hasKeyframeAtPlayhead, int keyframeCount, std::function<void()> onToggle,
                        QWidget* parent = nullptr);
    QAbstractButton* diamond() const { return m_button; }
    QLabel* badge() const { return m_badge; }

private:
    QAbstractButton* m_button;
    QLabel* m_badge = nullptr;
};

/// The general toast model: kinds, items and a manager holding at most `maxVisible`
/// (older toasts beyond it are dropped). No part of the editor posts to it yet.
enum class ORYNToastType { info, success, warning, error };

struct ORYNToastItem {
    QUuid id = QUuid::createUuid();
    ORYNToastType type = ORYNToastType::info;
    QString title;
    std::optional<QString> description;
    std::function<void()> action;
    std::optional<QString> actionLabel;
};

class ORYNToastManager : public QObject {
    Q_OBJECT
public:
    static constexpr int maxVisible = 3;
    ORYNToastManager() = default;
    void post(ORYNToastItem item);
    void dismiss(const QUuid& id);
    void dismissAll();
    const QList<ORYNToastItem>& toasts() const { return m_toasts; }

Q_SIGNALS:
    void changed();

private:
    QList<ORYNToastItem> m_toasts;
};

} // namespace oryn
