/*
 * Builds the media generation panel and keeps its widgets in step with the model. The constructor
 * assembles header, tab bar, pages and alert host once, then pushes the first state into them.
 * From then on control runs in a loop: a click changes the model, the model's changed signal
 * queues a sync, and syncNow reads model and client back into the widgets. Handlers therefore
 * leave the widgets alone and write only to the model. The tab buttons, the pages and the tab
 * enum's cases share one order, which syncNow relies on when it pairs them by index.
 */
#include "Views/Panels/AI/MediaGeneration/ORYNMediaGenerationPanel.h"

#include "AI/Director/MediaGenerationClient.h"
#include "AI/Director/MediaGenerationPanelModel.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/Presentation.h"
#include "Views/Components/SyncCoalescer.h"

#include <QGridLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;

namespace {

// Alert messages come from the service's side; a runaway one is cut.
constexpr qsizetype kMaxAlertCharacters = 600;

// The limit counts characters kept before the ellipsis, so with 600 a text of 600 passes unchanged
// and one of 601 comes back as 600 characters plus the ellipsis.
QString cut(const QString& text, qsizetype limit)
{
    return text.size() <= limit ? text : text.left(limit) + u'…';
}

// A radius of 3 on a 6 by 6 label is half its side, which turns the square into a circle. syncNow
// recolours the health dot with the same radius to keep that shape.
QWidget* dot(const QColor& color, QWidget* parent)
{
    auto* d = new QLabel(parent);
    d->setFixedSize(6, 6);
    Kit::styleRoundedBackground(d, color, 3);
    return d;
}

} // namespace

// The model is created in the initializer list because the builders, the alert binding and the
// first sync all use it. The client is held by reference further down, so it has to outlive the
// panel.
ORYNMediaGenerationPanel::ORYNMediaGenerationPanel(MediaGenerationClient& client, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_model(std::make_unique<MediaGenerationPanelModel>(client, scheduler))
{
    setObjectName(u"mediaGenerationPanel"_s);
    setMinimumSize(340, 480);
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet(11));
    QVBoxLayout* column = Kit::column(this);
    column->addWidget(buildHeader());
    column->addWidget(Kit::divider(ZODColor::border(), this));
    column->addWidget(buildTabBar());
    column->addWidget(Kit::divider(ZODColor::border(), this));

    auto* content = new QWidget;
    content->setObjectName(u"tabContent"_s);
    QVBoxLayout* pages = Kit::column(content);
    // The order must follow the cases of MediaGenTab, since syncNow shows m_pages[i] for the case
    // at index i. A page put elsewhere in this list would open under another tab's button.
    m_pages = {buildMusic(), buildVoiceover(), buildSfx(), buildLibrary()};
    for (QWidget* page : std::as_const(m_pages)) {
        page->setParent(content);
        pages->addWidget(page);
    }
    // The stretch takes up spare height below the visible page, so a short page stays at the top
    // of the scroll area.
    pages->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(content, this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(scroll, 1);

    // The alert has no flag of its own: it counts as shown while the model holds a generation
    // error, and writing false to the binding clears that error. The host must exist before the
    // first syncNow, which calls it.
    m_alert = new SheetHost(this,
                            Binding<bool>{[this] { return m_model->generationError.has_value(); },
                                          [this](const bool& shown) {
                                              if (!shown)
                                                  m_model->dismissError();
                                          }},
                            [this](QWidget* host) { return buildAlert(host); });

    // Changes go through requestSync and are handled later in one go, but the first sync runs
    // directly so that the panel has its real content before it is shown. It must come after all
    // builders because it dereferences the widgets they create.
    connect(m_model.get(), &MediaGenerationPanelModel::changed, this, &ORYNMediaGenerationPanel::requestSync);
    syncNow();
}

// Defined here because the header only forward-declares the model, and unique_ptr needs the
// complete type to delete it.
ORYNMediaGenerationPanel::~ORYNMediaGenerationPanel() = default;

void ORYNMediaGenerationPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them limits the health check to shows made by the application itself.
    if (!event->spontaneous())
        m_model->checkHealth();
}

QWidget* ORYNMediaGenerationPanel::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(u"header"_s);
    QHBoxLayout* row = Kit::row(header, QMargins(16, 12, 16, 12), 10);
    row->addWidget(new SymbolView(u"waveform.badge.plus"_s, 20, ZODColor::orange(), header));
    auto* titles = new QWidget(header);
    QVBoxLayout* t = Kit::column(titles, {}, 4);
    t->addWidget(
        Kit::label(u"Media Generation"_s, 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, titles));
    auto* health = new QWidget(titles);
    QHBoxLayout* h = Kit::row(health, {}, 8);
    // Red and an empty text are only starting values; the constructor's closing syncNow replaces
    // both with the client's state.
    m_healthDot = dot(ZODColor::red(), health);
    h->addWidget(m_healthDot, 0, Qt::AlignVCenter);
    m_healthText = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecond(), false, health);
    m_healthText->setObjectName(u"serviceHealth"_s);
    h->addWidget(m_healthText);
    h->addStretch(1);
    t->addWidget(health);
    row->addWidget(titles);
    row->addStretch(1);
    QProgressBar* spinner = Kit::progressLine(24, header);
    // Equal minimum and maximum put a QProgressBar into its busy mode, which shows activity
    // without a percentage. syncNow shows it only while the client is generating.
    spinner->setRange(0, 0);
    spinner->setObjectName(u"busySpinner"_s);
    m_spinner = spinner;
    row->addWidget(m_spinner);
    return header;
}

// Creates one button per MediaGenTab case, in case order, so m_tabs[i] belongs to the case at
// index i. A click only stores the tab in the model; highlighting and page switching happen in
// syncNow.
QWidget* ORYNMediaGenerationPanel::buildTabBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(u"tabBar"_s);
    QHBoxLayout* row = Kit::row(bar);
    for (const auto& c : EnumTraits<MediaGenTab>::cases) {
        const MediaGenTab tab = c.value;
        auto* button = new QPushButton(bar);
        button->setObjectName(u"tab_"_s + rawValue(tab));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        QVBoxLayout* label = Kit::column(button, QMargins(0, 8, 0, 8), 4);
        auto* icon = new SymbolView(MediaGenerationPanelModel::tabSymbol(tab), 12, ZODColor::textSecond(), button);
        // syncNow finds the icon and the label by the object names "icon" and "text" to recolour
        // them. If either is renamed here alone, the lookup returns null and that part silently
        // keeps its old colour.
        icon->setObjectName(u"icon"_s);
        label->addWidget(icon, 0, Qt::AlignHCenter);
        QLabel* text = Kit::label(rawValue(tab), 10, ORYNFontWeight::regular, ZODColor::textSecond(), false, button);
        text->setObjectName(u"text"_s);
        label->addWidget(text, 0, Qt::AlignHCenter);
        // The icon and label lie on top of the button and would otherwise receive the mouse events
        // themselves. This has to run after both are added, as findChildren sees only existing
        // children.
        for (QWidget* child : button->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        // QPushButton derives its size hint from its own text and icon, which are empty here, and
        // ignores a layout placed inside it. Without this minimum the content could be squeezed.
        button->setMinimumHeight(label->sizeHint().height());
        connect(button, &QPushButton::clicked, this,
                [this, tab] { m_model->set(&MediaGenerationPanelModel::activeTab, tab); });
        row->addWidget(button, 1);
        m_tabs.append(button);
    }
    return bar;
}

// Lays the items out as chips, four to a row, and records them in the grid for syncChips. Chips
// are appended while items are replaced, so each grid may be filled only once or the two lists
// stop matching by index.
QWidget* ORYNMediaGenerationPanel::flowLayout(const QStringList& items, ChipGrid& grid,
                                              std::function<void(const QString&)> onSelect, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QGridLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(8);
    QFont font = this->font();
    font.setPointSizeF(10);
    grid.items = items;
    for (int i = 0; i < items.size(); ++i) {
        const QString item = items[i];
        QPushButton* chip = Kit::chipButton(MediaGenerationPanelModel::chipLabel(item), font, 8, 4, box);
        chip->setObjectName(u"chip_"_s + item);
        // An explicit minimum overrides the button's own size hint, so a long label cannot force
        // its column, and with it the panel, to grow wider.
        chip->setMinimumWidth(10);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The callback and the item are captured by value because the click arrives long after
        // this function has returned.
        connect(chip, &QPushButton::clicked, this, [onSelect, item] { onSelect(item); });
        // Index 5 gives row 1, column 1: the second chip of the second row.
        layout->addWidget(chip, i / 4, i % 4);
        grid.chips.append(chip);
    }
    for (int c = 0; c < 4; ++c)
        layout->setColumnStretch(c, 1);
    return box;
}

// Marks the chip whose item equals the selection; if no item matches, no chip is marked. Moving
// the selection from one chip to another restyles just those two.
void ORYNMediaGenerationPanel::syncChips(ChipGrid& grid, const QString& selected)
{
    for (int i = 0; i < grid.chips.size(); ++i) {
        const bool on = grid.items[i] == selected;
        QPushButton* chip = grid.chips[i];
        // A chip that was never styled has no such property, and reading it as a bool would give
        // false. Without the isValid test, unselected chips would be skipped on the first pass and
        // never get their look.
        if (chip->property("orynSelected").isValid() && chip->property("orynSelected").toBool() == on)
            continue;
        chip->setProperty("orynSelected", on);
        Kit::setChipLook(chip, on ? Kit::systemOrange() : ZODColor::textSecond(),
                         on ? ZODColor::withOpacity(ZODColor::orange(), 0.2) : ZODColor::bgPanel());
    }
}

// Fills in the area's box and row layout, which syncJobs uses without a null check, so it must run
// for an area before that area is synced.
QWidget* ORYNMediaGenerationPanel::jobsList(JobsArea& area, QWidget* parent)
{
    area.box = new QWidget(parent);
    area.box->setObjectName(u"activeJobs"_s);
    area.rows = Kit::column(area.box, {}, 16);
    return area.box;
}

void ORYNMediaGenerationPanel::syncJobs(JobsArea& area)
{
    const QList<MediaJobRow> rows = m_model->jobRows();
    // The rows are torn down and rebuilt only when update() returns true. Each area keeps its own
    // shown value, so a tab that was in the background compares against what it last displayed
    // itself.
    if (!area.shown.update(rows))
        return;
    Kit::clear(area.rows);
    area.box->setVisible(!rows.isEmpty());
    if (rows.isEmpty())
        return;
    area.rows->addWidget(
        Kit::label(u"Active Jobs"_s, 11, ORYNFontWeight::medium, ZODColor::textSecond(), false, area.box));
    // The model may hand out fewer rows than there are jobs. With 5 rows out of 12 jobs the note
    // appears; with 5 out of 5 it does not.
    if (m_model->jobCount() > rows.size()) {
        area.rows->addWidget(Kit::label(u"Showing the latest %1 of %2."_s.arg(
                                            QString::number(rows.size()), CountText::of(m_model->jobCount(), u"job")),
                                        10, ORYNFontWeight::regular, ZODColor::textSecond(), false, area.box));
    }
    for (const MediaJobRow& job : rows) {
        auto* row = new QWidget(area.box);
        row->setObjectName(u"jobRow"_s);
        row->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(row, ZODColor::bgPanel(), 8);
        QHBoxLayout* line = Kit::row(row, QMargins(8, 8, 8, 8), 8);
        auto* texts = new QWidget(row);
        QVBoxLayout* t = Kit::column(texts, {}, 4);
        QLabel* title = Kit::label(job.title, 11, ORYNFontWeight::regular, ZODColor::textPrimary(), false, texts);
        title->setObjectName(u"jobTitle"_s);
        t->addWidget(title);
        const QColor subtitleColor = job.phase == MediaJobRow::Phase::failed ? ZODColor::red() : ZODColor::textSecond();
        QLabel* subtitle = Kit::label(job.subtitle, 10, ORYNFontWeight::regular, subtitleColor, false, texts);
        subtitle->setObjectName(u"jobStatus"_s);
        subtitle->setWordWrap(true);
        t->addWidget(subtitle);
        line->addWidget(texts, 1);
        switch (job.phase) {
        case MediaJobRow::Phase::finished: {
            auto* mark = new SymbolView(u"checkmark.circle.fill"_s, 14, ZODColor::green(), row);
            mark->setObjectName(u"jobDone"_s);
            line->addWidget(mark);
            break;
        }
        case MediaJobRow::Phase::failed: {
            auto* mark = new SymbolView(u"exclamationmark.triangle.fill"_s, 14, ZODColor::red(), row);
            mark->setObjectName(u"jobFailed"_s);
            line->addWidget(mark);
            break;
        }
        case MediaJobRow::Phase::running: {
            QProgressBar* bar = Kit::progressLine(60, row);
            bar->setObjectName(u"jobProgress"_s);
            // The percentage is passed on as it is, so 40 fills two fifths of the bar.
            // QProgressBar ignores values outside its range.
            bar->setRange(0, 100);
            bar->setValue(job.progressPercent);
            Kit::styleProgressBar(bar, ZODColor::bgDeep(), ZODColor::orange());
            line->addWidget(bar, 0, Qt::AlignVCenter);
            break;
        }
        }
        area.rows->addWidget(row);
    }
}

// Builds the alert's card for the sheet host, with the error text as it stands at that moment.
// syncNow updates the message later by its object name, "alertMessage".
QWidget* ORYNMediaGenerationPanel::buildAlert(QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(u"generationFailedAlert"_s);
    card->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnLook(
        card, {.normal = {.fill = ZODColor::bgPanel(), .edge = Kit::SheetEdge(1, ZODColor::border()), .radius = 10}});
    card->setFixedWidth(280);
    QVBoxLayout* c = Kit::column(card, QMargins(18, 16, 18, 14), 10);
    c->addWidget(Kit::label(u"Generation Failed"_s, 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, card),
                 0, Qt::AlignHCenter);
    QLabel* message = Kit::label(cut(m_model->generationError.value_or(QString()), kMaxAlertCharacters), 11,
                                 ORYNFontWeight::regular, ZODColor::red(), false, card);
    message->setObjectName(u"alertMessage"_s);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignHCenter);
    c->addWidget(message);
    QPushButton* ok = Kit::prominentButton(u"OK"_s, card);
    ok->setObjectName(u"alertOK"_s);
    // OK clears the error in the model instead of closing the card, because the host's binding
    // takes its shown state from that error.
    connect(ok, &QPushButton::clicked, this, [this] { m_model->dismissError(); });
    c->addWidget(ok);
    // The height of the wrapped message depends on the width, so the card is sized last, after its
    // width is fixed and its content is in place.
    card->adjustSize();
    return card;
}

// Merges a burst of changes into one refresh: three signals in a row queue a single syncNow, which
// then reads the final state. Using the panel as context drops the queued call if the panel is
// destroyed first.
void ORYNMediaGenerationPanel::requestSync()
{
    if (m_syncQueued)
        return;
    m_syncQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the sync, so a change signalled while syncNow runs queues another
            // pass instead of being lost.
            m_syncQueued = false;
            syncNow();
        },
        Qt::QueuedConnection);
}

void ORYNMediaGenerationPanel::syncNow()
{
    const MediaGenerationPanelModel& m = *m_model;
    const MediaGenerationClient& client = m.client();

    const bool healthy = client.serviceHealthy();
    Kit::styleRoundedBackground(m_healthDot, healthy ? ZODColor::green() : ZODColor::red(), 3);
    m_healthText->setText(m.healthText());
    m_spinner->setVisible(client.isGenerating());

    for (int i = 0; i < m_tabs.size(); ++i) {
        // Buttons, enum cases and pages are read with the same index, so all three need the same
        // length and order.
        const bool on = EnumTraits<MediaGenTab>::cases[size_t(i)].value == m.activeTab;
        QPushButton* tab = m_tabs[i];
        const QColor color = on ? Kit::systemOrange() : ZODColor::textSecond();
        Kit::styleLook(
            tab,
            {.normal = {.fill = on ? ZODColor::withOpacity(ZODColor::orange(), 0.1) : QColor(Qt::transparent),
                        .edge = Kit::SheetEdge::nothing()}});
        if (auto* text = tab->findChild<QLabel*>(u"text"_s))
            Kit::setTextColour(text, color);
        if (auto* icon = tab->findChild<SymbolView*>(u"icon"_s))
            icon->setColor(color);
        m_pages[i]->setVisible(on);
    }

    syncChips(m_moods, m.musicMood);
    syncChips(m_genres, m.musicGenre);
    m_musicDurationLabel->setText(m.musicDurationText());
    m_bpmLabel->setText(m.bpmText());
    m_energyLabel->setText(m.energyText());
    m_generateMusic->setEnabled(m.canGenerate());

    m_speedLabel->setText(m.speedText());
    m_preview->setEnabled(m.canSpeak());
    m_synthesize->setEnabled(m.canSpeak());

    m_sfxDurationLabel->setText(m.sfxDurationText());
    m_intensityLabel->setText(m.intensityText());
    m_generateSfx->setEnabled(m.canGenerate());

    // Job rows are refreshed for the active tab alone. Another tab's list catches up when that tab
    // is selected and the next sync reaches its area.
    syncLibrary();
    switch (m.activeTab) {
    case MediaGenTab::music: syncJobs(m_musicJobs); break;
    case MediaGenTab::voiceover: syncJobs(m_voiceJobs); break;
    case MediaGenTab::sfx: syncJobs(m_sfxJobs); break;
    case MediaGenTab::library: break;
    }
    m_alert->sync();
    // A sheet that is already open was built with an earlier error, so its text is set again here
    // in case a newer error has replaced it. The same cut applies as when the card is built.
    if (m_alert->sheet()) {
        if (auto* message = m_alert->sheet()->findChild<QLabel*>(u"alertMessage"_s))
            message->setText(cut(m.generationError.value_or(QString()), kMaxAlertCharacters));
    }
}

} // namespace oryn
