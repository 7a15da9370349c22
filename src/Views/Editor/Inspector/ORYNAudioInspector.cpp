/*
 * Lays out the clip's audio controls as a column of titled sections and keeps them in step with an
 * AudioInspectorModel. An edit in a slider, check box or button goes to the model, while the role
 * menus call the model's callbacks directly; nothing here stores the clip's values. When the model
 * signals a change, the SyncCoalescer runs sync(), which reads the model again and updates texts,
 * visibility and enabled states. The build steps create the widgets and register them in shared
 * lists of rows, checks, buttons and sections, which sync() and the lookups by name then walk. All
 * build steps must therefore have run before the first sync(), because it uses their widgets
 * without null checks.
 */
#include "Views/Editor/Inspector/ORYNAudioInspector.h"

#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Core/Store/Inspector/AudioInspectorModel.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/LoudnessMeterView.h"
#include "Views/Components/ORYNCheckRow.h"
#include "Views/Components/ORYNInspectorRow.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PresetStrips.h"
#include "Views/Components/SliderRow.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Inspector/AudioWaveformView.h"
#include "Views/Editor/Inspector/EQCurveView.h"
#include "Views/Editor/Inspector/InspectorKit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

namespace {

namespace R = AudioInspectorRules;

// Installs the new layout on `w` itself, so `w` must not have a layout yet. The margins are zeroed
// because Qt would otherwise take them from the style; callers that want some set them afterwards.
QVBoxLayout* column(QWidget* w, int spacing)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

// Unlike column(), this layout starts without an owner. The caller has to add it to another layout
// or set it on a widget, and only then do the widgets put in it get their final parent.
QHBoxLayout* row(int spacing)
{
    auto* l = new QHBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    return l;
}

/// A pop-up menu's face: an optional dot, the current choice and the up-down chevron.
class MenuFace : public QToolButton {
public:
    // The menu is created once here and belongs to the button. The sync methods only clear and
    // refill it, so menu() can be used without a null check. InstantPopup opens it on press,
    // without the button's own action being triggered.
    explicit MenuFace(QWidget* parent)
        : QToolButton(parent)
    {
        setPopupMode(QToolButton::InstantPopup);
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        setMenu(new QMenu(this));
    }
    // The width hint depends on the text and the dot, so the layout has to be told about a new
    // face as well as the painter. Without updateGeometry() a longer choice would be drawn in the
    // old width.
    void setFace(const QString& text, std::optional<QColor> dotColor, const QColor& textColor)
    {
        setText(text);
        m_dot = dotColor;
        m_textColor = textColor;
        updateGeometry();
        update();
    }
    // The width is the sum of what paintEvent() draws: 12 for the dot and its gap if there is one,
    // the text, a gap of 4 and 10 for the chevron. A 60 pixel text with a dot gives 12 + 60 + 4 +
    // 10 = 86. Both methods must use the same font size and the same gaps.
    QSize sizeHint() const override
    {
        QFont f = font();
        f.setPixelSize(11);
        return {(m_dot ? 12 : 0) + QFontMetrics(f).horizontalAdvance(text()) + 4 + 10, 18};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Draws the whole face itself and does not call the base class, so the style's button frame
    // and menu arrow do not appear.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont f = font();
        f.setPixelSize(11);
        p.setFont(f);
        const double textWidth = QFontMetrics(f).horizontalAdvance(text());
        // Starts at the spare width, which pushes the face to the right edge. In a button 100 wide
        // with a hint of 86, x is 14: the dot covers 14 to 22, a 60 pixel text starts at 26 and
        // the chevron's box runs from 90 to 100.
        double x = width() - sizeHint().width();
        if (m_dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(*m_dot);
            p.drawEllipse(QRectF(x, height() / 2.0 - 4, 8, 8));
            x += 12;
        }
        p.setPen(isEnabled() ? m_textColor : ZODColor::textDisabled());
        p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        OrynSymbols::paint(p, QRectF(x + textWidth + 4, 0, 10, height()), QStringLiteral("chevron.up.chevron.down"), 8,
                           ZODColor::textSecondary());
    }

private:
    // Empty means no dot, and then neither the hint nor the painting reserves room for one.
    std::optional<QColor> m_dot;
    QColor m_textColor = ZODColor::textPrimary();
};

MenuFace* menuButton(QWidget* parent)
{
    return new MenuFace(parent);
}

// The pixmap has twice the pixels and a device pixel ratio of 2, so the painter still works in
// logical units. A size of 9 makes an 18 by 18 pixel image on which the circle is drawn as 9 by 9,
// which stays sharp on high-density screens.
QIcon dot(const QColor& color, int size)
{
    QPixmap pm(size * 2, size * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(0, 0, size, size));
    return QIcon(pm);
}

QIcon checkmark()
{
    return QIcon(OrynSymbols::pixmap(QStringLiteral("checkmark"), 9, ZODColor::textPrimary(), 2));
}

/// The loudness menu's delivery targets as the meter's master targets.
APSLoudnessTarget meterTarget(LoudnessTarget t)
{
    switch (t) {
    case LoudnessTarget::spotify: return APSLoudnessTarget::streaming;
    case LoudnessTarget::youtube: return APSLoudnessTarget::youtube;
    case LoudnessTarget::appleMusic: return APSLoudnessTarget::podcast;
    case LoudnessTarget::broadcast: return APSLoudnessTarget::broadcast;
    case LoudnessTarget::streaming: return APSLoudnessTarget::streaming;
    case LoudnessTarget::podcast: return APSLoudnessTarget::podcast;
    case LoudnessTarget::cinema: return APSLoudnessTarget::cinema;
    case LoudnessTarget::custom: return APSLoudnessTarget::custom;
    }
    // Reached only by a value outside the enumerators, for example a bad integer cast from the
    // menu's item data.
    return APSLoudnessTarget::streaming;
}

// Rounds to whole decibels, so -18.4 reads "-18 dB".
QString dbText(double v)
{
    return QString::asprintf("%.0f dB", v);
}

} // namespace

ORYNAudioInspector::ORYNAudioInspector(const std::optional<Clip>& clip, std::optional<QList<float>> waveformSamples,
                                       std::optional<ClipAudioAnalysis> autoAudio, bool isAnalyzingAudio,
                                       AudioInspectorCallbacks callbacks, Scheduler& scheduler,
                                       InspectorSectionFlags* flags, QWidget* parent)
    : QWidget(parent)
    , m_model(new AudioInspectorModel(clip, std::move(autoAudio), std::move(callbacks), scheduler, this))
    , m_scheduler(scheduler)
    , m_flags(flags ? *flags : InspectorSectionFlags::shared())
{
    setObjectName(QStringLiteral("audioInspector"));
    applyInspectorPalette(this);
    // Set before the coalescer observes the model, so this first value doesn't ask for a sync
    // while the sections are still missing. The sync() at the end of the constructor picks it up.
    m_model->setAnalyzingAudio(isAnalyzingAudio);
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(m_model, &AudioInspectorModel::changed);
    m_column = column(this, 0);

    m_waveformSection = addSection(QStringLiteral("WAVEFORM"));
    m_waveform = new AudioWaveformView(m_waveformSection);
    m_waveformSection->body()->addWidget(m_waveform);
    // Needs both the section and the waveform view, so it can only be called after the two have
    // been created.
    setWaveformSamples(std::move(waveformSamples));
    // The order of these calls is the order of the sections on screen, since each one appends to
    // the same column.
    buildRole();
    buildAIAudio();
    buildVolume();
    buildDynamics();
    buildEnhancement();
    buildSync();
    buildPresets();
    buildEqualizer();
    m_column->addWidget(PanelKit::divider(ZODColor::borderSubtle(), this));
    buildChannels();
    buildLoudness();
    m_analysisDivider = PanelKit::divider(ZODColor::borderSubtle(), this);
    m_column->addWidget(m_analysisDivider);
    // Has to stay the last item of the column: setFoot() inserts at count() - 1 and relies on the
    // stretch being there. A section added after this line would land below the stretch.
    m_column->addStretch(1);
    // Most build steps leave texts empty and optional blocks visible. This first pass fills them
    // from the model, so it must follow the last build step.
    sync();
}

ORYNAudioInspector::~ORYNAudioInspector() = default;

// Places a widget under the sections and makes it a child of the panel; null is ignored. An
// earlier foot is not removed, so a second call puts its widget below the first.
void ORYNAudioInspector::setFoot(QWidget* foot)
{
    if (!foot)
        return;
    foot->setParent(this);
    // A floating panel keeps a fixed size; here it takes the tab's width and the
    // height of what it holds.
    foot->setMinimumSize(0, 0);
    // Lifts any fixed size the widget had. Resetting only the minimum would leave its old maximum
    // in force, and the column could not stretch it to the tab's width.
    foot->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    foot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Above the closing stretch, so the chain sits right under the sections.
    m_column->insertWidget(m_column->count() - 1, foot);
}

// The title doubles as the object name, which section() and sectionTitles() read back. Titles must
// therefore stay unique, or section() finds just the first.
ORYNInspectorSection* ORYNAudioInspector::addSection(const QString& title)
{
    auto* s = new ORYNInspectorSection(title, m_flags, this);
    s->setObjectName(title);
    m_column->addWidget(s);
    m_sections.append(s);
    return s;
}

ORYNInspectorSection* ORYNAudioInspector::section(const QString& title) const
{
    for (ORYNInspectorSection* s : m_sections)
        if (s->objectName() == title)
            return s;
    return nullptr;
}

// Asks isHidden() and not isVisible(), so a section counts as shown unless it was hidden itself.
// That gives the right list even while the panel or one of its parents is not on screen.
QStringList ORYNAudioInspector::sectionTitles() const
{
    QStringList titles;
    for (ORYNInspectorSection* s : m_sections)
        if (!s->isHidden())
            titles.append(s->objectName());
    return titles;
}

// Finds a button by its object name, not by the text it shows. Titles such as "Applying…" or
// "Hide" can change without affecting the lookup, but renaming an object breaks the sync methods,
// which use the result without testing for null. With equal names the first one registered wins.
QAbstractButton* ORYNAudioInspector::button(const QString& name) const
{
    for (QAbstractButton* b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// Runs a waiting sync at once, for callers that need the widgets to match the model before going
// on.
void ORYNAudioInspector::syncNow()
{
    m_sync->flush();
}

// Missing samples and an empty list are treated alike: the section is hidden and the view is given
// an empty list, so it doesn't keep the previous clip's waveform.
void ORYNAudioInspector::setWaveformSamples(std::optional<QList<float>> samples)
{
    const bool shown = samples && !samples->isEmpty();
    m_waveformSection->setVisible(shown);
    m_waveform->setSamples(shown ? *samples : QList<float>());
}

// Touches only the model. The card, the strip and the sections that depend on an analysis are
// updated later by sync(), when the model reports the change.
void ORYNAudioInspector::setAnalysis(std::optional<ClipAudioAnalysis> analysis, bool analyzing)
{
    m_model->setAnalyzingAudio(analyzing);
    m_model->setAutoAudio(std::move(analysis));
}

// Always creates an InspectorFillButton although the return type is the base class; callers rely
// on this when they static_cast the result. Other entries of m_buttons are tool buttons and menu
// faces, for which that cast would be invalid.
QAbstractButton* ORYNAudioInspector::makeButton(const QString& name, QWidget* parent)
{
    auto* b = new InspectorFillButton(ZODColor::bgHover(), 8, parent);
    b->setObjectName(name);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->row()->setContentsMargins(8, 8, 8, 8);
    b->row()->setSpacing(8);
    m_buttons.append(b);
    return b;
}

// Registers the row in m_rows so that sync() re-reads its value through `get`. The label becomes
// the object name, but it is not a unique key: "Threshold (dB)" is used by both the compressor and
// the noise gate. The caller still has to put the row in a layout.
ORYNSliderRow* ORYNAudioInspector::sliderRow(QWidget* parent, const QString& label, std::function<double()> get,
                                             std::function<void(double)> set, double lower, double upper, bool ticks,
                                             std::optional<double> defaultValue)
{
    ORYNSliderRowOptions options;
    options.showTicks = ticks;
    options.defaultValue = defaultValue;
    auto* r = new ORYNSliderRow(label, Binding<double>{std::move(get), [set](const double& v) { set(v); }}, lower,
                                upper, options, m_scheduler, parent);
    r->setObjectName(label);
    m_rows.append(r);
    return r;
}

// The check box counterpart of sliderRow(): the row is kept in m_checks for sync(), and adding it
// to a layout is left to the caller.
ORYNCheckRow* ORYNAudioInspector::checkRow(QWidget* parent, const QString& label, std::function<bool()> get,
                                           std::function<void(bool)> set)
{
    auto* r = new ORYNCheckRow(label, Binding<bool>{std::move(get), [set](const bool& v) { set(v); }}, parent);
    r->setObjectName(label);
    m_checks.append(r);
    return r;
}

void ORYNAudioInspector::buildRole()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("ROLE"));
    m_roleMenu = menuButton(s);
    m_roleMenu->setObjectName(QStringLiteral("Role"));
    s->body()->addWidget(new ORYNInspectorRow(QStringLiteral("Role"), m_roleMenu, s));
    m_subroleMenu = menuButton(s);
    m_subroleMenu->setObjectName(QStringLiteral("Subrole"));
    m_subroleRow = new ORYNInspectorRow(QStringLiteral("Subrole"), m_subroleMenu, s);
    s->body()->addWidget(m_subroleRow);
    // These menus don't come from makeButton(), so they are registered by hand for button() to
    // find them.
    m_buttons << m_roleMenu << m_subroleMenu;
    syncRole();
}

// Rebuilds both role menus from the clip. It runs on every sync and also once from buildRole(), so
// it may use only the model and the widgets of the ROLE section.
void ORYNAudioInspector::syncRole()
{
    const std::optional<Clip>& clip = m_model->clip();
    const QString role = clip ? R::soundRole(*clip) : QString();
    const auto& cb = m_model->callbacks();
    // Valid because m_roleMenu was made by menuButton(), which always returns a MenuFace. The same
    // holds for the casts of the subrole and channel menus.
    static_cast<MenuFace*>(m_roleMenu)
        ->setFace(role.isEmpty() ? QStringLiteral("Unassigned") : ShownText::escaped(R::roleName(role)),
                  role.isEmpty() ? std::nullopt : std::optional(R::roleColor(role)),
                  role.isEmpty() ? ZODColor::textSecondary() : ZODColor::textPrimary());
    // Without a handler a choice could have no effect, so the menu can't be opened.
    m_roleMenu->setEnabled(bool(cb.onRoleChange));
    QMenu* menu = m_roleMenu->menu();
    // Deletes the actions the menu owns, and their connections with them. Without this each sync
    // would append another full set of roles.
    menu->clear();
    QAction* unassigned = menu->addAction(
        role.isEmpty() ? checkmark()
                       : QIcon(OrynSymbols::pixmap(QStringLiteral("minus"), 8, ZODColor::textDisabled(), 2)),
        QStringLiteral("Unassigned"));
    connect(unassigned, &QAction::triggered, this, [this] {
        // Tested again at the moment of the click, because the enabled state only reflects the
        // last sync and calling an empty std::function throws. No role is reported as nullopt, not
        // as an empty string.
        if (m_model->callbacks().onRoleChange)
            m_model->callbacks().onRoleChange(std::nullopt);
    });
    for (const QString& r : R::roles()) {
        QAction* a = menu->addAction(r == role ? checkmark() : dot(R::roleColor(r), 9), R::roleName(r));
        // The name is captured by value, since `r` refers to an element of the loop's list and the
        // action can fire long after the loop has ended.
        connect(a, &QAction::triggered, this, [this, r] {
            if (m_model->callbacks().onRoleChange)
                m_model->callbacks().onRoleChange(r);
        });
    }

    // The available subroles depend on the role, so without a role there is nothing to choose from
    // and the row goes away.
    m_subroleRow->setVisible(!role.isEmpty());
    const QString subrole = clip ? clip->details().subrole.value_or(QString()) : QString();
    static_cast<MenuFace*>(m_subroleMenu)
        ->setFace(subrole.isEmpty() ? QStringLiteral("None") : ShownText::escaped(subrole), std::nullopt,
                  clip && clip->details().subrole ? ZODColor::textPrimary() : ZODColor::textSecondary());
    m_subroleMenu->setEnabled(bool(cb.onSubroleChange));
    QMenu* sub = m_subroleMenu->menu();
    sub->clear();
    QAction* none = sub->addAction(subrole.isEmpty() ? checkmark() : QIcon(), QStringLiteral("None"));
    connect(none, &QAction::triggered, this, [this] {
        if (m_model->callbacks().onSubroleChange)
            m_model->callbacks().onSubroleChange(std::nullopt);
    });
    sub->addSeparator();
    for (const QString& r : R::subroles(role)) {
        QAction* a = sub->addAction(r == subrole ? checkmark() : QIcon(), r);
        connect(a, &QAction::triggered, this, [this, r] {
            if (m_model->callbacks().onSubroleChange)
                m_model->callbacks().onSubroleChange(r);
        });
    }
}

void ORYNAudioInspector::buildAIAudio()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("AI AUDIO"));
    m_analysisCard = new QWidget(s);
    m_analysisCard->setObjectName(QStringLiteral("analysisCard"));
    // A plain child widget doesn't paint its own background; without this the tint set in the
    // palette would not show.
    m_analysisCard->setAutoFillBackground(true);
    QPalette pal = m_analysisCard->palette();
    pal.setColor(QPalette::Window, ZODColor::withOpacity(ZODColor::aiGreen(), 0.08));
    m_analysisCard->setPalette(pal);
    auto* card = column(m_analysisCard, 4);
    card->setContentsMargins(8, 4, 8, 4);
    auto* head = row(4);
    head->addWidget(new SymbolView(QStringLiteral("waveform.badge.magnifyingglass"), 9, ZODColor::aiGreen(), s));
    m_analysisLabel = inspectorText(QString(), 10, ZODColor::aiGreen(), m_analysisCard, ORYNFontWeight::medium);
    head->addWidget(m_analysisLabel, 1);
    card->addLayout(head);
    m_metrics = new QWidget(m_analysisCard);
    // Becomes the layout of m_metrics through its parent argument. It starts empty and
    // syncAIAudio() refills it for each analysis.
    new QHBoxLayout(m_metrics);
    m_metrics->layout()->setContentsMargins(0, 0, 0, 0);
    card->addWidget(m_metrics);
    s->body()->addWidget(m_analysisCard);

    // Shares its place with the analysis card. Both are added to the section, and syncAIAudio()
    // shows at most one of them.
    m_analysingStrip = new QWidget(s);
    m_analysingStrip->setAutoFillBackground(true);
    pal.setColor(QPalette::Window, ZODColor::withOpacity(ZODColor::aiGreen(), 0.06));
    m_analysingStrip->setPalette(pal);
    auto* strip = row(8);
    strip->setContentsMargins(8, 4, 8, 4);
    strip->addWidget(
        inspectorText(QStringLiteral("Analyzing audio\u2026"), 10, ZODColor::textSecondary(), m_analysingStrip));
    strip->addStretch(1);
    m_analysingStrip->setLayout(strip);
    s->body()->addWidget(m_analysingStrip);

    auto* apply = static_cast<InspectorFillButton*>(makeButton(QStringLiteral("Apply AI Recommendations"), s));
    apply->setFill(ZODColor::aiGreen());
    apply->row()->addStretch(1);
    apply->row()->addWidget(
        new SymbolView(QStringLiteral("waveform.and.magnifyingglass"), 12, ZODColor::textPrimary(), apply));
    // Left empty here because the title depends on the model's state; syncAIAudio() sets it. The
    // object name given to makeButton() stays the same throughout.
    m_applyTitle = inspectorText(QString(), 12, ZODColor::textPrimary(), apply, ORYNFontWeight::medium);
    apply->row()->addWidget(m_applyTitle);
    apply->row()->addStretch(1);
    connect(apply, &QAbstractButton::clicked, m_model, &AudioInspectorModel::applyAIRecommendations);
    s->body()->addWidget(apply);

    QAbstractButton* duck = makeButton(QStringLiteral("Duck Music"), s);
    auto* d = static_cast<InspectorFillButton*>(duck);
    duck->setToolTip(QStringLiteral("Lower music clips to 20% volume wherever dialogue is present"));
    d->row()->addWidget(new SymbolView(QStringLiteral("music.note.list"), 11, ZODColor::textPrimary(), duck));
    d->row()->addWidget(
        inspectorText(QStringLiteral("Duck Music"), 11, ZODColor::textPrimary(), duck, ORYNFontWeight::medium));
    d->row()->addStretch(1);
    d->row()->addWidget(inspectorText(QStringLiteral("\u2192 20%"), 9, ZODColor::textSecondary(), duck));
    connect(duck, &QAbstractButton::clicked, m_model, &AudioInspectorModel::duckMusic);
    s->body()->addWidget(duck);
}

void ORYNAudioInspector::buildVolume()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("VOLUME & PAN"));
    AudioInspectorModel* m = m_model;
    // The numbers are lower bound, upper bound, tick marks and default value: here -96 to 12 with
    // ticks and a default of 0.
    s->body()->addWidget(sliderRow(
        s, QStringLiteral("Volume (dB)"), [m] { return m->volume(); }, [m](double v) { m->setVolume(v); }, -96, 12,
        true, 0.0));
    s->body()->addWidget(sliderRow(
        s, QStringLiteral("Pan"), [m] { return m->pan(); }, [m](double v) { m->setPan(v); }, -100, 100, true, 0.0));
    auto* toggles = row(12);
    toggles->addWidget(checkRow(
        s, QStringLiteral("Mute"), [m] { return m->muted(); }, [m](bool v) { m->setMuted(v); }));
    toggles->addWidget(checkRow(
        s, QStringLiteral("Solo"), [m] { return m->solo(); }, [m](bool v) { m->setSolo(v); }));
    toggles->addStretch(1);
    s->body()->addLayout(toggles);
    ORYNCheckRow* phase = checkRow(
        s, QStringLiteral("Phase Invert"), [m] { return m->phaseInverted(); }, [m](bool v) { m->setPhaseInverted(v); });
    phase->setToolTip(QStringLiteral("Inverts audio polarity. Use when dual-mic recordings cancel each other."));
    s->body()->addWidget(phase);
    m_channelMenu = menuButton(s);
    m_channelMenu->setObjectName(QStringLiteral("Channel"));
    m_buttons.append(m_channelMenu);
    s->body()->addWidget(new ORYNInspectorRow(QStringLiteral("Channel"), m_channelMenu, s));
}

// Builds the compressor, limiter and noise gate controls from pointers to members of the dynamics
// state, so one pair of accessors serves every field. Rows are kept in members because
// syncDynamicsAndSync() hides those whose switch is off.
void ORYNAudioInspector::buildDynamics()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("DYNAMICS"));
    m_dynamicsSection = s;
    AudioInspectorModel* m = m_model;
    using D = AudioInspectorModel::AudioDynamicsViewState;
    // The returned functions outlive this method, so they capture `m` and `field` by value. Only
    // helpers that are used up before the method returns may capture by reference.
    const auto flag = [m](bool D::*field) {
        return std::pair{std::function<bool()>([m, field] { return m->dynamics().*field; }),
                         std::function<void(bool)>([m, field](bool v) {
                             // Copies the current state, changes one field and hands the whole
                             // state back. Switching the limiter on therefore leaves the
                             // compressor's values as they are in the model at that moment, not as
                             // they were when the row was built.
                             D d = m->dynamics();
                             d.*field = v;
                             m->setDynamics(d);
                         })};
    };
    // Creates a row but doesn't add it to the section, so that the caller can store it first. The
    // last three numbers are lower bound, upper bound and default: the compressor's threshold runs
    // from -60 to 0 and defaults to -12.
    const auto value = [&](const QString& label, double D::*field, double lo, double hi, double def) {
        return sliderRow(
            s, label, [m, field] { return m->dynamics().*field; },
            [m, field](double v) {
                D d = m->dynamics();
                d.*field = v;
                m->setDynamics(d);
            },
            lo, hi, false, def);
    };
    const auto addCheck = [&](const QString& label, bool D::*field) {
        auto [get, set] = flag(field);
        s->body()->addWidget(checkRow(s, label, get, set));
    };
    addCheck(QStringLiteral("Compressor"), &D::compressorEnabled);
    m_compressorRows = {value(QStringLiteral("Threshold (dB)"), &D::compressorThreshold, -60, 0, -12),
                        value(QStringLiteral("Ratio"), &D::compressorRatio, 1, 20, 3),
                        value(QStringLiteral("Attack (ms)"), &D::compressorAttack, 0.1, 200, 5),
                        value(QStringLiteral("Release (ms)"), &D::compressorRelease, 10, 2000, 50),
                        value(QStringLiteral("Makeup Gain (dB)"), &D::compressorMakeupGain, -12, 24, 0)};
    for (QWidget* w : m_compressorRows)
        s->body()->addWidget(w);
    s->body()->addWidget(PanelKit::divider(ZODColor::borderSubtle(), s));
    addCheck(QStringLiteral("Limiter"), &D::limiterEnabled);
    m_limiterRow = value(QStringLiteral("Threshold (dBFS)"), &D::limiterThreshold, -24, 0, -1);
    s->body()->addWidget(m_limiterRow);
    s->body()->addWidget(PanelKit::divider(ZODColor::borderSubtle(), s));
    addCheck(QStringLiteral("Noise Gate"), &D::noiseGateEnabled);
    m_gateRow = value(QStringLiteral("Threshold (dB)"), &D::noiseGateThreshold, -80, 0, -40);
    s->body()->addWidget(m_gateRow);
}

void ORYNAudioInspector::buildEnhancement()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("AUDIO ENHANCEMENT"));
    AudioInspectorModel* m = m_model;
    s->body()->addWidget(checkRow(
        s, QStringLiteral("Loudness Normalize"), [m] { return m->loudnessEnhance(); },
        [m](bool v) { m->setLoudnessEnhance(v); }));
    // Passing nullopt gives the row no default value, unlike the volume and pan sliders.
    s->body()->addWidget(sliderRow(
        s, QStringLiteral("Noise Removal"), [m] { return m->noiseRemoval(); }, [m](double v) { m->setNoiseRemoval(v); },
        0, 100, false, std::nullopt));
    s->body()->addWidget(sliderRow(
        s, QStringLiteral("Hum Removal (50/60Hz)"), [m] { return m->hum(); }, [m](double v) { m->setHum(v); }, 0, 100,
        false, std::nullopt));
}

void ORYNAudioInspector::buildSync()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("A/V SYNC"));
    AudioInspectorModel* m = m_model;
    auto* detect = static_cast<InspectorFillButton*>(makeButton(QStringLiteral("Auto-Detect Sync"), s));
    detect->row()->setContentsMargins(8, 8, 8, 8);
    detect->row()->setSpacing(4);
    detect->row()->addStretch(1);
    detect->row()->addWidget(
        new SymbolView(QStringLiteral("waveform.and.magnifyingglass"), 10, ZODColor::textPrimary(), detect));
    m_detectTitle = inspectorText(QString(), 11, ZODColor::textPrimary(), detect, ORYNFontWeight::medium);
    detect->row()->addWidget(m_detectTitle);
    detect->row()->addStretch(1);
    connect(detect, &QAbstractButton::clicked, m, &AudioInspectorModel::autoDetectSync);
    s->body()->addWidget(detect);
    // Holds the text of the last detection. It can be a whole sentence, hence the word wrap, and
    // syncDynamicsAndSync() hides the label while the text is empty.
    m_syncResult = inspectorText(QString(), 10, ZODColor::textSecondary(), s);
    m_syncResult->setWordWrap(true);
    s->body()->addWidget(m_syncResult);
    s->body()->addWidget(sliderRow(
        s, QStringLiteral("Audio Offset (frames)"), [m] { return m->syncOffsetFrames(); },
        [m](double v) { m->setSyncOffsetFrames(v); }, -30, 30, false, std::nullopt));
    auto* applyOffset = new QToolButton(s);
    applyOffset->setObjectName(QStringLiteral("Apply Sync Offset"));
    applyOffset->setText(QStringLiteral("Apply Sync Offset"));
    applyOffset->setAutoRaise(true);
    PanelKit::styleLook(applyOffset,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::accent()),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .fontPx = 11,
                                    .weight = 500}});
    connect(applyOffset, &QToolButton::clicked, m, &AudioInspectorModel::applySyncOffset);
    // Built without makeButton(), so it has to be registered here; syncDynamicsAndSync() looks it
    // up by name and uses it unchecked.
    m_buttons.append(applyOffset);
    s->body()->addWidget(applyOffset, 0, Qt::AlignLeft);
    auto* help =
        inspectorText(QStringLiteral("Slide to nudge this audio clip's start in time relative to its paired video."), 9,
                      ZODColor::textDisabled(), s);
    help->setWordWrap(true);
    s->body()->addWidget(help);
    s->setEnabled(m->clip().has_value());
}

void ORYNAudioInspector::buildPresets()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("AUDIO PRESETS"));
    AudioInspectorModel* m = m_model;
    s->body()->addWidget(new ORYNAudioPresetStrip([m](double n, double h, bool l) { m->applyPreset(n, h, l); }, s));
}

void ORYNAudioInspector::buildEqualizer()
{
    ORYNInspectorSection* s = addSection(QStringLiteral("EQUALIZER"));
    AudioInspectorModel* m = m_model;
    auto* head = row(6);
    head->setContentsMargins(0, 0, 0, 4);
    head->addWidget(inspectorText(QStringLiteral("5-Band EQ"), 10, ZODColor::textSecondary(), s));
    head->addStretch(1);
    auto* toggle = new QToolButton(s);
    // The name stays "Show EQ" while the visible text switches between "Show" and "Hide" on each
    // sync.
    toggle->setObjectName(QStringLiteral("Show EQ"));
    toggle->setAutoRaise(true);
    PanelKit::styleLook(toggle,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::accent()),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .fontPx = 10}});
    connect(toggle, &QToolButton::clicked, m, [m] { m->setShowEQ(!m->showEQ()); });
    m_buttons.append(toggle);
    head->addWidget(toggle);
    s->body()->addLayout(head);

    // Groups the curve, the band sliders and the reset button so that a single setVisible() folds
    // them all. The hidden sliders stay in m_rows and keep following the model.
    m_eqBlock = new QWidget(s);
    auto* block = column(m_eqBlock, 4);
    m_curve = new EQCurveView(m_eqBlock);
    block->addWidget(m_curve);
    block->addSpacing(4);
    const auto band = [&](const QString& label, double EQBandGains::*field) {
        block->addWidget(sliderRow(
            m_eqBlock, label, [m, field] { return m->eq().*field; },
            [m, field](double v) {
                // Reads all gains and writes them back with one changed, as setEQ() takes the
                // complete set. The other bands keep the values they have in the model.
                EQBandGains g = m->eq();
                g.*field = v;
                m->setEQ(g);
            },
            -12, 12, false, std::nullopt));
    };
    band(QStringLiteral("Sub (80Hz)"), &EQBandGains::low);
    band(QStringLiteral("Low (250Hz)"), &EQBandGains::lowMid);
    band(QStringLiteral("Mid (1kHz)"), &EQBandGains::mid);
    band(QStringLiteral("High-Mid (4kHz)"), &EQBandGains::highMid);
    band(QStringLiteral("Air (12kHz)"), &EQBandGains::high);
    auto* reset = new QToolButton(m_eqBlock);
    reset->setObjectName(QStringLiteral("Reset EQ"));
    reset->setText(QStringLiteral("Reset EQ"));
    reset->setAutoRaise(true);
    PanelKit::styleLook(reset,
                        {.normal = {.text = PanelKit::SheetColour::hex(ZODColor::textSecondary()),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .fontPx = 10}});
    connect(reset, &QToolButton::clicked, m, &AudioInspectorModel::resetEQ);
    m_buttons.append(reset);
    block->addWidget(reset, 0, Qt::AlignHCenter);
    s->body()->addWidget(m_eqBlock);
}

void ORYNAudioInspector::buildChannels()
{
    m_channelSection = addSection(QStringLiteral("CHANNEL CONFIGURATION"));
    ORYNInspectorSection* s = m_channelSection;
    auto* gridHost = new QWidget(s);
    auto* grid = new QGridLayout(gridHost);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    // Counts the options for two purposes: the cell in the three-column grid, where option 4 goes
    // to row 1 and column 1, and the position in m_channelButtons. That position must equal the
    // option's index in channelConfigurations(), because syncChannelsAndLoudness() pairs the two
    // lists by index.
    int i = 0;
    for (const ChannelConfigOption& o : R::channelConfigurations()) {
        auto* b = new InspectorFillButton(ZODColor::bgHover(), 8, gridHost);
        b->setObjectName(o.label);
        // An explicit minimum overrides the one computed from the label, so three buttons still
        // fit side by side in a narrow panel.
        b->setMinimumWidth(10);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->row()->setContentsMargins(2, 8, 2, 8);
        auto* face = new QVBoxLayout;
        face->setSpacing(4);
        face->addWidget(new SymbolView(o.symbol, 11, ZODColor::textSecondary(), b), 0, Qt::AlignHCenter);
        face->addWidget(inspectorText(o.label, 9, ZODColor::textSecondary(), b, ORYNFontWeight::medium), 0,
                        Qt::AlignHCenter);
        b->row()->addLayout(face, 1);
        // Copied because `o` is only valid inside the loop, while the connected function needs the
        // value on each later click.
        const QString value = o.value;
        connect(b, &QAbstractButton::clicked, m_model, [this, value] { m_model->chooseChannelConfiguration(value); });
        grid->addWidget(b, i / 3, i % 3);
        m_channelButtons.append(b);
        m_buttons.append(b);
        ++i;
    }
    // Equal stretch shares spare width evenly between the columns, whatever the lengths of the
    // labels.
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    s->body()->addWidget(gridHost);
    m_mappingLine = new QWidget(s);
    auto* map = column(m_mappingLine, 8);
    map->addWidget(PanelKit::divider(ZODColor::borderSubtle(), m_mappingLine));
    auto* line = row(8);
    // A width of 0 leaves the label at its natural size. The channel names use a fixed 28 so that
    // they take the same room on both sides of the line.
    const auto part = [&](const QString& text, const QColor& color, int width) {
        QLabel* l = inspectorText(text, 10, color, m_mappingLine);
        if (width > 0)
            l->setFixedWidth(width);
        line->addWidget(l);
    };
    part(QStringLiteral("Ch 1"), ZODColor::textSecondary(), 28);
    part(QStringLiteral("\u2192"), ZODColor::textDisabled(), 0);
    part(QStringLiteral("Left"), ZODColor::textPrimary(), 0);
    line->addStretch(1);
    part(QStringLiteral("Ch 2"), ZODColor::textSecondary(), 28);
    part(QStringLiteral("\u2192"), ZODColor::textDisabled(), 0);
    part(QStringLiteral("Right"), ZODColor::textPrimary(), 0);
    map->addLayout(line);
    s->body()->addWidget(m_mappingLine);
}

void ORYNAudioInspector::buildLoudness()
{
    m_loudnessSection = addSection(QStringLiteral("LOUDNESS"));
    ORYNInspectorSection* s = m_loudnessSection;
    auto* head = row(8);
    QLabel* target = inspectorText(QStringLiteral("Target"), 10, ZODColor::textSecondary(), s);
    target->setFixedWidth(70);
    head->addWidget(target);
    m_targetMenu = new QComboBox(s);
    m_targetMenu->setObjectName(QStringLiteral("Target"));
    QFont f = m_targetMenu->font();
    f.setPixelSize(9);
    m_targetMenu->setFont(f);
    // The enumerator travels as item data, so the handler and the sync read the target from there
    // and never parse the shown text.
    for (LoudnessTarget t : allLoudnessTargets())
        m_targetMenu->addItem(rawValue(t), int(t));
    // The activated signal is sent only for a choice by the user, not for setCurrentIndex(). The
    // selection made in syncChannelsAndLoudness() therefore doesn't come back to the model as an
    // edit.
    connect(m_targetMenu, &QComboBox::activated, m_model, [this](int index) {
        m_model->setLoudnessTarget(meterTarget(LoudnessTarget(m_targetMenu->itemData(index).toInt())));
    });
    head->addWidget(m_targetMenu, 1);
    s->body()->addLayout(head);
    m_meter = new LoudnessMeterView(s);
    s->body()->addWidget(m_meter);
}

// Brings every control in line with the model, and is the function the coalescer runs. Values are
// read anew each time, so repeating it without a change in the model gives the same result.
void ORYNAudioInspector::sync()
{
    for (ORYNSliderRow* r : m_rows)
        r->sync();
    for (ORYNCheckRow* c : m_checks)
        c->sync();
    const std::optional<ClipAudioAnalysis>& a = m_model->autoAudio();
    syncRole();
    syncAIAudio(a);
    syncChannelMenu();
    syncDynamicsAndSync();
    syncChannelsAndLoudness(a.has_value());
}

// Chooses between the analysis card and the progress strip, then sets the two command buttons.
void ORYNAudioInspector::syncAIAudio(const std::optional<ClipAudioAnalysis>& a)
{
    AudioInspectorModel* m = m_model;
    // AI audio.
    const bool card = a && !a->label.isEmpty();
    m_analysisCard->setVisible(card);
    // The card wins: while a clip that already has a labelled result is analysed again, the old
    // figures stay up and no strip is shown.
    m_analysingStrip->setVisible(!card && m->isAnalyzingAudio());
    if (card) {
        m_analysisLabel->setText(a->label);
        // The number of badges varies, since BPM appears only when it was estimated, so the line
        // is emptied and built again instead of being updated in place.
        clearLayout(m_metrics->layout());
        QList<std::pair<QString, QString>> badges{{QStringLiteral("RMS"), dbText(a->rmsDb)},
                                                  {QStringLiteral("Peak"), dbText(a->peakDb)},
                                                  {QStringLiteral("Floor"), dbText(a->noiseFloorDb)},
                                                  {QStringLiteral("DR"), dbText(a->dynamicRange)}};
        if (a->estimatedBPM)
            badges.append({QStringLiteral("BPM"), QString::asprintf("%.0f", *a->estimatedBPM)});
        for (qsizetype i = 0; i < badges.size(); ++i) {
            // Puts dividers between badges only, never before the first: five badges get four
            // dividers.
            if (i > 0)
                m_metrics->layout()->addWidget(
                    PanelKit::divider(ZODColor::withOpacity(ZODColor::textSecondary(), 0.2), m_metrics, Qt::Vertical));
            auto* badge = new QWidget(m_metrics);
            auto* col = column(badge, 1);
            col->addWidget(
                inspectorText(badges[i].second, 9, ZODColor::textPrimary(), badge, ORYNFontWeight::semibold, true), 0,
                Qt::AlignHCenter);
            col->addWidget(inspectorText(badges[i].first, 8, ZODColor::textSecondary(), badge), 0, Qt::AlignHCenter);
            m_metrics->layout()->addWidget(badge);
        }
    }
    QAbstractButton* apply = button(QStringLiteral("Apply AI Recommendations"));
    apply->setEnabled(!m->aiAudioRunning() && m->clip().has_value());
    // The button paints its own fill, so the dimming is set here under the same condition that
    // disables it: a run in progress or no clip.
    static_cast<InspectorFillButton*>(apply)->setFill(
        ZODColor::withOpacity(ZODColor::aiGreen(), m->aiAudioRunning() || !m->clip() ? 0.5 : 1.0));
    // Three states in order of priority: a run in progress, an analysis to apply, and no analysis,
    // where the button offers a general improvement.
    m_applyTitle->setText(m->aiAudioRunning() ? QStringLiteral("Applying\u2026")
                              : a             ? QStringLiteral("Apply AI Recommendations")
                                              : QStringLiteral("Improve Sound"));
    button(QStringLiteral("Duck Music"))->setEnabled(bool(m->callbacks().onAICommand));
    if (!m->callbacks().onAICommand)
        button(QStringLiteral("Duck Music"))->setToolTip(QStringLiteral("No command handler is connected."));
}

// Refills the channel menu so that the check mark sits on the model's current value. A choice goes
// through chooseChannelFromMenu(), whereas the grid of buttons uses chooseChannelConfiguration().
void ORYNAudioInspector::syncChannelMenu()
{
    AudioInspectorModel* m = m_model;
    // Volume and pan: the channel menu.
    static_cast<MenuFace*>(m_channelMenu)
        ->setFace(R::channelMenuLabel(m->channelConfig(), m->media().sourceChannels), std::nullopt,
                  ZODColor::textPrimary());
    QMenu* menu = m_channelMenu->menu();
    menu->clear();
    for (const ChannelConfigOption& o : R::channelMenuOptions()) {
        QAction* act = menu->addAction(o.value == m->channelConfig() ? checkmark() : QIcon(), o.label);
        const QString value = o.value;
        connect(act, &QAction::triggered, m, [m, value] { m->chooseChannelFromMenu(value); });
    }
}

void ORYNAudioInspector::syncDynamicsAndSync()
{
    AudioInspectorModel* m = m_model;
    // Dynamics rows follow their switches; they drive the clip's dynamics stage.
    const bool dynamicsReach = m->clip().has_value() && bool(m->callbacks().onDynamicsChange);
    m_dynamicsSection->setEnabled(dynamicsReach);
    m_dynamicsSection->setToolTip(dynamicsReach   ? QString()
                                      : m->clip() ? QStringLiteral("No handler is connected for the clip's dynamics.")
                                                  : QStringLiteral("Select a clip to set its dynamics."));
    const auto& d = m->dynamics();
    // The rows are hidden, not removed, so their settings are still in the model when the switch
    // is turned on again.
    for (QWidget* w : m_compressorRows)
        w->setVisible(d.compressorEnabled);
    m_limiterRow->setVisible(d.limiterEnabled);
    m_gateRow->setVisible(d.noiseGateEnabled);

    // Sync.
    QAbstractButton* detect = button(QStringLiteral("Auto-Detect Sync"));
    // Disabled during a run so that a second detection can't be started from here before the first
    // has finished.
    detect->setEnabled(m->clip().has_value() && !m->syncAnalysisRunning());
    m_detectTitle->setText(m->syncAnalysisRunning() ? QStringLiteral("Analyzing\u2026")
                                                    : QStringLiteral("Auto-Detect Sync"));
    m_syncResult->setText(m->lastSyncResult());
    m_syncResult->setVisible(!m->lastSyncResult().isEmpty());
    QAbstractButton* applyOffset = button(QStringLiteral("Apply Sync Offset"));
    // An offset of zero leaves nothing to apply, so the button appears only once the slider has
    // been moved away from it.
    applyOffset->setVisible(m->syncOffsetFrames() != 0);
    applyOffset->setEnabled(bool(m->callbacks().onAICommand));
    applyOffset->setToolTip(m->callbacks().onAICommand ? QString()
                                                       : QStringLiteral("No command handler is connected."));

    // Equaliser.
    button(QStringLiteral("Show EQ"))->setText(m->showEQ() ? QStringLiteral("Hide") : QStringLiteral("Show"));
    m_eqBlock->setVisible(m->showEQ());
    // Set even while the block is folded, so the curve is already right when it is opened.
    m_curve->setGains(m->eq());
}

void ORYNAudioInspector::syncChannelsAndLoudness(bool analysed)
{
    AudioInspectorModel* m = m_model;
    // Channel configuration and loudness need an analysis.
    m_channelSection->setVisible(analysed);
    m_loudnessSection->setVisible(analysed);
    m_analysisDivider->setVisible(true);
    for (int i = 0; i < m_channelButtons.size(); ++i) {
        // Relies on m_channelButtons having the same order and length as channelConfigurations(),
        // as buildChannels() sets it up.
        const bool selected = R::channelConfigurations()[i].value == m->channelConfig();
        auto* b = static_cast<InspectorFillButton*>(m_channelButtons[i]);
        b->setFill(selected ? ZODColor::primary() : ZODColor::bgHover());
        const QColor ink = selected ? ZODColor::ink6() : ZODColor::textSecondary();
        // A label doesn't follow the button's fill, so each one gets the new ink itself. Its own
        // palette is copied first to leave the other colour roles alone; the icon is a SymbolView
        // and is coloured separately below.
        for (QLabel* l : b->findChildren<QLabel*>()) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, ink);
            l->setPalette(pal);
        }
        for (SymbolView* sv : b->findChildren<SymbolView*>())
            sv->setColor(ink);
    }
    m_mappingLine->setVisible(m->channelConfig() == QLatin1String("dual_mono"));
    // The menu shows the first delivery target that reads on the meter's target.
    if (meterTarget(LoudnessTarget(m_targetMenu->currentData().toInt())) != m->loudnessTarget()) {
        for (int i = 0; i < m_targetMenu->count(); ++i) {
            if (meterTarget(LoudnessTarget(m_targetMenu->itemData(i).toInt())) == m->loudnessTarget()) {
                m_targetMenu->setCurrentIndex(i);
                break;
            }
        }
    }
    m_meter->setTarget(m->loudnessTarget());
    m_meter->setMeasurement(m->loudness());
}

} // namespace oryn
