/*
 * Lets the user pick camera angles, have them synced and ask for a multicam. Ticked assets go from
 * the sheet through loadSelected into the MulticamSyncStore, which holds the candidates, method,
 * group name and progress. The controls write to that store, and its changed signal runs sync,
 * which redraws the panel from it; syncSheet does the same for the asset sheet from the project
 * and m_selectedAssets. The panel itself keeps the ticks, whether the sheet is open, and
 * m_refusal, the reason why Create was turned down. createMulticam takes the offsets from the
 * store and passes them to the owner's callback.
 */
#include "Views/Panels/Timeline/MulticamSync/ORYNMulticamSyncPanel.h"
#include "Platform/Foundation/CountText.h"

#include "Core/Store/ClipConform/ConformRules.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/MulticamSync/MulticamSyncStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/Presentation.h"
#include "Views/Panels/Timeline/MulticamSync/McSyncCandidateRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

ORYNMulticamSyncPanel::ORYNMulticamSyncPanel(EditorStore& store, CreateMulticam onCreateMulticam, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_sync(std::make_unique<MulticamSyncStore>())
    , m_onCreateMulticam(std::move(onCreateMulticam))
{
    setObjectName(QStringLiteral("multicamSyncPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 520));

    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("square.grid.2x2.fill"), ZODColor::accent(),
                                  QStringLiteral("Multicam Sync"), &headerRow));
    QPushButton* add = Kit::plainButton(QStringLiteral("Add Clips…"), 10, ZODColor::accent(), this);
    add->setObjectName(QStringLiteral("mcSyncAddClips"));
    connect(add, &QPushButton::clicked, this, [this] { showAssetSelector(true); });
    headerRow->addWidget(add);
    column->addWidget(Kit::divider(this));

    QHBoxLayout* methodRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &methodRow));
    QLabel* syncBy =
        Kit::label(QStringLiteral("Sync by:"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    syncBy->setFixedWidth(50);
    methodRow->addWidget(syncBy);
    auto* methods = new QWidget(this);
    m_methods = Kit::row(methods, QMargins(), 2);
    methodRow->addWidget(methods);
    methodRow->addStretch(1);
    column->addWidget(Kit::divider(this));

    auto* list = new QWidget();
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 4);
    m_empty = new QWidget(list);
    QVBoxLayout* emptyColumn = Kit::column(m_empty, QMargins(0, 32, 0, 32), 8);
    emptyColumn->addWidget(new SymbolView(QStringLiteral("video.badge.plus"), 32,
                                          ZODColor::withOpacity(ZODColor::textSecondary(), 0.3), m_empty),
                           0, Qt::AlignHCenter);
    QLabel* emptyText =
        Kit::label(QStringLiteral("Add clips to sync.\nSelect all camera angles from the media browser."), 10,
                   ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_empty);
    emptyText->setObjectName(QStringLiteral("mcSyncEmpty"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignHCenter);
    // The empty notice and the stretch stay at the end of the list; sync inserts the rows ahead of
    // them by index.
    m_rows->addWidget(m_empty);
    m_rows->addStretch(1);
    column->addWidget(Kit::scrollArea(list, this), 1);
    column->addWidget(Kit::divider(this));

    auto* actions = new QWidget(this);
    Kit::fill(actions, ZODColor::bgPanel());
    QVBoxLayout* actionColumn = Kit::column(actions, QMargins(12, 12, 12, 12), 8);
    m_errorBanner = new QWidget(actions);
    m_errorBanner->setObjectName(QStringLiteral("mcSyncErrorBanner"));
    m_errorBanner->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(m_errorBanner, ZODColor::withOpacity(ZODColor::orange(), 0.08), 4);
    QHBoxLayout* bannerRow = Kit::row(m_errorBanner, QMargins(8, 6, 8, 6), 6);
    bannerRow->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.triangle"), 9, ZODColor::orange(), m_errorBanner), 0,
        Qt::AlignTop);
    m_errorText = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, m_errorBanner);
    m_errorText->setObjectName(QStringLiteral("mcSyncError"));
    m_errorText->setWordWrap(true);
    bannerRow->addWidget(m_errorText, 1);
    actionColumn->addWidget(m_errorBanner);
    m_success = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::green(), false, actions);
    m_success->setObjectName(QStringLiteral("mcSyncSuccess"));
    actionColumn->addWidget(m_success, 0, Qt::AlignHCenter);
    auto* buttons = new QWidget(actions);
    QHBoxLayout* buttonRow = Kit::row(buttons, QMargins(), 8);
    m_groupName = new QLineEdit(buttons);
    m_groupName->setObjectName(QStringLiteral("mcSyncGroupName"));
    m_groupName->setPlaceholderText(QStringLiteral("Group name…"));
    m_groupName->setFont(ORYNType::systemFont(11));
    m_groupName->setFixedWidth(140);
    connect(m_groupName, &QLineEdit::textEdited, m_sync.get(), &MulticamSyncStore::setGroupName);
    buttonRow->addWidget(m_groupName);
    m_autoSync = Kit::plainButton(QStringLiteral("Auto-Sync"), 10, ZODColor::textSecondary(), buttons);
    m_autoSync->setObjectName(QStringLiteral("mcSyncAutoSync"));
    connect(m_autoSync, &QPushButton::clicked, this, [this] {
        // m_refusal outranks the store's error in the banner, so an old one is dropped before the
        // pass, or it would cover the new result.
        m_refusal.clear();
        m_sync->sync();
    });
    buttonRow->addWidget(m_autoSync);
    buttonRow->addStretch(1);
    m_create = Kit::prominentButton(QStringLiteral("Create Multicam"), buttons);
    m_create->setObjectName(QStringLiteral("mcSyncCreate"));
    connect(m_create, &QPushButton::clicked, this, &ORYNMulticamSyncPanel::createMulticam);
    buttonRow->addWidget(m_create);
    actionColumn->addWidget(buttons);
    column->addWidget(actions);

    // The host reads and changes the open state through this binding, so a dismissal it starts
    // also goes through showAssetSelector. The sheet itself is built by makeSheet.
    m_sheet = new SheetHost(
        this, Binding<bool>{[this] { return m_showAssetSelector; }, [this](bool shown) { showAssetSelector(shown); }},
        [this](QWidget* layer) { return makeSheet(layer); });
    connect(m_sync.get(), &MulticamSyncStore::changed, this, &ORYNMulticamSyncPanel::sync);
    // A change of project refreshes only the sheet's list here; this connection does not touch the
    // angles already loaded.
    connect(&m_store, &EditorStore::projectChanged, this, &ORYNMulticamSyncPanel::syncSheet);
    // Runs last, since it uses m_sheet and the widgets built above.
    sync();
}

// Defined here, where MulticamSyncStore is a complete type, as deleting it through m_sync
// requires.
ORYNMulticamSyncPanel::~ORYNMulticamSyncPanel() = default;

QWidget* ORYNMulticamSyncPanel::assetSelector() const
{
    return m_sheet->sheet();
}

// Opens or closes the sheet. A call that changes nothing returns at once, which also ends the
// exchange if the host reports back a state just set here.
void ORYNMulticamSyncPanel::showAssetSelector(bool shown)
{
    if (shown == m_showAssetSelector)
        return;
    // The flag is set first because the host reads it through the binding. Only after the host has
    // synced can syncSheet fill the list, which makeSheet leaves without rows.
    m_showAssetSelector = shown;
    m_sheet->sync();
    syncSheet();
}

// removeOne fails when the asset is not ticked, and then it is added, so an id is in the list at
// most once. Closing the sheet does not drop the ticks, so the next opening shows them again.
void ORYNMulticamSyncPanel::toggleAsset(const QString& assetID)
{
    if (!m_selectedAssets.removeOne(assetID))
        m_selectedAssets.append(assetID);
    syncSheet();
}

// Collects the ticked assets and starts loading them. An id that occurs twice in the project is
// taken once, and the order of ticking does not count: with A, B, C in the project and C ticked
// before A, the result is A, C. Without a project the store gets an empty list.
void ORYNMulticamSyncPanel::loadSelected()
{
    QList<MediaAsset> chosen;
    if (const auto& project = m_store.project()) {
        // In the project's order, so the first ticked angle of the media list is the reference.
        for (const MediaAsset& asset : project->mediaAssets)
            if (m_selectedAssets.contains(asset.id)
                && std::ranges::none_of(chosen, [&](const MediaAsset& a) { return a.id == asset.id; }))
                chosen.append(asset);
    }
    showAssetSelector(false);
    m_refusal.clear();
    m_sync->loadCandidates(chosen);
}

void ORYNMulticamSyncPanel::createMulticam()
{
    const auto offsets = m_sync->multicamOffsets();
    if (!offsets) {
        m_refusal = offsets.error();
        // m_refusal belongs to the panel, so changing it sends no signal; sync() has to be called
        // by hand to show it.
        sync();
        return;
    }
    m_refusal.clear();
    sync();
    if (m_onCreateMulticam)
        m_onCreateMulticam(*offsets, m_sync->groupName());
}

// Builds only the frame of the sheet; the rows and the Load button's text come from syncSheet,
// which finds them through m_sheetRows and m_load.
QWidget* ORYNMulticamSyncPanel::makeSheet(QWidget* layer)
{
    auto* sheet = new QWidget(layer);
    sheet->setObjectName(QStringLiteral("mcSyncAssetSheet"));
    sheet->setFixedSize(340, 400);
    Kit::fill(sheet, ZODColor::bgDeep());
    QVBoxLayout* column = Kit::column(sheet);
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::bar(sheet, QMargins(12, 12, 12, 12), 8, &head));
    head->addWidget(Kit::label(QStringLiteral("Select Camera Angles"), 12, ORYNFontWeight::semibold,
                               ZODColor::textPrimary(), false, sheet));
    head->addStretch(1);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 11, ZODColor::textSecondary(), sheet);
    cancel->setObjectName(QStringLiteral("mcSyncSheetCancel"));
    connect(cancel, &QPushButton::clicked, this, [this] { showAssetSelector(false); });
    head->addWidget(cancel);
    column->addWidget(Kit::divider(sheet));
    auto* list = new QWidget();
    m_sheetRows = Kit::column(list, QMargins(0, 4, 0, 4), 0);
    m_sheetRows->addStretch(1);
    column->addWidget(Kit::scrollArea(list, sheet), 1);
    column->addWidget(Kit::divider(sheet));
    QHBoxLayout* foot = nullptr;
    column->addWidget(Kit::bar(sheet, QMargins(12, 12, 12, 12), 8, &foot));
    foot->addStretch(1);
    m_load = Kit::prominentButton(QString(), sheet);
    m_load->setObjectName(QStringLiteral("mcSyncLoad"));
    connect(m_load, &QPushButton::clicked, this, &ORYNMulticamSyncPanel::loadSelected);
    foot->addWidget(m_load);
    return sheet;
}

void ORYNMulticamSyncPanel::syncSheet()
{
    // Both are set by makeSheet, so before the first opening there is nothing to fill, though
    // projectChanged can already arrive.
    if (!m_sheetRows || !m_load)
        return;
    Kit::clear(m_sheetRows, 1);
    if (const auto& project = m_store.project()) {
        int at = 0;
        for (const MediaAsset& asset : project->mediaAssets) {
            // Copied for the row's action, which runs after this loop has ended and needs the id
            // alone.
            const QString id = asset.id;
            auto* row = new ClickArea([this, id] { toggleAsset(id); }, m_sheetRows->parentWidget());
            row->setObjectName(QStringLiteral("mcSyncAssetRow"));
            row->setProperty("assetID", id);
            row->setCursor(Qt::PointingHandCursor);
            QHBoxLayout* line = Kit::row(row, QMargins(12, 5, 12, 5), 8);
            const bool ticked = m_selectedAssets.contains(id);
            line->addWidget(new SymbolView(ticked ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
                                           11, ticked ? ZODColor::accent() : ZODColor::textSecondary(), row));
            QLabel* name = Kit::label(asset.name, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
            name->setMinimumWidth(1);
            line->addWidget(name, 1);
            line->addWidget(Kit::label(ConformRules::rateText(asset.frameRate), 9, ORYNFontWeight::regular,
                                       ZODColor::textSecondary(), true, row));
            m_sheetRows->insertWidget(at++, row);
        }
    }
    m_load->setText(QStringLiteral("Load ") + CountText::of(m_selectedAssets.size(), u"Clip"));
    m_load->setEnabled(!m_selectedAssets.isEmpty());
}

// Redraws everything but the sheet's rows from the store. It can run while the user types in a row
// or in the group name, so it must not disturb a field in use.
void ORYNMulticamSyncPanel::sync()
{
    const MulticamSyncStore& s = *m_sync;
    Kit::clear(m_methods);
    for (McSyncMethod method : allCases<McSyncMethod>()) {
        const bool current = method == s.syncMethod();
        QPushButton* chip =
            Kit::chipButton(rawValue(method), ORYNType::systemFont(10), 8, 3, m_methods->parentWidget());
        chip->setObjectName(QStringLiteral("mcSyncMethod"));
        chip->setProperty("current", current);
        chip->setToolTip(method == McSyncMethod::waveform
                             ? QString()
                             : QStringLiteral("Angles are lined up by their sound whichever method is chosen."));
        Kit::setChipLook(chip, current ? ZODColor::textPrimary() : ZODColor::textSecondary(),
                         current ? ZODColor::accent() : ZODColor::bgLift());
        connect(chip, &QPushButton::clicked, m_sync.get(), [this, method] { m_sync->setSyncMethod(method); });
        m_methods->addWidget(chip);
    }

    const QList<McSyncCandidate>& candidates = s.candidates();
    // Rows are reused if the ids match one for one in the same order. The loop tests sameRows
    // first, so lists of different length are never indexed and the first mismatch ends it.
    bool sameRows = m_rowViews.size() == candidates.size();
    for (qsizetype i = 0; sameRows && i < candidates.size(); ++i)
        sameRows = m_rowViews.at(i)->candidate().id == candidates.at(i).id;
    // Updating in place keeps focus and caret in a label being edited; rebuilding on each
    // keystroke would take them away.
    if (sameRows) {
        for (qsizetype i = 0; i < candidates.size(); ++i)
            m_rowViews.at(i)->setCandidate(candidates.at(i));
    } else {
        // Deletion waits for the event loop, so a row whose signal led here is not destroyed while
        // it is still sending. Until then the old rows stay in the layout, behind the new ones
        // inserted from index 0.
        for (McSyncCandidateRow* row : std::as_const(m_rowViews))
            row->deleteLater();
        m_rowViews.clear();
        for (qsizetype i = 0; i < candidates.size(); ++i) {
            // A row addresses its angle by index. This holds because any change in the ids or
            // their order builds new rows.
            McSyncCandidateRow::Edits edits{[this, i](bool on) { m_sync->setCandidateEnabled(i, on); },
                                            [this, i](const QString& label) {
                                                m_sync->setCameraLabel(i, label);
                                                m_sync->setSyncComplete(false);
                                            }};
            auto* row = new McSyncCandidateRow(candidates.at(i), std::move(edits), m_rows->parentWidget());
            m_rows->insertWidget(int(i), row);
            m_rowViews.append(row);
        }
    }
    m_empty->setVisible(candidates.isEmpty());

    // The refusal of Create goes before the store's own error; with neither, the banner is hidden.
    const QString error = !m_refusal.isEmpty() ? m_refusal : s.syncError().value_or(QString());
    m_errorBanner->setVisible(!error.isEmpty());
    m_errorText->setText(error);
    m_success->setVisible(s.syncComplete());
    // Of the angles the pass measured (the enabled ones), how many it lined up.
    const qsizetype aligned = std::ranges::count_if(
        candidates, [](const McSyncCandidate& c) { return c.isEnabled && c.syncOffset.has_value(); });
    // With three angles enabled and two of them matched this reads 2 of 3; a disabled angle is not
    // counted as aligned, even if it still has an offset.
    m_success->setText(
        QStringLiteral("Sync complete — %1 of %2 aligned").arg(aligned).arg(CountText::of(s.enabledCount(), u"clip")));
    // Written only on a difference, so the caret stays put while the user types the name.
    if (m_groupName->text() != s.groupName()) {
        const QSignalBlocker quiet(m_groupName);
        m_groupName->setText(s.groupName());
    }
    m_autoSync->setText(s.isSyncing() ? QStringLiteral("Syncing…") : QStringLiteral("Auto-Sync"));
    m_autoSync->setEnabled(!s.isSyncing() && !s.isLoading() && !candidates.isEmpty());
    // Offsets are not checked here: Create can be pressed before a pass, and createMulticam then
    // shows whatever error the store gives.
    m_create->setEnabled(s.enabledCount() > 0 && !s.isLoading());
    m_sheet->sync();
}

} // namespace oryn
