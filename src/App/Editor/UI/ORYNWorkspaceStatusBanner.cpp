/*
 * Shows one workspace action's status as a one-line strip: a mark or spinner, a message and a
 * close button, over a ground tinted by tone. The constructor builds every child once, and
 * setStatus() then switches between them, so a new status creates no widgets. The stored status is
 * the shared state: elide() rebuilds the visible text from its message, and paintEvent() takes the
 * tint from its tone. Resizing runs elide() again, because the cut depends on the label's current
 * width.
 */
#include "App/Editor/UI/ORYNWorkspaceStatusBanner.h"

#include "App/Editor/UI/EditorBusySpinner.h"
#include "Core/Style/WorkspaceToneColor.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oryn {

namespace {

QString symbolOf(WorkspaceActionTone tone)
{
    switch (tone) {
    case WorkspaceActionTone::success: return QStringLiteral("checkmark.circle.fill");
    case WorkspaceActionTone::blocked: return QStringLiteral("exclamationmark.triangle.fill");
    // Running has no symbol because the spinner stands in for the mark; setStatus() never asks for
    // this one.
    case WorkspaceActionTone::running: return {};
    case WorkspaceActionTone::warning: return QStringLiteral("exclamationmark.circle.fill");
    case WorkspaceActionTone::info: return QStringLiteral("info.circle.fill");
    }
    return {};
}

} // namespace

QColor ORYNWorkspaceStatusBanner::toneColor(WorkspaceActionTone tone)
{
    return WorkspaceToneColor::of(tone);
}

ORYNWorkspaceStatusBanner::ORYNWorkspaceStatusBanner(const WorkspaceActionStatus& status,
                                                     std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
    , m_onDismiss(std::move(onDismiss))
{
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_mark = new SymbolView(QStringLiteral("info.circle.fill"), 10, toneColor(status.tone), this);
    m_spinner = new EditorBusySpinner(10, toneColor(WorkspaceActionTone::running), this);
    auto* spinnerFrame = new QWidget(this);
    spinnerFrame->setFixedSize(14, 14);
    // Setting the parent moves a widget to (0, 0), so the move must follow it. An inset of 2 on
    // each side centres 10 in the 14 by 14 frame.
    m_spinner->setParent(spinnerFrame);
    m_spinner->move(2, 2);
    m_message =
        EditorChrome::label({}, ORYNType::systemFont(11, ORYNFontWeight::medium), ZODColor::textPrimary(), this);
    m_message->setMinimumWidth(0);
    // With its size hint ignored, a long message cannot widen the row; the label takes the space
    // left over and elide() cuts to that.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_close = EditorChrome::symbolButton(
        QStringLiteral("xmark"), 9, ZODColor::textSecondary(), QStringLiteral("Dismiss"),
        [this] {
            if (m_onDismiss)
                m_onDismiss();
        },
        this);
    m_close->setFixedSize(17, 17);
    row->addWidget(m_mark);
    row->addWidget(spinnerFrame);
    row->addWidget(m_message, 1);
    row->addWidget(m_close);
    // Must come last: it uses the mark, the spinner's frame, the message and the close button
    // without null checks.
    setStatus(status);
}

void ORYNWorkspaceStatusBanner::setStatus(const WorkspaceActionStatus& status)
{
    m_status = status;
    const bool running = status.tone == WorkspaceActionTone::running;
    m_mark->setVisible(!running);
    // The frame is the row's item, so hiding it, not just the spinner, gives its space back to the
    // message.
    m_spinner->parentWidget()->setVisible(running);
    if (!running) {
        m_mark->setSymbol(symbolOf(status.tone));
        m_mark->setColor(toneColor(status.tone));
    }
    // A running action cannot be dismissed, nor can any status when no dismiss handler was given.
    m_close->setVisible(!running && m_onDismiss != nullptr);
    elide();
    update();
}

void ORYNWorkspaceStatusBanner::elide()
{
    // One line: a message wider than the row is cut with an ellipsis. Messages
    // quote names and paths from outside, shown as data: a line break or a bidi
    // control in one cannot start a line or turn the words around it.
    const QString shown = ShownText::escaped(m_status.message, ShownText::kMessageBound);
    const QFontMetrics fm(m_message->font());
    const int room = std::max(0, m_message->width());
    m_message->setText(fm.elidedText(shown, Qt::ElideRight, room));
    // The tooltip appears only when the text was cut, and holds the escaped form. Otherwise the
    // empty string clears one left by an earlier message or a narrower width.
    m_message->setToolTip(m_message->text() == shown ? QString() : shown);
}

void ORYNWorkspaceStatusBanner::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elide();
}

void ORYNWorkspaceStatusBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor tone = toneColor(m_status.tone);
    p.fillRect(rect(), ZODColor::bgDeep());
    // The 12% tint goes over the base fill, so the order of these fills matters.
    p.fillRect(rect(), ZODColor::withOpacity(tone, 0.12));
    p.fillRect(QRectF(0, height() - 1, width(), 1), ZODColor::withOpacity(tone, 0.35));
}

} // namespace oryn
