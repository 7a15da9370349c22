/*
 * Shows a transcript as cards of clickable word chips, lets the user search and strike words, and
 * hands the struck words to callbacks. The state lives in a TranscriptStore: controls write to it,
 * and its changed signal leads through the coalescer to sync(). There the page is chosen, the
 * refreshers that the build methods put in m_syncs are run, and rebuildCards() remakes the chips
 * if needed. The panel does not edit the timeline itself; seeking, marking and cutting are left to
 * the functions passed to the constructor.
 */
#include "Views/Panels/Captions/Transcript/ORYNTranscriptPanel.h"

#include "Core/Models/Project/Project.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelProgressLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// Chip colours: the word under the playhead, then search matches, then fillers.
std::pair<QColor, QColor> chipColors(const TranscriptDisplayWord& w, bool current, bool matched)
{
    // The word under the playhead keeps light text: black on the dark purple would not read.
    const QColor text = current ? ZODColor::textPrimary()
        : matched               ? QColor(Qt::black)
        : w.isFiller            ? ZODColor::orange()
                                : ZODColor::textPrimary();
    // The cases must be tested in the same order as for the text, or a chip could pair one state's
    // text with another's fill. A filler that matches the search, for example, is black on yellow,
    // because the match is tested first.
    const QColor fill = current ? ZODColor::withOpacity(ZODColor::aiPurple(), 0.33)
        : matched               ? QColor(255, 214, 10, 153)
        : w.isFiller            ? ZODColor::withOpacity(ZODColor::orange(), 0.15)
                                : QColor(Qt::transparent);
    return {text, fill};
}

QString promptText()
{
    return QStringLiteral("Tap Transcribe to generate a word-level\ntranscript using on-device speech recognition.");
}

QString plural(qsizetype n, const char* word)
{
    return CountText::of(n, QString::fromLatin1(word));
}

} // namespace

ORYNTranscriptPanel::ORYNTranscriptPanel(EditorStore& store, SeekToWord onSeekToWord, HandWords onMarkFillerWords,
                                         HandWords onCommitCuts, TranscriptStore::EngineFactory makeEngine,
                                         QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_transcript(nullptr)
    , m_onSeekToWord(std::move(onSeekToWord))
    , m_onMarkFillerWords(std::move(onMarkFillerWords))
    , m_onCommitCuts(std::move(onCommitCuts))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    // There may be no timeline yet. A store made here then starts at 30 frames per second, and
    // transcribe() passes the rate again at each run. A store made here is a child of the panel
    // and goes with it, while the shared one is only pointed to.
    const auto timeline = m_store.currentTimeline();
    // The window's transcript, unless the panel is given engines of its own.
    m_transcript = makeEngine
        ? new TranscriptStore(&m_store.analysis(), timeline ? timeline->frameRate : 30.0, std::move(makeEngine), this)
        : &TranscriptStore::of(m_store);
    setObjectName(QStringLiteral("ORYNTranscriptPanel"));
    Kit::fill(this, ZODColor::bgDeep());
    setStyleSheet(Kit::controlStyleSheet(9));
    QVBoxLayout* column = Kit::column(this);
    // The header comes first because it makes the button that the counts bar's refresher switches
    // on and off.
    QPushButton* run = buildHeader(column);
    buildStatsBar(column, run);

    auto* content = new QWidget(this);
    m_content = new QStackedLayout(content);
    QWidget* empty = Kit::emptyState(QStringLiteral("text.bubble"), promptText(), content);
    // findChild() returns null if the page holds no label, hence the test in sync().
    m_emptyText = empty->findChild<QLabel*>();
    // The order of these three calls fixes the page numbers sync() uses: 0 for the empty page, 1
    // for progress and 2 for the transcript.
    m_content->addWidget(empty);
    m_content->addWidget(buildProgressPage(content));
    m_content->addWidget(buildTranscriptPage(content));
    column->addWidget(content, 1);

    // The store works in seconds, so the frame is divided by the rate: frame 45 at 30 frames per
    // second is 1.5. Keeping the rate at 1 or more rules out a division by zero.
    connect(&m_store, &EditorStore::playheadFrameChanged, this, [this](qint64 frame) {
        const auto t = m_store.currentTimeline();
        const double fps = t ? std::max(t->frameRate, 1.0) : 30.0;
        m_transcript->setPlayheadSeconds(double(frame) / fps);
    });
    // Changes of the store refresh the panel through the coalescer. The direct sync() after it
    // fills the widgets now, without waiting for a first change.
    m_sync->observe(m_transcript, &TranscriptStore::changed);
    sync();
}

/// The title, the search field and "Transcribe", which the counts bar enables.
QPushButton* ORYNTranscriptPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("text.bubble"), ZODColor::aiPurple(),
                                  QStringLiteral("Transcript"), &headerRow));
    QLineEdit* search =
        Kit::entryField(QStringLiteral("Search…"), ORYNType::systemFont(10), ZODColor::bgLift(), false, 6, 2, this);
    search->setObjectName(QStringLiteral("searchField"));
    search->setFixedWidth(100);
    // textEdited reports only what the user types, so setting the field's text from code would not
    // start a search.
    connect(search, &QLineEdit::textEdited, this, [this](const QString& t) { m_transcript->setSearchText(t); });
    headerRow->addWidget(search);
    QPushButton* run = Kit::prominentButton(QStringLiteral("Transcribe"), this, Kit::ButtonSize::mini);
    Kit::setProminentTint(run, ZODColor::aiPurple(), Kit::ButtonSize::mini);
    run->setObjectName(QStringLiteral("transcribeButton"));
    connect(run, &QPushButton::clicked, this, [this] { transcribe(); });
    headerRow->addWidget(run);
    column->addWidget(Kit::divider(this));
    return run;
}

/// The word, filler and speaker counts, the fillers switch and "Mark All Fillers".
void ORYNTranscriptPanel::buildStatsBar(QVBoxLayout* column, QPushButton* run)
{
    QHBoxLayout* statsRow = nullptr;
    column->addWidget(Kit::bar(this, {12, 4, 12, 4}, 12, &statsRow));
    QLabel* words = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    words->setObjectName(QStringLiteral("wordCount"));
    QLabel* fillers = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    fillers->setObjectName(QStringLiteral("fillerCount"));
    QLabel* speakers = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    statsRow->addWidget(words);
    statsRow->addWidget(fillers);
    statsRow->addWidget(speakers);
    statsRow->addStretch(1);
    // The toggle keeps no value of its own: it reads and writes the store through this pair, and
    // the refresher below calls its sync() to show changes made elsewhere.
    auto* showFillers = new BoundToggle({[this] { return m_transcript->showFillerWords(); },
                                         [this](const bool& on) { m_transcript->setShowFillerWords(on); }},
                                        QStringLiteral("Fillers"), this);
    showFillers->setObjectName(QStringLiteral("fillersToggle"));
    statsRow->addWidget(showFillers);
    QPushButton* markAll = Kit::plainButton(QStringLiteral("Mark All Fillers"), 9, ZODColor::orange(), this);
    markAll->setObjectName(QStringLiteral("markAllFillersButton"));
    connect(markAll, &QPushButton::clicked, this, [this] {
        if (m_onMarkFillerWords)
            m_onMarkFillerWords(m_transcript->struckWords());
    });
    statsRow->addWidget(markAll);
    // The refresher holds plain pointers. That works because the widgets are children of this
    // panel and the list is its member, so no refresher runs after they are gone.
    m_syncs.append([this, words, fillers, speakers, showFillers, markAll, run] {
        words->setText(CountText::of(m_transcript->totalWords(), u"word"));
        const qsizetype f = m_transcript->fillerWordCount();
        fillers->setText(CountText::of(f, u"filler"));
        Kit::setTextColour(fillers, f > 0 ? ZODColor::orange() : ZODColor::textSecondary());
        speakers->setText(CountText::of(m_transcript->speakers().size(), u"speaker"));
        showFillers->sync();
        // The button hands over the struck words, so it is hidden while there are none.
        markAll->setVisible(!m_transcript->struckWords().isEmpty());
        // Disabled during a run, so that a second click cannot start another one on top of it.
        run->setEnabled(!m_transcript->isTranscribing());
    });
    column->addWidget(Kit::divider(this));
}

QWidget* ORYNTranscriptPanel::buildProgressPage(QWidget* content)
{
    PanelProgressLine progress = Kit::progressWithCancel(240, content);
    progress.text->setText(QStringLiteral("Transcribing with on-device speech recognition…"));
    progress.widget->setObjectName(QStringLiteral("transcribeProgress"));
    // Cancelling only tells the store. The page stays until sync() finds that the store no longer
    // reports a run.
    connect(progress.cancel, &QPushButton::clicked, this, [this] { m_transcript->cancel(); });
    QProgressBar* bar = progress.bar;
    // The progress is taken as a fraction of the bar's maximum and rounded to the nearest step:
    // with a maximum of 100, 0.256 shows as 26.
    m_syncs.append([this, bar] { bar->setValue(int(std::lround(m_transcript->progress() * bar->maximum()))); });
    return progress.widget;
}

/// The transcript's cards over the footer's strike count, "Highlight Quote" and "Commit Cuts".
QWidget* ORYNTranscriptPanel::buildTranscriptPage(QWidget* content)
{
    auto* body = new QWidget(content);
    QVBoxLayout* bodyColumn = Kit::column(body);
    m_cardsHost = new QWidget;
    m_cards = Kit::column(m_cardsHost, {12, 12, 12, 12}, 12);
    // This stretch stays last and keeps a few cards at the top. rebuildCards() inserts its cards
    // in front of it.
    m_cards->addStretch(1);
    QScrollArea* scroll = Kit::scrollArea(m_cardsHost, body);
    scroll->setObjectName(QStringLiteral("transcriptBody"));
    bodyColumn->addWidget(scroll, 1);
    bodyColumn->addWidget(Kit::divider(body));
    QHBoxLayout* footRow = nullptr;
    bodyColumn->addWidget(Kit::bar(body, {12, 8, 12, 8}, 8, &footRow));
    QLabel* struck = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, body);
    struck->setObjectName(QStringLiteral("strikeCount"));
    footRow->addWidget(struck);
    footRow->addStretch(1);
    QPushButton* quote = Kit::secondaryButton(QStringLiteral("Highlight Quote"), body);
    quote->setObjectName(QStringLiteral("highlightQuoteButton"));
    // Uses the same callback as the button in the counts bar. The test matters because calling an
    // empty std::function throws.
    connect(quote, &QPushButton::clicked, this, [this] {
        if (m_onMarkFillerWords)
            m_onMarkFillerWords(m_transcript->struckWords());
    });
    footRow->addWidget(quote);
    QPushButton* commit = Kit::prominentButton(QStringLiteral("Commit Cuts"), body, Kit::ButtonSize::mini);
    Kit::setProminentTint(commit, ZODColor::aiPurple(), Kit::ButtonSize::mini);
    commit->setObjectName(QStringLiteral("commitCutsButton"));
    connect(commit, &QPushButton::clicked, this, [this] {
        if (m_onCommitCuts)
            m_onCommitCuts(m_transcript->struckWords());
    });
    footRow->addWidget(commit);
    // With nothing struck both buttons are off, so neither callback is given an empty list from
    // here.
    m_syncs.append([this, struck, quote, commit] {
        const qsizetype n = m_transcript->struckWords().size();
        struck->setText(plural(n, "strikethrough"));
        quote->setEnabled(n > 0);
        commit->setEnabled(n > 0);
    });
    return body;
}

ORYNTranscriptPanel::~ORYNTranscriptPanel() = default;

void ORYNTranscriptPanel::transcribe()
{
    const auto timeline = m_store.currentTimeline();
    // Without a timeline or a project the lists are empty and the store is still called, which
    // leaves the outcome to it.
    const QList<Clip> clips = timeline ? QList<Clip>(timeline->primaryStoryline) : QList<Clip>{};
    const QList<MediaAsset> assets = m_store.project() ? m_store.project()->mediaAssets : QList<MediaAsset>{};
    // Never reset, so from now on an empty transcript is explained by emptyText() as speech not
    // found and no longer by the prompt.
    m_ran = true;
    m_transcript->transcribe(clips, assets, timeline ? timeline->frameRate : 30.0);
}

// Remakes all cards, but only if something they show has changed. What they depend on is packed
// into a text key and compared with the key of the last build. Anything new that affects a chip's
// look or place must go into the key too, or the old cards would stay on screen. This also spares
// the chips when the playhead moves within one word.
void ORYNTranscriptPanel::rebuildCards()
{
    const auto current = m_transcript->currentWord();
    const QStringList matchList = m_transcript->searchMatches();
    const QSet<QString> matches(matchList.begin(), matchList.end());
    const bool showFillers = m_transcript->showFillerWords();
    // Suppose w3 is current, w3 and w7 match, fillers are shown and the panel is 400 wide: the key
    // starts as w3|w3,w7F400. A segment s1 of three words with the middle one struck then adds
    // |s1.x. to it.
    QString key = (current ? current->id : QString()) + u'|' + matchList.join(u',') + (showFillers ? u'F' : u'-')
        + QString::number(width());
    for (const TranscriptSegment& s : m_transcript->segments()) {
        key += u'|' + s.id;
        for (const TranscriptDisplayWord& w : s.words)
            key += w.isStruck ? u'x' : u'.';
    }
    if (key == m_shownCards)
        return;
    m_shownCards = key;
    Kit::clear(m_cards, 1);
    // The panel less the cards' margins, their padding and a scroll bar.
    const int available = std::max(120, width() - 24 - 16 - 12);
    // Counting up from 0 keeps the cards in segment order and ahead of the closing stretch.
    int at = 0;
    for (const TranscriptSegment& s : m_transcript->segments()) {
        auto* card = new QWidget;
        card->setObjectName(QStringLiteral("segmentCard"));
        // Lets a plain QWidget paint the background its style sheet gives it.
        card->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(card, ZODColor::bgPanel(), 8);
        QVBoxLayout* stack = Kit::column(card, {8, 8, 8, 8}, 8);
        auto* head = new QWidget(card);
        QHBoxLayout* headRow = Kit::row(head, {}, 8);
        headRow->addWidget(new SymbolView(QStringLiteral("circle.fill"), 8, ZODColor::accent(), head));
        headRow->addWidget(
            Kit::label(s.speakerLabel, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, head));
        headRow->addWidget(Kit::label(QString::asprintf("%.1fs", s.startSeconds), 8, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), true, head));
        headRow->addStretch(1);
        stack->addWidget(head);
        // Chips flow onto as many lines as the card needs.
        QHBoxLayout* line = nullptr;
        int used = 0;
        const QFont font = ORYNType::systemFont(11);
        const QFontMetrics metrics(font);
        for (const TranscriptDisplayWord& w : s.words) {
            // A hidden filler gets no chip, struck or not, but its strike stays in the store. A
            // segment of nothing but fillers still shows its card with speaker and time.
            if (w.isFiller && !showFillers)
                continue;
            const bool isCurrent = current && current->id == w.id;
            const auto [text, fill] = chipColors(w, isCurrent, matches.contains(w.id));
            auto* chip = new QPushButton(w.text, card);
            chip->setObjectName(QStringLiteral("wordChip"));
            chip->setProperty("wordID", w.id);
            chip->setProperty("struck", w.isStruck);
            chip->setFlat(true);
            chip->setCursor(Qt::PointingHandCursor);
            // Only this copy is struck out; the shared font stays plain for the next word and for
            // the metrics.
            QFont f = font;
            f.setStrikeOut(w.isStruck);
            chip->setFont(f);
            Kit::styleLook(chip,
                           {.normal = {.text = Kit::SheetColour::hex(text),
                                       .fill = fill,
                                       .edge = Kit::SheetEdge::nothing(),
                                       .radius = 4,
                                       .padding = {1, 3}}});
            chip->setToolTip(w.isFiller && !w.isStruck ? QStringLiteral("Filler to review: right-click to strike it.")
                                                       : QString());
            // The click comes long after this loop, so the handlers capture copies of the time, id
            // and strike state and not the word itself.
            const double seconds = w.startSeconds;
            connect(chip, &QPushButton::clicked, this, [this, seconds] {
                if (m_onSeekToWord)
                    m_onSeekToWord(seconds);
            });
            chip->setContextMenuPolicy(Qt::CustomContextMenu);
            const QString id = w.id;
            const bool struck = w.isStruck;
            connect(chip, &QWidget::customContextMenuRequested, this, [this, chip, id, struck](const QPoint& where) {
                QMenu menu(chip);
                QAction* toggle = menu.addAction(struck ? QStringLiteral("Keep Word") : QStringLiteral("Strike Word"));
                // exec() waits for the user and returns null if the menu is dismissed, which
                // matches no action and changes nothing. Striking a word alters the key, so the
                // next rebuild gives its chip the opposite menu entry.
                if (menu.exec(chip->mapToGlobal(where)) == toggle)
                    m_transcript->setStruck(id, !struck);
            });
            // The extra 10 pixels allow for the chip's padding: a word 40 wide counts as 50, and
            // the gap of 4 is added after it is placed.
            const int width = metrics.horizontalAdvance(w.text) + 10;
            // A panel 400 wide leaves 348 for chips. With 300 used, a chip of 45 still fits at
            // 345, while one of 60 would reach 360 and starts a new line. The test for used keeps
            // a word wider than the card from leaving an empty line before it.
            if (!line || (used > 0 && used + width > available)) {
                auto* lineWidget = new QWidget(card);
                line = Kit::row(lineWidget, {}, 4);
                line->addStretch(1);
                stack->addWidget(lineWidget);
                used = 0;
            }
            // Goes in just before the line's stretch, so chips read left to right and spare room
            // stays at the right.
            line->insertWidget(line->count() - 1, chip);
            used += width + 4;
        }
        m_cards->insertWidget(at++, card);
        // A child added to a parent that is already on screen starts hidden, so it is shown here
        // at once.
        card->show();
    }
}

void ORYNTranscriptPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Many resize events in a row need not each cause a rebuild. The key holds the width alone, so
    // a change of height keeps the cards.
    m_sync->request(); // the chips flow to the new width
}

void ORYNTranscriptPanel::syncNow()
{
    // Any waiting request is dealt with first. sync() then runs even if none was waiting, so the
    // widgets match the store on return.
    m_sync->flush();
    sync();
}

QString ORYNTranscriptPanel::emptyText() const
{
    // A run that failed or heard nothing says so where the words would be, rather
    // than showing the prompt again as if nothing had happened.
    if (const std::optional<QString>& error = m_transcript->transcriptError())
        return *error;
    // The check for a run in progress matters because an empty transcript means nothing until the
    // run has ended.
    if (m_ran && !m_transcript->isTranscribing())
        return QStringLiteral("No speech was recognised in the timeline's clips.");
    return promptText();
}

void ORYNTranscriptPanel::sync()
{
    // A run in progress wins over existing words, so a repeated run shows its progress and not the
    // old transcript.
    m_content->setCurrentIndex(m_transcript->isTranscribing() ? 1 : m_transcript->segments().isEmpty() ? 0 : 2);
    if (m_emptyText)
        m_emptyText->setText(emptyText());
    // These run at each sync in the order they were added, while rebuildCards() may return early.
    for (const auto& s : m_syncs)
        s();
    rebuildCards();
}

} // namespace oryn
