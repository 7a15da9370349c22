#pragma once

#include "Core/Style/ORYNType.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>

namespace oryn {

/// A plain-text label in the kit font at `size` points, `weight`, `color`. The colour
/// is set by style sheet so it survives any palette the label inherits.
QLabel* launchLabel(const QString& text, double size, ORYNFontWeight weight, const QColor& color,
                    QWidget* parent = nullptr);
void setLabelColor(QLabel* label, const QColor& color);
/// "rgba(r, g, b, a)" for style sheets.
QString cssColor(const QColor& color);

/// The browser's action button: label and optional symbol at 9.5 points, padded 8 × 4,
/// corner radius 8, coloured by ProjectBrowserActionButtonStyle for its kind and state.
class BrowserActionButton : public QAbstractButton {
    Q_OBJECT
public:
    BrowserActionButton(const QString& text, const QString& symbol, bool primary, QWidget* parent = nullptr);
    bool isPrimary() const { return m_primary; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_symbol;
    bool m_primary;
};

/// A full-width button of the kit (the gate's action, the sheets' default buttons).
class FilledButton : public QAbstractButton {
    Q_OBJECT
public:
    FilledButton(const QString& text, const QColor& fill, QWidget* parent = nullptr);
    void setFill(const QColor& fill);
    void setBusy(bool busy);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void timerEvent(QTimerEvent*) override;

private:
    QColor m_fill;
    bool m_busy = false;
    int m_spinTimer = 0;
    int m_spinStep = 0;
};

} // namespace oryn
