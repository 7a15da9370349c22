/*
 * Builds a fixed column of collapsible sections for a multi-clip selection and turns clicks and
 * drags in them into batch callbacks. The constructor lays out the sections once. After that, the
 * setters store their input and request a coalesced sync(), which updates the header and volume
 * row in place and rebuilds the contents of the summary, quality, rating, label, role and action
 * sections. Edits carry only the new value, not a list of clips, so the receiver decides which
 * clips they apply to. The grade and volume values live here as local state; the rest of what is
 * shown is read from the last summary and custom role list.
 */
#include "Views/Editor/Inspector/ORYNBatchInspector.h"
#include "Platform/Foundation/CountText.h"
#include "Views/Components/PanelKit.h"

#include "Core/Models/TextCase.h"
#include "Core/Store/Inspector/AudioInspectorRules.h"
#include "Core/Store/Inspector/InfoInspectorRules.h"
#include "Core/Style/InspectorSectionFlags.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/InspectorSection.h"
#include "Views/Components/ORYNInfoRow.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Inspector/InspectorKit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace {

// Shared by the volume readout and the small tags on the rating and label rows, so a differing
// selection reads the same everywhere.
const QString kMixed = QStringLiteral("Mixed");

// Matches on the exact role id. An id outside these five, such as a custom role, gets the neutral
// disabled-text colour, so role buttons always have a fill.
QColor roleColor(const QString& role)
{
    if (role == QLatin1String("dialogue"))
        return ZODColor::roleDialogue();
    if (role == QLatin1String("broll"))
        return ZODColor::roleBRoll();
    if (role == QLatin1String("music"))
        return ZODColor::roleMusic();
    if (role == QLatin1String("sfx"))
        return ZODColor::roleSFX();
    if (role == QLatin1String("title"))
        return ZODColor::roleTitle();
    return ZODColor::textDisabled();
}

/// The quality bar: good, fair and poor segments over the whole selection.
class QualityBar : public QWidget {
public:
    // The count is raised to at least 1 because the segments divide by it; an empty selection then
    // paints a bare track instead of dividing by zero.
    QualityBar(BatchQualityTiers tiers, qint64 count, QWidget* parent)
        : QWidget(parent)
        , m_tiers(tiers)
        , m_count(std::max<qint64>(count, 1))
    {
        setFixedHeight(8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Clipping to the rounded shape rounds only the outer ends of the bar, while the segments
        // inside still meet along straight edges. The radius of 4 is half the fixed height of 8,
        // which gives fully round ends.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 4, 4);
        p.setClipPath(clip);
        // The track is painted first and stays visible wherever the tiers do not add up to the
        // whole selection.
        p.fillRect(rect(), ZODColor::withOpacity(ZODColor::bgDeep(), 0.8));
        double x = 0;
        // Each call starts where the previous one ended, through the shared x, so the order of the
        // calls is the order on screen. With 10 clips, 5 good, 2 fair and 1 poor in a bar 200
        // wide, the segments are 100, 40 and 20 wide, and the last 40 stay as track.
        const auto segment = [&](qint64 n, const QColor& color) {
            if (n <= 0)
                return;
            const double w = static_cast<double>(n) / static_cast<double>(m_count) * width();
            p.fillRect(QRectF(x, 0, w, height()), color);
            x += w;
        };
        segment(m_tiers.good, ZODColor::literal(0.15, 0.72, 0.38));
        segment(m_tiers.fair, ZODColor::literal(0.9, 0.62, 0.1));
        segment(m_tiers.poor, ZODColor::literal(0.82, 0.22, 0.22));
    }

private:
    BatchQualityTiers m_tiers;
    qint64 m_count;
};

// Returns a new label on each call, owned by the given parent, so it goes away with the row it is
// placed in.
QLabel* mixedTag(QWidget* parent)
{
    auto* l = inspectorText(kMixed, 9, ZODColor::textSecondary(), parent, ORYNFontWeight::medium);
    l->setObjectName(QStringLiteral("mixed"));
    l->setToolTip(QStringLiteral("The selected clips differ"));
    return l;
}

/// A titled section of the inspector added to `col`, and the layout its rows go in.
std::pair<ORYNInspectorSection*, QVBoxLayout*> addSection(InspectorSectionFlags& flags, QWidget* content,
                                                          QVBoxLayout* col, const QString& title, int spacing)
{
    auto* s = new ORYNInspectorSection(title, flags, content);
    // The title doubles as the object name, so a section can be looked up by its visible heading.
    s->setObjectName(title);
    col->addWidget(s);
    // Rows go in a nested layout rather than directly in the section's body, so a rebuild can
    // clear its own rows without touching anything else the section holds.
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    s->body()->addLayout(box);
    return std::pair{s, box};
}

} // namespace

// Null flags select the shared set, so open and closed sections are then remembered in common with
// the other users of that set. Everything sync() touches must be created before the call at the
// end.
ORYNBatchInspector::ORYNBatchInspector(InspectorSectionFlags* flags, QWidget* parent)
    : QWidget(parent)
    , m_flags(flags ? *flags : InspectorSectionFlags::shared())
{
    applyInspectorPalette(this);
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are hidden, but the content can still be scrolled vertically with the wheel
    // or trackpad.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("batchContent"));
    PanelKit::styleOwnLook(content, {.normal = {.fill = PanelKit::SheetColour::transparent()}});
    scroll->setWidget(content);
    auto* col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    makeHeader(content, col);
    const auto section = [&](const QString& title, int spacing) {
        return addSection(m_flags, content, col, title, spacing);
    };
    // Sections whose rows depend on the summary keep their layout in a member for later
    // rebuilding. The grade, audio and speed sections are filled once, here, and keep their
    // widgets.
    m_summaryBody = section(QStringLiteral("SELECTION SUMMARY"), 4).second;
    auto [quality, qualityBody] = section(QStringLiteral("QUALITY OVERVIEW"), 8);
    m_qualitySection = quality;
    m_qualityBody = qualityBody;
    // Three sliders applied only through "Apply to All".
    auto [grade, gradeBody] = section(QStringLiteral("BATCH COLOR GRADE"), 8);
    makeGradeSection(grade, gradeBody);
    // The volume slider (one undo step per drag) and four presets.
    auto [audio, audioBody] = section(QStringLiteral("BATCH AUDIO"), 4);
    makeAudioSection(audio, audioBody);
    // Five equal presets.
    auto [speed, speedBody] = section(QStringLiteral("BATCH SPEED"), 4);
    makeSpeedSection(speed, speedBody);
    m_ratingBody = section(QStringLiteral("BATCH RATING"), 8).second;
    m_labelBody = section(QStringLiteral("BATCH COLOR LABEL"), 8).second;
    m_roleBody = section(QStringLiteral("BATCH ASSIGN ROLE"), 8).second;
    m_actionBody = section(QStringLiteral("BATCH ACTIONS"), 8).second;
    col->addStretch(1);

    // The coalescer has to exist before a setter or a click handler can run, since they call it
    // without a check. The direct sync() fills the widgets at once from the default summary, so
    // the panel is never shown with blank labels.
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    sync();
}

// Both labels start empty; sync() writes the clip count and the durations into them.
void ORYNBatchInspector::makeHeader(QWidget* content, QVBoxLayout* col)
{
    auto* header = new QWidget(content);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 12, 12, 12);
    headerRow->setSpacing(8);
    headerRow->addWidget(new SymbolView(QStringLiteral("square.stack.3d.up"), 13, ZODColor::accent(), header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    m_title = inspectorText(QString(), 13, ZODColor::textPrimary(), header, ORYNFontWeight::semibold);
    m_subtitle = inspectorText(QString(), 11, ZODColor::textSecondary(), header);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    headerRow->addLayout(titles);
    headerRow->addStretch(1);
    col->addWidget(header);
    col->addWidget(PanelKit::divider(ZODColor::borderSubtle(), content));
}

// Each row is bound to one member through a pointer, so the three sliders share one piece of code.
// Moving a slider changes only that member and its readout; clips are not touched until a button
// is pressed.
void ORYNBatchInspector::makeGradeSection(QWidget* grade, QVBoxLayout* gradeBody)
{
    for (const auto& [label, value] :
         {std::pair{QStringLiteral("Exposure"), &m_exposure}, std::pair{QStringLiteral("Contrast"), &m_contrast},
          std::pair{QStringLiteral("Saturation"), &m_saturation}}) {
        auto* row = new QWidget(grade);
        row->setObjectName(label);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* name = inspectorText(label, 10, ZODColor::textSecondary(), row);
        name->setFixedWidth(60);
        line->addWidget(name);
        auto* readout = inspectorText(QString(), 10, ZODColor::textDisabled(), row, ORYNFontWeight::regular, true);
        readout->setFixedWidth(32);
        readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The lambdas copy this pointer, not the loop variable. It points into the inspector,
        // which owns the rows, so it stays valid for as long as a slider can use it.
        double* target = value;
        // Shows the stored value, not the raw slider position, and brightens the text once the
        // value is not zero, so an adjusted row stands out from a neutral one.
        const auto refresh = [readout, target] {
            readout->setText(BatchSelectionSummary::gradeValueText(*target));
            QPalette p = readout->palette();
            p.setColor(QPalette::WindowText, *target != 0 ? ZODColor::textSecondary() : ZODColor::textDisabled());
            readout->setPalette(p);
        };
        // Positions are rounded to whole steps before they are stored, so 12.6 becomes 13 and the
        // readout matches exactly what Apply to All will send.
        auto* slider = new BoundSlider({[target] { return *target; },
                                        [target, refresh](const double& v) {
                                            *target = std::round(v);
                                            refresh();
                                        }},
                                       -50, 50, row);
        slider->setObjectName(QStringLiteral("slider"));
        styleInspectorSlider(slider);
        line->addWidget(slider, 1);
        line->addWidget(readout);
        refresh();
        gradeBody->addWidget(row);
        // Kept so that Reset can find each row's slider again.
        m_gradeRows.append(row);
    }
    auto* gradeButtons = new QWidget(grade);
    auto* gradeLine = new QHBoxLayout(gradeButtons);
    gradeLine->setContentsMargins(0, 0, 0, 0);
    gradeLine->setSpacing(8);
    auto* reset = new InspectorFillButton(Qt::transparent, 4, gradeButtons);
    reset->setObjectName(QStringLiteral("Reset"));
    reset->row()->setContentsMargins(4, 2, 4, 2);
    reset->row()->addWidget(inspectorText(QStringLiteral("Reset"), 10, ZODColor::textSecondary(), reset));
    // The members are zeroed before the sliders sync, because the sliders read their position from
    // them. Unlike a slider move, Reset also reaches the clips at once by sending a neutral grade.
    connect(reset, &QAbstractButton::clicked, this, [this] {
        m_exposure = m_contrast = m_saturation = 0;
        for (QWidget* row : m_gradeRows)
            if (auto* s = row->findChild<BoundSlider*>())
                s->sync();
        m_sync->request();
        if (m_callbacks.onBatchColorGrade)
            m_callbacks.onBatchColorGrade(0, 0, 0);
    });
    auto* apply = new InspectorFillButton(Qt::transparent, 4, gradeButtons);
    apply->setObjectName(QStringLiteral("Apply to All"));
    apply->row()->setContentsMargins(4, 2, 4, 2);
    apply->row()->addWidget(
        inspectorText(QStringLiteral("Apply to All"), 10, ZODColor::accent(), apply, ORYNFontWeight::semibold));
    // Sends all three values together, including those still at zero. They stay in place
    // afterwards, so pressing again sends the same grade.
    connect(apply, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onBatchColorGrade)
            m_callbacks.onBatchColorGrade(m_exposure, m_contrast, m_saturation);
    });
    gradeLine->addWidget(reset);
    gradeLine->addStretch(1);
    gradeLine->addWidget(apply);
    gradeBody->addWidget(gradeButtons);
}

// The slider and the presets both go through changeVolume(), so clamping, sending and refreshing
// happen in one place.
void ORYNBatchInspector::makeAudioSection(QWidget* audio, QVBoxLayout* audioBody)
{
    auto* volumeRow = new QWidget(audio);
    auto* volumeLine = new QHBoxLayout(volumeRow);
    volumeLine->setContentsMargins(0, 0, 0, 0);
    volumeLine->setSpacing(8);
    auto* speaker = new SymbolView(QStringLiteral("speaker.wave.2"), 10, ZODColor::textSecondary(), volumeRow);
    speaker->setFixedWidth(14);
    volumeLine->addWidget(speaker);
    // The slider works in gain from 0 to 2, shown as 0% to 200%, and is rounded to hundredths:
    // 0.847 is stored as 0.85.
    m_volumeSlider = new BoundSlider(
        {[this] { return m_volume; }, [this](const double& v) { changeVolume(std::round(v * 100.0) / 100.0); }}, 0, 2,
        volumeRow);
    styleInspectorSlider(m_volumeSlider);
    volumeLine->addWidget(m_volumeSlider, 1);
    m_volumeText = inspectorText(QString(), 10, ZODColor::textSecondary(), volumeRow, ORYNFontWeight::regular, true);
    m_volumeText->setFixedWidth(40);
    m_volumeText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    volumeLine->addWidget(m_volumeText);
    audioBody->addWidget(volumeRow);
    auto* presets = new QWidget(audio);
    auto* presetLine = new QHBoxLayout(presets);
    // The left inset of 22 is the 14 wide speaker icon plus the 8 of spacing after it, so the
    // presets start level with the slider above.
    presetLine->setContentsMargins(22, 0, 0, 0);
    presetLine->setSpacing(4);
    // sync() highlights these by position, using its own list of values. A preset added, removed
    // or moved here needs the same change there.
    const QList<std::pair<QString, double>> volumePresets{{QStringLiteral("Mute"), 0.0},
                                                          {QStringLiteral("50%"), 0.5},
                                                          {QStringLiteral("100%"), 1.0},
                                                          {QStringLiteral("150%"), 1.5}};
    for (qsizetype i = 0; i < volumePresets.size(); ++i) {
        const auto [label, value] = volumePresets[i];
        auto* b = new InspectorFillButton(Qt::transparent, 4, presets);
        b->setObjectName(label);
        b->row()->setContentsMargins(4, 1, 4, 1);
        auto* text = inspectorText(label, 9, ZODColor::textSecondary(), b);
        m_presetLabels.append(text);
        b->row()->addWidget(text);
        connect(b, &QAbstractButton::clicked, this, [this, value] { changeVolume(value); });
        presetLine->addWidget(b);
        // Stretch goes between the buttons but not after the last one, which spreads them from
        // edge to edge.
        if (i + 1 < volumePresets.size())
            presetLine->addStretch(1);
    }
    audioBody->addWidget(presets);
}

void ORYNBatchInspector::makeSpeedSection(QWidget* speed, QVBoxLayout* speedBody)
{
    auto* speedRow = new QWidget(speed);
    auto* speedLine = new QHBoxLayout(speedRow);
    speedLine->setContentsMargins(0, 0, 0, 0);
    speedLine->setSpacing(4);
    // The buttons only send a speed. None is marked as current, so this section needs no work in
    // sync().
    for (const auto& [label, value] : {std::pair{QStringLiteral("\u00BCx"), 0.25},
                                       std::pair{QStringLiteral("\u00BDx"), 0.5}, std::pair{QStringLiteral("1x"), 1.0},
                                       std::pair{QStringLiteral("2x"), 2.0}, std::pair{QStringLiteral("4x"), 4.0}}) {
        auto* b = new InspectorFillButton(ZODColor::bgDeep(), 4, speedRow);
        b->setObjectName(label);
        b->row()->setContentsMargins(0, 4, 0, 4);
        b->row()->addWidget(inspectorText(label, 10, ZODColor::textPrimary(), b, ORYNFontWeight::medium), 0,
                            Qt::AlignHCenter);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QAbstractButton::clicked, this, [this, v = value] {
            if (m_callbacks.onBatchSpeed)
                m_callbacks.onBatchSpeed(v);
        });
        speedLine->addWidget(b, 1);
    }
    speedBody->addWidget(speedRow);
}

void ORYNBatchInspector::setSummary(BatchSelectionSummary summary)
{
    // With no shared volume the slider falls back to 1.0, and the readout says Mixed instead of
    // showing that number as if it were real.
    m_summary = std::move(summary);
    // Until the user moves the slider it starts from the clips' shared volume.
    if (!m_volumeTouched)
        m_volume = m_summary.volume.common.value_or(1.0);
    m_sync->request();
}

// Click handlers look the callbacks up when they run, so replacing them here also affects buttons
// that already exist. An unset callback simply makes its control do nothing.
void ORYNBatchInspector::setCallbacks(BatchInspectorCallbacks callbacks)
{
    m_callbacks = std::move(callbacks);
    m_sync->request();
}

void ORYNBatchInspector::setCustomRoles(QStringList roles)
{
    m_customRoles = std::move(roles);
    m_sync->request();
}

void ORYNBatchInspector::syncNow()
{
    m_sync->flush();
}

void ORYNBatchInspector::changeVolume(double volume)
{
    m_volume = std::clamp(volume, 0.0, 2.0);
    // Set before the callback runs. If the receiver answers by calling setSummary() straight away,
    // the summary's volume cannot overwrite the one the user has just chosen.
    m_volumeTouched = true;
    // Sent at once so the mix follows the drag; the store folds the drag into one step.
    if (m_callbacks.onBatchVolume)
        m_callbacks.onBatchVolume(m_volume);
    m_sync->request();
}

// Updates the persistent widgets first, then rebuilds the sections that depend on the summary.
// Widgets in those sections may be replaced on each pass, so keep no pointers to them between
// passes.
void ORYNBatchInspector::sync()
{
    m_title->setText(CountText::of(m_summary.count, u"Clip") + QStringLiteral(" Selected"));
    m_subtitle->setText(
        QString::asprintf("%.1fs total \u00B7 avg %.1fs", m_summary.totalSeconds, m_summary.averageSeconds));

    {
        // Moving the slider from code must not look like a user edit. An unblocked signal could
        // reach changeVolume(), mark the volume as touched and send it to the clips.
        const QSignalBlocker block(m_volumeSlider);
        m_volumeSlider->sync();
    }
    // Once the user has set a volume the readout shows that number, even while the summary still
    // reports that the clips differ.
    const bool showMixed = !m_volumeTouched && m_summary.volume.mixed;
    m_volumeText->setText(
        showMixed ? kMixed : QString::number(static_cast<qint64>(std::trunc(m_volume * 100.0))) + QLatin1Char('%'));
    // Same order as the presets in makeAudioSection(), since values and labels are paired by
    // index.
    const QList<double> presetValues{0.0, 0.5, 1.0, 1.5};
    for (qsizetype i = 0; i < m_presetLabels.size(); ++i) {
        QPalette p = m_presetLabels[i]->palette();
        // The tolerance absorbs floating-point error: 0.5 lights 50%, while 0.52 lights nothing.
        // The mixed check matters because the fallback volume of 1.0 would otherwise light 100%
        // for clips that differ.
        const bool current = !showMixed && std::fabs(m_volume - presetValues[i]) < 0.01;
        p.setColor(QPalette::WindowText, current ? ZODColor::accent() : ZODColor::textSecondary());
        m_presetLabels[i]->setPalette(p);
    }

    buildSummary();
    buildQuality();
    buildRating();
    buildLabels();
    buildRoles();
    buildActions();
}

void ORYNBatchInspector::buildSummary()
{
    clearLayout(m_summaryBody);
    // The body is a nested layout, so parentWidget() climbs to the widget that holds the outer
    // layout. New rows are parented there; the other build methods do the same.
    auto* owner = m_summaryBody->parentWidget();
    const auto row = [&](const QString& label, const QString& value) {
        m_summaryBody->addWidget(new ORYNInfoRow(label, value, owner));
    };
    row(QStringLiteral("Clips"), QString::number(m_summary.count));
    row(QStringLiteral("Duration"), BatchSelectionSummary::durationText(m_summary.totalSeconds));
    row(QStringLiteral("Avg Duration"), QString::asprintf("%.2fs", m_summary.averageSeconds));
    row(QStringLiteral("Lanes"), QString::number(m_summary.lanes));
    // One row per role in the breakdown, in the order the summary gives them, so the length of
    // this section varies with the selection.
    for (const auto& [role, count] : m_summary.roleBreakdown)
        row(AudioInspectorRules::roleName(role), QString::number(count));
}

// The whole section is hidden when no clip falls in a tier, and shown again by a later sync that
// finds one. The old rows are cleared before the early return, so none linger.
void ORYNBatchInspector::buildQuality()
{
    clearLayout(m_qualityBody);
    const BatchQualityTiers& t = m_summary.qualityTiers;
    const bool any = t.good + t.fair + t.poor > 0;
    m_qualitySection->setVisible(any);
    if (!any)
        return;
    auto* owner = m_qualityBody->parentWidget();
    // The bar is scaled to the selection count, not to the sum of the tiers, so clips without a
    // tier appear as empty track.
    m_qualityBody->addWidget(new QualityBar(t, m_summary.count, owner));
    auto* legend = new QWidget(owner);
    auto* line = new QHBoxLayout(legend);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    const auto item = [&](const QString& label, qint64 count, const QColor& color) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(4);
        pair->addWidget(new ShapeGlyph(QStringLiteral("circle.fill"), 6, color, legend));
        pair->addWidget(
            inspectorText(QStringLiteral("%1 %2").arg(count).arg(label), 9, ZODColor::textSecondary(), legend));
        line->addLayout(pair);
    };
    // These colours repeat the ones in QualityBar::paintEvent() and must change together with
    // them. The legend lists a tier even at zero, while the bar leaves it out.
    item(QStringLiteral("Good"), t.good, ZODColor::literal(0.15, 0.72, 0.38));
    item(QStringLiteral("Fair"), t.fair, ZODColor::literal(0.9, 0.62, 0.1));
    item(QStringLiteral("Poor"), t.poor, ZODColor::literal(0.82, 0.22, 0.22));
    line->addStretch(1);
    m_qualityBody->addWidget(legend);
}

void ORYNBatchInspector::buildRating()
{
    clearLayout(m_ratingBody);
    auto* owner = m_ratingBody->parentWidget();
    auto* w = new QWidget(owner);
    auto* line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // Stars up to a rating the clips share are drawn full; otherwise all alike.
    const std::optional<qint64> shared = m_summary.rating.common.value_or(std::nullopt);
    for (int n = 1; n <= 5; ++n) {
        // With a shared rating of 3, stars 1 to 3 are drawn at full opacity and 4 and 5 at 0.3.
        // With no shared rating, all five get 0.7, whether the clips differ or are all unrated.
        const double opacity = shared ? (n <= *shared ? 1.0 : 0.3) : 0.7;
        auto* star = new InspectorSymbolButton(QStringLiteral("star.fill"), 15,
                                               ZODColor::withOpacity(ZODColor::aiGold(), opacity), w);
        star->setObjectName(QStringLiteral("star%1").arg(n));
        star->setToolTip(BatchSelectionSummary::rateAllTooltip(n));
        connect(star, &QAbstractButton::clicked, this, [this, n] {
            if (m_callbacks.onBatchRating)
                m_callbacks.onBatchRating(n);
        });
        line->addWidget(star);
    }
    line->addStretch(1);
    // Tells the two cases of equal stars apart: the tag appears only when the ratings differ, not
    // when every clip is unrated.
    if (m_summary.rating.mixed)
        line->addWidget(mixedTag(w));
    auto* clear = new InspectorSymbolButton(QStringLiteral("xmark.circle"), 13, ZODColor::textDisabled(), w);
    clear->setObjectName(QStringLiteral("clearRatings"));
    clear->setToolTip(QStringLiteral("Clear ratings"));
    // Clearing sends an empty value instead of 0, keeping "no rating" distinct from a number.
    connect(clear, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onBatchRating)
            m_callbacks.onBatchRating(std::nullopt);
    });
    line->addWidget(clear);
    m_ratingBody->addWidget(w);
}

void ORYNBatchInspector::buildLabels()
{
    clearLayout(m_labelBody);
    auto* owner = m_labelBody->parentWidget();
    auto* w = new QWidget(owner);
    auto* line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    const std::optional<QString> shared = m_summary.colorLabel.common.value_or(std::nullopt);
    for (const InspectorColorLabel& entry : InfoInspectorRules::colorLabels()) {
        // An empty shared value never equals an id, so no swatch is marked when the labels differ
        // or when the clips have none.
        auto* swatch = new ColorSwatchButton(entry.color, 16, shared == entry.id, w);
        swatch->setObjectName(QStringLiteral("swatch_") + entry.id);
        swatch->setToolTip(TextCase::capitalizedWords(entry.id));
        // The id is copied into the handler because the click comes long after the loop's entry
        // has gone out of scope.
        connect(swatch, &QAbstractButton::clicked, this, [this, id = entry.id] {
            if (m_callbacks.onBatchColorLabel)
                m_callbacks.onBatchColorLabel(id);
        });
        line->addWidget(swatch);
    }
    line->addStretch(1);
    if (m_summary.colorLabel.mixed)
        line->addWidget(mixedTag(w));
    auto* clear = new InspectorSymbolButton(QStringLiteral("xmark.circle"), 12, ZODColor::textDisabled(), w);
    clear->setObjectName(QStringLiteral("clearLabel"));
    clear->setToolTip(QStringLiteral("Clear label"));
    connect(clear, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onBatchColorLabel)
            m_callbacks.onBatchColorLabel(std::nullopt);
    });
    line->addWidget(clear);
    m_labelBody->addWidget(w);
}

void ORYNBatchInspector::buildRoles()
{
    clearLayout(m_roleBody);
    auto* owner = m_roleBody->parentWidget();
    auto* w = new QWidget(owner);
    auto* grid = new QGridLayout(w);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    // Built-in roles come first and custom ones follow in the order given.
    QStringList roles = BatchSelectionSummary::builtInRoles();
    roles += m_customRoles;
    const std::optional<QString> shared = m_summary.role.common.value_or(std::nullopt);
    for (qsizetype i = 0; i < roles.size(); ++i) {
        const QString role = roles[i];
        auto* b = new InspectorFillButton(ZODColor::withOpacity(roleColor(role), 0.7), 8, w);
        b->setObjectName(QStringLiteral("role_") + role);
        b->row()->setContentsMargins(4, 4, 4, 4);
        auto* text =
            inspectorText(AudioInspectorRules::roleName(role), 10, ZODColor::textPrimary(), b, ORYNFontWeight::medium);
        b->row()->addWidget(text, 1, Qt::AlignHCenter);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // An explicit minimum overrides the width the label would ask for, so a long role name
        // cannot push the grid wider than the panel, which has no horizontal scroll bar.
        b->setMinimumWidth(10);
        // Only a role shared by the whole selection is outlined; with differing or missing roles
        // no button is.
        if (shared == role)
            b->setOutline(ZODColor::textPrimary(), 1.5);
        connect(b, &QAbstractButton::clicked, this, [this, role] {
            if (m_callbacks.onBatchAssignRole)
                m_callbacks.onBatchAssignRole(role);
        });
        // Fills two columns row by row: index 5 lands in row 2, column 1, counting from zero. An
        // odd number of roles leaves the last cell empty.
        grid->addWidget(b, static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    m_roleBody->addWidget(w);
}

void ORYNBatchInspector::buildActions()
{
    clearLayout(m_actionBody);
    auto* owner = m_actionBody->parentWidget();
    auto* pair = new QWidget(owner);
    auto* line = new QHBoxLayout(pair);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    // Both buttons use the same callback and differ only in the flag: true disables the clips,
    // false enables them.
    const auto action = [&](const QString& label, const QString& symbol, bool disable) {
        auto* b = new InspectorFillButton(ZODColor::bgDeep(), 8, pair);
        b->setObjectName(label);
        b->row()->setContentsMargins(6, 4, 6, 4);
        b->row()->addStretch(1);
        b->row()->addWidget(new SymbolView(symbol, 11, ZODColor::textSecondary(), b));
        b->row()->addWidget(inspectorText(label, 11, ZODColor::textSecondary(), b));
        b->row()->addStretch(1);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QAbstractButton::clicked, this, [this, disable] {
            if (m_callbacks.onBatchDisable)
                m_callbacks.onBatchDisable(disable);
        });
        line->addWidget(b, 1);
    };
    action(QStringLiteral("Disable All"), QStringLiteral("eye.slash"), true);
    action(QStringLiteral("Enable All"), QStringLiteral("eye"), false);
    m_actionBody->addWidget(pair);

    auto* remove = new InspectorFillButton(ZODColor::withOpacity(ZODColor::red(), 0.7), 8, owner);
    remove->setObjectName(QStringLiteral("deleteClips"));
    remove->row()->setContentsMargins(6, 8, 6, 8);
    remove->row()->addStretch(1);
    remove->row()->addWidget(new SymbolView(QStringLiteral("trash"), 11, ZODColor::textPrimary(), remove));
    // The count is written into the label at build time, so it is the rebuild on each sync that
    // keeps it in step with the selection.
    remove->row()->addWidget(inspectorText(QStringLiteral("Delete ") + CountText::of(m_summary.count, u"Clip"), 11,
                                           ZODColor::textPrimary(), remove, ORYNFontWeight::semibold));
    remove->row()->addStretch(1);
    connect(remove, &QAbstractButton::clicked, this, [this] {
        if (m_callbacks.onBatchDelete)
            m_callbacks.onBatchDelete();
    });
    m_actionBody->addWidget(remove);
}

} // namespace oryn
