#pragma once

#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Inspector/EffectsInspectorCallbacks.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace oryn {

class ORYNAppliedEffectRow;

/// The "APPLIED" block of the effects tab: the clip's effects in a local display
/// order, each an ORYNAppliedEffectRow, with the all-on/off button and the count.
/// Dragging a row by its grip moves it at once and reports the whole new order;
/// every other change shows when the clip comes back changed. Rows are kept by
/// effect id, so a row's hover and expansion survive the clip's updates.
class ORYNAppliedEffectsStack : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAppliedEffectsStack(EffectsInspectorCallbacks callbacks, QWidget* parent = nullptr);
    void setClip(const std::optional<Clip>& clip);

    const QStringList& localEffectIDs() const { return m_localIDs; }
    /// The rows shown, in order.
    QList<ORYNAppliedEffectRow*> rows() const;
    ORYNAppliedEffectRow* row(const QString& effectID) const;
    /// Null when the button is absent.
    QAbstractButton* allButton() const;
    QLabel* countLabel() const { return m_count; }
    QLabel* emptyLabel() const { return m_emptyText; }
    /// What a drag from `fromOffsets` to `toOffset` does (also the drag's end).
    void move(const QList<qsizetype>& fromOffsets, qsizetype toOffset);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void layoutRows();
    qsizetype dropOffset(int y) const;

    EffectsInspectorCallbacks m_callbacks;
    std::optional<Clip> m_clip;
    QStringList m_localIDs;
    QStringList m_seededIDs;
    std::optional<QString> m_seededClip;
    QHash<QString, ORYNAppliedEffectRow*> m_rows;
    QAbstractButton* m_all = nullptr;
    QLabel* m_count;
    QWidget* m_list;
    QVBoxLayout* m_listLayout;
    QWidget* m_empty;
    QLabel* m_emptyText;
    QPointer<ORYNAppliedEffectRow> m_dragging;
};

} // namespace oryn
