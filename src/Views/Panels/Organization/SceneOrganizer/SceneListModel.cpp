/*
 * Holds the scene cards of a list view and paints each one as a two-line row. setScenes swaps the
 * cards and the selected id together. data serves title, id and selected state by role, while the
 * delegate fetches the whole Scene through sceneAt. The free functions turn a category into the
 * colour, symbol and name that paint draws.
 */
#include "Views/Panels/Organization/SceneOrganizer/SceneListModel.h"
#include "Platform/Foundation/CountText.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QPainter>

namespace oryn {

// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// new category; until it gets a case, it takes the accent colour, like dialogue.
QColor sceneCategoryColour(SceneCategory category)
{
    switch (category) {
    case SceneCategory::action: return ZODColor::red();
    case SceneCategory::dialogue: return ZODColor::accent();
    case SceneCategory::establishing: return ZODColor::green();
    case SceneCategory::transition: return ZODColor::orange();
    case SceneCategory::montage: return ZODColor::aiPurple();
    case SceneCategory::broll: return ZODColor::teal();
    case SceneCategory::vfx: return ZODColor::aiMag();
    }
    return ZODColor::accent();
}

// "map" and "grid" are declared in this panel's own symbol table, so renaming one here needs the
// same change there.
QString sceneCategorySymbol(SceneCategory category)
{
    switch (category) {
    case SceneCategory::action: return QStringLiteral("bolt.fill");
    case SceneCategory::dialogue: return QStringLiteral("bubble.left.and.bubble.right.fill");
    case SceneCategory::establishing: return QStringLiteral("map");
    case SceneCategory::transition: return QStringLiteral("arrow.triangle.2.circlepath");
    case SceneCategory::montage: return QStringLiteral("grid");
    case SceneCategory::broll: return QStringLiteral("film");
    case SceneCategory::vfx: return QStringLiteral("sparkles");
    }
    return {};
}

QString sceneCategoryName(SceneCategory category)
{
    if (category == SceneCategory::broll)
        return QStringLiteral("B-Roll");
    if (category == SceneCategory::vfx)
        return QStringLiteral("VFX");
    // The tail is lowered as well as the head raised: a raw value "action" would read "Action",
    // and an inner capital would be lost.
    const QString raw = rawValue(category);
    return raw.left(1).toUpper() + raw.mid(1).toLower();
}

void SceneListModel::setScenes(QList<Scene> scenes, std::optional<QString> selected)
{
    // The reset makes an attached view drop its own current index and selection, so the
    // highlighted card is kept here by id.
    beginResetModel();
    m_scenes = std::move(scenes);
    m_selected = std::move(selected);
    endResetModel();
}

// Null for a row outside the list. The pointer leads into m_scenes and holds only until the next
// setScenes.
const Scene* SceneListModel::sceneAt(int row) const
{
    return row >= 0 && row < m_scenes.size() ? &m_scenes[row] : nullptr;
}

int SceneListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a card, and cards have no children in a flat list.
    return parent.isValid() ? 0 : int(m_scenes.size());
}

QVariant SceneListModel::data(const QModelIndex& index, int role) const
{
    const Scene* scene = sceneAt(index.row());
    if (!scene)
        return {};
    switch (role) {
    case Qt::DisplayRole: return scene->title;
    case sceneRole: return scene->id;
    // An unset m_selected equals no id, so no card is then reported as selected.
    case selectedRole: return m_selected == scene->id;
    default: return {};
    }
}

void SceneRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The cast gives null when the view shows another model, such as a proxy, and the row then
    // stays blank.
    const auto* model = qobject_cast<const SceneListModel*>(index.model());
    const Scene* scene = model ? model->sceneAt(index.row()) : nullptr;
    if (!scene)
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(option.rect).adjusted(12, 4, -12, -4);
    // The highlight fills the whole row, not the inset r, and follows the model's selected id
    // rather than the view's own selection state.
    if (index.data(SceneListModel::selectedRole).toBool())
        p->fillRect(option.rect, ZODColor::withOpacity(ZODColor::accent(), 0.08));
    const QColor colour = sceneCategoryColour(scene->category);
    const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;

    // First line: number badge, title, marks.
    const QRectF badge(r.left(), r.top(), 22, 16);
    p->setPen(Qt::NoPen);
    p->setBrush(ZODColor::withOpacity(colour, 0.15));
    p->drawRoundedRect(badge, 4, 4);
    p->setPen(colour);
    p->setFont(ORYNType::systemFont(10, ORYNFontWeight::bold));
    p->drawText(badge, Qt::AlignCenter, QString::number(scene->sceneNumber));
    // Each mark moves this edge 14 to the left. From 400, the flag is drawn at 390 and the tick at
    // 376, leaving 372 as the limit for the title.
    double right = r.right();
    auto mark = [&](const QString& symbol, const QColor& c) {
        const QPixmap pixmap = OrynSymbols::pixmap(symbol, 9, c, dpr);
        right -= 10;
        p->drawPixmap(QPointF(right, badge.center().y() - 5), pixmap);
        right -= 4;
    };
    if (scene->isFlagged)
        mark(QStringLiteral("flag.fill"), ZODColor::yellow());
    if (scene->isApproved)
        mark(QStringLiteral("checkmark.circle.fill"), ZODColor::green());
    p->setPen(ZODColor::textPrimary());
    p->setFont(ORYNType::systemFont(10, ORYNFontWeight::medium));
    // Starts 8 after the badge and ends 4 before the last mark drawn.
    const QRectF title(badge.right() + 8, badge.top(), right - badge.right() - 12, badge.height());
    p->drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
                p->fontMetrics().elidedText(scene->title, Qt::ElideRight, int(title.width())));

    // Second line: category, location, clips and length.
    const QRectF second(r.left(), badge.bottom() + 4, r.width(), 12);
    p->setFont(ORYNType::systemFont(8));
    p->drawPixmap(QPointF(second.left(), second.top() + 1),
                  OrynSymbols::pixmap(sceneCategorySymbol(scene->category), 8, colour, dpr));
    p->setPen(colour);
    const QString name = sceneCategoryName(scene->category);
    const QRectF nameBox(second.left() + 11, second.top(), p->fontMetrics().horizontalAdvance(name) + 2,
                         second.height());
    p->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, name);
    p->setPen(ZODColor::textSecondary());
    const QString counts =
        QStringLiteral("%1 \u00B7 %2").arg(CountText::of(scene->clipCount, u"clip")).arg(scene->durationFormatted());
    // Measured before the location is laid out, which gets only the space left between name and
    // counts, with a gap of 8 on both sides.
    const double countsWidth = p->fontMetrics().horizontalAdvance(counts) + 2;
    p->drawText(QRectF(second.right() - countsWidth, second.top(), countsWidth, second.height()),
                Qt::AlignRight | Qt::AlignVCenter, counts);
    if (!scene->location.isEmpty()) {
        const QRectF place(nameBox.right() + 8, second.top(), second.right() - countsWidth - nameBox.right() - 16,
                           second.height());
        p->drawText(place, Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(scene->location, Qt::ElideRight, int(place.width())));
    }
    p->restore();
}

QSize SceneRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), 42);
}

} // namespace oryn
