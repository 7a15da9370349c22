/*
 * Edits a multicam group through the m_group binding: angle cards on top, the cuts timeline below
 * them, and a footer with the buttons that end the session. The view keeps no copy of the group;
 * an edit reads the current one, changes it, sets it back and calls refresh, which reads it again
 * and updates the labels, the timeline and the cards. Only the selected angle, the syncing flag
 * and the playhead live in the view itself. The constructor creates the widgets first and fills
 * them last through restyleSync and refresh.
 */
#include "Views/Editor/Multicam/AngleEditorView.h"

#include "Core/Engine/Timeline/MulticamEngine.h"
#include "Core/Store/MulticamGroupEdits.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/MainThreadContext.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Multicam/AngleCard.h"
#include "Views/Editor/Multicam/SwitchMarkerTimeline.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"
#include "Views/Editor/Timeline/Panel/PanelLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace {

const QColor kActionBlue = ZODColor::literal(0.18, 0.47, 0.96);

// Uses one colour for text and symbol, so a button changes state by being given a whole new look,
// as restyleSync does. An empty symbol is passed for the buttons with text alone.
PanelButtonLook textButton(const QString& text, const QString& symbol, ORYNFontWeight weight, const QColor& color)
{
    PanelButtonLook look;
    look.text = text;
    look.textSize = 11;
    look.weight = weight;
    look.textColor = color;
    look.symbol = symbol;
    look.symbolSize = 11;
    look.symbolColor = color;
    look.padding = {2, 2, 2, 2};
    return look;
}

// Letter spacing is set on the label's own font after PanelKit has chosen size and weight, so
// those are kept. The spacing is absolute, in pixels, and does not grow with the text size.
QLabel* tracked(const QString& text, double size, double tracking, const QColor& color)
{
    auto* l = PanelKit::label(text, size, ORYNFontWeight::semibold, color);
    QFont f = l->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    l->setFont(f);
    return l;
}

QWidget* divider()
{
    return new PanelLine(Qt::Horizontal, ZODColor::literal(0.14, 0.14, 0.14));
}

} // namespace

AngleEditorView::AngleEditorView(Binding<MulticamClipGroup> group, ThumbnailCache* thumbnailCache,
                                 QMap<QString, QList<float>> waveformAmplitudes, SyncAction onSync,
                                 std::function<void(const QList<MulticamSwitchMarker>&)> onApplySwitches,
                                 std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_group(std::move(group))
    , m_onSync(std::move(onSync))
    , m_onApply(std::move(onApplySwitches))
    , m_onClose(std::move(onClose))
{
    // Accepted for the host's sake; the editor shows neither yet.
    Q_UNUSED(thumbnailCache);
    Q_UNUSED(waveformAmplitudes);
    setMinimumSize(680, 420);
    PanelKit::fill(this, ZODColor::literal(0.07, 0.07, 0.08));
    auto* col = PanelKit::column(this);

    auto* header = new QWidget;
    auto* h = PanelKit::row(header, {16, 12, 16, 12}, 12);
    h->addWidget(tracked(QStringLiteral("ANGLE EDITOR"), 11, 0.5, ZODColor::literal(0.82, 0.82, 0.82)));
    m_name = PanelKit::label({}, 11, ORYNFontWeight::regular, ZODColor::literal(0.48, 0.48, 0.48));
    h->addWidget(m_name);
    h->addStretch(1);
    m_addAngle = new PanelButton(
        textButton(QStringLiteral("Add Angle"), QStringLiteral("plus"), ORYNFontWeight::regular, kActionBlue),
        [this] { m_showAddAngle = true; });
    // Adding an angle needs a media picker the editor does not have yet; it looks
    // as unavailable as it is.
    m_addAngle->setEnabled(false);
    m_addAngle->setLook(textButton(QStringLiteral("Add Angle"), QStringLiteral("plus"), ORYNFontWeight::regular,
                                   ZODColor::literal(0.32, 0.32, 0.32)));
    h->addWidget(m_addAngle);
    // Starts with an empty look; restyleSync supplies text and colour at the end of the
    // constructor.
    m_syncButton = new PanelButton({}, [this] {
        if (m_syncing)
            return;
        // Set before restyleSync, which reads the flag to pick the look and to disable the button.
        // The check above it keeps a second sync from starting while one is running.
        m_syncing = true;
        restyleSync();
        // Without a sync action a finished future takes its place, so the flag is cleared along
        // the same path.
        QFuture<void> done = m_onSync ? m_onSync() : QtFuture::makeReadyFuture();
        // The view may be closed and destroyed before the sync ends. The QPointer then reads null
        // and the callback returns before it touches any member.
        FutureThen::onLater(done, mainThreadContext(), [this, self = QPointer(this)] {
            if (!self)
                return;
            m_syncing = false;
            restyleSync();
        });
    });
    h->addWidget(m_syncButton);
    col->addWidget(header);
    col->addWidget(divider());

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(160);
    scroll->setWidgetResizable(true);
    // The viewport gets the palette as well, since it is the widget that shows behind and beside
    // the card row.
    QPalette pal = scroll->palette();
    pal.setColor(QPalette::Window, ZODColor::literal(0.07, 0.07, 0.08));
    scroll->setPalette(pal);
    scroll->viewport()->setPalette(pal);
    m_cardRow = new QWidget;
    // The layout has to be on the widget before setWidget is called, as QScrollArea requires for
    // the content to show.
    PanelKit::row(m_cardRow, {16, 12, 16, 12}, 12);
    scroll->setWidget(m_cardRow);
    col->addWidget(scroll);
    col->addWidget(divider());

    auto* cutsTitle = new QWidget;
    auto* t = PanelKit::row(cutsTitle, {16, 8, 16, 8}, 6);
    t->addWidget(tracked(QStringLiteral("CUTS TIMELINE"), 9, 0.6, ZODColor::literal(0.38, 0.38, 0.38)));
    t->addStretch(1);
    m_cutCount = PanelKit::label({}, 10, ORYNFontWeight::regular, ZODColor::literal(0.36, 0.36, 0.36));
    t->addWidget(m_cutCount);
    col->addWidget(cutsTitle);
    // Lets the timeline edit the marker list as if it stood alone. The setter takes the group as
    // it is at that moment and replaces the markers only, so changes made to the angles in the
    // meantime are kept.
    Binding<QList<MulticamSwitchMarker>> markers{[this] { return m_group.get().switchMarkers; },
                                                 [this](const QList<MulticamSwitchMarker>& list) {
                                                     MulticamClipGroup g = m_group.get();
                                                     g.switchMarkers = list;
                                                     write(g);
                                                 }};
    // Begins with no angles and a length of 0; the refresh at the end of the constructor gives it
    // the real ones. The playhead is passed as a function, so the timeline can read the current
    // value when it needs it.
    m_cuts = new SwitchMarkerTimeline(markers, {}, 0, [this] { return m_playhead; });
    auto* cutsBox = new QWidget;
    // The 8 added here is the row's bottom margin below, which leaves 60 for the timeline.
    cutsBox->setFixedHeight(60 + 8);
    auto* c = PanelKit::row(cutsBox, {16, 0, 16, 8});
    c->addWidget(m_cuts, 1, Qt::AlignTop);
    col->addWidget(cutsBox);
    col->addStretch(1);
    col->addWidget(divider());

    auto* footer = new QWidget;
    auto* f = PanelKit::row(footer, {16, 12, 16, 12}, 6);
    m_footer = PanelKit::label({}, 10, ORYNFontWeight::regular, ZODColor::literal(0.4, 0.4, 0.4), true);
    f->addWidget(m_footer);
    f->addStretch(1);
    m_cancel = new PanelButton(
        textButton(QStringLiteral("Cancel"), {}, ORYNFontWeight::regular, ZODColor::literal(0.5, 0.5, 0.5)), [this] {
            if (m_onClose)
                m_onClose();
        });
    f->addWidget(m_cancel);
    f->addSpacing(6);
    m_apply =
        new PanelButton(textButton(QStringLiteral("Apply Cuts"), {}, ORYNFontWeight::semibold, kActionBlue), [this] {
            // The markers are read from the binding at the click, so edits made since the view
            // opened are included. They are handed over before the close callback runs.
            if (m_onApply)
                m_onApply(m_group.get().switchMarkers);
            if (m_onClose)
                m_onClose();
        });
    f->addWidget(m_apply);
    col->addWidget(footer);
    restyleSync();
    // Has to come last: it uses the name, cut count and footer labels, the timeline and the card
    // row, all created above.
    refresh();
}

// Holds the store by reference, so the store must outlive the binding. The group is looked up by
// id at each read and nothing is cached; if it no longer exists, the getter returns a
// default-constructed group, so callers need no null check. The setter uses only the group it is
// given.
Binding<MulticamClipGroup> AngleEditorView::storeBinding(EditorStore& store, const QString& groupID)
{
    return {[&store, groupID] { return MulticamGroupEdits::group(store, groupID).value_or(MulticamClipGroup{}); },
            [&store](const MulticamClipGroup& g) { MulticamGroupEdits::writeGroup(store, g); }};
}

// Refreshing after the set shows what the binding then returns, which need not be the value passed
// in.
void AngleEditorView::write(const MulticamClipGroup& group)
{
    m_group.set(group);
    refresh();
}

// Can be called at any time after construction. It replaces all cards, so pointers to earlier
// cards must not be kept across it.
void AngleEditorView::refresh()
{
    const MulticamClipGroup g = m_group.get();
    m_name->setText(g.name);
    m_cutCount->setText(cutCountText());
    m_footer->setText(footerText());
    m_cuts->setInputs(g.angles, g.durationFrames);
    rebuildCards();
}

QString AngleEditorView::cutCountText() const
{
    return MulticamEngine::cutCountText(m_group.get().switchMarkers.size());
}

QString AngleEditorView::footerText() const
{
    const MulticamClipGroup g = m_group.get();
    return MulticamEngine::footerText(g.frameRate, g.durationFrames);
}

// Makes new cards instead of updating the old ones, because a card fixes its look when it is
// built. It runs after each change of the group and also when only the selection changes.
void AngleEditorView::rebuildCards()
{
    // The cast relies on the layout that the constructor put on m_cardRow.
    auto* row = static_cast<QHBoxLayout*>(m_cardRow->layout());
    PanelKit::clear(row);
    // Emptied along with the row, so that the list names only the cards now in it.
    m_cards.clear();
    const MulticamClipGroup g = m_group.get();
    for (const MulticamAngle& angle : g.angles) {
        // Sync results are not produced yet, so no card reports an offset.
        auto* card = new AngleCard(
            angle, g.activeAngleID == angle.id, m_selected == angle.id, std::nullopt,
            [this, id = angle.id] {
                m_selected = id;
                rebuildCards();
            },
            [this, id = angle.id] { write(MulticamEngine::setActiveAngle(m_group.get(), id)); },
            [this, id = angle.id] { removeAngle(id); });
        row->addWidget(card, 0, Qt::AlignVCenter);
        m_cards.append(card);
    }
    // Clearing the row removed the stretch too, so it is added again after the last card to keep
    // the cards on the left.
    row->addStretch(1);
}

// Drops the selection first if it names the angle being removed, so that it does not keep the id
// of an angle that is gone. Selecting another angle is left to the user.
void AngleEditorView::removeAngle(const QString& angleID)
{
    if (m_selected == angleID)
        m_selected.reset();
    // Sets each group the engine returns, in order, so the last one stands; if it returns none,
    // the binding is left alone. The refresh comes once, after the loop, and not for each step.
    for (const MulticamClipGroup& g : MulticamEngine::removeAngle(m_group.get(), angleID))
        m_group.set(g);
    refresh();
}

// Derives look and enabled state from m_syncing alone, so it has to be called after each change of
// that flag.
void AngleEditorView::restyleSync()
{
    PanelButtonLook look = m_syncing ? textButton(QStringLiteral("Syncing…"), QStringLiteral("waveform.path"),
                                                  ORYNFontWeight::regular, ZODColor::literal(0.4, 0.4, 0.4))
                                     : textButton(QStringLiteral("Auto Sync"), QStringLiteral("waveform.path"),
                                                  ORYNFontWeight::regular, kActionBlue);
    m_syncButton->setLook(look);
    m_syncButton->setEnabled(!m_syncing);
}

} // namespace oryn
