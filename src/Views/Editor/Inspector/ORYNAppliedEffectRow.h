#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Views/Editor/Inspector/ORYNEffectParamEditor.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace oryn {

class SymbolView;

/// One effect of the applied-effects stack: grip, check box, type symbol, title,
/// the expand button for types with parameters, the remove cross, and the
/// parameter editor while expanded. Hover and expansion are its only state, kept
/// while the row shows the same effect id.
class ORYNAppliedEffectRow : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> onRemove;
        std::function<void()> onToggle;
        ORYNEffectParamEditor::UpdateEffect onUpdateEffect;
    };

    ORYNAppliedEffectRow(const Effect& effect, Actions actions, QWidget* parent = nullptr);
    void setEffect(const Effect& effect);
    const Effect& effect() const { return m_effect; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool isHovered() const { return m_hovered; }

    QAbstractButton* checkBox() const;
    QAbstractButton* expandButton() const;
    QAbstractButton* removeButton() const;
    QLabel* titleLabel() const { return m_title; }
    QString typeSymbol() const;
    ORYNEffectParamEditor* paramEditor() const { return m_editor; }
    /// The context menu's entries: "Disable" or "Enable", then "Remove".
    QStringList menuTitles() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void sync();

    Effect m_effect;
    Actions m_actions;
    bool m_expanded = false;
    bool m_hovered = false;
    QWidget* m_header;
    QAbstractButton* m_check = nullptr;
    SymbolView* m_typeSymbol;
    QLabel* m_title;
    QAbstractButton* m_expand = nullptr;
    QAbstractButton* m_remove = nullptr;
    QPointer<ORYNEffectParamEditor> m_editor;
};

} // namespace oryn
