/*
 * Builds the freeze-frame controls and keeps them in step with the FreezeFrameConfig held by the
 * FreezeFrameStore. A control's change goes through edit(), which hands the store a changed copy
 * of the config. The store's changed signal leads back to sync() through the SyncCoalescer, and
 * sync() refreshes the controls from the store. Detect and Insert pass their work to the store
 * too, and sync() shows its running, progress and failure states. The sections must all be built
 * before the first sync(), which uses their widgets.
 */
#include "Views/Panels/Video/FreezeFrame/ORYNFreezeFramePanel.h"

#include "Core/Store/Video/FreezeFrameStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

using Source = FreezeFrameConfig::FrameSource;
using Position = FreezeFrameConfig::InsertPosition;

// Indexed by the FrameSource value, so the order must follow the enum: entry 3 belongs to the
// fourth source. A new source needs an entry here as well.
constexpr std::array<const char*, 4> kSourceSymbols{"pause.circle", "arrow.up.left.square", "arrow.down.right.square",
                                                    "sparkle"};
// Whole seconds within the duration slider's 0.5 to 30. The buttons cut them with int() for label
// and object name, so 1.5 would read "1s" and share the name "preset1".
constexpr std::array<double, 5> kPresetSeconds{1, 2, 3, 5, 10};

QLabel* title(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, parent);
}

// Returns the new box and hands its column back through the pointer, so that the caller can fill
// the column and still return the box.
QWidget* section(QWidget* parent, int spacing, QVBoxLayout** column)
{
    auto* box = new QWidget(parent);
    *column = Kit::column(box, {}, spacing);
    return box;
}

// Starts empty, as sync() supplies the text. The fixed width keeps the slider beside it from
// changing length as the digits change.
QLabel* valueLabel(int width, QWidget* parent)
{
    QLabel* value = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::accent(), true, parent);
    value->setFixedWidth(width);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return value;
}

// Gives one decimal, so 1.54 reads "1.5s". NaN and infinity read "0.0s".
QString seconds(double value)
{
    return QString::asprintf("%.1fs", std::isfinite(value) ? value : 0.0);
}

} // namespace

// The coalescer's callback is only stored here; the widgets it refreshes are still null until the
// body has built them.
ORYNFreezeFramePanel::ORYNFreezeFramePanel(JobRegistry& jobs, SelectedClip selectedClip, Insert onInsertFreeze,
                                           QWidget* parent)
    : QWidget(parent)
    , m_selectedClip(std::move(selectedClip))
    , m_onInsert(std::move(onInsertFreeze))
    , m_store(new FreezeFrameStore(jobs, this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("freezeFramePanel"));
    // The same 360 by 440 as in the panel's descriptor; change both together.
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 440));
    column->addWidget(
        Kit::header(this, QStringLiteral("pause.rectangle.fill"), ZODColor::accent(), QStringLiteral("Freeze Frame")));
    column->addWidget(Kit::divider(this));

    auto* content = new QWidget(this);
    QVBoxLayout* stack = Kit::column(content, QMargins(12, 12, 12, 12), 12);

    stack->addWidget(buildSourceSection(content));
    stack->addWidget(buildPositionSection(content));
    stack->addWidget(buildDurationSection(content));
    stack->addWidget(buildTransitionsSection(content));
    stack->addWidget(buildZoomSection(content));
    stack->addWidget(buildBestFrameSection(content));
    // Takes up spare height, so the sections stay packed at the top when some are hidden.
    stack->addStretch(1);
    // The scroll area alone stretches, which leaves the header and the action bar in place while
    // the sections scroll.
    column->addWidget(Kit::scrollArea(content, this), 1);
    column->addWidget(Kit::divider(this));

    // Filled in by actionBar(), so it can be used only after that call.
    QHBoxLayout* bar = nullptr;
    column->addWidget(Kit::actionBar(this, &bar));
    bar->addStretch(1);
    m_insert = Kit::prominentButton(QStringLiteral("Insert Freeze Frame"), this);
    m_insert->setObjectName(QStringLiteral("insertButton"));
    connect(m_insert, &QPushButton::clicked, this, &ORYNFreezeFramePanel::insertFreeze);
    bar->addWidget(m_insert);

    // Observing starts once the widgets exist. The direct sync() then fills in the initial values,
    // without waiting for a change in the store.
    m_sync->observe(m_store, &FreezeFrameStore::changed);
    sync();
}

QWidget* ORYNFreezeFramePanel::buildSourceSection(QWidget* content)
{
    QVBoxLayout* lines = nullptr;
    QWidget* sourceBox = section(content, 8, &lines);
    lines->addWidget(title(QStringLiteral("Frame Source"), sourceBox));
    // Has no parent yet, since the box already has its column; addLayout() below passes it on.
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const QStringList sources = rawValueTexts<Source>();
    for (int i = 0; i < sources.size(); ++i) {
        auto* button = new QPushButton(sources[i], sourceBox);
        button->setObjectName(QStringLiteral("source%1").arg(i));
        // Kept on the button because sync() draws the icon anew in the current text colour and
        // needs the symbol's name for that.
        button->setProperty("symbol", QString::fromLatin1(kSourceSymbols[size_t(i)]));
        button->setIconSize(QSize(12, 12));
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(ORYNType::systemFont(9, ORYNFontWeight::regular, false));
        // The index is captured by value, as the click comes long after the loop has ended. It is
        // cast straight to a Source, so the texts must be in enum order.
        connect(button, &QPushButton::clicked, this, [this, i] { edit([i](auto& c) { c.source = Source(i); }); });
        // Two to a row: index 2 goes to row 1, column 0, and index 3 to row 1, column 1.
        grid->addWidget(button, i / 2, i % 2);
        m_sources.append(button);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    lines->addLayout(grid);
    return sourceBox;
}

QWidget* ORYNFreezeFramePanel::buildPositionSection(QWidget* content)
{
    QVBoxLayout* lines = nullptr;
    QWidget* positionBox = section(content, 8, &lines);
    lines->addWidget(title(QStringLiteral("Insert Position"), positionBox));
    // The picker gets a getter and a setter rather than a value of its own. Segment numbers are
    // cast to and from Position, so the texts must follow the enum's order.
    m_position =
        new BoundSegmentedPicker({[this] { return int(m_store->config().insertPosition); },
                                  [this](const int& i) { edit([i](auto& c) { c.insertPosition = Position(i); }); }},
                                 rawValueTexts<Position>(), positionBox);
    m_position->setObjectName(QStringLiteral("insertPositionPicker"));
    lines->addWidget(m_position);
    return positionBox;
}

QWidget* ORYNFreezeFramePanel::buildDurationSection(QWidget* content)
{
    QVBoxLayout* lines = nullptr;
    QWidget* durationBox = section(content, 4, &lines);
    lines->addWidget(title(QStringLiteral("Duration"), durationBox));
    QHBoxLayout* durationRow = Kit::row(nullptr);
    // The slider reads the config when synced and writes through edit(), so a preset button and a
    // drag change the same field.
    m_duration = new BoundSlider({[this] { return m_store->config().durationSeconds; },
                                  [this](const double& v) { edit([v](auto& c) { c.durationSeconds = v; }); }},
                                 0.5, 30, durationBox);
    m_duration->setObjectName(QStringLiteral("durationSlider"));
    m_duration->setStyleSheet(Kit::accentSliderStyleSheet());
    durationRow->addWidget(m_duration, 1);
    m_durationValue = valueLabel(36, durationBox);
    m_durationValue->setObjectName(QStringLiteral("durationValue"));
    durationRow->addWidget(m_durationValue);
    lines->addLayout(durationRow);
    QHBoxLayout* presets = Kit::row(nullptr, {}, 8);
    for (const double preset : kPresetSeconds) {
        QPushButton* button = Kit::plainButton(QString::number(int(preset)) + QLatin1Char('s'), 9,
                                               ZODColor::textSecondary(), durationBox);
        button->setObjectName(QStringLiteral("preset%1").arg(int(preset)));
        button->setStyleSheet(Kit::buttonStyle(ZODColor::bgPanel(), ZODColor::textSecondary(), 4, 4, 8));
        // Only the config is set here; the slider and its label follow through sync().
        connect(button, &QPushButton::clicked, this,
                [this, preset] { edit([preset](auto& c) { c.durationSeconds = preset; }); });
        presets->addWidget(button);
    }
    presets->addStretch(1);
    lines->addLayout(presets);
    return durationBox;
}

QWidget* ORYNFreezeFramePanel::buildTransitionsSection(QWidget* content)
{
    QVBoxLayout* lines = nullptr;
    QWidget* dissolveBox = section(content, 8, &lines);
    lines->addWidget(title(QStringLiteral("Transitions"), dissolveBox));
    // Builds one labelled slider line for the config field named by a member pointer, and returns
    // the slider and value label through the last two arguments. The slider's callbacks copy that
    // member pointer, because they outlive this function, whereas the lambda inside the setter may
    // take references since edit() runs it at once.
    const auto dissolveRow = [&](const QString& label, double FreezeFrameConfig::*field, BoundSlider** slider,
                                 QLabel** value) {
        QHBoxLayout* line = Kit::row(nullptr);
        QLabel* name = Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, dissolveBox);
        name->setFixedWidth(70);
        // The same name width on both lines makes their sliders start at the same place.
        line->addWidget(name);
        *slider = new BoundSlider({[this, field] { return m_store->config().*field; },
                                   [this, field](const double& v) { edit([&](auto& c) { c.*field = v; }); }},
                                  0, 2, dissolveBox);
        (*slider)->setStyleSheet(Kit::accentSliderStyleSheet());
        line->addWidget(*slider, 1);
        *value = valueLabel(32, dissolveBox);
        line->addWidget(*value);
        lines->addLayout(line);
    };
    dissolveRow(QStringLiteral("Dissolve In"), &FreezeFrameConfig::dissolveInSeconds, &m_dissolveIn,
                &m_dissolveInValue);
    dissolveRow(QStringLiteral("Dissolve Out"), &FreezeFrameConfig::dissolveOutSeconds, &m_dissolveOut,
                &m_dissolveOutValue);
    // The names can be set only now, as dissolveRow() creates these widgets.
    m_dissolveIn->setObjectName(QStringLiteral("dissolveInSlider"));
    m_dissolveOut->setObjectName(QStringLiteral("dissolveOutSlider"));
    m_dissolveInValue->setObjectName(QStringLiteral("dissolveInValue"));
    m_dissolveOutValue->setObjectName(QStringLiteral("dissolveOutValue"));
    return dissolveBox;
}

QWidget* ORYNFreezeFramePanel::buildZoomSection(QWidget* content)
{
    QVBoxLayout* lines = nullptr;
    QWidget* zoomBox = section(content, 8, &lines);
    m_zoom = new BoundToggle({[this] { return m_store->config().addZoomEffect; },
                              [this](const bool& on) { edit([on](auto& c) { c.addZoomEffect = on; }); }},
                             QStringLiteral("Subtle Zoom Effect"), zoomBox);
    m_zoom->setObjectName(QStringLiteral("zoomToggle"));
    lines->addWidget(m_zoom);
    // A widget rather than a bare layout, so that sync() can hide the label, slider and value in
    // one call.
    m_zoomRow = new QWidget(zoomBox);
    QHBoxLayout* zoomLine = Kit::row(m_zoomRow, {}, 8);
    zoomLine->addWidget(
        Kit::label(QStringLiteral("Zoom to"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_zoomRow));
    // The amount is a scale factor from 1.0, no enlargement, to 1.3, or 30 percent larger.
    m_zoomAmount = new BoundSlider({[this] { return m_store->config().zoomAmount; },
                                    [this](const double& v) { edit([v](auto& c) { c.zoomAmount = v; }); }},
                                   1.0, 1.3, m_zoomRow);
    m_zoomAmount->setObjectName(QStringLiteral("zoomSlider"));
    m_zoomAmount->setStyleSheet(Kit::accentSliderStyleSheet());
    zoomLine->addWidget(m_zoomAmount, 1);
    m_zoomValue = valueLabel(36, m_zoomRow);
    m_zoomValue->setObjectName(QStringLiteral("zoomValue"));
    zoomLine->addWidget(m_zoomValue);
    lines->addWidget(m_zoomRow);
    return zoomBox;
}

// The AI's pick of the frame to hold: its progress, the frame it found, or why not.
QWidget* ORYNFreezeFramePanel::buildBestFrameSection(QWidget* content)
{
    QVBoxLayout* lines = nullptr;
    // Kept as a member because sync() shows the whole section only for the AI source.
    m_bestFrame = section(content, 8, &lines);
    m_bestFrame->setObjectName(QStringLiteral("bestFrameSection"));
    QHBoxLayout* head = Kit::row(nullptr);
    head->addWidget(Kit::label(QStringLiteral("AI Best Frame"), 10, ORYNFontWeight::semibold, ZODColor::aiPurple(),
                               false, m_bestFrame));
    head->addStretch(1);
    m_detect = Kit::plainButton(QStringLiteral("Detect"), 9, ZODColor::aiPurple(), m_bestFrame);
    m_detect->setObjectName(QStringLiteral("detectButton"));
    connect(m_detect, &QPushButton::clicked, this, &ORYNFreezeFramePanel::detect);
    head->addWidget(m_detect);
    lines->addLayout(head);
    // The progress line, result row and failure text are all created up front; sync() decides
    // which of them show.
    m_progress = Kit::progressLine(320, m_bestFrame);
    m_progress->setObjectName(QStringLiteral("detectProgress"));
    Kit::styleProgressBar(m_progress, ZODColor::bgLift(), ZODColor::aiPurple());
    lines->addWidget(m_progress);
    m_resultRow = new QWidget(m_bestFrame);
    m_resultRow->setObjectName(QStringLiteral("resultRow"));
    // Lets this plain widget paint the background given by its style sheet.
    m_resultRow->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(m_resultRow, ZODColor::withOpacity(ZODColor::green(), 0.08), 8);
    QHBoxLayout* result = Kit::row(m_resultRow, QMargins(8, 8, 8, 8), 8);
    result->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 12, ZODColor::green(), m_resultRow));
    m_resultText = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, m_resultRow);
    m_resultText->setObjectName(QStringLiteral("resultText"));
    result->addWidget(m_resultText, 1);
    lines->addWidget(m_resultRow);
    m_failure = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, m_bestFrame);
    m_failure->setObjectName(QStringLiteral("failureText"));
    // A long message wraps onto further lines instead of asking for a wider panel.
    m_failure->setWordWrap(true);
    lines->addWidget(m_failure);
    return m_bestFrame;
}

// The widgets are held as plain pointers and deleted by their Qt parents, so nothing is released
// here.
ORYNFreezeFramePanel::~ORYNFreezeFramePanel() = default;

// Applies the change to a copy and gives the store the whole config, so the store sees one
// finished update. The change runs before this returns, which lets callers capture locals by
// reference.
void ORYNFreezeFramePanel::edit(const std::function<void(FreezeFrameConfig&)>& change)
{
    FreezeFrameConfig c = m_store->config();
    change(c);
    m_store->setConfig(c);
}

// Does nothing while a search is running, even when called from code rather than from the button.
// The clip is asked for at this moment, so it is the current selection; without a callback the
// store receives no clip.
void ORYNFreezeFramePanel::detect()
{
    if (m_store->isDetecting())
        return;
    m_store->detectBestFrame(m_selectedClip ? m_selectedClip() : std::nullopt);
}

// The store gets the callback rather than being bypassed, so its isInserting() state can drive the
// button in sync().
void ORYNFreezeFramePanel::insertFreeze()
{
    m_store->insertFreezeFrame(m_onInsert);
}

// Brings the controls up to date at once. The second step refreshes them even if the coalescer had
// nothing waiting.
void ORYNFreezeFramePanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Copies the store's state into the widgets and changes nothing in the store. It can be run
// repeatedly, since each step sets a full value rather than adjusting the last one.
void ORYNFreezeFramePanel::sync()
{
    const FreezeFrameStore& s = *m_store;
    const FreezeFrameConfig& c = s.config();
    for (int i = 0; i < m_sources.size(); ++i) {
        QPushButton* button = m_sources[i];
        const bool chosen = int(c.source) == i;
        const QColor fore = chosen ? QColor(Qt::black) : ZODColor::textSecondary();
        Kit::setSheet(button, Kit::buttonStyle(chosen ? ZODColor::accent() : ZODColor::bgPanel(), fore, 8, 8, 8));
        Kit::addLook(button, {.normal = {.alignLeft = true}});
        // The colour is part of the pixmap, so the icon must be redrawn when the choice moves:
        // black on the chosen button, secondary text colour on the others.
        button->setIcon(QIcon(OrynSymbols::pixmap(button->property("symbol").toString(), 12, fore, 2.0)));
        button->setProperty("chosen", chosen);
    }
    m_position->sync();
    m_duration->sync();
    m_durationValue->setText(seconds(c.durationSeconds));
    m_dissolveIn->sync();
    m_dissolveInValue->setText(seconds(c.dissolveInSeconds));
    m_dissolveOut->sync();
    m_dissolveOutValue->setText(seconds(c.dissolveOutSeconds));
    m_zoom->sync();
    m_zoomRow->setVisible(c.addZoomEffect);
    m_zoomAmount->sync();
    // Two decimals, so 1.126 reads "1.13x"; a value that is not finite reads "1.00x".
    m_zoomValue->setText(QString::asprintf("%.2fx", std::isfinite(c.zoomAmount) ? c.zoomAmount : 1.0));

    m_bestFrame->setVisible(c.source == Source::aiBestFrame);
    m_detect->setEnabled(!s.isDetecting());
    m_progress->setVisible(s.isDetecting());
    // The bar counts in thousandths: progress 0.4567 becomes 457.
    m_progress->setValue(int(std::lround(s.detectionProgress() * 1000)));
    // Both time and score must be present, as the text below dereferences both. A time of 4.2 and
    // a score of 0.87 read "Best frame at 4.2s (score 87%)".
    const bool found = c.detectedBestFrameSeconds && c.detectedBestFrameScore;
    m_resultRow->setVisible(found);
    if (found)
        m_resultText->setText(QString::asprintf("Best frame at %.1fs (score %.0f%%)", *c.detectedBestFrameSeconds,
                                                *c.detectedBestFrameScore * 100));
    // Hidden during a search, so an earlier failure does not stand beside the new progress.
    m_failure->setVisible(!s.isDetecting() && s.failureMessage().has_value());
    m_failure->setText(s.failureMessage().value_or(QString()));

    m_insert->setText(s.isInserting() ? QStringLiteral("Inserting…") : QStringLiteral("Insert Freeze Frame"));
    // Keeps a second press from starting another insert while one is running.
    m_insert->setEnabled(!s.isInserting());
}

} // namespace oryn
