/*
 * Shows one script in three ways, as a clickable paragraph list, a plain text editor and a
 * scrolling prompter, stacked as pages 0, 1 and 2. Typed text goes to the ScriptEditorStore at
 * once, but paragraphs are cut from it only when editing ends, on the spot or as a background job
 * for long scripts. Playhead moves and row clicks set the active paragraph in the store, whose
 * changed signal runs sync() to choose the page and move the highlight. List rows are built in
 * batches, so code that looks up a row must allow for one not built yet.
 */
#include "Views/Panels/Timeline/ScriptEditor/ORYNScriptEditorPanel.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoryTools/ScriptEditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/Timeline/ScriptEditor/PrompterScrollView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// One paragraph of the list: its timecode and text; a click runs `onTap`.
class ParagraphRow : public QWidget {
public:
    // Builds the row and finishes with setActive(), which needs m_text to exist already.
    ParagraphRow(const ScriptParagraph& paragraph, bool active, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("scriptParagraphRow"));
        setProperty("paragraphID", paragraph.id);
        // A plain QWidget subclass paints no style sheet background without this attribute, so the
        // highlight would not show.
        setAttribute(Qt::WA_StyledBackground);
        setCursor(Qt::PointingHandCursor);
        QHBoxLayout* row = Kit::row(this, QMargins(8, 8, 8, 8), 8);
        QLabel* timecode =
            Kit::label(paragraph.timecodeIn(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, this);
        timecode->setObjectName(QStringLiteral("scriptParagraphTimecode"));
        timecode->setFixedWidth(46);
        timecode->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        timecode->setContentsMargins(0, 4, 0, 0);
        row->addWidget(timecode, 0, Qt::AlignTop);
        // At most four lines of the paragraph show.
        const QFont font = ORYNType::systemFont(11);
        m_text = Kit::label(paragraph.text, font, ZODColor::textSecondary(), this);
        m_text->setWordWrap(true);
        // Caps the label at four line spacings, rounded up so that the last line is not clipped: a
        // spacing of 13.2 gives 52.8, hence 53.
        m_text->setMaximumHeight(qCeil(QFontMetricsF(font).lineSpacing() * 4));
        m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->addWidget(m_text, 1, Qt::AlignTop);
        setActive(active);
    }

    /// The highlight of the paragraph under the playhead, changed in place.
    void setActive(bool active)
    {
        // The border is 1 wide in both states and merely transparent when inactive, so the row's
        // contents do not shift as the highlight comes and goes.
        Kit::styleOwnLook(
            this,
            {.normal = {.fill = active ? ZODColor::withOpacity(ZODColor::accent(), 0.12) : ZODColor::bgPanel(),
                        .edge = Kit::SheetEdge(
                            1, active ? ZODColor::withOpacity(ZODColor::accent(), 0.4) : QColor(Qt::transparent)),
                        .radius = 8}});
        QPalette pal = m_text->palette();
        pal.setColor(QPalette::WindowText, active ? ZODColor::textPrimary() : ZODColor::textSecondary());
        m_text->setPalette(pal);
    }

protected:
    // Acts on release, and only with the left button inside the row, so a press that is dragged
    // off the row is cancelled.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    QLabel* m_text = nullptr;
};

/// Rows are built this many at a time as the list scrolls down.
constexpr qsizetype kRowBatch = 100;

QLabel* secondaryLabel(const QString& text, QWidget* parent)
{
    return Kit::label(text, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, parent);
}

// QSlider holds whole numbers only, so values are kept in tenths: a range of 10 to 120 becomes 100
// to 1200, and 45.5 is stored as 455. Handlers divide by 10.0 to get the real value back.
QSlider* greenSlider(int low, int high, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(low * 10, high * 10);
    // Gets a green slider by swapping the accent colour's hex name for the green one in the shared
    // style sheet.
    slider->setStyleSheet(Kit::accentSliderStyleSheet().replace(ZODColor::accent().name(), ZODColor::green().name()));
    return slider;
}

} // namespace

// Builds all the widgets before the first sync(), which uses them without null checks. The store
// and the job registry are kept by reference and must outlive the panel.
ORYNScriptEditorPanel::ORYNScriptEditorPanel(EditorStore& store, JobRegistry& jobs, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_jobs(jobs)
    , m_script(std::make_unique<ScriptEditorStore>())
{
    setObjectName(QStringLiteral("scriptEditorPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(480, 560));
    buildHeader(column);
    // Created before the three pages because their builders use it as parent. The order in which
    // they are added fixes the page numbers that sync() relies on.
    m_content = new QStackedWidget(this);
    m_content->addWidget(buildParagraphList());
    m_content->addWidget(buildTextEditor());
    m_content->addWidget(buildPrompterPage());
    column->addWidget(m_content, 1);

    connect(m_script.get(), &ScriptEditorStore::changed, this, &ORYNScriptEditorPanel::sync);
    connect(&m_store, &EditorStore::playheadFrameChanged, this, &ORYNScriptEditorPanel::followPlayhead);
    // Rows come first, so that sync() finds the list already filled or showing its empty message.
    rebuildRows();
    sync();
}

/// The title, "Sync", the prompter switch and the edit button.
void ORYNScriptEditorPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* header = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 8, 12, 8), 8, &header));
    header->addWidget(new SymbolView(QStringLiteral("doc.text.fill"), 11, ZODColor::accent(), this));
    header->addWidget(
        Kit::label(QStringLiteral("Script"), 11, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, this));
    header->addStretch(1);
    m_sync = new QCheckBox(QStringLiteral("Sync"), this);
    m_sync->setObjectName(QStringLiteral("scriptSync"));
    // Set before the connection is made, so this does not write to the store; sync() then brings
    // the box in line with the store's value.
    m_sync->setChecked(true);
    connect(m_sync, &QCheckBox::toggled, this, [this](bool on) { m_script->setSyncToTimeline(on); });
    header->addWidget(m_sync);
    m_prompterButton = Kit::plainButton(QString(), 10, ZODColor::textSecondary(), this);
    m_prompterButton->setObjectName(QStringLiteral("scriptPrompterToggle"));
    connect(m_prompterButton, &QPushButton::clicked, this,
            [this] { m_script->setPrompterMode(!m_script->isPrompterMode()); });
    header->addWidget(m_prompterButton);
    m_editButton = Kit::plainButton(QString(), 10, ZODColor::accent(), this);
    m_editButton->setObjectName(QStringLiteral("scriptEdit"));
    connect(m_editButton, &QPushButton::clicked, this, &ORYNScriptEditorPanel::toggleEditing);
    header->addWidget(m_editButton);
    column->addWidget(Kit::divider(this));
}

// Makes page 0, an empty list with a closing stretch. rebuildRows() and buildRowsThrough() insert
// the rows ahead of that stretch.
QWidget* ORYNScriptEditorPanel::buildParagraphList()
{
    auto* listContent = new QWidget();
    listContent->setObjectName(QStringLiteral("panelScrollContent"));
    m_rows = Kit::column(listContent, QMargins(8, 8, 8, 8), 4);
    m_rows->addStretch(1);
    m_listArea = Kit::scrollArea(listContent, m_content);
    // Scrolling near the end of the built rows builds the next ones.
    connect(m_listArea->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const QScrollBar* bar = m_listArea->verticalScrollBar();
        // Starts the next batch once the value plus one page is within 200 of the maximum: with a
        // maximum of 5000 and a page of 500, that is from 4300 on. With 100 rows built, the call
        // asks for rows up to index 199. The second test stops this when every paragraph has its
        // row.
        if (value + bar->pageStep() >= bar->maximum() - 200 && m_builtRows < m_script->paragraphs().size())
            buildRowsThrough(m_builtRows + kRowBatch - 1);
    });
    return m_listArea;
}

QWidget* ORYNScriptEditorPanel::buildTextEditor()
{
    auto* editorPage = new QWidget(m_content);
    Kit::fill(editorPage, ZODColor::bgDeep());
    auto* editorColumn = Kit::column(editorPage, QMargins(8, 8, 8, 8));
    m_editor = new QPlainTextEdit(editorPage);
    m_editor->setObjectName(QStringLiteral("scriptText"));
    m_editor->setFont(ORYNType::systemFont(12));
    m_editor->setFrameShape(QFrame::NoFrame);
    Kit::styleLook(
        m_editor,
        {.normal = {.text = ZODColor::textPrimary(), .fill = ZODColor::bgDeep(), .edge = Kit::SheetEdge::nothing()}});
    // Each edit updates the store's text, while the paragraph list keeps its old contents until
    // toggleEditing() parses the text.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_script->setScriptText(m_editor->toPlainText()); });
    editorColumn->addWidget(m_editor);
    m_placeholder =
        Kit::label(QStringLiteral("Paste or type your script here.\nSeparate paragraphs with a blank line."), 11,
                   ORYNFontWeight::regular, ZODColor::textSecondary(), false, editorPage);
    m_placeholder->setContentsMargins(12, 12, 12, 12);
    // The hint lies on top of the editor, so it must let clicks through for the text field to gain
    // focus.
    m_placeholder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_placeholder->move(0, 0);
    // The hint belongs to no layout, so it has to be given its position and size by hand.
    m_placeholder->adjustSize();
    return editorPage;
}

/// The prompter: its controls, then the teleprompter made when it is shown.
QWidget* ORYNScriptEditorPanel::buildPrompterPage()
{
    m_prompterPage = new QWidget(m_content);
    auto* prompterColumn = Kit::column(m_prompterPage);
    QHBoxLayout* controls = nullptr;
    prompterColumn->addWidget(Kit::bar(m_prompterPage, QMargins(12, 4, 12, 4), 8, &controls));
    controls->addWidget(secondaryLabel(QStringLiteral("Speed"), m_prompterPage));
    QSlider* speed = greenSlider(10, 120, m_prompterPage);
    speed->setObjectName(QStringLiteral("prompterSpeed"));
    // Set before connecting, so the starting value is not sent back to the store.
    speed->setValue(qRound(m_script->prompterSpeed() * 10));
    connect(speed, &QSlider::valueChanged, this, [this](int v) {
        m_script->setPrompterSpeed(v / 10.0);
        // The store keeps the speed for the next prompter, and the one on screen, if there is one,
        // is told directly. m_prompter is null while another page shows.
        if (m_prompter)
            m_prompter->setSpeed(v / 10.0);
    });
    controls->addWidget(speed, 1);
    m_speedLabel = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), true, m_prompterPage);
    m_speedLabel->setObjectName(QStringLiteral("prompterSpeedLabel"));
    m_speedLabel->setFixedWidth(44);
    m_speedLabel->setAlignment(Qt::AlignCenter);
    controls->addWidget(m_speedLabel);
    controls->addStretch(0);
    controls->addWidget(secondaryLabel(QStringLiteral("Size"), m_prompterPage));
    QSlider* size = greenSlider(16, 64, m_prompterPage);
    size->setObjectName(QStringLiteral("prompterSize"));
    size->setFixedWidth(60);
    size->setValue(qRound(m_script->prompterFontSize() * 10));
    connect(size, &QSlider::valueChanged, this, [this](int v) {
        m_script->setPrompterFontSize(v / 10.0);
        if (m_prompter)
            m_prompter->setFontSize(v / 10.0);
    });
    controls->addWidget(size);
    return m_prompterPage;
}

// Defined in this file, where ScriptEditorStore is a complete type, as deleting the owned store
// requires.
ORYNScriptEditorPanel::~ORYNScriptEditorPanel() = default;

// Opens the editor, or closes it by turning its text into paragraphs. A short script is parsed
// before the page changes; for a long one the editor page stays until the job delivers.
void ORYNScriptEditorPanel::toggleEditing()
{
    // A second call during a running parse would start another job, so it is ignored.
    if (m_parsing)
        return;
    if (m_isEditing) {
        const std::optional<Timeline> timeline = m_store.currentTimeline();
        // Parsing needs a frame rate to place the paragraphs, and 30 stands in when no timeline is
        // open.
        const double fps = timeline ? timeline->frameRate : 30.0;
        if (m_script->scriptText().size() > ScriptEditorStore::kMainThreadParseLimit) {
            // A long script is cut up on the pool; the list follows when it is done.
            m_parsing = true;
            m_editButton->setEnabled(false);
            m_editButton->setText(QStringLiteral("Parsing\u2026"));
            // The job works on its own copies of the text and the frame rate, so the pool thread
            // never touches the store, which belongs to the GUI thread.
            auto job = m_jobs.start(
                [text = m_script->scriptText(), fps](JobContext&) { return ScriptEditorStore::parse(text, fps); });
            // Delivered on the GUI thread on a later turn (a parse that ends before
            // this line must not clear the state set above under the caller), and
            // dropped with the panel.
            FutureThen::onLater(job.future(), this, [this](QList<ScriptParagraph> paragraphs) {
                // Has to be cleared before sync(), which leaves the button's text alone during a
                // parse and would otherwise keep showing "Parsing…".
                m_parsing = false;
                m_editButton->setEnabled(true);
                m_script->applyParse(std::move(paragraphs));
                // Must follow applyParse(), because rows are made from the store's paragraphs.
                rebuildRows();
                m_isEditing = false;
                sync();
            });
            return;
        }
        m_script->parseParagraphs(fps);
        rebuildRows();
    }
    // Reached when editing starts and when a short script has just been parsed. The long path
    // returned earlier and clears the flag in its own callback.
    m_isEditing = !m_isEditing;
    sync();
}

// Makes the paragraph at the playhead the active one, or clears the highlight when no paragraph
// covers that frame. With syncing off, the last active paragraph stays.
void ORYNScriptEditorPanel::followPlayhead(qint64 frame)
{
    if (!m_script->syncToTimeline())
        return;
    const ScriptParagraph* p = m_script->paragraphAt(frame);
    m_script->setActiveParagraphID(p ? std::optional<QString>(p->id) : std::nullopt);
}

// Drops all rows and starts the list again with its first batch. Call it whenever the store's
// paragraphs have been replaced.
void ORYNScriptEditorPanel::rebuildRows()
{
    Kit::clear(m_rows, 1);
    // The map still points at the rows just removed, and sync() would call into them if it were
    // not emptied too.
    m_rowByID.clear();
    m_builtRows = 0;
    if (m_script->paragraphs().isEmpty()) {
        QLabel* empty = Kit::label(QStringLiteral("No script. Click Edit to add one."), 11, ORYNFontWeight::regular,
                                   ZODColor::textSecondary(), false, m_rows->parentWidget());
        empty->setObjectName(QStringLiteral("scriptEmpty"));
        empty->setContentsMargins(24, 24, 24, 24);
        empty->setAlignment(Qt::AlignCenter);
        m_rows->insertWidget(0, empty);
        // No rows are built here, so m_builtRows stays 0 and the map stays empty.
        return;
    }
    buildRowsThrough(kRowBatch - 1);
}

// Builds the missing rows up to and including index last, continuing from m_builtRows, so asking
// again for rows that exist does nothing. The index is capped at the final paragraph: last = 99
// with 30 paragraphs builds rows 0 to 29, and an empty script gives a cap of -1 and no rows.
void ORYNScriptEditorPanel::buildRowsThrough(qsizetype last)
{
    const auto& paragraphs = m_script->paragraphs();
    QWidget* owner = m_rows->parentWidget();
    // A new row takes its highlight at creation, since sync() recolours rows only when the active
    // id changes.
    const QString active = m_script->activeParagraphID().value_or(QString());
    for (; m_builtRows <= std::min(last, paragraphs.size() - 1); ++m_builtRows) {
        const ScriptParagraph& p = paragraphs.at(m_builtRows);
        // The id and the start frame are copied for the click handler, as p refers into a list
        // that a later parse replaces.
        const QString id = p.id;
        const qint64 start = p.startFrame;
        auto* row = new ParagraphRow(
            p, active == id,
            [this, id, start] {
                // Seeking moves the highlight through followPlayhead() only while syncing is on,
                // so the paragraph is also made active explicitly.
                m_store.seek(start);
                m_script->setActiveParagraphID(id);
            },
            owner);
        // m_builtRows is both the paragraph's index and the row's place in the layout, which keeps
        // the list in script order and the stretch last.
        m_rows->insertWidget(int(m_builtRows), row);
        m_rowByID.insert(id, row);
    }
}

// Creates or removes the teleprompter to match the mode. sync() calls it on every change, so it
// does nothing when the state already fits.
void ORYNScriptEditorPanel::showPrompter(bool on)
{
    if (on && !m_prompter) {
        // The view is given the text as it stands now, along with the size and speed last chosen
        // on the sliders.
        m_prompter = new PrompterScrollView(m_script->scriptText(), m_script->prompterFontSize(),
                                            m_script->prompterSpeed(), m_prompterPage);
        // The cast relies on buildPrompterPage() having given the page a vertical box layout.
        static_cast<QVBoxLayout*>(m_prompterPage->layout())->addWidget(m_prompter, 1);
    } else if (!on && m_prompter) {
        // Leaving the prompter discards it: the next one starts stopped at its start.
        delete m_prompter;
        // The slider handlers test this pointer before using it, so it must not keep the address
        // of the deleted view.
        m_prompter = nullptr;
    }
}

// Brings the widgets in line with the store and the editing flag. It also runs while the user
// types or drags a slider, so it updates in place and rebuilds no rows.
void ORYNScriptEditorPanel::sync()
{
    // Setting the state the box already has emits no toggled signal, so this does not loop back
    // into the store.
    m_sync->setChecked(m_script->syncToTimeline());
    m_prompterButton->setText(m_script->isPrompterMode() ? QStringLiteral("Script") : QStringLiteral("Prompter"));
    // Typing during a parse can still lead here, and the "Parsing…" text must survive until the
    // job is done.
    if (!m_parsing)
        m_editButton->setText(m_isEditing ? QStringLiteral("Done") : QStringLiteral("Edit"));
    m_speedLabel->setText(QString::asprintf("%.0f px/s", m_script->prompterSpeed()));
    m_placeholder->setVisible(m_script->scriptText().isEmpty());
    // Done before the page switch, so the prompter view already exists when its page comes up.
    showPrompter(m_script->isPrompterMode());
    // The prompter takes precedence over editing. The editing flag is kept meanwhile, so leaving
    // the prompter returns to the editor if it was open.
    const int page = m_script->isPrompterMode() ? 2 : m_isEditing ? 1 : 0;
    // Read before the switch, as afterwards the stack reports the new page.
    const bool wasList = m_content->currentIndex() == 0;
    m_content->setCurrentIndex(page);

    // Move the highlight; while the list shows, centre the active row (built first
    // when the list has not reached it yet).
    const std::optional<QString> active = m_script->activeParagraphID();
    // The id highlighted last is kept as a property on the rows' layout. Comparing against it
    // means that the list scrolls only when the active paragraph changes, not on every sync().
    const QString shown = m_rows->property("active").toString();
    if (active.value_or(QString()) != shown) {
        m_rows->setProperty("active", active.value_or(QString()));
        // The old row may be gone after a rebuild, in which case the lookup gives null and there
        // is nothing to reset.
        if (auto* old = static_cast<ParagraphRow*>(m_rowByID.value(shown)))
            old->setActive(false);
        if (active && !m_rowByID.contains(*active)) {
            const auto& paragraphs = m_script->paragraphs();
            const auto at = std::ranges::find(paragraphs, *active, &ScriptParagraph::id);
            // Builds one batch beyond the active row: an active index of 250 asks for rows up to
            // 350. That leaves rows below it to scroll into, so it can stand in the middle.
            if (at != paragraphs.end())
                buildRowsThrough((at - paragraphs.begin()) + kRowBatch);
        }
        if (auto* row = active ? static_cast<ParagraphRow*>(m_rowByID.value(*active)) : nullptr) {
            row->setActive(true);
            // Scrolls only if the list was showing before this call as well, so coming back from
            // another page does not move it.
            if (page == 0 && wasList) {
                // Rows built just now have no geometry until the layout runs, and the scroll below
                // would aim at the wrong place.
                m_rows->parentWidget()->layout()->activate();
                // A vertical margin of half the viewport's height is what puts the row in the
                // centre instead of just inside the edge.
                m_listArea->ensureWidgetVisible(row, 0, m_listArea->viewport()->height() / 2);
            }
        }
    }
}

} // namespace oryn
