/*
 * Lays the given editor above a row with "Cancel" and "Apply Curves", and turns the two clicks
 * into callbacks. The widget keeps no curves of its own: on Apply it asks for them and passes them
 * straight on. Both buttons end by asking the owner to close.
 */
#include "Views/Panels/Color/ColorCurves/ORYNColorCurvesPanel.h"

#include "Core/Store/Inspector/ColorCurvesEditorState.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

ORYNColorCurvesPanel::ORYNColorCurvesPanel(QWidget* editor, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("colorCurvesPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without an editor only the divider and the button row are built.
    if (editor) {
        // The editor draws a square canvas of its own size; centred in the panel with
        // room around it, as the inspector shows it.
        editor->setParent(this);
        editor->setFixedWidth(int(ColorCurvesEditorState::kCanvasSize));
        auto* padded = new QVBoxLayout;
        padded->setContentsMargins(12, 12, 12, 12);
        padded->addWidget(editor, 0, Qt::AlignHCenter);
        // The stretch of 1 gives spare height to the editor area, so the button row stays at the
        // bottom.
        column->addLayout(padded, 1);
    }
    column->addWidget(PanelKit::divider(ZODColor::border(), this));

    auto* foot = new QWidget(this);
    foot->setObjectName(QStringLiteral("colorCurvesActions"));
    PanelKit::fill(foot, ZODColor::surfacePanel());
    auto* row = new QHBoxLayout(foot);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    m_cancel = PanelKit::borderedButton(QStringLiteral("Cancel"), foot);
    m_apply = PanelKit::prominentButton(QStringLiteral("Apply Curves"), foot);
    PanelKit::setProminentTint(m_apply, ZODColor::accent());
    row->addWidget(m_cancel);
    row->addStretch(1);
    row->addWidget(m_apply);
    column->addWidget(foot);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_callbacks.close)
            m_callbacks.close();
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // Applying needs both callbacks, since one supplies the curves and the other writes them.
        // Closing comes last because curves that belong to the panel, as when there is no session,
        // must be read while it still exists.
        if (m_callbacks.apply && m_callbacks.curves)
            m_callbacks.apply(m_callbacks.curves());
        if (m_callbacks.close)
            m_callbacks.close();
    });
}

} // namespace oryn
