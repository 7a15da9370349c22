#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLineEdit;
class QVBoxLayout;

namespace oryn {

/// The floating "Roles Editor": the five built-in roles, the user's own roles with a
/// delete button each, and a field that adds one. It shows the lists it is given and
/// hands each decision on; the editor adds and deletes.
class ORYNRolesEditorPanel : public QWidget {
    Q_OBJECT
public:
    ORYNRolesEditorPanel(QStringList customRoles, std::function<void(const QString&)> onAdd,
                         std::function<void(const QString&)> onDelete, std::function<void()> onDismiss,
                         QWidget* parent = nullptr);

    /// The lists as the store holds them now.
    void setCustomRoles(QStringList roles);
    /// The add field's text trimmed of spaces and tabs; empty does nothing, otherwise
    /// onAdd gets it and the field empties (Return in the field runs it too).
    void addRole();

    QLineEdit* field() const { return m_field; }
    QAbstractButton* addButton() const { return m_add; }
    /// The delete button of a custom role, for tests; null when not listed.
    QAbstractButton* deleteButton(const QString& role) const;
    const QStringList& customRoles() const { return m_custom; }

    /// The dot colour of a built-in role (exact match; others the secondary text).
    static QColor roleColor(const QString& role);

    QSize sizeHint() const override { return {240, QWidget::sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();
    void syncAdd();

    QStringList m_custom;
    std::function<void(const QString&)> m_onAdd;
    std::function<void(const QString&)> m_onDelete;
    std::function<void()> m_onDismiss;
    QVBoxLayout* m_list;
    QLineEdit* m_field;
    QAbstractButton* m_add;
};

} // namespace oryn
