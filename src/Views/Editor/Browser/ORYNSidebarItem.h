#pragma once

#include <QWidget>

#include <functional>

namespace oryn {

/// One selectable row of a sidebar group: a marker bar, the name (highlighted
/// when it matches the group's search), a search-match symbol, and, while the
/// pointer is over a row that has an insert action, an insert button.
class ORYNSidebarItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 22;

    ORYNSidebarItem(const QString& name, bool isSelected, const QString& searchQuery, std::function<void()> onTap,
                    std::function<void()> onInsert, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    bool isSelected() const { return m_selected; }
    bool isMatch() const;
    bool hovered() const { return m_hovered; }
    bool hasInsert() const { return bool(m_onInsert); }
    /// The insert button's rectangle (shown only while hovered).
    QRectF insertRect() const;
    QSize sizeHint() const override { return {180, kRowHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QString m_name;
    bool m_selected;
    QString m_query;
    std::function<void()> m_onTap;
    std::function<void()> m_onInsert;
    bool m_hovered = false;
};

} // namespace oryn
