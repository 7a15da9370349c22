/*
 * Builds the confirmation sheet's widgets once and refills their texts through setContents, which
 * the constructor also uses for the first question. The two clip lines are made by clipLine, which
 * escapes, shortens and counts the names, and an empty group leaves its line blank and hidden. The
 * buttons only forward to the callbacks given at construction, so replacing the contents leaves
 * the callbacks as they were.
 */
#include "Views/Panels/AI/RemovalConfirmation/ORYNAIRemovalConfirmationSheet.h"

#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Kit = PanelKit;

namespace {

/// "Removed: Beach, Interview" with at most kListedClips names, then how many more;
/// each name no wider than half the line, so a long one cannot run off the sheet.
QString clipLine(const QString& heading, const QStringList& names, const QFontMetrics& metrics)
{
    const qsizetype listed = ORYNAIRemovalConfirmationSheet::kListedClips;
    // Half of the text width inside the 16-pixel side margins: 400 - 32 = 368, and half of that is
    // 184.
    const int widest = ORYNAIRemovalConfirmationSheet::kWidth / 2 - 16;
    // Names come from the document: a line break or a bidi control in one would
    // break or turn round the list and the words around it.
    QStringList shown;
    // mid() copes with fewer names than the limit. Escaping comes before eliding, so the width is
    // measured on the text that is really shown.
    for (const QString& name : names.mid(0, listed))
        shown << metrics.elidedText(ShownText::escaped(name), Qt::ElideMiddle, widest);
    // Eight names give the first six and then "and 2 more"; exactly six give no count.
    if (names.size() > listed)
        shown << QStringLiteral("and %1 more").arg(names.size() - listed);
    return heading + QStringLiteral(": ") + shown.join(QStringLiteral(", "));
}

// A label that wraps and takes its text literally. The sheet uses it for all its sentences,
// including those filled in later by setContents.
QLabel* wrapped(const QString& text, double size, ORYNFontWeight weight, const QColor& colour, QWidget* parent)
{
    QLabel* label = Kit::label(text, size, weight, colour, false, parent);
    // Clip names come from the document: shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// Creates the summary and clip labels empty and fills them at the end, because setContents writes
// to labels that must exist by then. The callbacks are moved into members and may be empty.
ORYNAIRemovalConfirmationSheet::ORYNAIRemovalConfirmationSheet(Contents contents, std::function<void()> onRemove,
                                                               std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent)
    , m_onRemove(std::move(onRemove))
    , m_onCancel(std::move(onCancel))
{
    setObjectName(u"aiRemovalConfirmationSheet"_s);
    setFixedWidth(kWidth);
    QVBoxLayout* column = Kit::column(this);

    auto* header = new QWidget(this);
    QHBoxLayout* h = Kit::row(header, QMargins(16, 16, 16, 16), 12);
    h->addWidget(new SymbolView(u"exclamationmark.triangle.fill"_s, 20, ZODColor::warning(), header));
    QLabel* title = wrapped(QStringLiteral("Remove most of the programme?"), 14, ORYNFontWeight::semibold,
                            ZODColor::textPrimary(), header);
    h->addWidget(title, 1);
    column->addWidget(header);
    column->addWidget(Kit::divider(ZODColor::borderSubtle(), this));

    auto* body = new QWidget(this);
    QVBoxLayout* b = Kit::column(body, QMargins(16, 16, 16, 16), 8);
    m_summary = wrapped(QString(), 12, ORYNFontWeight::regular, ZODColor::textSecondary(), body);
    b->addWidget(m_summary);
    m_removed = wrapped(QString(), 12, ORYNFontWeight::medium, ZODColor::textPrimary(), body);
    m_removed->setObjectName(u"removedClips"_s);
    b->addWidget(m_removed);
    m_shortened = wrapped(QString(), 12, ORYNFontWeight::medium, ZODColor::textPrimary(), body);
    m_shortened->setObjectName(u"shortenedClips"_s);
    b->addWidget(m_shortened);
    b->addWidget(wrapped(QStringLiteral("Remove applies it as one AI edit that Undo takes back; Cancel keeps the "
                                        "timeline as it is."),
                         11, ORYNFontWeight::regular, ZODColor::textDisabled(), body));
    column->addWidget(body);
    column->addWidget(Kit::divider(ZODColor::borderSubtle(), this));

    auto* footer = new QWidget(this);
    QHBoxLayout* f = Kit::row(footer, QMargins(16, 16, 16, 16), 8);
    f->addStretch(1);
    m_cancel = Kit::plainButton(QStringLiteral("Cancel"), 12, ZODColor::textSecondary(), footer);
    m_cancel->setObjectName(u"cancelRemoval"_s);
    // Inside a dialog, an auto-default button becomes the default when it gets the focus. With
    // that off on both buttons, tabbing to Remove does not take Return away from Cancel.
    m_cancel->setAutoDefault(false);
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a missing callback makes the click do nothing.
        if (m_onCancel)
            m_onCancel();
    });
    f->addWidget(m_cancel);
    m_remove = new QPushButton(QStringLiteral("Remove"), footer);
    m_remove->setObjectName(u"confirmRemoval"_s);
    m_remove->setAutoDefault(false);
    m_remove->setDefault(false);
    m_remove->setFont(ORYNType::uiFont(12, ORYNFontWeight::semibold));
    m_remove->setCursor(Qt::PointingHandCursor);
    m_remove->setStyleSheet(Kit::buttonStyle(ZODColor::red(), ZODColor::textPrimary(), 8, 8, 14));
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (m_onRemove)
            m_onRemove();
    });
    f->addWidget(m_remove);
    column->addWidget(footer);
    setContents(contents);
}

// Replaces all the texts at once. It may be called again while the sheet is open, so each group's
// line is both set and shown or hidden afresh, leaving nothing from the previous question.
void ORYNAIRemovalConfirmationSheet::setContents(const Contents& contents)
{
    m_summary->setText(contents.summary);
    // Measured with the label's own font, so the shortening fits what is drawn. An empty group
    // gets an empty text, which is what clipLines tests.
    m_removed->setText(contents.removed.isEmpty()
                           ? QString()
                           : clipLine(QStringLiteral("Removed"), contents.removed, m_removed->fontMetrics()));
    // A hidden label takes no room in the column, so an empty group leaves no gap.
    m_removed->setVisible(!contents.removed.isEmpty());
    m_shortened->setText(contents.shortened.isEmpty()
                             ? QString()
                             : clipLine(QStringLiteral("Shortened"), contents.shortened, m_shortened->fontMetrics()));
    m_shortened->setVisible(!contents.shortened.isEmpty());
    // The edit name appears only here, for assistive tools; the visible sentence comes ready-made
    // in the summary. The name is escaped as the clip names are.
    setAccessibleName(QStringLiteral("Remove most of the programme? ") + ShownText::escaped(contents.editName));
}

// Goes by the text and not by isVisible(), which is false for a child as long as the sheet itself
// has not been shown.
QStringList ORYNAIRemovalConfirmationSheet::clipLines() const
{
    QStringList lines;
    for (const QLabel* line : {m_removed, m_shortened})
        if (!line->text().isEmpty())
            lines << line->text();
    return lines;
}

void ORYNAIRemovalConfirmationSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::bgPanel());
}

} // namespace oryn
