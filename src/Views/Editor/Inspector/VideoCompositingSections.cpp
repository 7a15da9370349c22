// The Video tab's COMPOSITING, BROADCAST SAFE and TRANSITION sections and the
// keyframe buttons: controls write the compositing and geometry models, which send
// each change to the clip at once (a duration drag as one step).

#include "Core/Store/Inspector/VideoCompositingModel.h"
#include "Core/Store/Inspector/VideoInspectorModel.h"
#include "Core/Store/Inspector/VideoTransformModel.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNCheckRow.h"
#include "Views/Components/ORYNKeyframeDiamond.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SliderRow.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// Each pair holds the value the model stores, then the label on the button. The position in this
// table is also the index into m_alignButtons, in buildTransition as well as in syncCompositing,
// so both follow when an entry is added or moved and the member array needs a slot for each entry.
constexpr std::pair<const char*, const char*> kAlignments[] = {
    {"start_on_cut", "Start"}, {"centered", "Center"}, {"end_on_cut", "End"}};

// The fixed width gives the captions one common column, so the controls after "Blend Mode",
// "Type", "Duration" and "Align" start at the same x position.
QLabel* rowLabel(const QString& text, QWidget* parent)
{
    auto* label = inspectorText(text, 10, ZODColor::textSecondary(), parent, ORYNFontWeight::medium);
    label->setFixedWidth(64);
    return label;
}

// Constructing the layout with the host installs it there, so the host must not have a layout yet.
// Margins are zeroed so that nested rows do not add indents; callers may still change the spacing
// afterwards.
QHBoxLayout* line(QWidget* host)
{
    auto* l = new QHBoxLayout(host);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    return l;
}

} // namespace

// Wraps a control and its keyframe diamond in one host and returns the host, which is what the
// caller must add to its section. Adding the row to the host's layout reparents it, so the parent
// it was created with no longer matters. The parameter name ties everything together: it is the
// key in m_diamonds and the argument of toggleKeyframe, keyframeExists and keyframeCount, so it
// has to be spelled as the compositing model knows it.
QWidget* ORYNVideoInspector::withKeyframeButton(QWidget* row, const QString& parameter, QWidget* parent)
{
    auto* host = new QWidget(parent);
    auto* l = line(host);
    l->setSpacing(2);
    l->addWidget(row, 1);
    // Starts as "no keyframe, count 0"; the first syncCompositing puts in the real state. The
    // parameter is captured by value because the caller's string may be a temporary.
    auto* diamond = new ORYNKeyframeDiamond(
        false, 0, [this, parameter] { m_compositing->toggleKeyframe(parameter); }, host);
    diamond->setObjectName(parameter + QStringLiteral("Keyframe"));
    l->addWidget(diamond);
    // Inserting a second diamond under the same name would replace the first in the map, and the
    // first would then no longer be updated. The rows of the TRANSFORM section register here too.
    m_diamonds.insert(parameter, diamond);
    return host;
}

void ORYNVideoInspector::buildCompositing()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("COMPOSITING"));
    s->body()->setSpacing(8);
    auto* blend = new QWidget(s);
    auto* b = line(blend);
    b->addWidget(rowLabel(QStringLiteral("Blend Mode"), blend));
    auto* mode = inspectorText(QStringLiteral("Normal"), 10, ZODColor::textPrimary(), blend);
    mode->setObjectName(QStringLiteral("blendMode"));
    b->addWidget(mode, 1);
    s->body()->addWidget(blend);

    // Opacity is read from and written to the geometry model on a scale of 0 to 100, while its
    // keyframes go through the compositing model. That is why syncCompositing refreshes a row
    // whose value lives elsewhere.
    m_opacity =
        new ORYNSliderRow(QStringLiteral("Opacity"),
                          {[this] { return m_transform->value(VideoTransformModel::Field::opacity); },
                           [this](const double& v) { m_transform->setValue(VideoTransformModel::Field::opacity, v); }},
                          0, 100, {}, m_scheduler, s);
    m_opacity->setObjectName(QStringLiteral("Opacity"));
    s->body()->addWidget(withKeyframeButton(m_opacity, QStringLiteral("opacity"), s));
}

// The switch, the white-level check and the status line all follow one flag of the compositing
// model. The last two are built regardless and then shown or hidden by syncCompositing, so
// switching the flag needs no rebuild.
void ORYNVideoInspector::buildBroadcastSafe()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("BROADCAST SAFE"));
    auto* head = new QWidget(s);
    auto* h = line(head);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* what = inspectorText(QStringLiteral("Limit video levels to legal broadcast range"), 10,
                               ZODColor::textSecondary(), head);
    what->setWordWrap(true);
    texts->addWidget(what);
    texts->addWidget(
        inspectorText(QStringLiteral("Luma: 0–100 IRE  |  Chroma: ≤75%"), 9, ZODColor::textDisabled(), head));
    h->addLayout(texts, 1);
    m_broadcastSwitch = new BoundToggle({[this] { return m_compositing->broadcastSafe(); },
                                         [this](const bool& on) { m_compositing->setBroadcastSafe(on); }},
                                        {}, head);
    m_broadcastSwitch->setObjectName(QStringLiteral("broadcastSafe"));
    styleInspectorCheckBox(m_broadcastSwitch);
    h->addWidget(m_broadcastSwitch, 0, Qt::AlignTop);
    s->body()->addWidget(head);

    m_reduceWhite = new ORYNCheckRow(QStringLiteral("Reduce White (100→235)"),
                                     {[this] { return m_compositing->reduceWhite(); },
                                      [this](const bool& on) { m_compositing->setReduceWhite(on); }},
                                     s);
    styleInspectorCheckBox(m_reduceWhite->box());
    s->body()->addWidget(m_reduceWhite);
    m_safeStatus = new QWidget(s);
    auto* st = line(m_safeStatus);
    st->setSpacing(4);
    st->addWidget(new SymbolView(QStringLiteral("checkmark.seal.fill"), 10, ZODColor::green(), m_safeStatus));
    st->addWidget(inspectorText(QStringLiteral("Broadcast Safe active"), 10, ZODColor::green(), m_safeStatus));
    st->addStretch(1);
    s->body()->addWidget(m_safeStatus);
    // Disabling the section disables its child controls with it. This is evaluated while building,
    // from the clip present at that time.
    s->setEnabled(m_model->clip().has_value());
}

// The section exists only when there is something to show or someone to receive a change: a clip
// that already has an outgoing transition, or a bound transition handler. Otherwise it returns
// before any transition widget is made, and syncCompositing recognises that case by
// m_transitionType being null.
void ORYNVideoInspector::buildTransition()
{
    const bool present =
        (m_model->clip() && m_model->clip()->details().transitionOut) || bool(m_model->callbacks().onTransitionChange);
    if (!present)
        return;
    ORYNInspectorSection* s = addSection(QStringLiteral("TRANSITION"));
    s->body()->setSpacing(12);

    auto* typeRow = new QWidget(s);
    auto* t = line(typeRow);
    t->addWidget(rowLabel(QStringLiteral("Type"), typeRow));
    m_transitionType = new QToolButton(typeRow);
    m_transitionType->setObjectName(QStringLiteral("transitionType"));
    m_transitionType->setPopupMode(QToolButton::InstantPopup);
    m_transitionType->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PanelKit::styleLook(m_transitionType,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textPrimary()),
                                    .fill = PanelKit::SheetColour::hex(ZODColor::bgHover()),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 4,
                                    .padding = {2, 8},
                                    .fontPx = 10},
                         .menuIndicator = PanelKit::SheetMenuIndicator::hidden});
    // The tool button is the menu's parent and so deletes it; setMenu on its own does not take
    // ownership.
    auto* menu = new QMenu(m_transitionType);
    for (const auto& [key, name] : VideoCompositingModel::transitionTypes()) {
        QAction* a = menu->addAction(name);
        a->setData(key);
        // The key is copied into the lambda under a new name. The loop variable is a reference
        // into the list being walked, while the lambda lives as long as the menu action.
        connect(a, &QAction::triggered, this, [this, k = key] { m_compositing->chooseTransitionType(k); });
    }
    menu->addSeparator();
    // This action gets no data, unlike the type entries, so the check mark loop in syncCompositing
    // does not mistake it for a named type.
    connect(menu->addAction(QStringLiteral("Remove Transition")), &QAction::triggered, m_compositing,
            &VideoCompositingModel::removeTransition);
    m_transitionType->setMenu(menu);
    t->addWidget(m_transitionType);
    t->addStretch(1);
    s->body()->addWidget(typeRow);

    auto* durationRow = new QWidget(s);
    auto* d = line(durationRow);
    d->addWidget(rowLabel(QStringLiteral("Duration"), durationRow));
    // The slider works in doubles but a duration is a whole number of frames, so each value is
    // rounded to the nearest: 14.6 is stored as 15. The model's own minimum and maximum bound the
    // slider, keeping the two in agreement.
    m_transitionDuration = new BoundSlider(
        {[this] { return double(m_compositing->transitionDurationFrames()); },
         [this](const double& v) { m_compositing->setTransitionDuration(qint64(std::lround(v))); }},
        double(VideoCompositingModel::kMinimumDuration), double(VideoCompositingModel::kMaximumDuration), durationRow);
    m_transitionDuration->setObjectName(QStringLiteral("transitionDuration"));
    styleInspectorSlider(m_transitionDuration);
    d->addWidget(m_transitionDuration, 1);
    m_durationReadout =
        inspectorText(QString(), 10, ZODColor::textSecondary(), durationRow, ORYNFontWeight::regular, true);
    // A fixed width keeps the slider, which takes the remaining space, from changing size under
    // the pointer as the text grows or shrinks.
    m_durationReadout->setFixedWidth(34);
    m_durationReadout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->addWidget(m_durationReadout);
    s->body()->addWidget(durationRow);

    auto* alignRow = new QWidget(s);
    auto* a = line(alignRow);
    a->addWidget(rowLabel(QStringLiteral("Align"), alignRow));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    for (size_t i = 0; i < std::size(kAlignments); ++i) {
        auto* button = new QToolButton(alignRow);
        button->setText(QString::fromLatin1(kAlignments[i].second));
        button->setObjectName(QString::fromLatin1(kAlignments[i].second));
        // Converted per pass and captured by value, so each button keeps its own alignment.
        const QString value = QString::fromLatin1(kAlignments[i].first);
        connect(button, &QToolButton::clicked, this, [this, value] { m_compositing->setTransitionAlignment(value); });
        m_alignButtons[i] = button;
        buttons->addWidget(button);
    }
    a->addLayout(buttons);
    a->addStretch(1);
    s->body()->addWidget(alignRow);
    // The section can be present without a clip when only the handler is bound; it is then shown
    // but disabled.
    s->setEnabled(m_model->clip().has_value());
}

// Refreshes the diamonds, the opacity row and the broadcast controls first, and the transition
// controls last, because those may not exist. buildCompositing and buildBroadcastSafe come before
// the first call.
void ORYNVideoInspector::syncCompositing()
{
    // One answer serves all diamonds, so they are enabled or disabled together, whichever
    // parameter they belong to.
    const bool canKey = m_compositing->canToggleKeyframe();
    for (auto it = m_diamonds.cbegin(); it != m_diamonds.cend(); ++it) {
        it.value()->setState(m_compositing->keyframeExists(it.key()), m_compositing->keyframeCount(it.key()));
        it.value()->diamond()->setEnabled(canKey);
        if (!canKey)
            it.value()->diamond()->setToolTip(QStringLiteral("Move the playhead over the clip to set a keyframe"));
    }
    if (m_opacity)
        m_opacity->sync();
    m_broadcastSwitch->sync();
    m_reduceWhite->sync();
    m_reduceWhite->setVisible(m_compositing->broadcastSafe());
    m_safeStatus->setVisible(m_compositing->broadcastSafe());
    // Everything below belongs to the optional TRANSITION section, so new code for other sections
    // has to go above this return.
    if (!m_transitionType)
        return;
    const auto current = m_compositing->currentTransition();
    m_transitionType->setText((current ? current->displayName() : QStringLiteral("None")) + QStringLiteral("  ⌃⌄"));
    // The list also holds the separator and the remove entry. Their data is unset and reads as an
    // empty string, which equals no named type.
    for (QAction* action : m_transitionType->menu()->actions()) {
        // The test of current comes first because there is no type to read when the clip has no
        // transition; in that case no entry is marked.
        const bool chosen = current && action->data().toString() == current->type;
        // Only the chosen entry is checkable, so the others show no empty box. Checkable has to be
        // set before checked, as a check on an action that is not checkable does not show.
        // Triggering a checkable action flips its mark, and this puts it back in line with the
        // model.
        action->setCheckable(chosen);
        action->setChecked(chosen);
    }
    m_transitionDuration->sync();
    // Frames divided by the frame rate, with one decimal: 45 frames at 30 per second read "1.5s".
    // The floor of 1.0 avoids a division by zero or a negative rate; with a rate of 0 the same 45
    // frames read "45.0s".
    m_durationReadout->setText(
        QString::number(double(m_compositing->transitionDurationFrames()) / std::max(m_frameRate, 1.0), 'f', 1)
        + QLatin1Char('s'));
    for (size_t i = 0; i < std::size(kAlignments); ++i) {
        // An exact comparison with the stored value, not the label. If the model holds none of the
        // three values, no button is highlighted.
        const bool chosen = m_compositing->transitionAlignment() == QLatin1String(kAlignments[i].first);
        using PanelKit::SheetColour;
        PanelKit::styleLook(
            m_alignButtons[i],
            {.normal = {.text = chosen ? SheetColour::white() : SheetColour::hex(ZODColor::textSecondary()),
                        .fill = SheetColour::hex(chosen ? ZODColor::accent() : ZODColor::bgHover()),
                        .edge = PanelKit::SheetEdge::nothing(),
                        .radius = 4,
                        .padding = {2, 8},
                        .fontPx = 10}});
    }
}

// Only forwards the frame and requests no sync of its own, unlike the frame rate setter below.
void ORYNVideoInspector::setPlayheadFrame(qint64 frame)
{
    m_compositing->setPlayheadFrame(frame);
}

// The rate affects only the duration readout here, so a change asks for a sync instead of touching
// widgets: 60 frames go from "2.0s" at 30 per second to "2.5s" at 24.
void ORYNVideoInspector::setTimelineFrameRate(double fps)
{
    // The finite test has to come with the comparison, because NaN differs from everything
    // including itself and would request a sync on every call. Once stored it would also slip past
    // the std::max floor in the readout, since comparisons with NaN are false.
    if (std::isfinite(fps) && fps != m_frameRate) {
        m_frameRate = fps;
        m_sync->request();
    }
}

} // namespace oryn
