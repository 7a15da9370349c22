#pragma once

#include <QLayout>
#include <QList>

namespace oryn {

/// Lays its items out left to right at their size hints and starts a new line when
/// the next one would pass the right edge; `spacing` apart across and down. An item
/// wider than the line sits alone on it and overflows. Chips never shrink. The
/// layout's contents margins are kept round them.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(int spacing, QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool place) const;

    QList<QLayoutItem*> m_items;
    int m_spacing;
};

} // namespace oryn
