#pragma once

#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace oryn {

class SymbolView;

/// One collapsible section of the AI controls' Advanced mode: a header button
/// (symbol, title, chevron), a divider, and the content while open. Open or
/// closed is the panel's state; a tap on the header asks it to flip.
class AIControlsSectionFrame : public QWidget {
    Q_OBJECT
public:
    AIControlsSectionFrame(const QString& title, const QString& symbol, std::function<void()> onToggle,
                           QWidget* parent = nullptr);

    QVBoxLayout* content() const { return m_content; }
    QWidget* contentWidget() const { return m_body; }
    QPushButton* headerButton() const { return m_header; }
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }

private:
    QPushButton* m_header;
    SymbolView* m_chevron;
    QWidget* m_body;
    QVBoxLayout* m_content;
    bool m_expanded = false;
};

} // namespace oryn
