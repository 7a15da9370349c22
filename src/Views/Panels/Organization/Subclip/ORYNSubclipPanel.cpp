/*
 * Marks an In/Out range on the selected clip's asset, creates named subclips from it and lists
 * those the store holds for that asset. Selection and project changes refresh m_asset through
 * followSelection, then request a sync; the steppers and the rename actions change their own state
 * and request one too. sync rewrites the labels and rebuilds the rows from that state, so a
 * handler must change state before it asks. Inserting is left to the callbacks.
 */
#include "Views/Panels/Organization/Subclip/ORYNSubclipPanel.h"

#include "Core/Engine/AssetFrames.h"
#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Subclips/SubclipStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// The mark range while no asset is selected; at the 30.0 fallback rate it lasts 30 seconds.
constexpr qint64 kNoAssetFrames = 900;

} // namespace

// The bars are built first because sync writes straight to the labels and buttons they create.
ORYNSubclipPanel::ORYNSubclipPanel(EditorStore& store, std::unique_ptr<SubclipStore> subclips, Callbacks callbacks,
                                   QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_subclips(std::move(subclips))
    , m_callbacks(std::move(callbacks))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("subclipPanel"));
    auto* column = PanelKit::panelColumn(this, QSize(420, 460));
    buildHeader(column);
    column->addWidget(PanelKit::divider(this));

    buildMarks(column);
    column->addWidget(PanelKit::divider(this));

    auto* list = new QWidget();
    m_rows = PanelKit::column(list, QMargins(8, 8, 8, 8), 4);
    // rebuildList inserts its rows ahead of this stretch, which takes the spare height and keeps a
    // short list at the top.
    m_rows->addStretch(1);
    column->addWidget(PanelKit::scrollArea(list, this), 1);
    column->addWidget(PanelKit::divider(this));

    buildActionBar(column);

    // Must run before the marks are set, since converting them needs m_asset.
    followSelection();
    // The clip's source range counts timeline frames; the marks count the asset's own.
    if (const std::optional<Clip> clip = m_store.selectedClip(); clip && m_asset) {
        const std::optional<Timeline> timeline = m_store.currentTimeline();
        const double timelineRate = timeline ? timeline->frameRate : 30.0;
        setMarks(AssetFrames::fromTimeline(clip->sourceInFrame, *m_asset, timelineRate),
                 AssetFrames::fromTimeline(clip->sourceOutFrame, *m_asset, timelineRate));
    }
    // The asset is looked up at once and only the redraw is left to m_sync, so a click on Create
    // before the redraw already uses the new asset.
    connect(&store, &EditorStore::selectedClipIDsChanged, this, [this] {
        followSelection();
        m_sync->request();
    });
    // m_asset is a copy, so a project change has to fetch it again; otherwise a renamed or removed
    // asset would linger here.
    connect(&store, &EditorStore::projectChanged, this, [this] {
        followSelection();
        m_sync->request();
    });
    m_sync->observe(m_subclips.get(), &SubclipStore::changed);
    // Called directly, so the panel has its texts and rows when the constructor returns.
    sync();
}

void ORYNSubclipPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("scissors.badge.ellipsis"), ZODColor::accent(),
                                       QStringLiteral("Subclips"), &headerRow));
    m_assetName = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_assetName->setObjectName(QStringLiteral("subclipAssetName"));
    headerRow->addWidget(m_assetName);
}

void ORYNSubclipPanel::buildMarks(QVBoxLayout* column)
{
    auto* marks = new QWidget(this);
    PanelKit::fill(marks, ZODColor::bgPanel());
    auto* markColumn = PanelKit::column(marks, QMargins(12, 12, 12, 12), 8);
    auto* steppers = new QHBoxLayout();
    steppers->addLayout(markStepper(true, marks));
    // Pushes the In stepper to the left edge and the Out stepper to the right.
    steppers->addStretch(1);
    steppers->addLayout(markStepper(false, marks));
    markColumn->addLayout(steppers);
    m_durationLine = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, marks);
    m_durationLine->setObjectName(QStringLiteral("subclipDuration"));
    markColumn->addWidget(m_durationLine);
    // The bar holds no values of its own: it paints from m_in, m_out and bound(), so it needs the
    // update() in sync after a change.
    m_rangeBar = new PaintedView([this](QPainter& p, const QRectF& r) { paintRangeBar(p, r); }, marks);
    m_rangeBar->setFixedHeight(18);
    markColumn->addWidget(m_rangeBar);
    buildNameRow(markColumn, marks);
    column->addWidget(marks);
}

/// The In or Out mark: its caption over a minus, the timecode and a plus.
QVBoxLayout* ORYNSubclipPanel::markStepper(bool in, QWidget* marks)
{
    auto* box = new QVBoxLayout();
    box->setSpacing(3);
    box->addWidget(PanelKit::label(in ? QStringLiteral("In") : QStringLiteral("Out"), 9, ORYNFontWeight::semibold,
                                   in ? ZODColor::green() : ZODColor::red(), false, marks),
                   0, in ? Qt::AlignLeft : Qt::AlignRight);
    auto* line = new QHBoxLayout();
    line->setSpacing(4);
    // The button handlers run after this method has returned, so they capture the flag by value.
    QAbstractButton* down = EditorChrome::symbolButton(
        QStringLiteral("minus"), 9, ZODColor::textSecondary(), QString(), [this, in] { step(in, -1); }, marks);
    down->setObjectName(in ? QStringLiteral("subclipInDown") : QStringLiteral("subclipOutDown"));
    // Left empty here; sync writes the timecode through m_inText or m_outText, one of which is set
    // to this label below.
    QLabel* text = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, marks);
    text->setObjectName(in ? QStringLiteral("subclipInText") : QStringLiteral("subclipOutText"));
    QAbstractButton* up = EditorChrome::symbolButton(
        QStringLiteral("plus"), 9, ZODColor::textSecondary(), QString(), [this, in] { step(in, 1); }, marks);
    up->setObjectName(in ? QStringLiteral("subclipInUp") : QStringLiteral("subclipOutUp"));
    line->addWidget(down);
    line->addWidget(text);
    line->addWidget(up);
    box->addLayout(line);
    (in ? m_inText : m_outText) = text;
    return box;
}

// Places a mark at its share of bound() times the width. With In 225, Out 675, a bound of 900 and
// a width of 400, the lines fall at 100 and 300 and the fill is 200 wide.
void ORYNSubclipPanel::paintRangeBar(QPainter& p, const QRectF& r) const
{
    const double d = double(bound());
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::bgLift());
    p.drawRoundedRect(r, 4, 4);
    // An asset of no length gets the bare track, which also keeps the divisions below from
    // dividing by zero.
    if (d < 1)
        return;
    // Marks can lie beyond the asset. The wide limits let such a mark fall outside the bar, where
    // the clip rectangle cuts it off, instead of sticking to the edge: a ratio of 5 becomes 2,
    // still a full width past the end.
    const double xIn = std::clamp(double(m_in) / d, -1.0, 2.0) * r.width();
    const double xOut = std::clamp(double(m_out) / d, -1.0, 2.0) * r.width();
    p.save();
    p.setClipRect(r);
    // With equal or reversed marks there is no range to fill, but both lines are still drawn.
    if (xOut > xIn) {
        p.setBrush(ZODColor::withOpacity(ZODColor::accent(), 0.5));
        p.drawRoundedRect(QRectF(xIn, r.top(), xOut - xIn, r.height()), 4, 4);
    }
    p.fillRect(QRectF(xIn, r.top(), 2, r.height()), ZODColor::green());
    // Drawn to the left of xOut, so an Out mark at the very end still shows its full 2 pixels.
    p.fillRect(QRectF(xOut - 2, r.top(), 2, r.height()), ZODColor::red());
    p.restore();
}

void ORYNSubclipPanel::buildNameRow(QVBoxLayout* markColumn, QWidget* marks)
{
    auto* nameRow = new QHBoxLayout();
    nameRow->setSpacing(8);
    m_name = new QLineEdit(marks);
    m_name->setObjectName(QStringLiteral("subclipName"));
    m_name->setPlaceholderText(QStringLiteral("Subclip name…"));
    nameRow->addWidget(m_name, 1);
    m_create = PanelKit::prominentButton(QStringLiteral("Create"), marks);
    m_create->setObjectName(QStringLiteral("subclipCreate"));
    connect(m_create, &QPushButton::clicked, this, [this] {
        // Repeats the test that enables the button, because marks or asset may have changed since
        // sync last set its state.
        if (!m_asset || m_in >= m_out)
            return;
        m_subclips->create(m_asset->id, m_in, m_out, m_name->text());
        m_name->clear();
    });
    nameRow->addWidget(m_create);
    markColumn->addLayout(nameRow);
    m_problem = PanelKit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::orange(), false, marks);
    m_problem->setObjectName(QStringLiteral("subclipProblem"));
    // sync joins the store's problems with line breaks, and a long one has to wrap within the
    // panel's width.
    m_problem->setWordWrap(true);
    markColumn->addWidget(m_problem);
}

void ORYNSubclipPanel::buildActionBar(QVBoxLayout* column)
{
    QHBoxLayout* actions = nullptr;
    column->addWidget(PanelKit::actionBar(this, &actions));
    m_count = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("subclipCount"));
    actions->addWidget(m_count);
    actions->addStretch(1);
    m_insertAll = PanelKit::plainButton(QStringLiteral("Insert All"), 10, ZODColor::accent(), this);
    m_insertAll->setObjectName(QStringLiteral("subclipInsertAll"));
    connect(m_insertAll, &QPushButton::clicked, this, [this] {
        // Read at the click rather than captured, so the callback gets what the store holds now,
        // even if the rows have yet to be rebuilt. An empty list or an unset callback does
        // nothing.
        const QList<Subclip> all = m_subclips->subclipsFor(m_asset ? m_asset->id : QString());
        if (!all.isEmpty() && m_callbacks.onInsertAll)
            m_callbacks.onInsertAll(all);
    });
    actions->addWidget(m_insertAll);
}

// Deleting the store through its unique_ptr needs the complete SubclipStore type, which is
// included here.
ORYNSubclipPanel::~ORYNSubclipPanel() = default;

void ORYNSubclipPanel::syncNow()
{
    m_sync->flush();
}

// Clears m_asset first, so it stays empty when there is no selected clip, the clip has no asset
// id, no project is open or the id is not among the project's media. The marks are left as they
// are.
void ORYNSubclipPanel::followSelection()
{
    m_asset.reset();
    const std::optional<Clip> clip = m_store.selectedClip();
    if (!clip || !clip->assetId || !m_store.project())
        return;
    for (const MediaAsset& a : m_store.project()->mediaAssets)
        if (a.id == *clip->assetId) {
            m_asset = a;
            return;
        }
}

// Never returns a value below 1 or a non-finite one, so sync and rebuildList can divide by it. An
// asset rate of 0 or NaN falls through to the timeline's rate, then to 30.0.
double ORYNSubclipPanel::rate() const
{
    if (m_asset && std::isfinite(m_asset->frameRate) && m_asset->frameRate >= 1)
        return m_asset->frameRate;
    // Without an asset the marks count the project's frames, at its timeline's rate.
    if (const std::optional<Timeline> timeline = m_store.currentTimeline();
        timeline && std::isfinite(timeline->frameRate) && timeline->frameRate >= 1)
        return timeline->frameRate;
    return 30.0;
}

// The end of the range is exclusive: step lets Out reach this value but stops In one frame before
// it.
qint64 ORYNSubclipPanel::bound() const
{
    return m_asset ? m_asset->durationFrames : kNoAssetFrames;
}

// Stores the marks as given, without clamping; reversed marks only leave Create disabled. step
// brings a mark back into range when it is next moved.
void ORYNSubclipPanel::setMarks(qint64 in, qint64 out)
{
    m_in = in;
    m_out = out;
    m_sync->request();
}

// In may move up to Out or past it, but Out is always put at least one frame after In. From In 10
// and Out 11, raising In gives 11 and 11, an empty range with Create disabled; raising Out then
// gives 12.
void ORYNSubclipPanel::step(bool in, qint64 by)
{
    const qint64 d = bound();
    if (in) {
        // For an asset of 0 frames d - 1 is -1, and std::clamp must not get an upper limit below
        // its lower one.
        const qint64 high = std::max<qint64>(0, d - 1);
        m_in = std::clamp<qint64>(m_in + by, 0, high);
    } else {
        const qint64 low = m_in + 1;
        // When In lies past the end, low exceeds d: with In 950 and d 900 both limits become 951,
        // which keeps the clamp valid and Out after In.
        m_out = std::clamp<qint64>(m_out + by, low, std::max(low, d));
    }
    m_sync->request();
}

void ORYNSubclipPanel::sync()
{
    const double fps = rate();
    m_assetName->setText(m_asset ? ShownText::escaped(m_asset->name) : QString());
    m_assetName->setVisible(m_asset.has_value());
    m_inText->setText(Subclip::timecode(m_in, fps));
    m_outText->setText(Subclip::timecode(m_out, fps));
    // Zero or negative while the marks are equal or reversed. In 30 and Out 75 at 30 frames a
    // second give 45 frames, shown as 1.50s.
    const qint64 length = m_out - m_in;
    m_durationLine->setText(
        QStringLiteral("Duration: %1 (%2s)").arg(CountText::of(length, u"frame")).arg(double(length) / fps, 0, 'f', 2));
    // Keep this condition in step with the guard in the Create handler.
    m_create->setEnabled(m_asset.has_value() && m_in < m_out);
    m_problem->setText(m_subclips->problems().join(u'\n'));
    m_problem->setVisible(!m_subclips->problems().isEmpty());
    m_rangeBar->update();
    rebuildList();
}

// Builds new row widgets on each sync, so whatever must outlast a row, such as a rename in
// progress, lives in m_renamingID and m_renameText. Timecodes use the rate of the current asset,
// to which the listed subclips belong.
void ORYNSubclipPanel::rebuildList()
{
    PanelKit::clear(m_rows, 1);
    const double fps = rate();
    const QList<Subclip> list = m_subclips->subclipsFor(m_asset ? m_asset->id : QString());
    m_count->setText(CountText::of(list.size(), u"subclip"));
    m_insertAll->setVisible(!list.isEmpty());
    QWidget* host = m_rows->parentWidget();
    if (list.isEmpty()) {
        QLabel* empty = PanelKit::label(QStringLiteral("No subclips. Mark an In/Out range and click Create."), 10,
                                        ORYNFontWeight::regular, ZODColor::textSecondary(), false, host);
        empty->setObjectName(QStringLiteral("subclipEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(0, 20, 0, 20);
        m_rows->insertWidget(0, empty);
        return;
    }
    int at = 0;
    for (const Subclip& s : list) {
        auto* row = new QWidget(host);
        row->setObjectName(QStringLiteral("subclipRow"));
        row->setAttribute(Qt::WA_StyledBackground);
        PanelKit::styleOwnRoundedBackground(row, ZODColor::bgPanel(), 8);
        auto* line = PanelKit::row(row, QMargins(8, 4, 8, 4), 8);
        line->addWidget(PanelKit::symbolLabel(QStringLiteral("film.stack"), 10, ZODColor::accent(), row, 2));
        // At most one row matches the single id held here; while it is unset, every row shows its
        // name.
        if (m_renamingID == s.id) {
            auto* field = new QLineEdit(m_renameText, row);
            field->setObjectName(QStringLiteral("subclipRenameField"));
            field->setPlaceholderText(QStringLiteral("Name"));
            // Typing is copied out at each edit, so a rebuild in the middle of a rename creates
            // the field again with the same text.
            connect(field, &QLineEdit::textEdited, this, [this](const QString& t) { m_renameText = t; });
            connect(field, &QLineEdit::returnPressed, this, [this, id = s.id] {
                const QString text = m_renameText;
                // The rename ends before the store is called, so a sync caused by the store's
                // change already shows the plain name. The request below closes the field even if
                // the store reports no change.
                m_renamingID.reset();
                m_subclips->rename(id, text);
                m_sync->request();
            });
            line->addWidget(field, 1);
        } else {
            auto* texts = new QVBoxLayout();
            texts->setSpacing(4);
            QLabel* name = PanelKit::label(s.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, row);
            name->setObjectName(QStringLiteral("subclipRowName"));
            // A label otherwise demands the width of its whole text, and one long name would push
            // the buttons out of the row.
            name->setMinimumWidth(1);
            texts->addWidget(name);
            texts->addWidget(PanelKit::label(Subclip::timecode(s.sourceInFrame, fps) + QStringLiteral(" → ")
                                                 + Subclip::timecode(s.sourceOutFrame, fps),
                                             8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, row));
            line->addLayout(texts, 1);
        }
        // A stored range that runs backwards counts as 0 seconds; 45 frames at 30 a second read
        // "1.5s".
        const double seconds = double(std::max<qint64>(0, s.sourceOutFrame - s.sourceInFrame)) / fps;
        line->addWidget(PanelKit::label(QStringLiteral("%1s").arg(seconds, 0, 'f', 1), 9, ORYNFontWeight::regular,
                                        ZODColor::textSecondary(), true, row));
        // The handler keeps its own copy of the subclip, since s refers into a list that ends with
        // this method.
        QAbstractButton* insert = EditorChrome::symbolButton(
            QStringLiteral("arrow.down.circle"), 12, ZODColor::accent(), QStringLiteral("Insert at playhead"),
            [this, s] {
                if (m_callbacks.onInsert)
                    m_callbacks.onInsert(s);
            },
            row);
        insert->setObjectName(QStringLiteral("subclipRowInsert"));
        line->addWidget(insert);
        auto* more = new QToolButton(row);
        more->setObjectName(QStringLiteral("subclipRowMenu"));
        more->setAutoRaise(true);
        more->setPopupMode(QToolButton::InstantPopup);
        more->setIcon(
            QIcon(OrynSymbols::pixmap(QStringLiteral("ellipsis.circle"), 11, ZODColor::textSecondary(), 2.0)));
        more->setFixedWidth(20);
        Kit::styleLook(
            more, {.normal = {.edge = Kit::SheetEdge::nothing()}, .menuIndicator = Kit::SheetMenuIndicator::hidden});
        // QToolButton::setMenu does not take ownership, so the button is made the menu's parent
        // and the menu is deleted with its row.
        auto* menu = new QMenu(more);
        menu->addAction(QStringLiteral("Insert at Playhead"), this, [this, s] {
            if (m_callbacks.onInsert)
                m_callbacks.onInsert(s);
        });
        // Only sets the rename state; the next rebuild swaps the name for a field filled with it.
        // Choosing Rename on another row moves the state there and drops text not yet confirmed
        // with Return.
        menu->addAction(QStringLiteral("Rename…"), this, [this, s] {
            m_renamingID = s.id;
            m_renameText = s.name;
            m_sync->request();
        });
        menu->addSeparator();
        // Requests no sync itself: the list is rebuilt through the store's changed signal, which
        // m_sync observes.
        menu->addAction(QStringLiteral("Delete"), this, [this, id = s.id] { m_subclips->remove(id); });
        more->setMenu(menu);
        line->addWidget(more);
        // The rising index keeps the store's order and leaves the stretch last.
        m_rows->insertWidget(at++, row);
    }
}

} // namespace oryn
