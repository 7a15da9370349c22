/*
 * Builds a small form for one keyword and hands the trimmed text to the caller's callbacks. Every
 * edit is written through to a string the caller owns, so the draft outlives the widget, and the
 * same edit refreshes whether Add is enabled. Return in the field and a click on Add both go to
 * commit(), while Cancel and plain Escape run just the close callback. The widget does not close
 * itself; that is left to onClose.
 */
#include "Views/Editor/Browser/BrowserKeywordSheet.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

namespace {
bool isSpace(QChar c)
{
    // The tab is tested by itself because Unicode classes it as a control character, not a space
    // separator. Line breaks are controls too, so they stay in the text.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}
} // namespace

QString BrowserKeywordSheet::trimmed(const QString& text)
{
    // The kept range is [b, e): for " a b " b stops at 1 and e at 4, which gives "a b". With
    // blanks only, b meets e and the result is empty.
    qsizetype b = 0, e = text.size();
    while (b < e && isSpace(text[b]))
        ++b;
    while (e > b && isSpace(text[e - 1]))
        --e;
    return text.mid(b, e - b);
}

BrowserKeywordSheet::BrowserKeywordSheet(const QString& assetName, QString* draft,
                                         std::function<void(const QString&)> onAdd, std::function<void()> onClose,
                                         QWidget* parent)
    : QWidget(parent)
    , m_draft(draft)
    , m_onAdd(std::move(onAdd))
    , m_onClose(std::move(onClose))
{
    setMinimumWidth(310);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 24, 24, 24);
    box->setSpacing(16);
    auto* title = new QLabel(QStringLiteral("Add Keyword to \"%1\"").arg(ShownText::escaped(assetName)), this);
    // Plain text keeps markup in an asset name from being rendered.
    title->setTextFormat(Qt::PlainText);
    title->setFont(ORYNType::systemFont(13, ORYNFontWeight::semibold));
    PanelKit::setTextColour(title, ZODColor::textPrimary());
    title->setAlignment(Qt::AlignCenter);
    box->addWidget(title);
    // The draft is read here and written on each edit, so it must not be null and must outlive the
    // sheet.
    m_field = new QLineEdit(*m_draft, this);
    m_field->setPlaceholderText(QStringLiteral("e.g. interview, wide-shot, B-roll"));
    m_field->setFixedWidth(260);
    box->addWidget(m_field, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);
    buttons->addStretch();
    box->addLayout(buttons);
    auto refresh = [this] { m_add->setEnabled(!trimmed(m_field->text()).isEmpty()); };
    connect(m_field, &QLineEdit::textChanged, this, [this, refresh](const QString& t) {
        *m_draft = t;
        refresh();
    });
    // Return arrives even while Add is disabled, which is why commit() tests for an empty keyword
    // again.
    connect(m_field, &QLineEdit::returnPressed, this, [this] { commit(); });
    connect(m_add, &QPushButton::clicked, this, [this] { commit(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
    // The field got its text before textChanged was connected, so the first state of Add has to be
    // set by hand.
    refresh();
}

void BrowserKeywordSheet::commit()
{
    const QString keyword = trimmed(m_field->text());
    if (keyword.isEmpty())
        return;
    // Close first: the add may rebuild the row that owns this sheet.
    auto onAdd = m_onAdd;
    // This call may destroy the sheet, so the lines after it use just the locals `keyword` and
    // `onAdd`, no members.
    if (m_onClose)
        m_onClose();
    if (onAdd)
        onAdd(keyword);
}

void BrowserKeywordSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_onClose)
            m_onClose();
        // Returning without the base call leaves the event accepted, so Escape does not travel on
        // to the parent widget.
        return;
    }
    QWidget::keyPressEvent(event);
}

void BrowserKeywordSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::borderSubtle(), 1));
    p.setBrush(ZODColor::bgPanel());
    // The half-point inset keeps the whole 1-point outline inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

} // namespace oryn
