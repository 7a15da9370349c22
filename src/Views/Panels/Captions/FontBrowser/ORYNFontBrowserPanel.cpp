/*
 * Shows the installed fonts as a searchable list with samples, favourites and category chips, all
 * driven by a FontBrowserStore. Edits go to the store, whose changed signal reaches sync() through
 * the coalescer; sync() repaints the chips, updates the size controls and calls rebuildRows().
 * Since making a row for every font at once would block the window, buildMoreRows() adds them in
 * batches, with a zero-interval timer continuing where m_built stands in the m_shown snapshot.
 */
#include "Views/Panels/Captions/FontBrowser/ORYNFontBrowserPanel.h"

#include "Core/Store/Captions/FontBrowserStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// A row that reports clicks anywhere on it (the star button takes its own).
class FontRowWidget : public QWidget {
public:
    FontRowWidget(std::function<void()> onClick, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_onClick(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    // A click counts when the left button is released inside the row, so dragging away before
    // release cancels it.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

FloatingPanelLook ORYNFontBrowserPanel::look()
{
    // Width 380 and height 500.
    return FloatingPanelLook::standard(380, 500, 0);
}

ORYNFontBrowserPanel::ORYNFontBrowserPanel(UserDefaults& defaults, const QList<InstalledFontFamily>& families,
                                           SelectFont onSelectFont, QWidget* parent)
    : QWidget(parent)
    , m_fonts(new FontBrowserStore(defaults, families, this))
    , m_onSelectFont(std::move(onSelectFont))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
    , m_more(new QTimer(this))
{
    // Single-shot with no delay: it fires when the event loop comes round again, so input and
    // painting get a turn between batches. buildMoreRows() starts it again as long as rows remain.
    m_more->setSingleShot(true);
    m_more->setInterval(0);
    connect(m_more, &QTimer::timeout, this, [this] { buildMoreRows(kRowsPerTurn); });
    setObjectName(QStringLiteral("ORYNFontBrowserPanel"));
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet());
    QVBoxLayout* column = Kit::column(this);

    QHBoxLayout* headerRow = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("textformat"), ZODColor::accent(), QStringLiteral("Fonts"), &headerRow));
    QLineEdit* search = Kit::entryField(QStringLiteral("Search fonts…"), ORYNType::systemFont(10), ZODColor::bgLift(),
                                        false, 8, 4, this);
    search->setObjectName(QStringLiteral("searchField"));
    search->setFixedWidth(120);
    connect(search, &QLineEdit::textEdited, this, [this](const QString& t) { m_fonts->setSearchText(t); });
    headerRow->addWidget(search);
    // The field ends short of the corner, which is the frame's close button's.
    Kit::leaveRoomForClose(headerRow);
    column->addWidget(Kit::divider(this));

    auto* previewBar = new QWidget(this);
    Kit::fill(previewBar, ZODColor::bgPanel());
    QVBoxLayout* preview = Kit::column(previewBar, {12, 8, 12, 8}, 8);
    QLineEdit* sample = Kit::entryField(QStringLiteral("Preview text…"), ORYNType::systemFont(10), ZODColor::bgLift(),
                                        false, 8, 4, previewBar);
    sample->setObjectName(QStringLiteral("previewTextField"));
    // textEdited is emitted for typing but not for setText(), so filling in the stored text does
    // not write it back to the store.
    sample->setText(m_fonts->previewText());
    connect(sample, &QLineEdit::textEdited, this, [this](const QString& t) { m_fonts->setPreviewText(t); });
    preview->addWidget(sample);
    auto* sizeRow = new QWidget(previewBar);
    QHBoxLayout* sizes = Kit::row(sizeRow, {}, 8);
    sizes->addWidget(
        Kit::label(QStringLiteral("Size"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, sizeRow));
    auto* size = new BoundSlider(
        {[this] { return m_fonts->previewSize(); }, [this](const double& v) { m_fonts->setPreviewSize(v); }}, 12, 60,
        sizeRow);
    size->setObjectName(QStringLiteral("sizeSlider"));
    size->setStyleSheet(Kit::accentSliderStyleSheet());
    sizes->addWidget(size, 1);
    QLabel* readout = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), true, sizeRow);
    readout->setObjectName(QStringLiteral("sizeReadout"));
    // A fixed width keeps the slider from changing length as the number changes.
    readout->setFixedWidth(32);
    sizes->addWidget(readout);
    preview->addWidget(sizeRow);
    m_syncs.append([this, size, readout] {
        size->sync();
        // The readout drops the fraction, so a size of 23.9 is shown as "23pt".
        readout->setText(QString::number(qint64(std::trunc(m_fonts->previewSize()))) + QStringLiteral("pt"));
    });
    column->addWidget(previewBar);
    column->addWidget(Kit::divider(this));

    auto* chips = new QWidget;
    Kit::fill(chips, ZODColor::bgPanel());
    QHBoxLayout* chipRow = Kit::row(chips, {12, 8, 12, 8}, 8);
    // The chips are appended in the order of the cases list, and sync() relies on that when it
    // pairs m_chips[i] with cases[i].
    for (const auto& c : EnumTraits<FontCategory>::cases) {
        QPushButton* chip = Kit::chipButton(QString::fromLatin1(c.raw), ORYNType::systemFont(10), 10, 4, chips);
        chip->setObjectName(QStringLiteral("chip") + QString::fromLatin1(c.raw));
        const FontCategory category = c.value;
        connect(chip, &QPushButton::clicked, this, [this, category] { m_fonts->setCategory(category); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    auto* chipScroll = new QScrollArea(this);
    // The chips have to be in place by now: this scroll area does not resize its content, so the
    // row is given its size hint here, and the fixed height below is taken from the same hint.
    chipScroll->setWidget(chips);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setFixedHeight(chips->sizeHint().height());
    Kit::styleBorderlessBackground(chipScroll, ZODColor::bgPanel());
    column->addWidget(chipScroll);
    column->addWidget(Kit::divider(this));

    auto* list = new QWidget;
    // The accent at 10 % over the row colour, made opaque.
    const QColor a = ZODColor::accent(), b = ZODColor::bgPanel();
    // Mixes each channel by itself: an accent value of 1.0 over a panel value of 0.2 gives 0.1 +
    // 0.18 = 0.28.
    const QColor highlight = QColor::fromRgbF(0.1f * a.redF() + 0.9f * b.redF(), 0.1f * a.greenF() + 0.9f * b.greenF(),
                                              0.1f * a.blueF() + 0.9f * b.blueF());
    const QString fontRow = QStringLiteral("QWidget#fontRow");
    Kit::setSheet(
        list,
        Kit::lookSheet({fontRow}, {.normal = {.fill = Kit::SheetColour::hex(ZODColor::bgPanel()), .radius = 4}})
            + Kit::lookSheet({fontRow + QStringLiteral("[chosen=\"true\"]")},
                             {.normal = {.fill = Kit::SheetColour::hex(highlight)}})
            + Kit::lookSheet({QStringLiteral("QPushButton#favoriteStar")},
                             {.normal = {.fill = Kit::SheetColour::transparent(),
                                         .edge = Kit::SheetEdge::nothing(),
                                         .padding = {0, 2}}}));
    m_rows = Kit::column(list, {4, 4, 4, 4}, 4);
    m_rows->addStretch(1);
    column->addWidget(Kit::scrollArea(list, this), 1);

    m_sync->observe(m_fonts, &FontBrowserStore::changed);
    sync();
}

ORYNFontBrowserPanel::~ORYNFontBrowserPanel() = default;

// Builds a key from the selected font, the preview text and size, and each listed font's name and
// favourite mark, for example "Mono|Hi|24|Mono*|Serif ". An unchanged key returns early and leaves
// a batch run in progress alone; any difference starts the list again from the top.
void ORYNFontBrowserPanel::rebuildRows()
{
    const QList<FontEntry> shown = m_fonts->filtered();
    QString key =
        m_fonts->selectedFont() + u'|' + m_fonts->previewText() + u'|' + QString::number(m_fonts->previewSize());
    for (const FontEntry& e : shown)
        key += u'|' + e.name + (e.isFavorite ? u'*' : u' ');
    if (key == m_shownKey)
        return;
    m_shownKey = key;
    Kit::clear(m_rows, 1);
    // The snapshot, the counter and the timer are reset together before the first batch. Later
    // batches index into m_shown, so they must not continue with a position that belongs to the
    // previous list.
    m_shown = shown;
    m_built = 0;
    m_more->stop();
    buildMoreRows(kRowsPerTurn);
}

// Adds up to count rows after those already built. With 95 fonts and a count of 40, successive
// calls end at 40, 80 and 95, and the last one leaves the timer stopped.
void ORYNFontBrowserPanel::buildMoreRows(int count)
{
    const qsizetype end = std::min(m_shown.size(), m_built + count);
    for (; m_built < end; ++m_built) {
        const FontEntry& e = m_shown[m_built];
        // The closures keep their own copy of the name, because m_shown is replaced by the next
        // rebuild.
        const QString name = e.name;
        const bool selected = name == m_fonts->selectedFont();
        // The store is updated before the caller's callback runs, so the callback already finds
        // the new selection there. The callback is optional.
        auto* row = new FontRowWidget([this, name] {
            m_fonts->setSelectedFont(name);
            if (m_onSelectFont)
                m_onSelectFont(name);
        });
        row->setObjectName(QStringLiteral("fontRow"));
        row->setProperty("family", name);
        // Set before the row joins the list, so the [chosen="true"] rule applies when the row is
        // first styled. A new selection changes the key and makes new rows, so the property is
        // never changed on an existing one.
        row->setProperty("chosen", selected);
        QHBoxLayout* line = Kit::row(row, {8, 4, 8, 4}, 8);
        // The row and star looks come from the list's one style sheet: a sheet per row
        // is parsed and polished row by row, which held the window on opening.
        auto* star = new QPushButton(row);
        star->setObjectName(QStringLiteral("favoriteStar"));
        star->setCursor(Qt::PointingHandCursor);
        star->setFlat(true);
        star->setIcon(OrynSymbols::pixmap(e.isFavorite ? QStringLiteral("star.fill") : QStringLiteral("star"), 11,
                                          e.isFavorite ? Kit::systemOrange().lighter(120)
                                                       : ZODColor::withOpacity(ZODColor::textSecondary(), 0.3),
                                          2.0));
        star->setIconSize(QSize(13, 13));
        connect(star, &QPushButton::clicked, this, [this, name] { m_fonts->toggleFavorite(name); });
        line->addWidget(star);
        auto* texts = new QWidget(row);
        QVBoxLayout* stack = Kit::column(texts, {}, 4);
        QFont face(name);
        // Sizes in this panel are the kit's points, one device-independent pixel each.
        face.setPixelSize(std::max(1, int(std::lround(m_fonts->previewSize() * 0.55))));
        // With the preview text empty, the font's display name serves as the sample.
        QLabel* sampleLabel = Kit::label(m_fonts->previewText().isEmpty() ? e.displayName : m_fonts->previewText(),
                                         face, ZODColor::textPrimary(), texts);
        sampleLabel->setObjectName(QStringLiteral("fontSample"));
        stack->addWidget(sampleLabel);
        stack->addWidget(
            Kit::label(e.displayName, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, texts));
        line->addWidget(texts, 1);
        if (selected) {
            auto* check = new QLabel(row);
            check->setPixmap(OrynSymbols::pixmap(QStringLiteral("checkmark"), 10, ZODColor::accent(), 2.0));
            line->addWidget(check);
        }
        // m_built is also the row's place in the layout, so each batch continues after the
        // previous one and ahead of the closing stretch.
        m_rows->insertWidget(int(m_built), row);
        row->show();
    }
    if (m_built < m_shown.size())
        m_more->start();
}

// Brings the whole list up to date before returning. sync() may leave the timer running with rows
// outstanding, so it is stopped and the remainder is built in one call; passing the full list size
// as the count is always enough, since buildMoreRows() stops at the end of the list.
void ORYNFontBrowserPanel::syncNow()
{
    m_sync->flush();
    sync();
    m_more->stop();
    if (m_built < m_shown.size()) {
        buildMoreRows(int(m_shown.size()));
        // Rows added after the panel was shown get their places once the layouts run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

// Rows come last because they are the costly part and may return early, while chips and size
// controls are refreshed on each call.
void ORYNFontBrowserPanel::sync()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool on = EnumTraits<FontCategory>::cases[size_t(i)].value == m_fonts->category();
        // The chip of the current category gets black text on the accent colour.
        Kit::setChipLook(m_chips[i], on ? QColor(Qt::black) : ZODColor::textSecondary(),
                         on ? ZODColor::accent() : ZODColor::bgLift());
    }
    for (const auto& s : m_syncs)
        s();
    rebuildRows();
}

} // namespace oryn
