// The Video tab's AI COLOR MATCH section and the Save Effects Preset row: both hand
// their work to the editor (the command handler and the preset maker); while the
// receiver is not bound their buttons are disabled and say why.

#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace oryn {

namespace {

// The text doubles as the object name, and the name is fixed here. A later setText leaves it
// alone, so the button made as "Auto-Grade" can still be found under that name while it reads
// "Re-Grade". No look is set here; callers pass the button to styleMatchButton, the match and
// grade buttons from their sync methods and the preset button once while building.
QToolButton* plainButton(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(text);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The fill keeps its alpha through hexArgb because callers pass translucent colours, such as the
// accent at 0.2, while the text colour is written without alpha. The disabled look replaces just
// the text colour, so callers can pass the enabled colours and let setEnabled pick between the
// two.
void styleMatchButton(QToolButton* button, const QColor& text, const QColor& background)
{
    using PanelKit::SheetColour;
    PanelKit::styleLook(button,
                        {.normal = {.text = SheetColour::hex(text),
                                    .fill = SheetColour::hexArgb(background),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 8,
                                    .padding = {4, 12},
                                    .fontPx = 11},
                         .disabled = PanelKit::SheetBox{.text = SheetColour::hex(ZODColor::textDisabled())}});
}

} // namespace

// Creates the widgets and connections for two blocks: the match section, whose enabled states,
// colours and caption visibility come from syncColorMatch, and the preset row, which gets its
// final look and state right here. syncColorMatch uses the three match widgets without null
// checks, so this has to run before it.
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
    // The handler is looked up at the moment of the click instead of being captured, so one bound
    // after the panel was built is still reached. The test guards against calling an empty
    // handler. The command text is the whole message to the receiver, so rewording it changes what
    // is sent.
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
    // The tooltip is decided once, from the handler present while building. Qt shows tooltips on
    // disabled widgets too, so the reason can be read even though the buttons cannot be clicked.
    if (!callbacks.onAICommand)
        for (QToolButton* b : {m_sampleColor, m_matchAll})
            b->setToolTip(
                QStringLiteral("Colour matching runs in the editor window; this inspector is not part of one"));

    // This row is parented to the inspector and added to the main column, not to the section body,
    // so it sits below the section instead of inside it.
    auto* presetRow = new QWidget(this);
    auto* p = new QHBoxLayout(presetRow);
    p->setContentsMargins(0, 12, 0, 12);
    p->addStretch(1);
    m_savePreset = plainButton(QStringLiteral("Save Effects Preset"), presetRow);
    styleMatchButton(m_savePreset, ZODColor::textSecondary(), ZODColor::bgHover());
    // Saving needs both a handler and a clip. With a handler but no clip the button is disabled
    // without a tooltip, since the tooltip below speaks only of the missing handler. The state is
    // taken at build time and syncColorMatch does not refresh it.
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

// Reads the callbacks afresh on each call and changes only widgets, so it can be repeated freely.
// With a handler bound but no sample taken, Sample Color is enabled, Match All Clips is disabled
// and the caption is hidden; once a sample exists, all three are on and both buttons take accent
// colours.
void ORYNVideoInspector::syncColorMatch()
{
    const auto& callbacks = m_model->callbacks();
    // An unbound query counts as "not sampled"; the left operand is tested first so that an empty
    // query is not called.
    const bool sampled = callbacks.colorMatchSampled && callbacks.colorMatchSampled();
    const bool canSend = bool(callbacks.onAICommand);
    m_sampleColor->setEnabled(canSend);
    styleMatchButton(m_sampleColor, sampled ? ZODColor::accent() : ZODColor::textSecondary(), ZODColor::bgHover());
    m_matchAll->setEnabled(canSend && sampled);
    styleMatchButton(m_matchAll, ZODColor::textPrimary(),
                     sampled ? ZODColor::withOpacity(ZODColor::accent(), 0.2) : ZODColor::bgHover());
    m_matchCaption->setVisible(sampled);
}

} // namespace oryn

namespace oryn {

// Lays out the scene line and the five grade buttons and connects them. The scene text, enabled
// states and button colours are left to syncAIColor, which expects these widgets to exist.
void ORYNVideoInspector::buildAIColor()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("AI COLOR"));
    m_sceneLine = inspectorText(QString(), 10, ZODColor::aiPurple(), s, ORYNFontWeight::medium);
    m_sceneLine->setContentsMargins(8, 4, 8, 4);
    PanelKit::styleBox(
        m_sceneLine,
        {.fill = PanelKit::SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::aiPurple(), 0.08)), .radius = 8});
    s->body()->addWidget(m_sceneLine);
    m_autoGrade = plainButton(QStringLiteral("Auto-Grade"), s);
    m_autoGrade->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The lambda captures the inspector, not the path, so a click uses the media path held at that
    // moment.
    connect(m_autoGrade, &QToolButton::clicked, this, [this] { m_model->autoGrade(m_mediaPath); });
    s->body()->addWidget(m_autoGrade);
    // The button parameters are references to the member pointers, so each call fills in the
    // members that syncAIColor later uses. The lambda captures by reference and must stay local to
    // this method.
    const auto pair = [&](QToolButton*& left, const QString& leftText, QToolButton*& right, const QString& rightText) {
        auto* row = new QWidget(s);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        left = plainButton(leftText, row);
        right = plainButton(rightText, row);
        for (QToolButton* b : {left, right}) {
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            l->addWidget(b);
        }
        s->body()->addWidget(row);
    };
    pair(m_copyGrade, QStringLiteral("Copy Grade"), m_pasteGrade, QStringLiteral("Paste Grade"));
    pair(m_resetGrade, QStringLiteral("Reset"), m_matchScene, QStringLiteral("Match Scene"));
    m_copyGrade->setToolTip(QStringLiteral("Copy color grade to clipboard"));
    // Only the wording is chosen here, once. Whether the button can be clicked is decided again on
    // each syncAIColor.
    m_matchScene->setToolTip(
        m_model->callbacks().onAICommand
            ? QStringLiteral("Match the color grade of the best-exposed clip in the same scene")
            : QStringLiteral("Scene matching runs in the editor window; this inspector is not part of one"));
    connect(m_copyGrade, &QToolButton::clicked, m_model, &VideoInspectorModel::copyGrade);
    connect(m_pasteGrade, &QToolButton::clicked, m_model, &VideoInspectorModel::pasteGrade);
    connect(m_resetGrade, &QToolButton::clicked, m_model, &VideoInspectorModel::resetGrade);
    // Clip and handler are both checked again because either may have changed since the last sync.
    // The space ending the literal separates the command from the id: a clip with id "c7" sends
    // "color match scene c7".
    connect(m_matchScene, &QToolButton::clicked, this, [this] {
        if (m_model->clip() && m_model->callbacks().onAICommand)
            m_model->callbacks().onAICommand(QStringLiteral("color match scene ") + m_model->clip()->id);
    });
}

// Derives each state from the model, so it can be called after any change. Copy, Reset and
// Auto-Grade need a clip, and Auto-Grade also needs the analysis to be idle; Paste needs a copied
// grade as well, and Match Scene a command handler.
void ORYNVideoInspector::syncAIColor()
{
    const bool hasClip = m_model->clip().has_value();
    const QString& scene = m_model->detectedSceneName();
    m_sceneLine->setVisible(!scene.isEmpty());
    m_sceneLine->setText(QStringLiteral("✦ Scene: ") + scene);
    const bool running = m_model->isAnalyzing();
    m_autoGrade->setEnabled(hasClip && !running);
    // A running analysis takes precedence over the scene name. Idle with no scene gives
    // "Auto-Grade", idle with a scene gives "Re-Grade", and running gives "Re-analyzing…" whether
    // or not a scene is known.
    m_autoGrade->setText(running               ? QStringLiteral("Re-analyzing…")
                             : scene.isEmpty() ? QStringLiteral("Auto-Grade")
                                               : QStringLiteral("Re-Grade"));
    // Half opacity marks the running state, and the button is disabled for the same time, so a
    // second analysis cannot be started from here.
    styleMatchButton(m_autoGrade, ZODColor::textPrimary(),
                     ZODColor::withOpacity(ZODColor::aiPurple(), running ? 0.5 : 1.0));
    const bool copied = m_model->hasCopiedGrade();
    m_copyGrade->setEnabled(hasClip);
    m_pasteGrade->setEnabled(hasClip && copied);
    m_pasteGrade->setToolTip(copied ? QStringLiteral("Paste copied color grade")
                                    : QStringLiteral("No grade copied yet"));
    m_resetGrade->setEnabled(hasClip);
    m_matchScene->setEnabled(hasClip && bool(m_model->callbacks().onAICommand));
    styleMatchButton(m_copyGrade, ZODColor::textSecondary(), ZODColor::bgHover());
    styleMatchButton(m_pasteGrade, copied ? ZODColor::accent() : ZODColor::textDisabled(), ZODColor::bgHover());
    styleMatchButton(m_resetGrade, ZODColor::textSecondary(), ZODColor::bgHover());
    styleMatchButton(m_matchScene, ZODColor::accent(), ZODColor::bgHover());
}

} // namespace oryn
