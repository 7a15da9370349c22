#pragma once

#include <QLayout>
#include <QList>

namespace oryn {

/// Lays its items out in rows, left to right in order, `spacing` apart, and starts a
/// new row when the next item would not fit the width (the tags of Clip Labs).
class ClipLabsFlowLayout : public QLayout {
public:
    explicit ClipLabsFlowLayout(QWidget* parent = nullptr, int spacing = 4);
    ~ClipLabsFlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> m_items;
    int m_gap;
};

} // namespace oryn
