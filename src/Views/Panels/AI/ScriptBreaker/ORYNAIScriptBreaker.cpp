/*
 * Takes a script as text, has an AIScriptBreakerStore break it into shots, and lets the user tick,
 * retype and accept them. The widgets write each change to the store, whose changed signal goes
 * through a SyncCoalescer to sync(), which updates the page, the figures and the buttons and
 * rebuilds the shot rows. As sync() also sets widgets that report back to the store, it blocks
 * their signals while it does so. Accepted shots leave the panel only through the handler given at
 * construction.
 */
#include "Views/Panels/AI/ScriptBreaker/ORYNAIScriptBreaker.h"

#include "Core/Style/ZODColor.h"
#include "Creator/AIScriptBreakerStore.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

using ShotType = ShotBreakdownItem::ShotType;

// The switch has no default, so a compiler can warn when a new shot type lacks a symbol. The
// return after it covers a value outside the enumeration, which gets the same film symbol as
// bRoll.
QString symbolOf(ShotType type)
{
    switch (type) {
    case ShotType::wide: return QStringLiteral("rectangle.expand.vertical");
    case ShotType::medium: return QStringLiteral("person.crop.rectangle");
    case ShotType::closeUp: return QStringLiteral("face.smiling");
    case ShotType::extremeCloseUp: return QStringLiteral("eye");
    case ShotType::overShoulder: return QStringLiteral("person.2");
    case ShotType::bRoll: return QStringLiteral("film");
    case ShotType::graphicInsert: return QStringLiteral("rectangle.and.text.magnifyingglass");
    case ShotType::cutaway: return QStringLiteral("arrow.turn.right.down");
    case ShotType::reaction: return QStringLiteral("face.dashed");
    }
    return QStringLiteral("film");
}

// A small symbol with its text beside it, used for the camera and B-roll notes of a shot row.
QWidget* iconText(const QString& symbol, const QString& text, QWidget* parent)
{
    auto* box = new QWidget(parent);
    QHBoxLayout* row = Kit::row(box, {}, 3);
    row->addWidget(new SymbolView(symbol, 8, ZODColor::textSecondary(), box));
    row->addWidget(Kit::label(text, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, box));
    return box;
}

} // namespace

// Builds both pages of the stack and connects them to the store. The first sync() runs at the end
// because it touches widgets from the header and from both pages.
ORYNAIScriptBreaker::ORYNAIScriptBreaker(AcceptHandler onAcceptShots, QWidget* parent)
    : QWidget(parent)
    , m_script(new AIScriptBreakerStore(this))
    , m_onAccept(std::move(onAcceptShots))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("scriptBreakerPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(480, 560));
    QHBoxLayout* header = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("doc.text.fill"), ZODColor::aiPurple(),
                                  QStringLiteral("Script Breaker"), &header));
    m_rebreak = Kit::plainButton(QStringLiteral("Re-break"), 10, ZODColor::textSecondary(), this);
    m_rebreak->setObjectName(QStringLiteral("rebreakScript"));
    // Only empties the shot list. Without shots sync() returns to the input page, unless a break
    // is still running, and the user starts the next one there.
    connect(m_rebreak, &QPushButton::clicked, this, [this] { m_script->setShots({}); });
    header->addWidget(m_rebreak);
    m_onlyAccepted = new QCheckBox(QStringLiteral("Accepted Only"), this);
    m_onlyAccepted->setObjectName(QStringLiteral("acceptedOnly"));
    connect(m_onlyAccepted, &QCheckBox::toggled, this, [this](bool on) { m_script->setShowOnlyAccepted(on); });
    header->addWidget(m_onlyAccepted);
    column->addWidget(Kit::divider(this));

    // sync() picks the page by number, so the order of adding counts: the input page is 0 and the
    // shots page is 1.
    m_content = new QStackedWidget(this);
    // Created without a parent, because the stack takes ownership when the page is added.
    auto* input = new QWidget;
    QVBoxLayout* inputColumn = Kit::column(input, QMargins(12, 12, 12, 12), 12);
    m_editor = new QPlainTextEdit(input);
    m_editor->setObjectName(QStringLiteral("scriptText"));
    m_editor->setMinimumHeight(120);
    Kit::styleLook(m_editor,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = ZODColor::bgLift(),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 8,
                               .padding = 8,
                               .fontPx = 11}});
    // Each edit goes straight to the store. The sync that follows finds the same text there and
    // leaves the editor alone.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_script->setScriptText(m_editor->toPlainText()); });
    inputColumn->addWidget(m_editor, 1);
    m_hint = Kit::label(QStringLiteral("Paste your script or transcript above.\nAI will suggest shot types, camera "
                                       "movements,\nB-roll descriptions, and audio notes for each line."),
                        10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, input);
    m_hint->setAlignment(Qt::AlignHCenter);
    inputColumn->addWidget(m_hint);
    m_break = Kit::prominentButton(QStringLiteral("Break Script"), input, Kit::ButtonSize::large);
    Kit::setProminentTint(m_break, ZODColor::aiPurple(), Kit::ButtonSize::large);
    m_break->setObjectName(QStringLiteral("breakScript"));
    connect(m_break, &QPushButton::clicked, this, [this] { m_script->breakScript(); });
    inputColumn->addWidget(m_break, 0, Qt::AlignHCenter);
    m_content->addWidget(input);

    auto* shots = new QWidget;
    QVBoxLayout* shotsColumn = Kit::column(shots, {}, 0);
    auto* summary = new QWidget(shots);
    Kit::fill(summary, ZODColor::bgPanel());
    QHBoxLayout* figures = Kit::row(summary, QMargins(12, 8, 12, 8), 12);
    // The order is fixed by sync(), which writes the number of shots to figure 0, the estimated
    // time to 1 and the accepted count to 2.
    const std::pair<QString, QColor> figureLooks[] = {{QStringLiteral("shots"), ZODColor::textPrimary()},
                                                      {QStringLiteral("estimated"), ZODColor::accent()},
                                                      {QStringLiteral("accepted"), ZODColor::green()}};
    for (int i = 0; i < 3; ++i) {
        // Each figure is a column of its own, with the number above its caption. Only the number
        // is kept in a member, since the caption does not change.
        QVBoxLayout* figure = Kit::column(nullptr, {}, 1);
        m_figures[i] = Kit::label({}, 14, ORYNFontWeight::bold, figureLooks[i].second, false, summary);
        m_figures[i]->setAlignment(Qt::AlignHCenter);
        figure->addWidget(m_figures[i]);
        QLabel* caption =
            Kit::label(figureLooks[i].first, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, summary);
        caption->setAlignment(Qt::AlignHCenter);
        figure->addWidget(caption);
        figures->addLayout(figure);
    }
    figures->addStretch(1);
    shotsColumn->addWidget(summary);
    shotsColumn->addWidget(Kit::divider(shots));
    // The rows live in this inner widget, which the scroll area shows. sync() finds it again as
    // the parent of m_rows.
    auto* list = new QWidget;
    Kit::fill(list, ZODColor::bgDeep());
    m_rows = Kit::column(list, QMargins(8, 8, 8, 8), 6);
    m_rows->addStretch(1);
    shotsColumn->addWidget(Kit::scrollArea(list, shots), 1);
    shotsColumn->addWidget(Kit::divider(shots));
    QHBoxLayout* actions = nullptr;
    shotsColumn->addWidget(Kit::actionBar(shots, &actions));
    actions->addStretch(1);
    // The count in this text is only a start value, which the sync() at the end of the constructor
    // replaces.
    m_accept = Kit::prominentButton(QStringLiteral("Accept 0 Shots"), shots);
    Kit::setProminentTint(m_accept, ZODColor::aiPurple());
    m_accept->setObjectName(QStringLiteral("acceptShots"));
    connect(m_accept, &QPushButton::clicked, this, &ORYNAIScriptBreaker::acceptShots);
    actions->addWidget(m_accept);
    m_content->addWidget(shots);
    column->addWidget(m_content, 1);

    // Several changes may be gathered into one sync. A caller that needs the widgets up to date at
    // once uses syncNow.
    connect(m_script, &AIScriptBreakerStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

ORYNAIScriptBreaker::~ORYNAIScriptBreaker() = default;

// Collects the ticked shots in script list order from the whole list, whatever the filter shows.
// The handler gets a list of its own and is never called with an empty one; without a handler
// nothing happens.
void ORYNAIScriptBreaker::acceptShots()
{
    QList<ShotBreakdownItem> accepted;
    for (const ShotBreakdownItem& shot : m_script->shots())
        if (shot.accepted)
            accepted.append(shot);
    if (!accepted.isEmpty() && m_onAccept)
        m_onAccept(accepted);
}

// The flush settles a pending request, and the sync() after it makes the widgets current even if
// there was none.
void ORYNAIScriptBreaker::syncNow()
{
    m_sync->flush();
    sync();
}

// Builds one row from a shot as it stands now. The row does not follow later changes: its controls
// write to the store by shot id, and the next sync() replaces it with a new row.
QWidget* ORYNAIScriptBreaker::shotRow(const ShotBreakdownItem& shot, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(QStringLiteral("shotRow"));
    card->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(
        card, shot.accepted ? ZODColor::bgPanel() : ZODColor::withOpacity(ZODColor::bgPanel(), 0.4), 8);
    QVBoxLayout* lines = Kit::column(card, QMargins(8, 8, 8, 8), 8);
    QHBoxLayout* first = Kit::row(nullptr, {}, 8);
    // Copied for the handlers below, which outlive the reference to the shot. An id also still
    // names the right shot when the filter has shifted the rows.
    const QString id = shot.id;
    auto* tick = new QCheckBox(card);
    tick->setObjectName(QStringLiteral("shotAccepted"));
    // Set before the signal is connected, so that building a row does not report a change to the
    // store. The shot type below follows the same order.
    tick->setChecked(shot.accepted);
    connect(tick, &QCheckBox::toggled, this, [this, id](bool on) { m_script->setAccepted(id, on); });
    first->addWidget(tick);
    QLabel* number =
        Kit::label(QStringLiteral("#%1").arg(shot.shotNumber), 9, ORYNFontWeight::bold, ZODColor::accent(), true, card);
    number->setFixedWidth(24);
    number->setAlignment(Qt::AlignCenter);
    first->addWidget(number);
    first->addWidget(new SymbolView(symbolOf(shot.shotType), 10, ZODColor::aiPurple(), card));
    QStringList labels;
    // The entries follow allCases, so an entry's index is also the position of its type. The
    // current index and the handler below both rely on this.
    for (ShotType type : allCases<ShotType>())
        labels << rawValue(type);
    QComboBox* type = Kit::picker(labels, 9, card);
    type->setObjectName(QStringLiteral("shotType"));
    type->setFixedWidth(112);
    type->setCurrentIndex(static_cast<int>(allCases<ShotType>().indexOf(shot.shotType)));
    connect(type, &QComboBox::currentIndexChanged, this,
            [this, id](int index) { m_script->setShotType(id, allCases<ShotType>().value(index)); });
    first->addWidget(type);
    first->addStretch(1);
    // Shown without decimals: 3.7 seconds reads "~4s".
    first->addWidget(Kit::label(QString::asprintf("~%.0fs", shot.duration), 9, ORYNFontWeight::regular,
                                ZODColor::textSecondary(), true, card));
    lines->addLayout(first);
    QLabel* line = Kit::label(shot.scriptLine, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, card);
    // The line is the user's own text, so anything in it that looks like markup is shown as typed.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    // Leaves room for two lines of text plus 2 pixels; a longer script line is cut off there. With
    // a line spacing of 11 the limit is 24.
    line->setMaximumHeight(line->fontMetrics().lineSpacing() * 2 + 2);
    lines->addWidget(line);
    QHBoxLayout* notes = Kit::row(nullptr, {}, 12);
    notes->addWidget(iconText(QStringLiteral("video"), shot.cameraMovement, card));
    notes->addWidget(iconText(QStringLiteral("film"), shot.bRollDescription, card));
    notes->addStretch(1);
    lines->addLayout(notes);
    lines->addWidget(Kit::label(shot.audioNote, 8, ORYNFontWeight::regular, ZODColor::orange(), false, card));
    // Dims the whole row, text and controls included, on top of the fainter background chosen
    // above. The tick box still works, so the shot can be accepted again.
    if (!shot.accepted)
        Kit::setDrawnOpacity(card, 0.55);
    return card;
}

// Brings all the widgets in line with the store. It can be run again at any time, but each run
// replaces the shot rows, so no pointer to a row or its controls may be kept across it.
void ORYNAIScriptBreaker::sync()
{
    const bool hasShots = !m_script->shots().isEmpty();
    m_rebreak->setVisible(hasShots);
    m_onlyAccepted->setVisible(hasShots);
    {
        // Without the blocker, setChecked would emit toggled and write the value back to the store
        // in the middle of the sync.
        const QSignalBlocker block(m_onlyAccepted);
        m_onlyAccepted->setChecked(m_script->showOnlyAccepted());
    }
    // The shots page already appears while a break is running, even though the list may still be
    // empty.
    m_content->setCurrentIndex(hasShots || m_script->isBreaking() ? 1 : 0);
    // setPlainText resets the cursor and the undo history, so it runs only when the store's text
    // really differs, and not after every keystroke.
    if (m_editor->toPlainText() != m_script->scriptText()) {
        const QSignalBlocker block(m_editor);
        m_editor->setPlainText(m_script->scriptText());
    }
    m_hint->setVisible(m_script->scriptText().isEmpty());
    // Needs some text, and stays off during a break so that a second one cannot be started from
    // here.
    m_break->setEnabled(!m_script->scriptText().isEmpty() && !m_script->isBreaking());
    m_figures[0]->setText(QString::number(m_script->shots().size()));
    m_figures[1]->setText(QString::asprintf("%.0fs", m_script->totalEstimatedDuration()));
    m_figures[2]->setText(QString::number(m_script->acceptedCount()));
    // Counts every accepted shot, just as acceptShots hands them over, and not only the rows on
    // show.
    m_accept->setText(QStringLiteral("Accept ") + CountText::of(m_script->acceptedCount(), u"Shot"));
    m_accept->setEnabled(m_script->acceptedCount() > 0);
    Kit::clear(m_rows);
    // The stretch is put back first, and the rows are then inserted ahead of it, which keeps a
    // short list at the top.
    m_rows->addStretch(1);
    QWidget* owner = m_rows->parentWidget();
    int at = 0;
    // With the filter on, shots that are not accepted get no row. `at` advances only for rows that
    // are inserted, so these stay in list order without gaps.
    for (const ShotBreakdownItem& shot : m_script->shots())
        if (shot.accepted || !m_script->showOnlyAccepted())
            m_rows->insertWidget(at++, shotRow(shot, owner));
}

} // namespace oryn
