#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace oryn {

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

} // namespace oryn
