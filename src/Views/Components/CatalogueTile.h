#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include <optional>

namespace oryn {

/// One tile of a catalogue browser's grid (effects, generators): a preview block
/// with the row's symbol (and its colour as a swatch, where it has one), the name in
/// at most two lines and the category under it. Hovering lights the tile; a tile
/// switched off is drawn dimmed and takes no click.
class CatalogueTile : public QPushButton {
    Q_OBJECT
public:
    CatalogueTile(QString name, QString category, QString icon, std::optional<QColor> swatch = std::nullopt,
                  QWidget* parent = nullptr);
    bool hovered() const { return m_hovered; }
    QString name() const { return m_name; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_name;
    QString m_category;
    QString m_icon;
    std::optional<QColor> m_swatch;
    bool m_hovered = false;
};

} // namespace oryn
