/*
 * Builds the panel's fixed frame once, in the constructor, and afterwards refreshes it from the
 * lanes model. User actions call the model; its changed signal goes through the coalescer to
 * sync(), which re-reads the model, runs the closures that the build methods left in m_syncs, and
 * then lets the chips and caption rows rebuild themselves if what they show has changed. The build
 * methods must all have run before the first sync(), because it uses the widgets they create
 * without null checks.
 */
#include "Views/Panels/Captions/CaptionLanes/ORYNCaptionLanesPanel.h"

#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Captions/CaptionLanesModel.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/CaptionMarkup.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// A chip or row that takes clicks anywhere on it (its buttons take their own).
class ClickableRow : public QWidget {
public:
    explicit ClickableRow(std::function<void()> onClick, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        // Has Qt paint the style sheet's background for this widget, which is how the chip and row
        // fills appear.
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    // Acts on release, not press, and only if the pointer is still inside, so dragging off the row
    // before letting go cancels the click. An empty callback is skipped, since calling an empty
    // std::function throws.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

/// The dot colour of the n-th lane.
QColor laneColor(qsizetype n)
{
    const QColor palette[] = {ZODColor::accent(),   ZODColor::green(), ZODColor::orange(),
                              ZODColor::aiPurple(), ZODColor::teal(),  ZODColor::red()};
    // The palette repeats after its six colours: n = 6 gives 6 % 6 = 0, the accent again. n must
    // not be negative; rebuildChips() passes the chip's position in the strip, counted from 0, and
    // not its layer index.
    return palette[n % qsizetype(std::size(palette))];
}

/// HH:MM:SS:FF at the timeline's rate.
QString timecode(qint64 frame, double rate)
{
    // A rate that is NaN or infinite is replaced by 30 before it reaches the timecode code; other
    // values are passed on to editorRate() as they are.
    return Timecode::format(frame, TimecodeFormat::hmsf, Timecode::editorRate(std::isfinite(rate) ? rate : 30.0));
}

// A text-free button showing one symbol. The caller connects the click; the object name is what
// style sheets and lookups can find it by.
QPushButton* iconButton(const QString& symbol, double size, const QColor& color, const QString& name, QWidget* parent)
{
    QPushButton* button = Kit::plainButton(QString(), size, color, parent);
    button->setObjectName(name);
    button->setIcon(OrynSymbols::pixmap(symbol, size, color, 2.0));
    // The icon box is 4 larger than the symbol's size in each direction, so a symbol of size 8
    // gets a 12 by 12 box.
    button->setIconSize(QSize(int(size) + 4, int(size) + 4));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

FloatingPanelLook ORYNCaptionLanesPanel::look()
{
    // The same 480 by 400 is declared in the panel's descriptor, so a change of size has to be
    // made in both places.
    return FloatingPanelLook::standard(480, 400, 0);
}

// The model is created first because the closures made by the build methods call it. Without a job
// registry from the caller, the shared one is used. The Import button is made in the header but
// passed on to the footer, whose sync closure enables it together with Add and Export All.
ORYNCaptionLanesPanel::ORYNCaptionLanesPanel(EditorStore& store, JobRegistry* jobs, ChoosePath chooseFile,
                                             ChoosePath chooseFolder, QWidget* parent)
    : QWidget(parent)
    , m_model(new CaptionLanesModel(store, jobs ? *jobs : JobRegistry::shared(), this))
    , m_chooseFile(std::move(chooseFile))
    , m_chooseFolder(std::move(chooseFolder))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    fillDefaultChoosers();
    setObjectName(QStringLiteral("ORYNCaptionLanesPanel"));
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::column(this);
    QPushButton* import = buildHeader(column);
    buildLaneStrip(column);
    buildLaneSettings(column);
    buildEntryList(column);
    buildFooter(column, import);

    // Changes are observed once all widgets exist. The direct sync() then fills in the state the
    // model already had, for which no signal will arrive.
    m_sync->observe(m_model, &CaptionLanesModel::changed);
    sync();
}

/// The system's file and folder dialogs, where the caller gave no chooser of its own.
void ORYNCaptionLanesPanel::fillDefaultChoosers()
{
    // Each chooser is filled in separately, so a caller may replace one and keep the system dialog
    // for the other. Both dialogs return an empty string on cancel, which the click handlers take
    // as "do nothing".
    if (!m_chooseFile)
        m_chooseFile = [](QWidget* owner) {
            // The ";;" separates filter groups in Qt, so "All files" becomes a second choice for
            // caption files with an unusual extension.
            return QFileDialog::getOpenFileName(owner, QStringLiteral("Import Captions"), QString(),
                                                CaptionFileFormats::openFilter() + QStringLiteral(";;All files (*)"));
        };
    if (!m_chooseFolder)
        m_chooseFolder = [](QWidget* owner) {
            return QFileDialog::getExistingDirectory(owner, QStringLiteral("Export Caption Lanes To"));
        };
}

QPushButton* ORYNCaptionLanesPanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header() hands back its row through this pointer, so that the button can be added to it
    // below.
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("captions.bubble"), ZODColor::accent(),
                                  QStringLiteral("Caption Lanes"), &headerRow));
    QPushButton* import = Kit::secondaryButton(QStringLiteral("Import SRT"), this);
    import->setObjectName(QStringLiteral("importButton"));
    import->setToolTip(QStringLiteral("Reads an SRT, WebVTT or SCC file onto the selected lane."));
    connect(import, &QPushButton::clicked, this, [this] {
        const QString path = m_chooseFile(this);
        if (!path.isEmpty())
            m_model->importFile(path);
    });
    headerRow->addWidget(import);
    column->addWidget(Kit::divider(this));
    return import;
}

void ORYNCaptionLanesPanel::buildLaneStrip(QVBoxLayout* column)
{
    // Created without a parent because the scroll area takes ownership in setWidget().
    auto* chips = new QWidget;
    Kit::fill(chips, ZODColor::bgPanel());
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(12, 8, 12, 8);
    chipRow->setSpacing(4);
    // Chips are inserted from index 0, in front of this stretch, which takes the spare width and
    // keeps them packed to the left.
    chipRow->addStretch(1);
    m_chips = chipRow;
    auto* chipScroll = new QScrollArea(this);
    chipScroll->setObjectName(QStringLiteral("laneStrip"));
    chipScroll->setWidget(chips);
    // Lets the chip row grow to the strip's full width, so its background leaves no gap when there
    // are few lanes.
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(38);
    Kit::styleBorderlessBackground(chipScroll, ZODColor::bgPanel());
    column->addWidget(chipScroll);
    column->addWidget(Kit::divider(this));
}

void ORYNCaptionLanesPanel::buildLaneSettings(QVBoxLayout* column)
{
    m_settingsRow = new QWidget(this);
    m_settingsRow->setObjectName(QStringLiteral("laneSettingsRow"));
    QHBoxLayout* settings = Kit::row(m_settingsRow, {12, 4, 12, 4}, 12);
    // Each control gets a getter and a setter on the model instead of a value. The getters fetch
    // the active lane anew each time, because the selection can change between syncs, and read as
    // off when there is no lane.
    auto* enabled = new BoundToggle({[this] { return m_model->activeLane() && m_model->activeLane()->isEnabled; },
                                     [this](const bool& on) { m_model->setEnabled(on); }},
                                    QStringLiteral("Enabled"), m_settingsRow);
    enabled->setObjectName(QStringLiteral("enabledToggle"));
    enabled->setToolTip(QStringLiteral("Written by Export All."));
    auto* burn = new BoundToggle({[this] { return m_model->activeLane() && m_model->activeLane()->burnIn; },
                                  [this](const bool& on) { m_model->setBurnIn(on); }},
                                 QStringLiteral("Burn In"), m_settingsRow);
    burn->setObjectName(QStringLiteral("burnInToggle"));
    burn->setToolTip(QStringLiteral("Drawn over the picture in the viewer and the exported movie."));
    settings->addWidget(enabled);
    settings->addWidget(burn);
    settings->addStretch(1);
    m_language = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_settingsRow);
    settings->addWidget(m_language);
    QStringList formats;
    for (const auto& c : EnumTraits<CaptionFormat>::cases)
        formats.append(QString::fromLatin1(c.raw.data(), qsizetype(c.raw.size())));
    // The getter turns the lane's format into an index by casting the enum, while the setter looks
    // the index up in the cases list. The two agree only as long as the enumerators are numbered
    // from 0 in the order of that list, which is also the order of the menu's names.
    auto* format = new BoundMenuPicker({[this] {
                                            const auto lane = m_model->activeLane();
                                            return lane ? int(lane->format) : 0;
                                        },
                                        [this](const int& i) {
                                            // Ignores an index outside the list, such as the -1
                                            // that stands for no choice, before it is used to read
                                            // the array.
                                            if (i >= 0 && i < int(EnumTraits<CaptionFormat>::cases.size()))
                                                m_model->setFormat(EnumTraits<CaptionFormat>::cases[size_t(i)].value);
                                        }},
                                       formats, m_settingsRow);
    format->setObjectName(QStringLiteral("formatPicker"));
    format->setFixedWidth(80);
    Kit::decorate(format);
    settings->addWidget(format);
    // Capturing the bare pointers works because the controls are children of the settings row and
    // so live as long as the panel.
    m_syncs.append([enabled, burn, format] {
        enabled->sync();
        burn->sync();
        format->sync();
    });
    column->addWidget(m_settingsRow);
}

void ORYNCaptionLanesPanel::buildEntryList(QVBoxLayout* column)
{
    auto* body = new QWidget(this);
    // The order of the pages matters: sync() shows index 0, the empty state, when there are no
    // lanes and index 1, the caption list, otherwise.
    m_body = new QStackedLayout(body);
    m_body->addWidget(Kit::emptyState(
        QStringLiteral("captions.bubble"),
        QStringLiteral("No caption lanes.\nImport an SRT file or run Auto-Subtitles to generate captions."), body));
    auto* list = new QWidget;
    m_rows = Kit::column(list);
    m_rows->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(list, body);
    scroll->setObjectName(QStringLiteral("entryList"));
    m_body->addWidget(scroll);
    column->addWidget(body, 1);
}

void ORYNCaptionLanesPanel::buildFooter(QVBoxLayout* column, QPushButton* import)
{
    QHBoxLayout* footRow = nullptr;
    QWidget* foot = Kit::bar(this, {12, 12, 12, 12}, 8, &footRow);
    column->addWidget(Kit::divider(this));
    m_footer = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::green(), false, foot);
    m_footer->setObjectName(QStringLiteral("statusLine"));
    // With QLabel's default format, a status containing something that looks like a tag could be
    // rendered as rich text.
    m_footer->setTextFormat(Qt::PlainText);
    m_footer->setMinimumWidth(0);
    // The label's own text width is ignored and it gets what the buttons leave over, so a long
    // status is cut off instead of widening the panel.
    m_footer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    footRow->addWidget(m_footer, 1);
    QPushButton* add = Kit::secondaryButton(QStringLiteral("+ Add"), foot);
    add->setObjectName(QStringLiteral("addButton"));
    connect(add, &QPushButton::clicked, this, [this] { m_model->addEntry(); });
    footRow->addWidget(add);
    QPushButton* exportAll = Kit::prominentButton(QStringLiteral("Export All"), foot);
    exportAll->setObjectName(QStringLiteral("exportAllButton"));
    exportAll->setToolTip(QStringLiteral("Writes each enabled lane as a caption file in its format."));
    connect(exportAll, &QPushButton::clicked, this, [this] {
        const QString folder = m_chooseFolder(this);
        if (!folder.isEmpty())
            m_model->exportAll(folder);
    });
    footRow->addWidget(exportAll);
    // All three actions are off while the model is busy. Otherwise their needs differ: Add wants
    // an active lane, Export All at least one lane, and Import just a timeline, so on a timeline
    // without lanes Import can still be used to bring captions in.
    m_syncs.append([this, add, exportAll, import] {
        const bool idle = !m_model->isBusy();
        add->setEnabled(idle && m_model->activeLane().has_value());
        exportAll->setEnabled(idle && !m_model->lanes().isEmpty());
        import->setEnabled(idle && m_model->hasTimeline());
    });
    column->addWidget(foot);
}

ORYNCaptionLanesPanel::~ORYNCaptionLanesPanel() = default;

// Compares a text key of everything the chips draw with the key of the last build and returns
// early if they match, so unrelated changes leave the widgets in place. With lane 2 selected and
// holding 5 captions under the role "Main", the key is "2|2:Main:5". Anything new shown on a chip
// must be added to the key, or the chip will go stale.
void ORYNCaptionLanesPanel::rebuildChips()
{
    const QList<CaptionLane> lanes = m_model->lanes();
    QString key = QString::number(m_model->selectedLane().value_or(-1));
    for (const CaptionLane& l : lanes)
        key +=
            u'|' + QString::number(l.layerIndex) + u':' + l.role + u':' + QString::number(m_model->count(l.layerIndex));
    // Without a selection the key still starts with "-1", so it never equals the initial empty
    // string and the first call always builds.
    if (key == m_shownChips)
        return;
    m_shownChips = key;
    Kit::clear(m_chips, 1);
    int at = 0;
    for (const CaptionLane& l : lanes) {
        const bool selected = m_model->selectedLane() == l.layerIndex;
        // Copied for the click closure, which outlives both the loop and the local list of lanes.
        const qint64 layer = l.layerIndex;
        auto* chip = new ClickableRow([this, layer] { m_model->selectLane(layer); });
        chip->setObjectName(QStringLiteral("laneChip"));
        chip->setProperty("layer", l.layerIndex);
        chip->setCursor(Qt::PointingHandCursor);
        // The second rule makes labels inside the chip transparent, so that the chip's fill shows
        // behind them. Its selector is built from the chip's object name, which therefore has to
        // be set before this call.
        Kit::setSheet(
            chip,
            Kit::ownLookSheet(
                chip,
                {.normal = {.fill = Kit::SheetColour::hex(selected ? ZODColor::bgLift() : ZODColor::bgPanel()),
                            .radius = 8}})
                + Kit::lookSheet({u'#' + chip->objectName() + u' ' + Kit::typeSelector(QLabel::staticMetaObject)},
                                 {.normal = {.fill = Kit::SheetColour::transparent()}}));
        QHBoxLayout* inside = Kit::row(chip, {8, 4, 8, 4}, 4);
        auto* dot = new QLabel(chip);
        // 12 by 12 device pixels at a ratio of 2 make a 6 by 6 dot, which is why the ellipse below
        // is drawn 6 wide. The pixmap must be filled first, as a new one has undefined contents.
        QPixmap disc(12, 12);
        disc.setDevicePixelRatio(2.0);
        disc.fill(Qt::transparent);
        {
            // The inner block ends the painter before the label takes the pixmap.
            QPainter p(&disc);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(laneColor(at));
            p.drawEllipse(QRectF(0, 0, 6, 6));
        }
        dot->setPixmap(disc);
        // Clicks on the dot fall through to the chip, which handles them; the same is done for
        // both labels.
        dot->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(dot);
        QLabel* role = Kit::label(l.role, 9, ORYNFontWeight::regular,
                                  selected ? ZODColor::textPrimary() : ZODColor::textSecondary(), false, chip);
        role->setTextFormat(Qt::PlainText);
        role->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(role);
        QLabel* count = Kit::label(QStringLiteral("(%1)").arg(m_model->count(l.layerIndex)), 8, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, chip);
        count->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(count);
        m_chips->insertWidget(at++, chip);
        // A widget added to a parent that is already visible starts out hidden; this shows it now
        // and not on a later turn of the event loop.
        chip->show();
    }
}

// Works like rebuildChips(), with a key made of the selected entry and each caption's id, start,
// end and text. Selecting another caption therefore rebuilds the list, which is what moves the
// nudge and delete buttons to the new row. With no captions and no selection the key is empty and
// equals its initial value, so nothing is built.
void ORYNCaptionLanesPanel::rebuildRows()
{
    const QList<CaptionEntry> entries = m_model->visibleEntries();
    QString key = m_model->selectedEntry().value_or(QString());
    for (const CaptionEntry& e : entries)
        key += u'|' + e.id + u':' + QString::number(e.startFrame) + u':' + QString::number(e.endFrame) + u':' + e.text;
    if (key == m_shownRows)
        return;
    m_shownRows = key;
    Kit::clear(m_rows, 1);
    const double rate = m_model->frameRate();
    int at = 0;
    for (const CaptionEntry& e : entries) {
        const QString id = e.id;
        const bool selected = m_model->selectedEntry() == id;
        auto* row = new ClickableRow([this, id] { m_model->selectEntry(id); });
        row->setObjectName(QStringLiteral("captionRow"));
        row->setProperty("entryID", id);
        Kit::styleOwnLook(
            row,
            {.normal = {.fill = selected ? Kit::SheetColour(ZODColor::withOpacity(ZODColor::accent(), 0.08))
                                         : Kit::SheetColour::transparent()}});
        QHBoxLayout* line = Kit::row(row, {12, 8, 12, 8}, 8);
        auto* texts = new QWidget(row);
        // This covers the labels inside as well, so a click on the words selects the row. The
        // buttons are added to the row itself and still get their own clicks.
        texts->setAttribute(Qt::WA_TransparentForMouseEvents);
        QVBoxLayout* stack = Kit::column(texts, {}, 4);
        // The caption's words as it shows them, not its markup's tags.
        QLabel* text = Kit::label(CaptionMarkup::read(e.text).text.simplified(), 10, ORYNFontWeight::regular,
                                  ZODColor::textPrimary(), false, texts);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        // Room for two wrapped lines: a line spacing of 12 gives 12 * 2 + 2 = 26 pixels. Longer
        // captions are cut off.
        text->setMaximumHeight(text->fontMetrics().lineSpacing() * 2 + 2);
        stack->addWidget(text);
        stack->addWidget(Kit::label(timecode(e.startFrame, rate) + QStringLiteral(" → ") + timecode(e.endFrame, rate),
                                    8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, texts));
        line->addWidget(texts, 1);
        if (selected) {
            QPushButton* back = iconButton(QStringLiteral("chevron.left"), 8, ZODColor::textSecondary(),
                                           QStringLiteral("nudgeBack"), row);
            // The closures hold the caption's id and not the entry, as the list of entries is
            // local to this call.
            connect(back, &QPushButton::clicked, this, [this, id] { m_model->nudge(id, -1); });
            QPushButton* fwd = iconButton(QStringLiteral("chevron.right"), 8, ZODColor::textSecondary(),
                                          QStringLiteral("nudgeForward"), row);
            connect(fwd, &QPushButton::clicked, this, [this, id] { m_model->nudge(id, 1); });
            QPushButton* trash =
                iconButton(QStringLiteral("trash"), 9, ZODColor::red(), QStringLiteral("deleteEntry"), row);
            connect(trash, &QPushButton::clicked, this, [this, id] { m_model->deleteEntry(id); });
            line->addWidget(back);
            line->addWidget(fwd);
            line->addWidget(trash);
        }
        m_rows->insertWidget(at++, row);
        row->show();
    }
}

// Flushes any waiting update and then syncs regardless, so the widgets match the model on return
// even if nothing was pending.
void ORYNCaptionLanesPanel::syncNow()
{
    m_sync->flush();
    sync();
}

void ORYNCaptionLanesPanel::sync()
{
    const auto lane = m_model->activeLane();
    m_settingsRow->setVisible(lane.has_value());
    m_language->setText(lane ? lane->language : QString());
    m_body->setCurrentIndex(m_model->lanes().isEmpty() ? 0 : 1);
    // A status from the model takes the place of the caption count; the count returns once the
    // status is empty.
    m_footer->setText(m_model->status().isEmpty() ? CountText::of(m_model->visibleEntries().size(), u"caption")
                                                  : m_model->status());
    for (const auto& s : m_syncs)
        s();
    rebuildChips();
    rebuildRows();
}

} // namespace oryn
