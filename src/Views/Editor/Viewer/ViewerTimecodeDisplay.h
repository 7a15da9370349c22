/*
 * A widget that keeps the last values it was given and leaves the choice between them to a
 * separate state object. The private rectangles are computed on demand from those values, so
 * nothing has to be kept in step with them.
 */
#pragma once

#include "Media/Viewer/TransportTimecodeState.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace oryn {

/// The transport's timecode: REC/SRC badge, the time (click to type a jump,
/// right-click for record/source) and the speed badge.
class ViewerTimecodeDisplay : public QWidget {
    Q_OBJECT
public:
    explicit ViewerTimecodeDisplay(QWidget* parent = nullptr);
    void setValues(const QString& timecode, const std::optional<QString>& sourceTimecode,
                   std::optional<QString> speedBadge, std::function<void(const QString&)> onJump);
    const TransportTimecodeState& state() const { return m_state; }
    // The field is a child of this widget and is deleted with it.
    QLineEdit* editor() const { return m_edit; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QRectF badgeRect() const;
    QRectF timeRect() const;
    void refresh();

    TransportTimecodeState m_state;
    QString m_timecode;
    // Without a value there is no source timecode, and the menu entry for it is disabled.
    std::optional<QString> m_source;
    std::optional<QString> m_speed;
    std::function<void(const QString&)> m_onJump;
    QLineEdit* m_edit = nullptr;
};

} // namespace oryn
