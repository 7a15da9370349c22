/*
 * Builds the panel once and then keeps it in step with its SynchronizeClipsStore. The buttons and
 * switches only call the store; its changed signal is wired to sync(), which rewrites what is
 * shown from the store's state. The method chips and clip rows are made anew each time, while the
 * switches, progress line, status text and action button are updated in place. The builders must
 * all run before the first sync(), since they create the layouts and widgets it fills.
 */
#include "Views/Panels/Timeline/SynchronizeClips/ORYNSynchronizeClipsPanel.h"

#include "Core/Store/SyncTools/SynchronizeClipsStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelSwitch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// Paints `widget` as a rounded surface on `fill`.
void roundSurface(QWidget* widget, const QString& name, const QColor& fill)
{
    // The sheet selects by object name, as in "#syncClipRow", so the fill stays on this widget and
    // does not spread to its children. WA_StyledBackground has Qt paint that background for a bare
    // widget as well.
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_StyledBackground);
    Kit::setSheet(widget, Kit::lookSheet({u'#' + name}, {.normal = {.fill = fill, .radius = 8}}));
}

/// A rounded card on the panel surface whose children are laid out in a column.
QVBoxLayout* card(QWidget* widget, const QString& name)
{
    roundSurface(widget, name, ZODColor::bgPanel());
    return Kit::column(widget, QMargins(12, 12, 12, 12), 8);
}

QLabel* caption(const QString& text, QWidget* parent)
{
    return Kit::label(text, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, parent);
}

QPushButton* symbolButton(const QString& symbol, const QColor& color, QWidget* parent)
{
    QPushButton* button = Kit::plainButton(QString(), 9, color, parent);
    // The colour is drawn into the pixmap, so a button whose state changes needs a new icon;
    // makeRow() gets that by building the whole row again.
    button->setIcon(OrynSymbols::pixmap(symbol, 9, color, 2.0));
    button->setIconSize(QSize(11, 11));
    return button;
}

} // namespace

ORYNSynchronizeClipsPanel::ORYNSynchronizeClipsPanel(QWidget* parent)
    : QWidget(parent)
    , m_store(std::make_unique<SynchronizeClipsStore>())
{
    setObjectName(QStringLiteral("synchronizeClipsPanel"));
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(400, 440));
    buildHeader(column);

    auto* body = new QWidget();
    QVBoxLayout* cards = Kit::column(body, QMargins(12, 12, 12, 12), 12);
    cards->addWidget(buildClipsCard(body));
    cards->addWidget(buildOptionsCard(body));
    cards->addStretch(1);
    // Stretch 1 gives the cards all the spare height, so the progress line and the action bar stay
    // at the bottom while the cards scroll.
    column->addWidget(Kit::scrollArea(body, this), 1);

    m_progress = Kit::progressLine(400, this);
    m_progress->setFixedHeight(3);
    column->addWidget(m_progress);
    buildActionBar(column);

    // The signal reports only later changes, so the starting state is shown by one direct call.
    connect(m_store.get(), &SynchronizeClipsStore::changed, this, &ORYNSynchronizeClipsPanel::sync);
    sync();
}

/// The title with "+ Add", and the strip of sync methods under it.
void ORYNSynchronizeClipsPanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header() hands its row back through this pointer, so that the button can sit on the
    // same line as the title.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("arrow.left.arrow.right"), ZODColor::teal(),
                                  QStringLiteral("Synchronize Clips"), &headerRow));
    QPushButton* add = Kit::borderedButton(QStringLiteral("+ Add"), this);
    add->setObjectName(QStringLiteral("syncClipsAdd"));
    connect(add, &QPushButton::clicked, this, [this] { m_store->addClip(); });
    headerRow->addWidget(add);
    column->addWidget(Kit::divider(this));

    auto* strip = new QWidget();
    Kit::fill(strip, ZODColor::bgPanel());
    m_methods = Kit::row(strip, QMargins(12, 4, 12, 4), 4);
    auto* stripArea = new QScrollArea(this);
    stripArea->setWidget(strip);
    stripArea->setWidgetResizable(true);
    stripArea->setFrameShape(QFrame::NoFrame);
    stripArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    stripArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both scroll bars are off, so the height is fixed here to fit the chips. The strip holds none
    // yet, as sync() adds them, so its hint covers just the empty row and the extra 22 makes room
    // for them.
    stripArea->setFixedHeight(strip->sizeHint().height() + 22);
    Kit::fill(stripArea, ZODColor::bgPanel());
    column->addWidget(stripArea);
    column->addWidget(Kit::divider(this));
}

QWidget* ORYNSynchronizeClipsPanel::buildClipsCard(QWidget* body)
{
    auto* clipCard = new QWidget(body);
    QVBoxLayout* clipColumn = card(clipCard, QStringLiteral("syncClipsCard"));
    clipColumn->addWidget(caption(QStringLiteral("Clips to Sync"), clipCard));
    // Page order matters: sync() shows index 0 for an empty list and index 1 otherwise, so the
    // empty page has to be added first.
    m_listOrEmpty = new QStackedWidget(clipCard);
    auto* empty = new QWidget(m_listOrEmpty);
    QVBoxLayout* emptyColumn = Kit::column(empty, QMargins(0, 40, 0, 40), 12);
    emptyColumn->addWidget(new SymbolView(QStringLiteral("waveform.badge.magnifyingglass"), 36,
                                          ZODColor::withOpacity(ZODColor::accent(), 0.2), empty),
                           0, Qt::AlignCenter);
    QLabel* emptyText = Kit::label(QStringLiteral("No clips to synchronize.\nSelect clips in the timeline first."), 10,
                                   ORYNFontWeight::regular, ZODColor::textSecondary(), false, empty);
    emptyText->setObjectName(QStringLiteral("syncClipsEmpty"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText, 0, Qt::AlignCenter);
    m_listOrEmpty->addWidget(empty);
    auto* list = new QWidget(m_listOrEmpty);
    m_rows = Kit::column(list, QMargins(), 8);
    m_listOrEmpty->addWidget(list);
    clipColumn->addWidget(m_listOrEmpty);
    return clipCard;
}

QWidget* ORYNSynchronizeClipsPanel::buildOptionsCard(QWidget* body)
{
    auto* optionsCard = new QWidget(body);
    QVBoxLayout* optionsColumn = card(optionsCard, QStringLiteral("syncClipsOptions"));
    optionsColumn->addWidget(caption(QStringLiteral("Options"), optionsCard));
    // An option is one entry in the table below: its title, and the store's getter and setter as
    // member pointers. A further option needs one more entry and no change in sync(), which goes
    // through m_options.
    struct Option {
        const char* title;
        bool (SynchronizeClipsStore::*get)() const;
        void (SynchronizeClipsStore::*set)(bool);
    };
    for (const Option& o : {Option{"Use First Clip as Sync Reference", &SynchronizeClipsStore::useFirstClipAsSync,
                                   &SynchronizeClipsStore::setUseFirstClipAsSync},
                            Option{"Disable Audio on Video Clips", &SynchronizeClipsStore::disableAudioComponents,
                                   &SynchronizeClipsStore::setDisableAudioComponents},
                            Option{"Create Multicam Clip", &SynchronizeClipsStore::createMulticam,
                                   &SynchronizeClipsStore::setCreateMulticam}}) {
        auto* line = new QWidget(optionsCard);
        QHBoxLayout* r = Kit::row(line, QMargins(), 8);
        r->addWidget(
            Kit::label(QString::fromUtf8(o.title), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, line));
        r->addStretch(1);
        SynchronizeClipsStore* s = m_store.get();
        // `get` and `set` are copied into the lambdas, because the table is a temporary that is
        // gone after the loop while the switch lives on.
        auto* sw = new PanelSwitch(
            {[s, get = o.get] { return (s->*get)(); }, [s, set = o.set](const bool& on) { (s->*set)(on); }}, line);
        sw->setObjectName(QStringLiteral("syncClipsOption"));
        // The switches share one object name; the accessible name tells them apart.
        sw->setAccessibleName(QString::fromUtf8(o.title));
        r->addWidget(sw);
        m_options.append(sw);
        optionsColumn->addWidget(line);
    }
    return optionsCard;
}

void ORYNSynchronizeClipsPanel::buildActionBar(QVBoxLayout* column)
{
    QHBoxLayout* actionRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &actionRow));
    m_check = new SymbolView(QStringLiteral("checkmark.circle.fill"), 11, ZODColor::green(), this);
    actionRow->addWidget(m_check);
    m_status = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_status->setObjectName(QStringLiteral("syncClipsStatus"));
    // Lets the label shrink below the width of its text, so a long status does not widen the
    // panel.
    m_status->setMinimumWidth(1);
    m_status->setWordWrap(true); // the recorded line is longer than the bar
    actionRow->addWidget(m_status, 1);
    m_synchronize = Kit::prominentButton(QStringLiteral("Synchronize"), this);
    m_synchronize->setObjectName(QStringLiteral("syncClipsSynchronize"));
    connect(m_synchronize, &QPushButton::clicked, this, [this] { m_store->synchronize(); });
    actionRow->addWidget(m_synchronize);
}

// Defined here, where SynchronizeClipsStore is a complete type, since unique_ptr needs that to
// delete it and the header only declares the class. The store goes before the QWidget base deletes
// the child widgets, so no child may call it from its own destructor.
ORYNSynchronizeClipsPanel::~ORYNSynchronizeClipsPanel() = default;

QWidget* ORYNSynchronizeClipsPanel::makeRow(int index)
{
    // `index` must lie within clips(), as sync() ensures by counting up to its size.
    const SyncClip clip = m_store->clips().at(index);
    auto* row = new QWidget(m_rows->parentWidget());
    roundSurface(row, QStringLiteral("syncClipRow"), ZODColor::bgLift());
    QHBoxLayout* line = Kit::row(row, QMargins(8, 4, 8, 4), 8);
    // Actions look the entry up by id when they run, never through the copy drawn.
    const QString id = clip.id;

    auto* enabled = new QCheckBox(row);
    enabled->setObjectName(QStringLiteral("syncClipEnabled"));
    // The connection below uses clicked, which setChecked() does not emit, unlike toggled, so
    // building a row changes nothing in the store.
    enabled->setChecked(clip.isEnabled);
    // The row's lift colour would swallow the usual outline of an empty box.
    Kit::setSheet(enabled,
                  Kit::lookSheet({Kit::ownTypeSelector(enabled) + QStringLiteral("::indicator:unchecked")},
                                 {.normal = {.edgeColour = ZODColor::textSecondary()}}));
    connect(enabled, &QCheckBox::clicked, this, [this, id] { m_store->toggleClip(id); });
    line->addWidget(enabled);

    // The type decides both the icon and whether a master audio button is added; any other type
    // gets the video icon and goes straight to the remove button.
    const bool audio = clip.type == SyncClipType::audio;
    auto* type = new SymbolView(audio ? QStringLiteral("waveform") : QStringLiteral("video"), 10,
                                audio ? Kit::systemPurple() : Kit::systemBlue(), row);
    type->setObjectName(QStringLiteral("syncClipType"));
    line->addWidget(type);

    auto* text = new QWidget(row);
    QVBoxLayout* lines = Kit::column(text, QMargins(), 1);
    QLabel* name = Kit::label(clip.name, 9, ORYNFontWeight::regular,
                              clip.isEnabled ? ZODColor::textPrimary() : ZODColor::textSecondary(), false, text);
    name->setObjectName(QStringLiteral("syncClipName"));
    lines->addWidget(name);
    lines->addWidget(Kit::label(clip.duration, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, text));
    line->addWidget(text, 1);

    if (audio) {
        // The filled purple icon marks the master. A press changes no icon itself: the rows are
        // rebuilt when the store reports the change, so a former master's icon is redrawn too.
        QPushButton* master = symbolButton(clip.isMasterAudio ? QStringLiteral("mic.fill") : QStringLiteral("mic"),
                                           clip.isMasterAudio ? Kit::systemPurple() : ZODColor::textSecondary(), row);
        master->setObjectName(QStringLiteral("syncClipMaster"));
        master->setToolTip(QStringLiteral("Set as master audio"));
        connect(master, &QPushButton::clicked, this, [this, id] { m_store->setMasterAudio(id); });
        line->addWidget(master);
    }
    QPushButton* remove =
        symbolButton(QStringLiteral("minus.circle"), ZODColor::withOpacity(ZODColor::red(), 0.7), row);
    remove->setObjectName(QStringLiteral("syncClipRemove"));
    connect(remove, &QPushButton::clicked, this, [this, id] { m_store->removeClip(id); });
    line->addWidget(remove);
    return row;
}

void ORYNSynchronizeClipsPanel::sync()
{
    // Chips and rows do not survive this call, so keep no pointer to one across a store change.
    Kit::clear(m_methods);
    for (ClipSyncMethod method : allCases<ClipSyncMethod>()) {
        const bool current = method == m_store->syncMethod();
        const QColor ink = current ? ZODColor::accent() : ZODColor::textSecondary();
        QPushButton* chip = Kit::chipButton(rawValue(method), ORYNType::systemFont(8), 6, 4, m_methods->parentWidget());
        chip->setObjectName(QStringLiteral("syncClipsMethod"));
        chip->setProperty("method", rawValue(method));
        chip->setProperty("current", current);
        // The icon is given the same ink as the text, because setChipLook() cannot recolour a
        // finished pixmap. The current method stands out by accent ink on a faint accent fill.
        chip->setIcon(OrynSymbols::pixmap(ClipSyncMethods::symbol(method), 8, ink, 2.0));
        chip->setIconSize(QSize(10, 10));
        Kit::setChipLook(chip, ink, current ? ZODColor::withOpacity(ZODColor::accent(), 0.2) : ZODColor::bgLift());
        connect(chip, &QPushButton::clicked, this, [this, method] { m_store->setSyncMethod(method); });
        m_methods->addWidget(chip);
    }
    // Takes up the free width, so the chips stay packed at the left.
    m_methods->addStretch(1);

    Kit::clear(m_rows);
    for (int i = 0; i < m_store->clips().size(); ++i)
        m_rows->addWidget(makeRow(i));
    m_listOrEmpty->setCurrentIndex(m_store->clips().isEmpty() ? 0 : 1);

    // The switches are not rebuilt, so each one is synced in place.
    for (PanelSwitch* sw : m_options)
        sw->sync();
    m_progress->setVisible(m_store->isSyncing());
    // Progress is shown in thousandths and cut, not rounded: 0.25 gives 250 and 0.9996 gives 999.
    m_progress->setValue(int(m_store->syncProgress() * 1000));
    m_check->setVisible(m_store->synced());
    m_status->setText(m_store->status());
    // palette() is read-only, so a copy is changed and set back, with just the label's text colour
    // replaced. Green depends on the same synced() flag that shows the check mark, so the two go
    // together.
    QPalette pal = m_status->palette();
    pal.setColor(QPalette::WindowText, m_store->synced() ? Kit::systemGreen() : ZODColor::textSecondary());
    m_status->setPalette(pal);
    // The same count as the store's own check, so a press never meets its refusal.
    m_synchronize->setEnabled(!m_store->isSyncing() && m_store->enabledCount() >= 2);
}

} // namespace oryn
