/*
 * Shows the settings, progress and results of matching separately recorded audio to camera clips.
 * The controls write to DualSystemSyncStore, and its changed signal leads through SyncCoalescer to
 * sync(), which reads the whole state back into the widgets and rebuilds the candidate rows. The
 * middle of the panel has three alternatives, progress, candidate list and empty text, of which
 * sync() shows exactly one. The caller supplies two callbacks, one giving the media assets to
 * search and one receiving the synced candidates; either may be unset.
 */
#include "Views/Panels/Audio/DualSystemSync/ORYNDualSystemSyncPanel.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Audio/DualSystemSyncStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/ColorDot.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;
using Status = DualSyncCandidate::SyncStatus;

namespace {

// The switch has no default, so a compiler can warn when a status is added without a colour. The
// return after it covers a value outside the enum and gives the same grey as pending.
QColor statusColor(Status status)
{
    switch (status) {
    case Status::pending: return Kit::grey(0.55);
    case Status::analyzing: return Kit::systemBlue();
    case Status::synced: return Kit::systemGreen();
    case Status::failed: return Kit::systemRed();
    }
    return Kit::grey(0.55);
}

// Makes a label that shows its text literally. Clip names, file names and failure texts go through
// it, since a QLabel would otherwise draw text that looks like markup as rich text.
QLabel* plain(const QString& text, double size, ORYNFontWeight weight, const QColor& color, bool mono, QWidget* parent)
{
    QLabel* l = Kit::label(text, size, weight, color, mono, parent);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

ORYNDualSystemSyncPanel::ORYNDualSystemSyncPanel(DualSystemSyncStore* store, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_actions(std::move(actions))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    // The panel takes ownership: the store is deleted along with it, so the caller must pass a
    // non-null store and not delete it afterwards.
    m_store->setParent(this);
    setObjectName(QStringLiteral("dualSystemSyncPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 520));
    buildHeader(column);
    buildMethodSection(column);
    buildProgress(column);

    // Candidates.
    auto* listContent = new QWidget(this);
    m_rows = Kit::column(listContent, QMargins(12, 8, 12, 8), 6);
    // The stretch must remain the last item, as rebuildRows() inserts each row just before it.
    m_rows->addStretch(1);
    m_list = Kit::scrollArea(listContent, this);
    // The list, the empty text and the progress block all get stretch 1. Since sync() shows one of
    // them at a time, the visible one takes all the free height.
    column->addWidget(m_list, 1);

    m_empty = Kit::emptyState(QStringLiteral("waveform.and.mic"),
                              QStringLiteral("Import your external audio files then run\n"
                                             "Auto-Detect to match clips by waveform."),
                              this);
    column->addWidget(m_empty, 1);
    buildActionBar(column);

    m_sync->observe(m_store, &DualSystemSyncStore::changed);
    sync();
}

void ORYNDualSystemSyncPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* row = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("waveform.and.mic"), 11, ZODColor::accent(), header));
    row->addWidget(Kit::label(QStringLiteral("Dual-System Sync"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, header));
    row->addStretch(1);
    m_detect = Kit::prominentButton(QStringLiteral("Auto-Detect"), header, Kit::ButtonSize::mini);
    m_detect->setObjectName(QStringLiteral("autoDetect"));
    // The assets are fetched at the click, so media imported after the panel opened is included.
    // Without an assets callback the search gets an empty list.
    connect(m_detect, &QPushButton::clicked, this,
            [this] { m_store->autoDetect(m_actions.assets ? m_actions.assets() : QList<MediaAsset>()); });
    row->addWidget(m_detect);
    column->addWidget(header);
    column->addWidget(Kit::divider(this));
}

/// Method, range and the camera's own sound.
void ORYNDualSystemSyncPanel::buildMethodSection(QVBoxLayout* column)
{
    auto* methods = new QWidget(this);
    Kit::fill(methods, ZODColor::bgPanel());
    QVBoxLayout* methodColumn = Kit::column(methods, QMargins(12, 8, 12, 8), 8);
    QHBoxLayout* methodRow = Kit::row(nullptr, {}, 8);
    methodRow->addWidget(
        Kit::label(QStringLiteral("Method:"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, methods));
    QStringList names;
    for (const auto& c : EnumTraits<DualSyncMethod>::cases)
        names.append(rawValue(c.value));
    // The picker works with row numbers, which are cast straight to and from DualSyncMethod. This
    // holds only while the enum's values run from 0 in the same order as its listed cases.
    m_method = new BoundMenuPicker({[this] { return int(m_store->selectedMethod()); },
                                    [this](const int& i) { m_store->setSelectedMethod(DualSyncMethod(i)); }},
                                   names, methods);
    m_method->setObjectName(QStringLiteral("methodPicker"));
    // Methods that cannot sync are shown greyed with the reason.
    if (auto* items = qobject_cast<QStandardItemModel*>(m_method->model())) {
        for (const auto& c : EnumTraits<DualSyncMethod>::cases) {
            const std::optional<QString> why = DualSystemSyncStore::unavailableReason(c.value);
            QStandardItem* item = items->item(int(c.value));
            // A method without a reason is available and stays enabled; item() gives null for a
            // row that does not exist.
            if (!why || !item)
                continue;
            item->setEnabled(false);
            item->setToolTip(*why);
        }
    }
    methodRow->addWidget(m_method, 1);
    methodColumn->addLayout(methodRow);
    methodColumn->addWidget(buildManualOffsetRow(methods));
    QHBoxLayout* rangeRow = Kit::row(nullptr, {}, 8);
    rangeRow->addWidget(Kit::label(QStringLiteral("Search range \u00b1"), 9, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, methods));
    m_range = new BoundStepper({[this] { return m_store->searchRangeSeconds(); },
                                [this](const double& v) { m_store->setSearchRangeSeconds(v); }},
                               1.0, DualSystemSyncStore::kMaxRangeSeconds, 5.0, 0, methods);
    m_range->setObjectName(QStringLiteral("searchRange"));
    m_range->setSuffix(QStringLiteral(" s"));
    Kit::decorate(m_range);
    rangeRow->addWidget(m_range);
    rangeRow->addStretch(1);
    m_mute = new BoundToggle(
        {[this] { return m_store->muteCameraAudio(); }, [this](const bool& on) { m_store->setMuteCameraAudio(on); }},
        QStringLiteral("Mute camera audio"), methods);
    m_mute->setObjectName(QStringLiteral("muteCamera"));
    rangeRow->addWidget(m_mute);
    methodColumn->addLayout(rangeRow);
    column->addWidget(methods);
    column->addWidget(Kit::divider(this));
}

/// The offset the manual method applies.
QWidget* ORYNDualSystemSyncPanel::buildManualOffsetRow(QWidget* methods)
{
    m_manualRow = new QWidget(methods);
    QHBoxLayout* manualLine = Kit::row(m_manualRow, {}, 8);
    manualLine->addWidget(Kit::label(QStringLiteral("Offset:"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                     false, m_manualRow));
    m_manual = new BoundSlider({[this] { return m_store->manualOffsetSeconds(); },
                                [this](const double& v) { m_store->setManualOffsetSeconds(v); }},
                               -5.0, 5.0, m_manualRow);
    m_manual->setStyleSheet(Kit::accentSliderStyleSheet());
    manualLine->addWidget(m_manual, 1);
    m_manualValue = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::accent(), true, m_manualRow);
    // A fixed width keeps the slider beside it from changing length as the number's text grows or
    // shrinks.
    m_manualValue->setFixedWidth(55);
    manualLine->addWidget(m_manualValue);
    return m_manualRow;
}

// Builds the block shown while detection runs. Cancel only tells the store to stop; the block
// disappears when a later sync() finds that isAutoDetecting() is false.
void ORYNDualSystemSyncPanel::buildProgress(QVBoxLayout* column)
{
    m_progress = new QWidget(this);
    QVBoxLayout* progressColumn = Kit::column(m_progress, QMargins(24, 40, 24, 40), 12);
    m_progressBar = Kit::progressLine(300, m_progress);
    m_progressBar->setObjectName(QStringLiteral("detectProgress"));
    progressColumn->addWidget(m_progressBar, 0, Qt::AlignHCenter);
    m_progressText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_progress);
    m_progressText->setAlignment(Qt::AlignHCenter);
    progressColumn->addWidget(m_progressText, 0, Qt::AlignHCenter);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::accent(), m_progress);
    cancel->setObjectName(QStringLiteral("cancelDetect"));
    connect(cancel, &QPushButton::clicked, this, [this] { m_store->cancel(); });
    progressColumn->addWidget(cancel, 0, Qt::AlignHCenter);
    progressColumn->addStretch(1);
    column->addWidget(m_progress, 1);
}

/// The matched count and "Apply Sync".
void ORYNDualSystemSyncPanel::buildActionBar(QVBoxLayout* column)
{
    m_actionBar = new QWidget(this);
    QVBoxLayout* footer = Kit::column(m_actionBar, {}, 0);
    footer->addWidget(Kit::divider(m_actionBar));
    QHBoxLayout* footRow = nullptr;
    QWidget* bar = Kit::bar(m_actionBar, QMargins(12, 12, 12, 12), 8, &footRow);
    m_matched = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, bar);
    m_matched->setObjectName(QStringLiteral("matchedCount"));
    footRow->addWidget(m_matched);
    footRow->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Sync"), bar);
    m_apply->setObjectName(QStringLiteral("applySync"));
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // The matches are read again at the click, so the callback gets the store's current list
        // rather than the one last drawn. The empty check matters because the button's enabled
        // state dates from the last sync().
        const QList<DualSyncCandidate> synced = m_store->matched();
        if (!synced.isEmpty() && m_actions.onSyncComplete)
            m_actions.onSyncComplete(synced, m_store->muteCameraAudio());
    });
    footRow->addWidget(m_apply);
    footer->addWidget(bar);
    column->addWidget(m_actionBar);
}

ORYNDualSystemSyncPanel::~ORYNDualSystemSyncPanel() = default;

// Flushes the coalescer first, then runs a pass of its own, so the widgets are refreshed even if
// no request was waiting.
void ORYNDualSystemSyncPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Copies the store's state into the widgets, with the bound controls fetching their own values
// through the getters they were given. It runs on store changes and needs every build step to have
// finished, because it uses their widgets without null checks.
void ORYNDualSystemSyncPanel::sync()
{
    const bool detecting = m_store->isAutoDetecting();
    // Keeps a second detection from being started by the button while one is running.
    m_detect->setEnabled(!detecting);
    m_method->sync();
    m_manualRow->setVisible(m_store->selectedMethod() == DualSyncMethod::manual);
    m_manual->sync();
    // The sign is always printed and the last s is the unit: 0.04 gives "+0.040s" and -1.25 gives
    // "-1.250s".
    m_manualValue->setText(QString::asprintf("%+.3fs", m_store->manualOffsetSeconds()));
    m_range->sync();
    m_mute->sync();
    // The callback runs on every pass, so it should be cheap; the count appears only in the
    // progress text.
    const qsizetype assetCount = m_actions.assets ? m_actions.assets().size() : 0;
    m_progress->setVisible(detecting);
    // The bar takes whole thousandths, so a progress of 0.425 sets 425.
    m_progressBar->setValue(int(m_store->progress() * 1000));
    m_progressText->setText(QStringLiteral("Correlating audio waveforms across ") + CountText::of(assetCount, u"clip")
                            + QStringLiteral("\u2026"));
    const bool any = !m_store->candidates().isEmpty();
    m_list->setVisible(!detecting && any);
    m_actionBar->setVisible(!detecting && any);
    m_empty->setVisible(!detecting && !any);
    const qsizetype matched = m_store->matched().size();
    m_matched->setText(QString::number(matched) + QStringLiteral(" matched"));
    m_apply->setEnabled(matched > 0);
    rebuildRows();
}

// Replaces all rows on every pass without comparing them first. The rows hold only labels, a dot
// and an icon, so no input or focus is lost.
void ORYNDualSystemSyncPanel::rebuildRows()
{
    // The 1 stands for the trailing stretch, which has to survive the clearing for the insert
    // position below to be right.
    Kit::clear(m_rows, 1);
    QWidget* owner = m_rows->parentWidget();
    for (const DualSyncCandidate& c : m_store->candidates()) {
        auto* rowWidget = new QWidget(owner);
        rowWidget->setObjectName(QStringLiteral("candidateRow"));
        rowWidget->setAttribute(Qt::WA_StyledBackground, true);
        Kit::styleOwnRoundedBackground(rowWidget, ZODColor::bgPanel(), 4);
        QHBoxLayout* line = Kit::row(rowWidget, QMargins(8, 8, 8, 8), 8);
        line->addWidget(new ColorDot(statusColor(c.status), 8, rowWidget));
        auto* names = new QWidget(rowWidget);
        QVBoxLayout* namesColumn = Kit::column(names, {}, 4);
        namesColumn->addWidget(
            plain(c.videoClipName, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, names));
        QHBoxLayout* audioLine = Kit::row(nullptr, {}, 4);
        audioLine->addWidget(new SymbolView(QStringLiteral("mic.fill"), 8, ZODColor::textSecondary(), names));
        audioLine->addWidget(
            plain(c.audioFileName, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, names));
        audioLine->addStretch(1);
        namesColumn->addLayout(audioLine);
        // The reason is left out for a synced candidate, even if its failure text is not empty.
        if (c.status != Status::synced && !c.failure.isEmpty()) {
            QLabel* why = plain(c.failure, 8, ORYNFontWeight::regular, ZODColor::orange(), false, names);
            why->setWordWrap(true);
            namesColumn->addWidget(why);
        }
        line->addWidget(names, 1);
        auto* numbers = new QWidget(rowWidget);
        QVBoxLayout* numberColumn = Kit::column(numbers, {}, 4);
        // An offset under 0.05 s in either direction is drawn green: -0.03 is green, while 0.05
        // itself gets the accent colour.
        QLabel* offset =
            plain(QString::asprintf("%+.3fs", c.offsetSeconds), 9, ORYNFontWeight::regular,
                  std::abs(c.offsetSeconds) < 0.05 ? Kit::systemGreen() : ZODColor::accent(), true, numbers);
        offset->setObjectName(QStringLiteral("candidateOffset"));
        numberColumn->addWidget(offset, 0, Qt::AlignRight);
        // Confidence is a fraction here, so 0.873 is shown as "87% conf"; the doubled percent sign
        // prints a single one.
        numberColumn->addWidget(plain(QString::asprintf("%.0f%% conf", c.confidence * 100), 8, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, numbers),
                                0, Qt::AlignRight);
        line->addWidget(numbers);
        // Inserting at count - 1 lands just before the stretch: the first row finds a count of 1
        // and goes to index 0, the second finds 2 and goes to index 1. The rows thus keep the
        // store's order.
        m_rows->insertWidget(m_rows->count() - 1, rowWidget);
    }
}

} // namespace oryn
