#include "Views/Panels/AI/SmartDialogue/ORYNSmartDialoguePanel.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/AI/SearchKit/PaintedRowList.h"
#include "Views/Panels/AI/SearchKit/RowPainting.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
namespace Rules = SmartDialogueRules;

namespace {

constexpr int kChipHeight = 22;
constexpr int kRowGap = 4;
constexpr int kSegmentGap = 16;
constexpr double kTimecodeWidth = 56;

// The card: deepest background, rounded, a faint purple outline and a soft shadow.
class DialogueCardFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(20, 14, -20, -26);
        for (int i = 8; i >= 1; --i) {
            const double spread = i * 2.5;
            QPainterPath shadow;
            shadow.addRoundedRect(card.translated(0, 6).adjusted(-spread, -spread, spread, spread), 12 + spread,
                                  12 + spread);
            p.fillPath(shadow, ZODColor::withOpacity(ZODColor::black(), int(0.4 * 255 / 8 * (1.0 - i / 9.0)) / 255.0));
        }
        QPainterPath path;
        path.addRoundedRect(card, 12, 12);
        p.fillPath(path, ZODColor::bgDeep());
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::aiPurple(), 0.35), 1));
        p.drawPath(path);
    }
};

QFont chipFont()
{
    return ORYNType::systemFont(13);
}

} // namespace

ORYNSmartDialoguePanel::ORYNSmartDialoguePanel(QList<TranscriptWord> words, double frameRate,
                                               CommitHandler onCommitCuts, std::function<void()> onClose,
                                               QWidget* parent)
    : QWidget(parent)
    , m_words(std::move(words))
    , m_frameRate(frameRate)
    , m_onCommit(std::move(onCommitCuts))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("smartDialoguePanel"));
    setStyleSheet(Kit::controlStyleSheet(11));
    m_fillers.reserve(m_words.size());
    for (const TranscriptWord& w : std::as_const(m_words))
        m_fillers.append(Rules::isFiller(w.word));

    // The card is centred over whatever area the host gives; its shadow needs room.
    QVBoxLayout* outer = Kit::column(this, {}, 0);
    auto* frame = new DialogueCardFrame(this);
    frame->setFixedSize(520 + 40, 440 + 40);
    outer->addWidget(frame, 0, Qt::AlignCenter);
    QVBoxLayout* column = Kit::column(frame, QMargins(20, 14, 20, 26), 0);

    QHBoxLayout* header = Kit::row(nullptr, QMargins(16, 16, 16, 8), 8);
    QFont kicker = ORYNType::systemFont(9, ORYNFontWeight::semibold, true);
    kicker.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    header->addWidget(
        Kit::label(QStringLiteral("SMART DIALOGUE \u00b7 TRANSCRIPT"), kicker, ZODColor::aiPurple(), frame));
    header->addStretch(1);
    QAbstractButton* close = EditorChrome::symbolButton(
        QStringLiteral("xmark"), 11, ZODColor::textSecondary(), QStringLiteral("Close"),
        [this] {
            if (m_onClose)
                m_onClose();
        },
        frame);
    close->setObjectName(QStringLiteral("closeDialogue"));
    header->addWidget(close);
    column->addLayout(header);

    QVBoxLayout* title = Kit::column(nullptr, QMargins(16, 0, 16, 12), 4);
    QFont big = ORYNType::systemFont(18, ORYNFontWeight::semibold);
    big.setLetterSpacing(QFont::AbsoluteSpacing, -0.3);
    title->addWidget(Kit::label(QStringLiteral("Strike a word, lose the cut."), big, ZODColor::textPrimary(), frame));
    QLabel* subtitle = Kit::label(QStringLiteral("Edit your timeline by editing the transcript. Filler words are "
                                                 "flagged. Strikethroughs become invisible cuts on the primary "
                                                 "storyline."),
                                  11, ORYNFontWeight::regular, ZODColor::textSecondary(), false, frame);
    subtitle->setWordWrap(true);
    title->addWidget(subtitle);
    column->addLayout(title);

    auto* area = new QWidget(frame);
    area->setObjectName(QStringLiteral("dialogueTranscriptArea"));
    Kit::styleOwnLook(
        area, {.normal = {.fill = ZODColor::bgPanel(), .edge = Kit::SheetEdge(1, ZODColor::border()), .radius = 8}});
    QVBoxLayout* areaColumn = Kit::column(area, QMargins(16, 16, 6, 16), 0);
    m_list = new PaintedRowList(
        kChipHeight, [this](QPainter& p, const QRect& r, int i) { paintLine(p, r, i); }, area);
    m_list->setObjectName(QStringLiteral("dialogueTranscript"));
    m_list->setRowHeights([this](int i) { return lineHeight(i); });
    m_list->onClick([this](int index, const QPoint& at) {
        const QRectF row(QPointF(0, 0), QSizeF(m_list->viewport()->width(), lineHeight(index)));
        for (const auto& [chip, word] : chipRects(index, row)) {
            if (chip.contains(at)) {
                toggleStrike(m_words.at(word).id);
                return;
            }
        }
    });
    areaColumn->addWidget(m_list, 1);
    auto* areaRow = new QHBoxLayout;
    areaRow->setContentsMargins(16, 0, 16, 0);
    areaRow->addWidget(area, 1);
    column->addLayout(areaRow, 1);

    QHBoxLayout* footer = Kit::row(nullptr, QMargins(16, 16, 16, 16), 8);
    m_status = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), true, frame);
    m_status->setObjectName(QStringLiteral("dialogueStatus"));
    footer->addWidget(m_status);
    footer->addStretch(1);
    m_highlight = new QPushButton(frame);
    m_highlight->setObjectName(QStringLiteral("highlightQuote"));
    m_highlight->setFixedHeight(28);
    m_highlight->setFont(ORYNType::systemFont(11));
    connect(m_highlight, &QPushButton::clicked, this, &ORYNSmartDialoguePanel::toggleHighlight);
    footer->addWidget(m_highlight);
    m_commit = new QPushButton(QStringLiteral("Commit cuts \u2192"), frame);
    m_commit->setObjectName(QStringLiteral("commitCuts"));
    m_commit->setFixedHeight(28);
    m_commit->setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
    connect(m_commit, &QPushButton::clicked, this, &ORYNSmartDialoguePanel::commit);
    footer->addWidget(m_commit);
    column->addLayout(footer);

    // Segments and rows are worked out once: the words do not change while shown.
    const QList<Rules::WordRun> segments = Rules::segments(m_words, m_frameRate);
    for (qsizetype s = 0; s < segments.size(); ++s) {
        const QList<Rules::WordRun> rows = Rules::rows(segments.at(s));
        for (qsizetype r = 0; r < rows.size(); ++r)
            m_lines.append({rows.at(r), r == 0, s == 0 && r == 0});
    }
    m_list->setRowCount(int(m_lines.size()));
    refresh();
}

ORYNSmartDialoguePanel::~ORYNSmartDialoguePanel() = default;

void ORYNSmartDialoguePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        preflagFillers();
    }
}

void ORYNSmartDialoguePanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!isVisible())
        m_shown = false;
}

QList<TranscriptWord> ORYNSmartDialoguePanel::struckWords() const
{
    return Rules::wordsWithIDs(m_words, m_struck);
}

void ORYNSmartDialoguePanel::preflagFillers()
{
    for (const QString& id : Rules::fillerIDs(m_words))
        m_struck.insert(id);
    refresh();
}

void ORYNSmartDialoguePanel::toggleStrike(const QString& id)
{
    if (!m_struck.remove(id))
        m_struck.insert(id);
    refresh();
}

void ORYNSmartDialoguePanel::toggleHighlight()
{
    if (!m_highlighted.isEmpty()) {
        m_highlighted.clear();
    } else {
        for (const TranscriptWord& w : std::as_const(m_words))
            if (!m_struck.contains(w.id))
                m_highlighted.insert(w.id);
    }
    refresh();
}

void ORYNSmartDialoguePanel::commit()
{
    const QList<TranscriptWord> struck = struckWords();
    m_struck.clear();
    refresh();
    if (m_onCommit)
        m_onCommit(struck); // may close (and delete) the card
}

int ORYNSmartDialoguePanel::lineHeight(int index) const
{
    if (index < 0 || index >= m_lines.size())
        return kChipHeight;
    const Line& line = m_lines.at(index);
    return kChipHeight + (line.firstOfAll ? 0 : line.firstOfSegment ? kSegmentGap : kRowGap);
}

QFont ORYNSmartDialoguePanel::lineFont(int index, double room) const
{
    // A row whose chips are wider than the column is set smaller, down to 9 points;
    // past that its chips are squeezed alike and their text elided.
    QFont font = chipFont();
    if (index < 0 || index >= m_lines.size())
        return font;
    const Line& line = m_lines.at(index);
    double total = 0;
    for (qsizetype i = 0; i < line.run.count; ++i)
        total += RowPainting::width(m_words.at(line.run.first + i).word + u' ', font) + 2;
    if (total > room && total > 0)
        font.setPointSizeF(std::max(9.0, font.pointSizeF() * room / total * 0.97));
    return font;
}

QList<std::pair<QRectF, qsizetype>> ORYNSmartDialoguePanel::chipRects(int index, const QRectF& row) const
{
    QList<std::pair<QRectF, qsizetype>> out;
    if (index < 0 || index >= m_lines.size())
        return out;
    const Line& line = m_lines.at(index);
    const double top = row.bottom() - kChipHeight;
    const double left = row.left() + kTimecodeWidth + 8;
    const double room = std::max(0.0, row.right() - left);
    const QFont font = lineFont(index, room);
    QList<double> widths;
    double total = 0;
    for (qsizetype i = 0; i < line.run.count; ++i) {
        const double w = RowPainting::width(m_words.at(line.run.first + i).word + u' ', font) + 2;
        widths.append(w);
        total += w;
    }
    const double scale = total > room && total > 0 ? room / total : 1.0;
    double x = left;
    for (qsizetype i = 0; i < line.run.count; ++i) {
        const double w = widths.at(i) * scale;
        out.append({QRectF(x, top, w, kChipHeight), line.run.first + i});
        x += w;
    }
    return out;
}

void ORYNSmartDialoguePanel::paintLine(QPainter& p, const QRect& rect, int index) const
{
    if (index < 0 || index >= m_lines.size())
        return;
    const Line& line = m_lines.at(index);
    const QRectF row(rect);
    if (line.firstOfSegment) {
        p.setFont(ORYNType::systemFont(9, ORYNFontWeight::regular, true));
        p.setPen(ZODColor::textTertiary());
        p.drawText(QRectF(row.left(), row.bottom() - kChipHeight + 4, kTimecodeWidth, 12), Qt::AlignLeft | Qt::AlignTop,
                   Rules::tcString(m_words.at(line.run.first).startFrame, m_frameRate));
    }
    const QFont font = lineFont(index, std::max(0.0, row.width() - kTimecodeWidth - 8));
    const QFontMetricsF metrics(font);
    for (const auto& [chip, word] : chipRects(index, row)) {
        const TranscriptWord& w = m_words.at(word);
        const bool struck = m_struck.contains(w.id);
        const bool highlighted = m_highlighted.contains(w.id);
        const double inset = std::max(0.0, (chip.height() - metrics.height()) / 2);
        const QRectF text = chip.adjusted(1, inset, -1, -inset);
        if (highlighted && !struck)
            p.fillRect(text, ZODColor::withOpacity(ZODColor::aiPurple(), 0.18));
        else if (struck && m_fillers.at(word))
            p.fillRect(text, ZODColor::withOpacity(ZODColor::red(), 0.12));
        QFont f = font;
        f.setStrikeOut(struck);
        p.setFont(f);
        p.setPen(struck ? ZODColor::textTertiary() : ZODColor::textPrimary());
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   metrics.elidedText(w.word + u' ', Qt::ElideRight, text.width() + 1));
    }
}

void ORYNSmartDialoguePanel::refresh()
{
    const QList<TranscriptWord> struck = struckWords();
    m_status->setText(Rules::statusText(struck, m_frameRate));
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, struck.isEmpty() ? ZODColor::textTertiary() : ZODColor::textSecondary());
    m_status->setPalette(palette);
    const bool lit = !m_highlighted.isEmpty();
    m_highlight->setText(lit ? QStringLiteral("Remove highlight") : QStringLiteral("Highlight quote"));
    Kit::styleLook(m_highlight,
                   {.normal = {.text = ZODColor::textPrimary(),
                               .fill = lit ? Kit::SheetColour(ZODColor::withOpacity(ZODColor::aiPurple(), 0.15))
                                           : Kit::SheetColour::transparent(),
                               .edge = Kit::SheetEdge(1, lit ? ZODColor::aiPurple() : ZODColor::border()),
                               .radius = 8,
                               .padding = {0, 12}}});
    m_commit->setEnabled(!struck.isEmpty());
    Kit::styleLook(
        m_commit,
        {.normal = {.text = ZODColor::textPrimary(),
                    .fill = struck.isEmpty() ? ZODColor::withOpacity(ZODColor::aiPurple(), 0.4) : ZODColor::aiPurple(),
                    .edge = Kit::SheetEdge::nothing(),
                    .radius = 8,
                    .padding = {0, 16}}});
    m_list->viewport()->update();
}

} // namespace oryn
