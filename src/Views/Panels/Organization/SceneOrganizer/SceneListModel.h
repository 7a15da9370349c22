#pragma once

#include "Core/Store/Organization/Scene.h"

#include <QAbstractListModel>
#include <QList>
#include <QStyledItemDelegate>

#include <optional>

namespace oryn {

/// The scene organizer's filtered cards as a list model; each row is painted by
/// SceneRowDelegate, so ten thousand cards cost no widgets.
class SceneListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { sceneRole = Qt::UserRole + 1, selectedRole };

    using QAbstractListModel::QAbstractListModel;

    void setScenes(QList<Scene> scenes, std::optional<QString> selected);
    const Scene* sceneAt(int row) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Scene> m_scenes;
    std::optional<QString> m_selected;
};

/// Draws one card in two lines: number badge, title and marks; category, location
/// and "N clips · length".
class SceneRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

/// A category's colour and row symbol.
QColor sceneCategoryColour(SceneCategory category);
QString sceneCategorySymbol(SceneCategory category);
/// Its raw value capitalised ("Broll").
QString sceneCategoryName(SceneCategory category);

} // namespace oryn
