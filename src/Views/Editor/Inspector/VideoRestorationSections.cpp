// The Video tab's TAPE / VHS RESTORATION and AI UPSCALE & MODERNIZE sections: the
// options write the restoration model; each section's button sends its command.

#include "Core/Store/Inspector/VideoRestorationModel.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNCheckRow.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SliderRow.h"
#include "Views/Editor/Inspector/InspectorKit.h"
#include "Views/Editor/Inspector/ORYNVideoInspector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <functional>

namespace oryn {

namespace {

// Pairs of label and stored value. They are equal here, but the pair form lets the picker in
// buildUpscale take this table and the aspect table alike. An entry's position is its index in
// m_targetButtons, which needs a slot for each.
constexpr std::pair<const char*, const char*> kTargets[] = {{"720p", "720p"}, {"1080p", "1080p"}, {"4K", "4K"}};
// Here label and value can differ: the button reads "Keep" while the model receives "original".
// syncRestoration compares the second part, so a label may be reworded freely but a value may not.
constexpr std::pair<const char*, const char*> kAspects[] = {
    {"Keep", "original"}, {"16:9", "16:9"}, {"9:16", "9:16"}, {"1:1", "1:1"}};

// Shared by both command buttons, which show it when no command can be sent.
const QString kNoHandler =
    QStringLiteral("Clip treatments run in the editor window; this inspector is not part of one");

// The icon is pinned to the top so that it stays beside the first line when the text wraps.
QWidget* helpRow(const QString& symbol, const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(new SymbolView(symbol, 10, ZODColor::textDisabled(), row), 0, Qt::AlignTop);
    auto* label = inspectorText(text, 9, ZODColor::textDisabled(), row);
    // Without wrapping, the label would ask for the width of the whole sentence and force the
    // column wider.
    label->setWordWrap(true);
    l->addWidget(label, 1);
    return row;
}

// Takes the full width of its section. Text sits beside the icon because the upscale button
// carries one while idle; the tape button simply has none. The object name keeps the first text,
// so "Upscale with AI" still finds the button while it reads "Queuing…".
QToolButton* wideButton(const QString& text, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(text);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

// The disabled look changes the text colour alone and the fill stays, so a disabled button is
// still recognisable by its colour.
void styleWideButton(QToolButton* button, const QColor& fill)
{
    using PanelKit::SheetColour;
    PanelKit::styleLook(button,
                        {.normal = {.text = SheetColour::hex(ZODColor::textPrimary()),
                                    .fill = SheetColour::hexArgb(fill),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 8,
                                    .padding = {8, 12},
                                    .fontPx = 11,
                                    .weight = 500},
                         .disabled = PanelKit::SheetBox{.text = SheetColour::hex(ZODColor::textDisabled())}});
}

} // namespace

// Each option is described by a label and a getter and setter of the restoration model. The rows
// go into lists that syncRestoration walks, so an option added through the helpers here needs no
// change there.
void ORYNVideoInspector::buildTapeRestoration()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("TAPE / VHS RESTORATION"));
    s->body()->addWidget(
        helpRow(QStringLiteral("film"),
                QStringLiteral("Fixes tracking lines, chroma noise & blur from old VHS/VCR recordings."), s));
    // The member pointers are captured by value in the row's binding because the row outlives this
    // call. The helper itself captures by reference and is used only within this method.
    const auto check = [&](const QString& label, bool (VideoRestorationModel::*get)() const,
                           void (VideoRestorationModel::*set)(bool)) {
        auto* row = new ORYNCheckRow(label,
                                     // Through std::invoke: GCC 12 with the undefined-behaviour sanitizer builds a
                                     // member-function call on a member of a lambda's `this` wrongly.
                                     {[this, get] { return std::invoke(get, m_restoration); },
                                      [this, set](const bool& on) { std::invoke(set, m_restoration, on); }},
                                     s);
        row->setObjectName(label);
        styleInspectorCheckBox(row->box());
        // A row left out of this list would still write to the model but would not follow changes
        // made elsewhere.
        m_restorationChecks.append(row);
        s->body()->addWidget(row);
    };
    check(QStringLiteral("Fix Tracking Lines"), &VideoRestorationModel::trackingFix,
          &VideoRestorationModel::setTrackingFix);
    check(QStringLiteral("Chroma Noise Reduction"), &VideoRestorationModel::chromaRestore,
          &VideoRestorationModel::setChromaRestore);
    // The same scheme for sliders, with one fixed range of 0 to 100, so it suits only settings
    // that use that scale.
    const auto slider = [&](const QString& label, double (VideoRestorationModel::*get)() const,
                            void (VideoRestorationModel::*set)(double)) {
        auto* row = new ORYNSliderRow(label,
                                      {[this, get] { return std::invoke(get, m_restoration); },
                                       [this, set](const double& v) { std::invoke(set, m_restoration, v); }},
                                      0, 100, {}, m_scheduler, s);
        row->setObjectName(label);
        m_restorationSliders.append(row);
        s->body()->addWidget(row);
    };
    slider(QStringLiteral("Tape Denoise"), &VideoRestorationModel::tapeDenoise, &VideoRestorationModel::setTapeDenoise);
    slider(QStringLiteral("Sharpen (unblur)"), &VideoRestorationModel::tapeSharpen,
           &VideoRestorationModel::setTapeSharpen);
    m_tapeButton = wideButton(QStringLiteral("Apply Tape Restoration"), s);
    // Styled once, since this fill does not depend on any state. The upscale button changes with
    // progress and is styled on each sync instead.
    styleWideButton(m_tapeButton, ZODColor::aiPurple());
    connect(m_tapeButton, &QToolButton::clicked, m_restoration, &VideoRestorationModel::applyTape);
    s->body()->addWidget(m_tapeButton);
}

// Two rows of segment buttons choose the target and the aspect ratio, and one button sends the
// command. The segments are plain, not checkable; which one looks chosen is painted by
// syncRestoration from the model.
void ORYNVideoInspector::buildUpscale()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("AI UPSCALE & MODERNIZE"));
    s->body()->addWidget(helpRow(QStringLiteral("arrow.up.left.and.arrow.down.right"),
                                 QStringLiteral("Upscale low-res footage to HD/4K and convert legacy aspect ratios."),
                                 s));
    // The table and the button array come in by reference so that they keep their array types:
    // std::size needs that for the table, and the buttons written here must land in the members.
    // The setter is passed as a member pointer and copied into each click handler.
    const auto picker = [&](const QString& caption, const auto& table, auto& buttons, auto choose) {
        auto* row = new QWidget(s);
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        auto* label = inspectorText(caption, 10, ZODColor::textSecondary(), row);
        // 90 points where the column allows it; the narrowest column wraps the caption.
        label->setWordWrap(true);
        // The caption can shrink to 56 and grow to 90, which leaves the segments room in a narrow
        // column.
        label->setMinimumWidth(56);
        label->setMaximumWidth(90);
        l->addWidget(label);
        auto* segments = new QHBoxLayout;
        segments->setSpacing(1);
        for (size_t i = 0; i < std::size(table); ++i) {
            auto* b = new QToolButton(row);
            b->setText(QString::fromLatin1(table[i].first));
            // Made anew for each button and captured by value, so a click on "Keep" passes
            // "original" to the setter.
            const QString value = QString::fromLatin1(table[i].second);
            connect(b, &QToolButton::clicked, this,
                    [this, choose, value] { std::invoke(choose, m_restoration, value); });
            buttons[i] = b;
            segments->addWidget(b);
        }
        l->addLayout(segments);
        l->addStretch(1);
        s->body()->addWidget(row);
    };
    picker(QStringLiteral("Target Resolution"), kTargets, m_targetButtons, &VideoRestorationModel::setUpscaleTarget);
    picker(QStringLiteral("Aspect Ratio"), kAspects, m_aspectButtons, &VideoRestorationModel::setAspectRatioTarget);
    m_upscaleButton = wideButton(QStringLiteral("Upscale with AI"), s);
    // The model does the sending and holds the running state, so the handler changes no widget.
    // The text, icon and fill follow with the next sync.
    connect(m_upscaleButton, &QToolButton::clicked, m_restoration, &VideoRestorationModel::upscale);
    s->body()->addWidget(m_upscaleButton);
}

// Brings options, buttons and segments in line with the model. Both build methods must have run,
// because the two command buttons and the segments are used unchecked.
void ORYNVideoInspector::syncRestoration()
{
    const bool canSend = m_restoration->canSendCommands();
    for (ORYNCheckRow* row : m_restorationChecks)
        row->sync();
    for (ORYNSliderRow* row : m_restorationSliders)
        row->sync();
    // Two separate conditions: there must be a receiver for the command, and the model must agree
    // that the treatment can be applied. Only a missing receiver gets a tooltip; in the other case
    // the button is disabled without one.
    m_tapeButton->setEnabled(canSend && m_restoration->canApplyTape());
    // Setting an empty tooltip clears the earlier explanation once a receiver is there.
    m_tapeButton->setToolTip(canSend ? QString() : kNoHandler);
    const bool running = m_restoration->upscaleRunning();
    m_upscaleButton->setEnabled(canSend && m_restoration->canUpscale());
    m_upscaleButton->setToolTip(canSend ? QString() : kNoHandler);
    // While the request is running, the text changes, the icon is removed and the fill drops to
    // 0.6 opacity; all three are restored from the same flag afterwards. Enabling is not tied to
    // that flag here but left to canUpscale.
    m_upscaleButton->setText(running ? QStringLiteral("Queuing…") : QStringLiteral("Upscale with AI"));
    m_upscaleButton->setIcon(
        running ? QIcon() : QIcon(OrynSymbols::pixmap(QStringLiteral("sparkles"), 10, ZODColor::textPrimary(), 2)));
    styleWideButton(m_upscaleButton, ZODColor::withOpacity(ZODColor::aiGreen(), running ? 0.6 : 1.0));
    // Chosen and unchosen segments differ in colour only. Size, padding and weight stay equal, so
    // a new choice does not shift the row.
    const auto style = [](QToolButton* b, bool chosen) {
        PanelKit::styleLook(
            b,
            {.normal = {.text =
                            PanelKit::SheetColour::hex(chosen ? ZODColor::textPrimary() : ZODColor::textSecondary()),
                        .fill = PanelKit::SheetColour::hex(chosen ? ZODColor::bgSelected() : ZODColor::bgHover()),
                        .edge = PanelKit::SheetEdge::nothing(),
                        .radius = 4,
                        .padding = {2, 6},
                        .fontPx = 10}});
    };
    // Button i was made from table entry i in the picker, so the same index leads to the value to
    // compare. A stored value that is not in the table leaves the whole row unmarked.
    for (size_t i = 0; i < std::size(kTargets); ++i)
        style(m_targetButtons[i], m_restoration->upscaleTarget() == QLatin1String(kTargets[i].second));
    for (size_t i = 0; i < std::size(kAspects); ++i)
        style(m_aspectButtons[i], m_restoration->aspectRatioTarget() == QLatin1String(kAspects[i].second));
}

} // namespace oryn
