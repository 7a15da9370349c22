/*
 * Shows whether the project meets a delivery platform's requirements, with the state held in a
 * DeliveryChecklistStore. The constructor builds the fixed parts once; after that the store's
 * changed signal leads through m_sync to syncNow, which shows one of three bodies: progress,
 * results or the empty hint. It calls rebuildList only when the requirements differ from m_shown,
 * the copy last drawn. Chips, Run Checks, Cancel and the fixes the store can do itself go to the
 * store, while other fixes open a tool through the callbacks given to setToolOpener.
 */
#include "Views/Panels/Export/DeliveryChecklist/ORYNDeliveryChecklistPanel.h"

#include "Core/Style/ZODColor.h"
#include "Export/DeliveryChecklistRules.h"
#include "Export/DeliveryChecklistStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelProgressLine.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace oryn {

namespace Kit = PanelKit;

namespace {

using St = DeliveryRequirement::DeliveryStatus;

constexpr QSize kPanelSize(480, 560);

QString symbolOf(DeliveryPlatform platform)
{
    switch (platform) {
    case DeliveryPlatform::youtube: return QStringLiteral("play.rectangle.fill");
    case DeliveryPlatform::tiktok: return QStringLiteral("music.note");
    case DeliveryPlatform::instagram: return QStringLiteral("camera");
    case DeliveryPlatform::broadcast: return QStringLiteral("tv.fill");
    case DeliveryPlatform::cinema: return QStringLiteral("film.fill");
    case DeliveryPlatform::streaming: return QStringLiteral("cloud.fill");
    case DeliveryPlatform::social: return QStringLiteral("person.2.fill");
    case DeliveryPlatform::client: break;
    }
    return QStringLiteral("briefcase.fill");
}

QString symbolOf(St status)
{
    switch (status) {
    case St::pass: return QStringLiteral("checkmark.circle.fill");
    case St::fail: return QStringLiteral("xmark.circle.fill");
    case St::warning: return QStringLiteral("exclamationmark.triangle.fill");
    case St::notChecked: break;
    }
    return QStringLiteral("circle");
}

// The summary tiles use the same green, red, orange and grey, and a row's symbol and measured
// value both take this tint.
QColor colorOf(St status)
{
    switch (status) {
    case St::pass: return Kit::systemGreen();
    case St::fail: return Kit::systemRed();
    case St::warning: return Kit::systemOrange();
    case St::notChecked: break;
    }
    return Kit::grey(0.56);
}

// Turns a panel flag into the name used in the fix tooltips, for example showVideoScalerPanel into
// Video Scaler. A flag not listed here reads as Project Info, so a new tool needs its own line.
QString toolTitle(const QString& flag)
{
    if (flag == u"showAudioNormalizerPanel")
        return QStringLiteral("Loudness Normalizer");
    if (flag == u"showVideoScalerPanel")
        return QStringLiteral("Video Scaler");
    if (flag == u"showAdvancedExportPanel")
        return QStringLiteral("Advanced Export");
    if (flag == u"showAudioMixdownPanel")
        return QStringLiteral("Audio Mixdown");
    if (flag == u"showCaptionLanesPanel")
        return QStringLiteral("Caption Lanes");
    return QStringLiteral("Project Info");
}

} // namespace

// The editor store is held by reference and used on later clicks, so it must outlive the panel.
// The checklist store is created before the builders run because they connect to it.
ORYNDeliveryChecklistPanel::ORYNDeliveryChecklistPanel(EditorStore& store, JobRegistry* jobs, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_checks(new DeliveryChecklistStore(jobs, this))
{
    setObjectName(QStringLiteral("deliveryChecklistPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, kPanelSize);

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    buildPlatformPicker(column);
    column->addWidget(Kit::divider(this));

    buildCheckingView(column);

    m_results = new QWidget(this);
    QVBoxLayout* results = Kit::column(m_results);
    // m_results must already exist here, since buildSummary makes its widgets children of it.
    buildSummary(results);
    results->addWidget(Kit::divider(m_results));
    auto* listHost = new QWidget;
    listHost->setObjectName(QStringLiteral("requirementsList"));
    m_list = Kit::column(listHost, QMargins(8, 8, 8, 8), 4);
    results->addWidget(Kit::scrollArea(listHost, m_results), 1);
    column->addWidget(m_results, 1);

    m_empty = Kit::emptyState(QStringLiteral("checklist"),
                              tr("Select a delivery platform and run checks") + u'\n'
                                  + tr("to verify your project meets requirements."),
                              this);
    m_empty->setObjectName(QStringLiteral("emptyState"));
    column->addWidget(m_empty);
    column->addStretch(0);

    m_sync = new SyncCoalescer(this, [this] { syncNow(); });
    m_sync->observe(m_checks, &DeliveryChecklistStore::changed);
    // Runs last because it uses the widgets built above; it also picks the first visible body, as
    // no signal has come yet.
    syncNow();
}

void ORYNDeliveryChecklistPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("checklist"), ZODColor::accent(), tr("Delivery Checklist"), &headerRow));
    m_run = Kit::prominentButton(tr("Run Checks"), this, Kit::ButtonSize::mini);
    m_run->setObjectName(QStringLiteral("runChecksButton"));
    connect(m_run, &QPushButton::clicked, this, [this] { m_checks->runChecks(m_store); });
    headerRow->addWidget(m_run);
}

// Chips are made in the order of the EnumTraits cases and appended to m_chips in step, so syncNow
// can find a chip's platform from its index. A chip added out of that order would highlight for
// the wrong platform.
void ORYNDeliveryChecklistPanel::buildPlatformPicker(QVBoxLayout* column)
{
    auto* strip = new QWidget;
    QHBoxLayout* chips = Kit::row(strip, QMargins(12, 8, 12, 8), 8);
    for (const auto& c : EnumTraits<DeliveryPlatform>::cases) {
        QPushButton* chip = Kit::chipButton(rawValue(c.value), ORYNType::systemFont(9), 8, 4, strip);
        chip->setObjectName(QStringLiteral("platformChip"));
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setIconSize(QSize(9, 9));
        // The platform is copied because the loop variable is gone by the time of a click.
        // Scrolling with a margin of 12 brings a half-hidden chip fully into view.
        connect(chip, &QPushButton::clicked, this, [this, chip, v = c.value] {
            m_checks->setPlatform(v);
            if (m_picker)
                m_picker->ensureWidgetVisible(chip, 12, 0);
        });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    Kit::fill(strip, ZODColor::bgPanel());
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("platformPicker"));
    scroller->setWidget(strip);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    // Hiding the bars does not stop scrolling: the horizontal bar keeps its range and eventFilter
    // moves its value.
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read after the chips are added, as they decide the strip's height.
    scroller->setFixedHeight(strip->sizeHint().height());
    // The strip is wider than the panel: a plain wheel turn scrolls it sideways.
    m_picker = scroller;
    scroller->viewport()->installEventFilter(this);
    Kit::fill(scroller, ZODColor::bgPanel());
    column->addWidget(scroller);
}

/// While checking: the progress of the measuring pass and its Cancel.
void ORYNDeliveryChecklistPanel::buildCheckingView(QVBoxLayout* column)
{
    m_checking = new QWidget(this);
    m_checking->setObjectName(QStringLiteral("checkingView"));
    QVBoxLayout* checking = Kit::column(m_checking, QMargins(40, 40, 40, 40), 8);
    m_progress = Kit::progressLine(200, m_checking);
    checking->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_checkingText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_checking);
    m_checkingText->setAlignment(Qt::AlignCenter);
    checking->addWidget(m_checkingText);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::accent(), m_checking);
    cancel->setObjectName(QStringLiteral("cancelChecksButton"));
    connect(cancel, &QPushButton::clicked, m_checks, &DeliveryChecklistStore::cancelChecks);
    checking->addWidget(cancel, 0, Qt::AlignHCenter);
    column->addWidget(m_checking);
}

void ORYNDeliveryChecklistPanel::buildSummary(QVBoxLayout* results)
{
    auto* summary = new QWidget(m_results);
    summary->setObjectName(QStringLiteral("resultsSummary"));
    Kit::fill(summary, ZODColor::bgPanel());
    QHBoxLayout* tiles = Kit::row(summary);
    // The order must match counts in syncNow, which fills the tiles by index: passed, failed,
    // warnings, total.
    const struct {
        const char* label;
        QColor color;
    } tileKinds[] = {{"Passed", Kit::systemGreen()},
                     {"Failed", Kit::systemRed()},
                     {"Warnings", Kit::systemOrange()},
                     {"Total", Kit::grey(0.56)}};
    for (const auto& kind : tileKinds) {
        auto* tile = new QWidget(summary);
        QVBoxLayout* stack = Kit::column(tile, QMargins(0, 8, 0, 8), 4);
        QLabel* number = Kit::label(QStringLiteral("0"), 14, ORYNFontWeight::bold, kind.color, false, tile);
        number->setObjectName(QStringLiteral("summaryNumber"));
        number->setAlignment(Qt::AlignCenter);
        stack->addWidget(number);
        QLabel* caption = Kit::label(QString::fromLatin1(kind.label), 8, ORYNFontWeight::regular,
                                     ZODColor::textSecondary(), false, tile);
        caption->setAlignment(Qt::AlignCenter);
        stack->addWidget(caption);
        tiles->addWidget(tile, 1);
        m_tiles.append(number);
    }
    results->addWidget(summary);
}

// Handles wheel turns on the platform strip itself and returns true so that the scroll area does
// not handle them too; every other event takes the default path.
bool ORYNDeliveryChecklistPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (m_picker && watched == m_picker->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Touchpads may report exact pixels, which are used as they are. Otherwise the angle is
        // halved: a usual notch of 120 becomes 60 pixels.
        const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 2 : wheel->pixelDelta();
        QScrollBar* bar = m_picker->horizontalScrollBar();
        // Sideways movement wins over vertical. Turning the wheel down gives a negative y, so
        // subtracting -60 moves the view 60 to the right; the scroll bar keeps the value within
        // its range.
        bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The fix buttons decide at build time whether they can open a tool, so the list is rebuilt here;
// syncNow would not do it while the requirements are unchanged. An empty available callback counts
// as every tool being available, and an empty opener disables the fixes that need one.
void ORYNDeliveryChecklistPanel::setToolOpener(std::function<void(const QString& flag)> opener,
                                               std::function<bool(const QString& flag)> available)
{
    m_openTool = std::move(opener);
    m_toolAvailable = std::move(available);
    rebuildList();
}

void ORYNDeliveryChecklistPanel::syncNow()
{
    const bool checking = m_checks->isChecking();
    m_run->setEnabled(!checking);
    // Styling a chip re-polishes it and draws its symbol: done when the target or
    // the screen changes, not on every progress tick of a check.
    const qreal dpr = devicePixelRatioF();
    // Stays -1 when no case matches the store's platform, and then no chip is highlighted.
    int chosen = -1;
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        if (EnumTraits<DeliveryPlatform>::cases[size_t(i)].value == m_checks->platform())
            chosen = int(i);
    if (chosen != m_styledChip || dpr != m_styledRatio) {
        m_styledChip = chosen;
        m_styledRatio = dpr;
        for (qsizetype i = 0; i < m_chips.size(); ++i) {
            const auto platform = EnumTraits<DeliveryPlatform>::cases[size_t(i)].value;
            const bool on = int(i) == chosen;
            const QColor ink = on ? QColor(Qt::black) : ZODColor::textSecondary();
            Kit::setChipLook(m_chips[i], ink, on ? ZODColor::accent() : ZODColor::bgPanel());
            m_chips[i]->setIcon(QIcon(OrynSymbols::pixmap(symbolOf(platform), 8, ink, dpr)));
        }
    }
    m_checking->setVisible(checking);
    m_checkingText->setText(tr("Checking against ") + rawValue(m_checks->platform()) + tr(" requirements…"));
    m_progress->setValue(int(m_checks->checkProgress() * 1000));
    // Checking wins over old results: while it runs only the progress view shows. Afterwards a
    // non-empty requirement list shows the results, and an empty one the hint.
    const bool hasResults = !checking && !m_checks->requirements().isEmpty();
    m_results->setVisible(hasResults);
    m_empty->setVisible(!checking && !hasResults);
    // Total is the size of the list, so it also counts requirements not checked: 3 passed, 1
    // failed, 1 warning and 2 unchecked show a total of 7.
    const qint64 counts[] = {m_checks->passCount(), m_checks->failCount(), m_checks->warningCount(),
                             qint64(m_checks->requirements().size())};
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_tiles[i]->setText(QString::number(counts[i]));
    // A sync that brings the same requirements keeps the existing rows, and with them the scroll
    // position and a button being pressed.
    if (m_checks->requirements() != m_shown)
        rebuildList();
}

void ORYNDeliveryChecklistPanel::rebuildList()
{
    Kit::clear(m_list);
    // Recorded here rather than in syncNow so that the call from setToolOpener keeps the
    // comparison right too.
    m_shown = m_checks->requirements();
    QWidget* host = m_list->parentWidget();
    for (const auto& [category, rows] : DeliveryChecklistRules::grouped(m_checks->requirements())) {
        QLabel* title =
            Kit::label(rawValue(category), 8, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, host);
        title->setObjectName(QStringLiteral("sectionHeader"));
        title->setContentsMargins(0, 4, 0, 0);
        m_list->addWidget(title);
        for (const DeliveryRequirement& req : rows) {
            auto* row = new QWidget(host);
            row->setObjectName(QStringLiteral("requirementRow"));
            row->setAttribute(Qt::WA_StyledBackground);
            Kit::styleOwnRoundedBackground(row, ZODColor::bgPanel(), 4);
            QHBoxLayout* line = Kit::row(row, QMargins(8, 4, 8, 4), 8);
            const QColor tint = colorOf(req.status);
            auto* symbol = new SymbolView(symbolOf(req.status), 12, tint, row);
            symbol->setObjectName(QStringLiteral("statusSymbol"));
            line->addWidget(symbol);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(1);
            texts->addWidget(Kit::label(req.label, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row));
            QHBoxLayout* details = Kit::row(nullptr, {}, 4);
            details->addWidget(Kit::label(tr("Required: ") + req.required, 8, ORYNFontWeight::regular,
                                          ZODColor::textSecondary(), false, row));
            // The measured value is optional; without one the row shows just the requirement.
            if (req.current) {
                QLabel* got = Kit::label(tr("· Got: ") + *req.current, 8, ORYNFontWeight::regular, tint, false, row);
                got->setObjectName(QStringLiteral("currentValue"));
                details->addWidget(got);
            }
            details->addStretch(1);
            texts->addLayout(details);
            line->addLayout(texts, 1);
            if (req.fixAction) {
                QPushButton* fix = Kit::plainButton(*req.fixAction, 8, ZODColor::accent(), row);
                fix->setObjectName(QStringLiteral("fixButton"));
                const bool acts = m_checks->acts(req.id);
                const std::optional<QString> tool = DeliveryChecklistStore::toolForFix(*req.fixAction);
                // A fix is usable if the store can do it itself, or if a tool is known, an opener
                // is set and the tool is not reported unavailable. For example, a known tool with
                // an opener whose availability check returns false gives a grey, disabled button
                // with the "not available here" tooltip.
                const bool opens = acts || (tool && m_openTool && (!m_toolAvailable || m_toolAvailable(*tool)));
                const QColor ink = opens ? ZODColor::accent() : ZODColor::textSecondary();
                fix->setStyleSheet(Kit::buttonStyle(ZODColor::withOpacity(ink, 0.1), ink, 4, 2, 4));
                fix->setEnabled(opens);
                // The store's own fix comes first, as it does in the click handler. The target is
                // printed without decimals, so -14.0 would read as -14. A fix with neither gets no
                // tooltip.
                if (acts)
                    fix->setToolTip(
                        tr("Brings the clips' levels to %1 LUFS as one undo step, then checks again.")
                            .arg(QString::number(DeliveryChecklistRules::loudnessTarget(m_checks->shownPlatform()), 'f',
                                                 0)));
                else if (tool)
                    fix->setToolTip(opens ? tr("Opens %1; run the checks again afterwards.").arg(toolTitle(*tool))
                                          : tr("%1 is not available here.").arg(toolTitle(*tool)));
                // Captures copies, since req belongs to the loop. acts and tool are the values
                // from when the row was built, while m_openTool is read at the click and checked
                // again.
                connect(fix, &QPushButton::clicked, this, [this, tool, acts, id = req.id] {
                    if (acts) {
                        m_checks->act(id, m_store);
                        return;
                    }
                    if (tool && m_openTool)
                        m_openTool(*tool);
                });
                line->addWidget(fix);
            }
            m_list->addWidget(row);
        }
    }
    // Added after the rows on every rebuild, so it stays last and pushes them to the top.
    m_list->addStretch(1);
}

} // namespace oryn
