/*
 * Lists the effects of one clip as rows that can be reordered by dragging, under a header with a
 * count. setClip is the way in: it stores the clip, decides whether to start the local order
 * afresh and calls sync(), which makes, updates or deletes rows before layoutRows() arranges them.
 * m_rows finds a row by effect id, while m_localIDs holds the order. User actions go out through
 * the callbacks and leave the stored clip alone; a drag also changes m_localIDs at once.
 */
#include "Views/Editor/Inspector/ORYNAppliedEffectsStack.h"

#include "Core/Store/Inspector/EffectsCatalogue.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNAppliedEffectRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

ORYNAppliedEffectsStack::ORYNAppliedEffectsStack(EffectsInspectorCallbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("appliedEffectsStack"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(
        inspectorText(QStringLiteral("APPLIED"), 10, ZODColor::textSecondary(), this, ORYNFontWeight::bold));
    header->addStretch(1);
    if (m_callbacks.onAllEffectsEnabledChange) {
        auto* all = new QPushButton(this);
        all->setObjectName(QStringLiteral("allEffectsButton"));
        all->setFlat(true);
        all->setCursor(Qt::PointingHandCursor);
        all->setFont(ORYNType::systemFont(9));
        PanelKit::styleLook(all,
                            {.normal = {.text = PanelKit::SheetColour::rgb(ZODColor::textSecondary()),
                                        .fill = PanelKit::SheetColour::transparent(),
                                        .edge = PanelKit::SheetEdge::nothing(),
                                        .padding = {0, 2}}});
        connect(all, &QPushButton::clicked, this, [this] {
            // Asks for the opposite of what allEnabled reports at the time of the click, in step
            // with the Disable All or Enable All text.
            if (m_clip && m_callbacks.onAllEffectsEnabledChange)
                m_callbacks.onAllEffectsEnabledChange(!EffectsCatalogue::allEnabled(*m_clip));
        });
        header->addWidget(all);
        m_all = all;
    }
    m_count = inspectorText(QStringLiteral("0"), 10, ZODColor::textDisabled(), this);
    m_count->setObjectName(QStringLiteral("effectCount"));
    header->addWidget(m_count);
    column->addLayout(header);

    m_list = new QWidget(this);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(3); // 1.5 points above and below each row
    column->addWidget(m_list);

    m_empty = new QWidget(this);
    auto* emptyRow = new QHBoxLayout(m_empty);
    emptyRow->setContentsMargins(0, 4, 0, 4);
    emptyRow->setSpacing(8);
    emptyRow->addWidget(new SymbolView(QStringLiteral("sparkles"), 10, ZODColor::textDisabled(), m_empty));
    m_emptyText = inspectorText(QStringLiteral("Select a clip"), 11, ZODColor::textDisabled(), m_empty);
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    emptyRow->addWidget(m_emptyText);
    emptyRow->addStretch(1);
    column->addWidget(m_empty);
    sync();
}

// Reads the layout rather than m_rows, so the list comes in the order shown, which dropOffset and
// the drag code rely on.
QList<ORYNAppliedEffectRow*> ORYNAppliedEffectsStack::rows() const
{
    QList<ORYNAppliedEffectRow*> shown;
    for (int i = 0; i < m_listLayout->count(); ++i)
        if (auto* r = qobject_cast<ORYNAppliedEffectRow*>(m_listLayout->itemAt(i)->widget()))
            shown.append(r);
    return shown;
}

ORYNAppliedEffectRow* ORYNAppliedEffectsStack::row(const QString& effectID) const
{
    return m_rows.value(effectID);
}

QAbstractButton* ORYNAppliedEffectsStack::allButton() const
{
    return m_all && !m_all->isHidden() ? m_all : nullptr;
}

void ORYNAppliedEffectsStack::setClip(const std::optional<Clip>& clip)
{
    m_clip = clip;
    QStringList ids;
    if (m_clip)
        for (const Effect& e : m_clip->details().effects)
            ids.append(e.id);
    const std::optional<QString> clipID = m_clip ? std::optional(m_clip->id) : std::nullopt;
    // A new clip, or effects added, removed or put in another order by the editor,
    // seed the local order anew; parameter edits keep it.
    if (clipID != m_seededClip || ids != m_seededIDs) {
        // m_seededIDs records the order the clip came with, apart from m_localIDs: after a local
        // move from a, b to b, a, a clip that still lists a, b keeps the moved order, while one
        // that lists b, a starts afresh with the same result.
        m_seededClip = clipID;
        m_seededIDs = ids;
        m_localIDs = ids;
    }
    sync();
}

void ORYNAppliedEffectsStack::move(const QList<qsizetype>& fromOffsets, qsizetype toOffset)
{
    const QStringList next = EffectsCatalogue::moved(m_localIDs, fromOffsets, toOffset);
    // A drop that leaves the order as it was ends here, without a callback.
    if (next == m_localIDs)
        return;
    m_localIDs = next;
    layoutRows();
    if (m_callbacks.onEffectsReordered)
        m_callbacks.onEffectsReordered(m_localIDs);
}

void ORYNAppliedEffectsStack::sync()
{
    const qsizetype count = m_clip ? m_clip->details().effects.size() : 0;
    m_count->setText(QString::number(count));
    if (m_all) {
        const bool all = m_clip && EffectsCatalogue::allEnabled(*m_clip);
        m_all->setVisible(count > 0);
        m_all->setText(all ? QStringLiteral("Disable All") : QStringLiteral("Enable All"));
        m_all->setToolTip(all ? QStringLiteral("Disable all effects on this clip")
                              : QStringLiteral("Enable all effects on this clip"));
    }
    m_empty->setVisible(count == 0);
    m_emptyText->setText(m_clip ? QStringLiteral("No effects") : QStringLiteral("Select a clip"));
    m_list->setVisible(count > 0);

    // Rows for the listed effects, made once per id.
    QSet<QString> listed;
    for (const QString& id : std::as_const(m_localIDs)) {
        const Effect* effect = nullptr;
        if (m_clip)
            for (const Effect& e : m_clip->details().effects)
                if (e.id == id) {
                    effect = &e;
                    break;
                }
        // An id with no effect gets no row, and a repeated id gets one, showing the first effect
        // that carries it.
        if (!effect || listed.contains(id))
            continue;
        listed.insert(id);
        if (ORYNAppliedEffectRow* existing = m_rows.value(id)) {
            // Keeping the row widget is what preserves its expansion and open editor while
            // parameters change.
            existing->setEffect(*effect);
            continue;
        }
        ORYNAppliedEffectRow::Actions actions;
        actions.onRemove = [this, id] {
            if (m_callbacks.onEffectRemoved)
                m_callbacks.onEffectRemoved(id);
        };
        actions.onToggle = [this, id] {
            // Looks the row up at click time, so the value sent is the reverse of its current
            // state, not of the one it was made with.
            ORYNAppliedEffectRow* r = m_rows.value(id);
            if (r && m_callbacks.onEffectEnabledChange)
                m_callbacks.onEffectEnabledChange(id, !r->effect().enabled);
        };
        if (m_callbacks.onUpdateEffect)
            actions.onUpdateEffect = m_callbacks.onUpdateEffect;
        auto* r = new ORYNAppliedEffectRow(*effect, std::move(actions), m_list);
        r->setMinimumHeight(30);
        // The filter goes in once, as the row is made; presses and releases on the grip then
        // arrive in eventFilter.
        for (QObject* child : r->findChildren<QWidget*>(QStringLiteral("grip")))
            child->installEventFilter(this);
        m_rows.insert(id, r);
    }
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!listed.contains(it.key())) {
            // Deleting the row and erasing its entry together keeps m_rows free of dangling
            // pointers; erase returns the next entry.
            delete it.value();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    layoutRows();
}

void ORYNAppliedEffectsStack::layoutRows()
{
    // Deletes the layout items only. The rows stay children of m_list, unlike with clearLayout,
    // which would delete the widgets too.
    while (m_listLayout->count() > 0)
        delete m_listLayout->takeAt(0);
    // The indexOf test stops a repeated id from adding its row twice.
    for (const QString& id : std::as_const(m_localIDs))
        if (ORYNAppliedEffectRow* r = m_rows.value(id); r && m_listLayout->indexOf(r) < 0)
            m_listLayout->addWidget(r);
    updateGeometry();
}

// Gives an insert position from 0 to the row count, the dragged row included. Rows 30 high with 3
// between have their centres at 14, 47 and 80, so y = 50 gives 2 and y = 200 gives 3.
qsizetype ORYNAppliedEffectsStack::dropOffset(int y) const
{
    const QList<ORYNAppliedEffectRow*> shown = rows();
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (y < shown[i]->geometry().center().y())
            return i;
    return shown.size();
}

bool ORYNAppliedEffectsStack::eventFilter(QObject* watched, QEvent* event)
{
    auto* grip = qobject_cast<QWidget*>(watched);
    if (!grip)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // Goes from the grip up through the header to the row. Nothing moves until the button is
        // released.
        m_dragging = qobject_cast<ORYNAppliedEffectRow*>(grip->parentWidget()->parentWidget());
        grip->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
        grip->setCursor(Qt::OpenHandCursor);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The grip gets the release wherever the pointer is, so the position goes through global
        // coordinates into those of m_list, which dropOffset compares with.
        const int y = m_list->mapFromGlobal(mouse->globalPosition().toPoint()).y();
        const qsizetype from = rows().indexOf(m_dragging.data());
        // Ends the drag before move(), whose callback may come back through setClip and change the
        // rows.
        m_dragging = nullptr;
        if (from >= 0)
            move({from}, dropOffset(y));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ORYNAppliedEffectsStack::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ZODColor::bgPanel());
}

} // namespace oryn
