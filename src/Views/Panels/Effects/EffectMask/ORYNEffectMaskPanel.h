#pragma once

#include "Core/Models/Effects/MaskLayer.h"
#include "Core/Store/Compositing/EffectMaskStore.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class BoundMenuPicker;
class SyncCoalescer;

/// The floating "Effect Masks" panel: masks of four kinds added, enabled,
/// selected, edited and removed, subject detection shown as it runs, the mode
/// that combines them, and "Apply Masks" handing the enabled masks and that mode
/// to `onApplyMasks`, which limits the clip's grade to them. Draw masks carry no
/// path, and the panel says so. Thin over its EffectMaskStore.
class ORYNEffectMaskPanel : public QWidget {
    Q_OBJECT
public:
    using Apply = std::function<void(const QList<MaskLayer>& masks, const QString& compositeMode)>;
    /// Where a new subject mask looks: the selected clip's media at 0.4 of its range.
    using SubjectSource = std::function<std::optional<MaskSubjectSource>()>;
    ORYNEffectMaskPanel(Apply onApplyMasks, SubjectSource subject, std::shared_ptr<const SubjectDetector> detector = {},
                        QWidget* parent = nullptr);
    ~ORYNEffectMaskPanel() override;
    /// The card's own size, which the host gives it.
    QSize sizeHint() const override { return {320, 480}; }
    bool hasHeightForWidth() const override { return false; }

    EffectMaskStore& store() { return *m_store; }
    void syncNow();
    QList<QPushButton*> addButtons() const { return m_addButtons; }
    QPushButton* applyButton() const { return m_applyButton; }

private:
    void sync();
    void edit(const std::function<void(MaskLayer&)>& change);
    QWidget* maskRow(const MaskLayer& mask);
    QWidget* properties(const MaskLayer& mask);

    Apply m_apply;
    SubjectSource m_subject;
    EffectMaskStore* m_store;
    SyncCoalescer* m_sync;
    BoundMenuPicker* m_mode = nullptr;
    QList<QPushButton*> m_addButtons;
    QWidget* m_listDivider = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QWidget* m_propertiesDivider = nullptr;
    QWidget* m_propertiesHost = nullptr;
    QVBoxLayout* m_propertiesLayout = nullptr;
    QLabel* m_empty = nullptr;
    QPushButton* m_applyButton = nullptr;
    /// What the property editor shows; it is built again only when this changes,
    /// so a slider being dragged stays.
    QString m_shownEditor;
    QList<std::function<void()>> m_editorSyncs;
};

} // namespace oryn
