/*
 * Stacks three forms under a tab bar in one scroll area and redraws their result lists from a
 * shared store. A generate call packs the current form values into a request for the store.
 * Changes there reach sync() through the coalescer, and sync() sets the tabs, buttons, result
 * lists and titles anew. Result rows call back into the editor or the store and do not take
 * themselves out of the list; the next sync does that. The form builders must have filled
 * m_generate, m_results and m_resultsArea before the first sync(), which uses them unchecked.
 */
#include "Views/Editor/Browser/Generative/ORYNGenerativeStudioPanel.h"

#include "AI/Studio/GenerativeAudioPreview.h"
#include "AI/Studio/GenerativeStudioStore.h"
#include "Core/Style/ORYNType.h"
#include "Platform/Foundation/Uuid.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Browser/Generative/AudioResultRow.h"
#include "Views/Editor/Browser/Generative/BRollResultRow.h"
#include "Views/Editor/Browser/Generative/GenerativeSkeletonRow.h"
#include "Views/Editor/Browser/Generative/GenerativeStudioLook.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace oryn {

using namespace GenerativeStudioLook;

namespace {

// The enum's value doubles as an index: broll 0, audio 1, titles 2. m_tabButtons and m_forms have
// three entries, but m_generate, m_results and m_resultsArea have two, so the titles tab must be
// turned away before it indexes those.
int indexOf(ORYNGenerativeStudioPanel::StudioTab tab)
{
    return int(tab);
}

} // namespace

// The store and the scheduler are held by reference and must outlive the panel. The preview sits
// in a QPointer, which turns null if the preview is destroyed first.
ORYNGenerativeStudioPanel::ORYNGenerativeStudioPanel(GenerativeStudioStore& store, GenerativeAudioPreview* preview,
                                                     Scheduler& scheduler, GenerativeStudioCallbacks callbacks,
                                                     QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_preview(preview)
    , m_scheduler(scheduler)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("generativeStudio"));
    setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnLook(this, {.normal = {.fill = PanelKit::SheetColour::hex(grey(0.07))}});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTabBar());
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleBackground(line, grey(0.14));
    column->addWidget(line);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("generativeStudioScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content has to follow the viewport's width, because the horizontal scroll bar is
    // switched off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("generativeStudioContent"));
    content->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnBackground(content, grey(0.07));
    auto* forms = new QVBoxLayout(content);
    forms->setContentsMargins(0, 0, 0, 0);
    forms->setSpacing(0);
    // The order must match StudioTab, since syncTabs() shows form i for tab i. The braces also run
    // the three builders from left to right.
    m_forms = {buildBRollForm(), buildAudioForm(), buildTitlesForm()};
    for (QWidget* form : m_forms) {
        form->setParent(content);
        forms->addWidget(form);
    }
    // The stretch takes the spare height, so a short form stays at the top instead of spreading
    // out. Hidden forms take no room in the layout.
    forms->addStretch(1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // The small turning arc of a busy Generate button.
    m_spin = new QTimer(this);
    // Twelve steps of 30 degrees make a full turn, so at 80 ms each the arc goes round in just
    // under a second. The timer is not started here; syncResults() does that and therefore needs
    // it to exist before the first sync().
    m_spin->setInterval(80);
    // Both icons are repainted on a tick. The form that is not busy gets its plain symbol again,
    // without the arc.
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_spinAngle = (m_spinAngle + 30) % 360;
        paintGenerateIcon(StudioTab::broll);
        paintGenerateIcon(StudioTab::audio);
    });
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&m_store, &GenerativeStudioStore::changed);
    // The first pass runs directly, so the controls are filled without waiting for a change in the
    // store.
    sync();
}

ORYNGenerativeStudioPanel::~ORYNGenerativeStudioPanel() = default;

const QStringList& ORYNGenerativeStudioPanel::sceneStyles()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The entry "Cinematic outdoor" is also the initial value of m_brollStyle, and
    // the two spellings should stay alike.
    static const QStringList styles{"Cinematic outdoor", "Urban street",    "Nature aerial",         "Indoor minimal",
                                    "Crowd/event",       "Abstract motion", "Golden hour landscape", "Night city"};
    return styles;
}

const QStringList& ORYNGenerativeStudioPanel::genres()
{
    static const QStringList list{"Cinematic", "Lo-fi", "Electronic", "Acoustic", "Hip-hop", "Jazz", "Ambient", "Pop"};
    return list;
}

QString ORYNGenerativeStudioPanel::audioPrompt(const QString& genre, MoodTag mood)
{
    const QString moodText = rawValue(mood);
    // Lowercased without the locale, so the comparison reads the same everywhere.
    if (genre.toLower() == moodText.toLower())
        return genre;
    return genre + QStringLiteral(" \u00B7 ") + moodText;
}

QWidget* ORYNGenerativeStudioPanel::buildTabBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("generativeStudioTabs"));
    bar->setAttribute(Qt::WA_StyledBackground);
    PanelKit::styleOwnBackground(bar, grey(0.1));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Buttons are appended in the order of the enum's cases, which must agree with the numeric
    // values because tabButton() and syncTabs() look them up by index.
    for (StudioTab tab : allCases<StudioTab>()) {
        auto* button = new QPushButton(rawValue(tab), bar);
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QPushButton::clicked, this, [this, tab] { setTab(tab); });
        row->addWidget(button, 1);
        m_tabButtons.append(button);
    }
    return bar;
}

void ORYNGenerativeStudioPanel::syncTabs()
{
    for (int i = 0; i < m_tabButtons.size(); ++i) {
        const bool selected = i == indexOf(m_tab);
        auto* button = m_tabButtons[i];
        button->setFont(ORYNType::systemFont(11, selected ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
        using PanelKit::SheetColour;
        // Both states keep a bottom edge 2 wide, transparent when unselected, so the label does
        // not move when the selection changes.
        PanelKit::styleLook(
            button,
            {.normal = {.text = SheetColour::hex(grey(selected ? 0.9 : 0.45)),
                        .fill = SheetColour::transparent(),
                        .edge = PanelKit::SheetEdge::nothing(),
                        .bottomEdge = PanelKit::SheetEdge(
                            2, selected ? SheetColour::hex(studioPurple()) : SheetColour::transparent()),
                        .padding = {8, 0, 6, 0}}});
    }
    // Forms are hidden, not destroyed, so their controls keep what was entered while another tab
    // is shown.
    for (int i = 0; i < m_forms.size(); ++i)
        m_forms[i]->setVisible(i == indexOf(m_tab));
}

// Updates the tabs at once without the coalescer. Result lists are left alone, since sync() keeps
// both current whether or not their form is visible.
void ORYNGenerativeStudioPanel::setTab(StudioTab tab)
{
    m_tab = tab;
    syncTabs();
}

QAbstractButton* ORYNGenerativeStudioPanel::tabButton(StudioTab tab) const
{
    return m_tabButtons.value(indexOf(tab));
}

// Each call makes a new id, so two calls with unchanged controls give two distinct requests. The
// chosen style serves as the whole prompt.
GenerativeBRollRequest ORYNGenerativeStudioPanel::brollRequest() const
{
    GenerativeBRollRequest request;
    request.id = newUuidString();
    request.prompt = m_brollStyle;
    request.durationSeconds = m_brollDuration;
    request.aspectRatio = m_brollAspect;
    return request;
}

// The mood is sent twice: inside the prompt text and as a field of its own.
AudioGenerationRequest ORYNGenerativeStudioPanel::audioRequest() const
{
    AudioGenerationRequest request;
    request.id = newUuidString();
    request.type = m_audioType;
    request.prompt = audioPrompt(m_audioGenre, m_audioMood);
    request.mood = m_audioMood;
    request.durationSeconds = m_audioDuration;
    return request;
}

// The busy test is needed besides the disabled button, because this is a public method and the
// button changes state only at the next sync.
void ORYNGenerativeStudioPanel::generateBRoll()
{
    if (!m_store.isGeneratingBRoll())
        m_store.requestBRoll(brollRequest());
}

// The guard looks at audio alone, so audio can be ordered while B-roll is still being generated.
void ORYNGenerativeStudioPanel::generateAudio()
{
    if (!m_store.isGeneratingAudio())
        m_store.requestAudio(audioRequest());
}

void ORYNGenerativeStudioPanel::clearBRoll()
{
    m_store.setBRollRequests({});
}

void ORYNGenerativeStudioPanel::clearAudio()
{
    m_store.setAudioRequests({});
}

// An empty title is ignored, but one made of spaces counts as text. The form keeps its values
// after the title is handed over.
void ORYNGenerativeStudioPanel::applyTitle()
{
    if (m_titleText.isEmpty())
        return;
    if (m_callbacks.onApplyTitle)
        m_callbacks.onApplyTitle(m_titleText, m_titleTemplate, m_titleColor);
}

void ORYNGenerativeStudioPanel::flush()
{
    sync();
}

void ORYNGenerativeStudioPanel::sync()
{
    syncTabs();
    syncResults(StudioTab::broll);
    syncResults(StudioTab::audio);
    syncTitles();
}

// Titles have no Generate button, so the answer there is null; the test also keeps index 2 out of
// the two-slot array.
QPushButton* ORYNGenerativeStudioPanel::generateButton(StudioTab tab) const
{
    return tab == StudioTab::titles ? nullptr : m_generate[indexOf(tab)];
}

// Works by searching the area's direct children, which is why syncResults() gives its rows the
// area as parent. The pointers are good until the next sync, which deletes those rows.
QList<GenerativeSkeletonRow*> ORYNGenerativeStudioPanel::loadingRows(StudioTab tab) const
{
    if (tab == StudioTab::titles)
        return {};
    return m_resultsArea[indexOf(tab)]->findChildren<GenerativeSkeletonRow*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<GenerativeResultRow*> ORYNGenerativeStudioPanel::resultRows(StudioTab tab) const
{
    if (tab == StudioTab::titles)
        return {};
    return m_resultsArea[indexOf(tab)]->findChildren<GenerativeResultRow*>(QString(), Qt::FindDirectChildrenOnly);
}

// Finds the header by the object name that syncResults() gives it, so the two strings must change
// together.
bool ORYNGenerativeStudioPanel::hasResultsHeader(StudioTab tab) const
{
    if (tab == StudioTab::titles)
        return false;
    return m_resultsArea[indexOf(tab)]->findChild<QWidget*>(QStringLiteral("resultsHeader"), Qt::FindDirectChildrenOnly)
        != nullptr;
}

// Takes the B-roll or audio tab; whatever is not B-roll is treated as audio.
void ORYNGenerativeStudioPanel::paintGenerateIcon(StudioTab tab)
{
    const bool broll = tab == StudioTab::broll;
    const bool busy = broll ? m_store.isGeneratingBRoll() : m_store.isGeneratingAudio();
    const QString symbol = broll ? QStringLiteral("sparkles") : QStringLiteral("music.note");
    const QColor ink = ZODColor::textPrimary();
    const qreal dpr = 2.0;
    // The busy icon is 26 by 11, drawn as 52 by 22 pixels at the ratio of 2; the idle one is 11 by
    // 11, or 22 by 22 pixels.
    const int width = busy ? 26 : 11;
    QPixmap icon(int(width * dpr), int(11 * dpr));
    icon.setDevicePixelRatio(dpr);
    // A new pixmap has undefined content, so it must be cleared before painting.
    icon.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is put into an icon.
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        if (busy) {
            // The indeterminate indicator at 0.6 of its size, before the symbol.
            QPen pen(ink, 1.2);
            pen.setCapStyle(Qt::RoundCap);
            p.setPen(pen);
            // Qt counts arc angles in sixteenths of a degree, counter-clockwise. The negative
            // start therefore turns the arc clockwise, and a span of 270 degrees leaves a quarter
            // open. At an angle of 30 the start is -480.
            p.drawArc(QRectF(1.5, 2, 7, 7), -m_spinAngle * 16, 270 * 16);
        }
        p.drawPixmap(QPointF(busy ? 15 : 0, 0), OrynSymbols::pixmap(symbol, 11 / 1.2, ink, dpr));
    }
    m_generate[indexOf(tab)]->setIcon(QIcon(icon));
    // The icon size must follow the width, which differs between the busy and the idle picture.
    m_generate[indexOf(tab)]->setIconSize(QSize(width, 11));
}

void ORYNGenerativeStudioPanel::syncResults(StudioTab tab)
{
    const int i = indexOf(tab);
    const bool broll = tab == StudioTab::broll;
    const bool busy = broll ? m_store.isGeneratingBRoll() : m_store.isGeneratingAudio();
    const QString title = broll ? QStringLiteral("Generate B-Roll") : QStringLiteral("Generate Audio");
    m_generate[i]->setText(busy ? QStringLiteral("Generating\u2026") : title);
    m_generate[i]->setEnabled(!busy);
    paintGenerateIcon(tab);
    // One timer serves both buttons, so it runs while either kind is busy. Testing isActive()
    // keeps repeated syncs from restarting the interval and stalling the arc.
    const bool anyBusy = m_store.isGeneratingBRoll() || m_store.isGeneratingAudio();
    if (anyBusy && !m_spin->isActive())
        m_spin->start();
    else if (!anyBusy)
        m_spin->stop();

    // The list is rebuilt from the store; a row's preview state lives outside it.
    QWidget* area = m_resultsArea[i];
    // Children are deleted at once, so the searches in resultRows() and loadingRows() never find
    // stale rows. A sync must therefore not run from within an event of one of these children.
    // Deleting a widget also takes it out of its layout.
    for (QWidget* child : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
    QVBoxLayout* list = m_results[i];
    const qsizetype count = broll ? m_store.brollRequests().size() : m_store.audioRequests().size();
    // Two skeleton rows stand in while the first request runs. Once the store lists anything, the
    // real rows are shown instead, and an idle empty area is hidden altogether.
    if (count == 0) {
        if (busy)
            for (int n = 0; n < 2; ++n)
                list->addWidget(new GenerativeSkeletonRow(area));
        area->setVisible(busy);
        return;
    }
    area->setVisible(true);
    auto* header = new QWidget(area);
    header->setObjectName(QStringLiteral("resultsHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(broll ? QStringLiteral("GENERATED CLIPS") : QStringLiteral("GENERATED AUDIO"), header);
    styleLabel(caption, 9, grey(0.38), true);
    QFont captionFont = caption->font();
    captionFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    caption->setFont(captionFont);
    headerRow->addWidget(caption);
    headerRow->addStretch(1);
    auto* clear = new QPushButton(QStringLiteral("Clear"), header);
    makePlain(clear);
    clear->setFont(ORYNType::systemFont(9));
    PanelKit::styleFlatTextButton(clear, grey(0.4));
    connect(clear, &QPushButton::clicked, this, [this, broll] { broll ? clearBRoll() : clearAudio(); });
    headerRow->addWidget(clear);
    list->addWidget(header);

    if (broll) {
        // The row's callbacks capture copies of the result and its id, so they do not depend on
        // the store's list staying unchanged.
        for (const GenerativeBRollResult& result : m_store.brollRequests()) {
            const QString id = result.id;
            list->addWidget(new BRollResultRow(
                result, m_scheduler,
                [this, result] {
                    if (m_callbacks.onInsertBRoll)
                        m_callbacks.onInsertBRoll(result);
                },
                [this, id] { m_store.removeBRoll(id); }, area));
        }
        return;
    }
    for (const AudioGenerationResult& result : m_store.audioRequests()) {
        const QString id = result.id;
        list->addWidget(new AudioResultRow(
            result, m_preview,
            [this, result] {
                if (m_callbacks.onInsertAudio)
                    m_callbacks.onInsertAudio(result);
            },
            [this, id] {
                // Playback of this row stops before its removal, as the row that controls it is
                // about to go. Another row's sound plays on, and a missing preview is skipped.
                if (m_preview && m_preview->playingRowID() == id)
                    m_preview->stop();
                m_store.removeAudio(id);
            },
            area));
    }
}

} // namespace oryn
