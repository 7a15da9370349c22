/*
 * Builds the denoise panel's widgets once and then keeps them in step with a VideoDenoiseStore.
 * The controls read their value from the store through a getter and write it back through edit(),
 * which hands over a whole changed copy of the settings. When the store reports a change, the
 * SyncCoalescer runs sync(), which rewrites the controls, labels and visibility from the store.
 * The widgets must exist before the first sync(), because it uses their pointers unchecked.
 */
#include "Views/Panels/Video/VideoDenoise/ORYNVideoDenoisePanel.h"

#include "Core/Store/Video/VideoDenoiseStore.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

QLabel* sectionTitle(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

// Both limits are strict, and a higher floor means more noise: -12 is red, -15 is already orange,
// and -20 is already green.
QColor floorColour(double dB)
{
    return dB > -15 ? Kit::systemRed() : dB > -20 ? Kit::systemOrange() : Kit::systemGreen();
}

// Adds a titled column to the settings and returns it, so the caller can put its rows under the
// title. The layout belongs to sections once added, while the title label needs owner as its
// parent widget.
QVBoxLayout* addSection(QVBoxLayout* sections, const QString& title, QWidget* owner)
{
    auto* box = new QVBoxLayout;
    box->setSpacing(8);
    box->addWidget(sectionTitle(title, owner));
    sections->addLayout(box);
    return box;
}

} // namespace

// The commit callback moves into the store and the panel keeps no copy, so changes leave through
// the store's setSettings() or analyze(). The clip is optional: without one the settings still
// work, but the analysis stays disabled.
ORYNVideoDenoisePanel::ORYNVideoDenoisePanel(JobRegistry& jobs, std::optional<ClipAnalysisSource> clip, Commit onCommit,
                                             QWidget* parent)
    : QWidget(parent)
    , m_clip(std::move(clip))
    , m_store(new VideoDenoiseStore(jobs, {}, std::move(onCommit), this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("videoDenoisePanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 480));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(16);

    // The settings and the prompt both sit in this stack for good; sync() shows one or the other
    // by the enabled setting, so nothing is rebuilt when the switch flips.
    stack->addLayout(buildAnalysisSection(content));
    stack->addWidget(buildSettings(content));

    m_prompt = Kit::emptyState(QStringLiteral("wand.and.sparkles"),
                               QStringLiteral("Enable video denoise to reduce grain\nand noise from high-ISO footage."),
                               content);
    m_prompt->setObjectName(QStringLiteral("disabledPrompt"));
    stack->addWidget(m_prompt);
    // Takes up the spare height, so the sections stay at the top when they are shorter than the
    // scroll area.
    stack->addStretch(1);
    column->addWidget(Kit::scrollArea(content, this), 1);

    // Observing starts after the last widget is made. The direct sync() that follows fills the
    // labels created empty and sets the first visibility, since no change has been reported yet.
    m_sync->observe(m_store, &VideoDenoiseStore::changed);
    sync();
}

void ORYNVideoDenoisePanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header() sets head to the title row's layout, so the badge and the switch can be added
    // only after that call.
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("wand.and.sparkles"), ZODColor::teal(),
                                  QStringLiteral("Video Denoise"), &head));
    m_floorBadge = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, this);
    m_floorBadge->setObjectName(QStringLiteral("floorBadge"));
    head->addWidget(m_floorBadge);
    // The first lambda reads the setting and the second writes it. The inner lambda takes on by
    // value and touches one field of the copy that edit() passes in.
    m_enabled = new BoundToggle({[this] { return m_store->settings().enabled; },
                                 [this](const bool& on) { edit([on](VideoDenoiseSettings& s) { s.enabled = on; }); }},
                                {}, this);
    m_enabled->setObjectName(QStringLiteral("enabledSwitch"));
    head->addWidget(m_enabled);
}

// The noise floor the analysis measured, or why it could not.
QVBoxLayout* ORYNVideoDenoisePanel::buildAnalysisSection(QWidget* content)
{
    auto* analysis = new QVBoxLayout;
    analysis->setSpacing(8);
    m_busy = Kit::label(QStringLiteral("Sampling noise floor…"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                        false, content);
    analysis->addWidget(m_busy, 0, Qt::AlignHCenter);
    m_results = new QWidget(content);
    m_results->setObjectName(QStringLiteral("floorResults"));
    m_results->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(m_results, ZODColor::bgPanel(), 8);
    auto* results = new QHBoxLayout(m_results);
    results->setContentsMargins(8, 8, 8, 8);
    results->setSpacing(16);
    // Goes through pointers to the label members, so one loop can both style the two cells and
    // store each new label in its field. The object names are set after the loop, when both fields
    // are filled.
    for (auto [target, caption] : {std::pair{&m_lumaFloor, "Luma noise"}, std::pair{&m_chromaFloor, "Chroma noise"}}) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(4);
        *target = Kit::label({}, 14, ORYNFontWeight::bold, ZODColor::textPrimary(), true, m_results);
        (*target)->setAlignment(Qt::AlignCenter);
        cell->addWidget(*target);
        QLabel* under = Kit::label(QString::fromLatin1(caption), 8, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                   false, m_results);
        under->setAlignment(Qt::AlignCenter);
        cell->addWidget(under);
        // The equal stretch gives both cells half of the row, however wide their numbers are.
        results->addLayout(cell, 1);
    }
    m_lumaFloor->setObjectName(QStringLiteral("lumaFloor"));
    m_chromaFloor->setObjectName(QStringLiteral("chromaFloor"));
    analysis->addWidget(m_results);
    // Shares one label between the store's failure message and its note; sync() picks the text and
    // hides the label when there is neither.
    m_failure = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, content);
    m_failure->setObjectName(QStringLiteral("failureText"));
    // Wrapped across the panel's width (a centred cell would keep one line's height).
    m_failure->setWordWrap(true);
    m_failure->setAlignment(Qt::AlignHCenter);
    analysis->addWidget(m_failure);
    m_analyze = Kit::prominentButton(QStringLiteral("Analyze Noise Floor"), content);
    m_analyze->setObjectName(QStringLiteral("analyzeButton"));
    Kit::setProminentTint(m_analyze, ZODColor::teal());
    connect(m_analyze, &QPushButton::clicked, this, &ORYNVideoDenoisePanel::analyze);
    analysis->addWidget(m_analyze, 0, Qt::AlignHCenter);
    return analysis;
}

// The settings, shown while denoise is on.
QWidget* ORYNVideoDenoisePanel::buildSettings(QWidget* content)
{
    // Must be created first: addSliderRow() and buildBlendFramesRow() use m_sections as the parent
    // of their widgets.
    m_sections = new QWidget(content);
    auto* sections = new QVBoxLayout(m_sections);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(16);
    const auto section = [&](const QString& title) { return addSection(sections, title, m_sections); };
    QStringList modes;
    // The picker works with positions in this list, and the binding casts between a position and
    // DenoiseMode. The enum's values must therefore count up from 0 in the order of cases, or the
    // menu would show one mode and set another.
    for (const auto& c : EnumTraits<DenoiseMode>::cases)
        modes.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    m_mode =
        new BoundMenuPicker({[this] { return int(m_store->settings().mode); },
                             [this](const int& i) { edit([i](VideoDenoiseSettings& s) { s.mode = DenoiseMode(i); }); }},
                            modes, m_sections);
    m_mode->setObjectName(QStringLiteral("modePicker"));
    section(QStringLiteral("Mode"))->addWidget(m_mode);
    addSliderRow(section(QStringLiteral("Luma")), QStringLiteral("Amount"), &VideoDenoiseSettings::lumaAmount, 0, 1,
                 "");
    // back() is the row that addSliderRow() has just appended, so the name must be set before
    // another row is added.
    m_values.back().first->setObjectName(QStringLiteral("lumaValue"));
    addSliderRow(section(QStringLiteral("Chroma")), QStringLiteral("Amount"), &VideoDenoiseSettings::chromaAmount, 0, 1,
                 "");
    m_values.back().first->setObjectName(QStringLiteral("chromaValue"));
    QVBoxLayout* temporal = section(QStringLiteral("Temporal"));
    temporal->addLayout(buildBlendFramesRow());
    QVBoxLayout* detail = section(QStringLiteral("Detail"));
    addSliderRow(detail, QStringLiteral("Spatial Radius"), &VideoDenoiseSettings::spatialRadius, 0.5, 6, "px");
    addSliderRow(detail, QStringLiteral("Edge Protect"), &VideoDenoiseSettings::edgeProtect, 0, 1, "");
    addSliderRow(detail, QStringLiteral("Sharpness Recovery"), &VideoDenoiseSettings::sharpnessRecovery, 0, 1, "");
    auto* mapLine = new QHBoxLayout;
    mapLine->addWidget(sectionTitle(QStringLiteral("Noise Map"), m_sections));
    mapLine->addStretch(1);
    m_noiseMap =
        new BoundToggle({[this] { return m_store->settings().showNoiseMap; },
                         [this](const bool& on) { edit([on](VideoDenoiseSettings& s) { s.showNoiseMap = on; }); }},
                        QStringLiteral("Show in viewer"), m_sections);
    m_noiseMap->setObjectName(QStringLiteral("noiseMapToggle"));
    mapLine->addWidget(m_noiseMap);
    sections->addLayout(mapLine);
    return m_sections;
}

// Serves any double setting through a pointer to member, so the slider's getter and setter and the
// value label all use the same field. The slider and label are also appended to m_sliders and
// m_values; a row left out of those lists would not be refreshed by sync().
void ORYNVideoDenoisePanel::addSliderRow(QVBoxLayout* into, const QString& label, double VideoDenoiseSettings::*field,
                                         double lower, double upper, const char* unit)
{
    auto* line = new QHBoxLayout;
    line->setSpacing(8);
    QLabel* name = Kit::label(label, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_sections);
    name->setFixedWidth(116);
    line->addWidget(name);
    auto* slider = new BoundSlider(
        {[this, field] { return m_store->settings().*field; },
         [this, field](const double& v) { edit([field, v](VideoDenoiseSettings& s) { s.*field = v; }); }},
        lower, upper, m_sections);
    slider->setStyleSheet(Kit::accentSliderStyleSheet());
    line->addWidget(slider, 1);
    QLabel* value = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, m_sections);
    value->setFixedWidth(42);
    value->setAlignment(Qt::AlignCenter);
    line->addWidget(value);
    into->addLayout(line);
    m_sliders.append(slider);
    // Stores a function instead of a text, so sync() can format the current value each time. A
    // spatial radius of 1.5 with the unit px reads "1.50px"; an empty unit leaves just the number.
    m_values.append({value, [this, field, suffix = QString::fromLatin1(unit)]() -> QString {
                         return QString::number(m_store->settings().*field, 'f', 2) + suffix;
                     }});
}

QHBoxLayout* ORYNVideoDenoisePanel::buildBlendFramesRow()
{
    auto* framesLine = new QHBoxLayout;
    framesLine->setSpacing(8);
    QLabel* blend = Kit::label(QStringLiteral("Blend Frames"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(),
                               false, m_sections);
    blend->setFixedWidth(80);
    framesLine->addWidget(blend);
    // The stepper works in doubles but the setting is an int, so the value is rounded to the
    // nearest whole frame instead of being cut off by the cast. The range is 1 to 5 frames.
    m_frames = new BoundStepper(
        {[this] { return double(m_store->settings().temporalFrames); },
         [this](const double& v) { edit([v](VideoDenoiseSettings& s) { s.temporalFrames = int(std::lround(v)); }); }},
        1, 5, 1, 0, m_sections);
    m_frames->setObjectName(QStringLiteral("framesStepper"));
    m_frames->setSuffix(QStringLiteral("f"));
    m_frames->setFixedWidth(64);
    Kit::decorate(m_frames);
    framesLine->addWidget(m_frames);
    // Left empty here; sync() writes the warning from 4 frames up.
    m_ghostWarning = Kit::label({}, 8, ORYNFontWeight::regular, ZODColor::orange(), false, m_sections);
    m_ghostWarning->setObjectName(QStringLiteral("ghostWarning"));
    framesLine->addWidget(m_ghostWarning);
    framesLine->addStretch(1);
    return framesLine;
}

ORYNVideoDenoisePanel::~ORYNVideoDenoisePanel() = default;

// The way each control changes a setting. It alters a copy and passes it to the store in one call,
// so the other fields keep their current values: a luma slider moved to 0.4 changes lumaAmount
// alone.
void ORYNVideoDenoisePanel::edit(const std::function<void(VideoDenoiseSettings&)>& change)
{
    VideoDenoiseSettings s = m_store->settings();
    change(s);
    m_store->setSettings(s);
}

void ORYNVideoDenoisePanel::analyze()
{
    // The button is disabled without a clip, but this method is public and can be called directly,
    // so it checks again and does nothing.
    if (!m_clip)
        return;
    // The measurement switches the denoise on, in one step, when it finds noise.
    m_store->analyze(m_clip);
}

// Brings the widgets up to date before returning, for callers that can't wait for the coalescer.
// The second call refreshes them even when no update was pending.
void ORYNVideoDenoisePanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Copies the store's state into the widgets and can be repeated at any time, since it creates
// nothing.
void ORYNVideoDenoisePanel::sync()
{
    const VideoDenoiseStore& store = *m_store;
    const VideoDenoiseSettings& s = store.settings();
    // A luma floor of exactly -1 stands for no measurement; the chroma floor is not asked. This
    // one flag decides whether the badge and, outside a running analysis, the results are shown.
    const bool measured = store.noiseFloorLuma() != -1;
    m_floorBadge->setVisible(measured);
    m_floorBadge->setText(QStringLiteral("L: %1 dB").arg(std::lround(store.noiseFloorLuma())));
    m_enabled->sync();
    m_busy->setVisible(store.isAnalyzing());
    m_results->setVisible(!store.isAnalyzing() && measured);
    // The text is rounded but the colour is chosen from the exact value: -14.8 reads "-15 dB" in
    // red, while -15.2 reads the same in orange.
    for (auto [label, value] :
         {std::pair{m_lumaFloor, store.noiseFloorLuma()}, std::pair{m_chromaFloor, store.noiseFloorChroma()}}) {
        label->setText(QStringLiteral("%1 dB").arg(std::lround(value)));
        Kit::setTextColour(label, floorColour(value));
    }
    // A failure takes precedence over a note when the store has both. While an analysis runs the
    // label is hidden, so an earlier answer doesn't stand beside the busy text.
    const std::optional<QString> answer = store.failureMessage() ? store.failureMessage() : store.noteMessage();
    m_failure->setVisible(!store.isAnalyzing() && answer.has_value());
    m_failure->setText(answer.value_or(QString()));
    m_analyze->setText(store.isAnalyzing() ? QStringLiteral("Analyzing…") : QStringLiteral("Analyze Noise Floor"));
    // Needs a clip and no running analysis, so a second click can't start another one meanwhile.
    m_analyze->setEnabled(m_clip.has_value() && !store.isAnalyzing());
    m_sections->setVisible(s.enabled);
    m_prompt->setVisible(!s.enabled);
    m_mode->sync();
    for (BoundSlider* slider : m_sliders)
        slider->sync();
    // Each entry pairs a label with the function that formats its setting, so the numbers follow
    // changes made outside the sliders too.
    for (const auto& [label, text] : m_values)
        label->setText(text());
    m_frames->sync();
    m_ghostWarning->setText(s.temporalFrames >= 4 ? QStringLiteral("! May ghost on motion") : QString());
    m_noiseMap->sync();
}

} // namespace oryn
