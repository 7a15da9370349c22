#pragma once

#include "Core/Models/Workspace/SettingsCategory.h"
#include "Views/Settings/SettingsViewContext.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class SymbolView;
class SyncCoalescer;

/// The settings window: a fixed 820 × 540 sheet, always dark, with the
/// categories in a sidebar and the chosen category's section beside it. Every
/// control writes its setting or calls its store at once; there is no Save.
/// The section is rebuilt whenever what it shows changes.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsView(SettingsViewContext context, QWidget* parent = nullptr);
    ~SettingsView() override;

    /// Draws the current section again at the next turn (after a click that wrote a setting).
    void refresh();
    /// Rebuilds at once (tests and renders).
    void syncNow();

    QAbstractButton* categoryButton(SettingsCategory category) const;
    QAbstractButton* closeButton() const { return m_close; }
    QLabel* detailTitle() const { return m_title; }
    SymbolView* detailSymbol() const { return m_symbol; }
    /// The section now shown.
    QWidget* section() const { return m_section; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();
    QWidget* buildSection(SettingsCategory category);

    SettingsViewContext m_context;
    QList<QAbstractButton*> m_categoryButtons;
    QAbstractButton* m_close = nullptr;
    QLabel* m_title = nullptr;
    SymbolView* m_symbol = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_section;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
