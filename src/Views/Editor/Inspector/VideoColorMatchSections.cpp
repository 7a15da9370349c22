// The Video tab's AI COLOR MATCH section and the Save Effects Preset row: both hand
// their work to the editor (the command handler and the preset maker); while the
// receiver is not bound their buttons are disabled and say why.

#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace oryn {

namespace {

QToolButton* plainButton(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(text);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QString buttonStyle(const QColor& text, const QColor& background)
{
    return QStringLiteral("QToolButton{border:none;border-radius:8px;padding:4px 12px;font-size:11px;color:%1;"
                          "background:%2;}QToolButton:disabled{color:%3;}")
        .arg(text.name(), background.name(QColor::HexArgb), ZODColor::textDisabled().name());
}

} // namespace

void ORYNVideoInspector::buildColorMatch()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("AI COLOR MATCH"));
    auto* row = new QWidget(s);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addStretch(1);
    m_sampleColor = plainButton(QStringLiteral("Sample Color"), row);
    m_matchAll = plainButton(QStringLiteral("Match All Clips"), row);
    const auto& callbacks = m_model->callbacks();
    connect(m_sampleColor, &QToolButton::clicked, this, [this] {
        if (m_model->callbacks().onAICommand)
            m_model->callbacks().onAICommand(QStringLiteral("sample color match"));
    });
    connect(m_matchAll, &QToolButton::clicked, this, [this] {
        if (m_model->callbacks().onAICommand)
            m_model->callbacks().onAICommand(QStringLiteral("apply color match"));
    });
    l->addWidget(m_sampleColor);
    l->addWidget(m_matchAll);
    l->addStretch(1);
    s->body()->addWidget(row);
    m_matchCaption = inspectorText(QStringLiteral("Source sampled — ready to match"), 10, ZODColor::accent(), s);
    m_matchCaption->setAlignment(Qt::AlignHCenter);
    s->body()->addWidget(m_matchCaption);
    if (!callbacks.onAICommand)
        for (QToolButton* b : {m_sampleColor, m_matchAll})
            b->setToolTip(QStringLiteral("Colour matching needs the command handler, which is not available yet"));

    auto* presetRow = new QWidget(this);
    auto* p = new QHBoxLayout(presetRow);
    p->setContentsMargins(0, 12, 0, 12);
    p->addStretch(1);
    m_savePreset = plainButton(QStringLiteral("Save Effects Preset"), presetRow);
    m_savePreset->setStyleSheet(buttonStyle(ZODColor::textSecondary(), ZODColor::bgHover()));
    m_savePreset->setEnabled(bool(callbacks.onSaveEffectPreset) && m_model->clip().has_value());
    if (!callbacks.onSaveEffectPreset)
        m_savePreset->setToolTip(QStringLiteral("Effects presets cannot be saved here yet"));
    connect(m_savePreset, &QToolButton::clicked, this, [this] {
        if (m_model->callbacks().onSaveEffectPreset)
            m_model->callbacks().onSaveEffectPreset();
    });
    p->addWidget(m_savePreset);
    p->addStretch(1);
    m_column->addWidget(presetRow);
}

void ORYNVideoInspector::syncColorMatch()
{
    const auto& callbacks = m_model->callbacks();
    const bool sampled = callbacks.colorMatchSampled && callbacks.colorMatchSampled();
    const bool canSend = bool(callbacks.onAICommand);
    m_sampleColor->setEnabled(canSend);
    m_sampleColor->setStyleSheet(
        buttonStyle(sampled ? ZODColor::accent() : ZODColor::textSecondary(), ZODColor::bgHover()));
    m_matchAll->setEnabled(canSend && sampled);
    m_matchAll->setStyleSheet(buttonStyle(
        ZODColor::textPrimary(), sampled ? ZODColor::withOpacity(ZODColor::accent(), 0.2) : ZODColor::bgHover()));
    m_matchCaption->setVisible(sampled);
}

} // namespace oryn
