/*
 * Turns typed text into a target frame and hands it on without moving the playhead. Each change of
 * the text runs syncTarget, which parses it, shows the target or the reason for a refusal if there
 * is one, and resizes the display. Return and Go both end in commit, which parses the text again;
 * Escape, Cancel and the close button call onCancel. Frame rate and playhead position are taken
 * once at construction, so an offset counts from where the playhead stood then.
 */
#include "Views/Panels/Timeline/GoToTimecode/ORYNGoToTimecodeHUD.h"

#include "Core/Engine/Playback/GoToTimecode.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace oryn {

using namespace PanelKit;

ORYNGoToTimecodeHUD::ORYNGoToTimecodeHUD(double frameRate, qint64 currentFrame, std::function<void(qint64)> onCommit,
                                         std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent)
    , m_frameRate(frameRate)
    , m_currentFrame(currentFrame)
    , m_onCommit(std::move(onCommit))
    , m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("ORYNGoToTimecodeHUD"));
    setFixedWidth(320);
    auto* whole = column(this);

    auto* header = new QWidget(this);
    auto* head = row(header, QMargins(16, 12, 16, 8), 8);
    head->addWidget(new SymbolView(QStringLiteral("clock"), 11, ZODColor::textSecondary(), header));
    head->addWidget(
        label(QStringLiteral("Go To Timecode"), 12, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, header));
    head->addStretch(1);
    head->addWidget(EditorChrome::symbolButton(
        QStringLiteral("xmark.circle.fill"), 13, ZODColor::textSecondary(), QStringLiteral("Close"),
        [this] {
            // A local copy is called, so the function stays alive even if it destroys this display
            // and m_onCancel with it.
            if (const auto cancel = m_onCancel)
                cancel();
        },
        header));
    whole->addWidget(header);
    whole->addWidget(divider(ZODColor::borderSubtle(), this));

    auto* input = new QWidget(this);
    auto* inputColumn = column(input, QMargins(16, 12, 16, 12), 8);
    auto* fieldRow = new QHBoxLayout();
    fieldRow->setSpacing(8);
    fieldRow->addWidget(new SymbolView(QStringLiteral("arrow.right.square"), 11, ZODColor::textDisabled(), input));
    m_field = new QLineEdit(input);
    m_field->setObjectName(QStringLiteral("gotoField"));
    m_field->setPlaceholderText(QStringLiteral("HH:MM:SS:FF  or  seconds  or  frames"));
    m_field->setFont(ORYNType::systemFont(13, ORYNFontWeight::regular, true));
    m_field->setFrame(false);
    PanelKit::styleBareLineEdit(m_field, ZODColor::textPrimary());
    fieldRow->addWidget(m_field, 1);
    inputColumn->addLayout(fieldRow);
    inputColumn->addWidget(
        label(GoToTimecode::examples(m_frameRate), 9, ORYNFontWeight::regular, ZODColor::textDisabled(), false, input));
    // The readout row and the refusal share this place; syncTarget shows at most one of them.
    m_readoutRow = new QWidget(input);
    auto* readoutLine = row(m_readoutRow, {}, 4);
    readoutLine->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), 9, ZODColor::green(), m_readoutRow));
    m_readout = label(QString(), 10, ORYNFontWeight::regular, ZODColor::green(), true, m_readoutRow);
    readoutLine->addWidget(m_readout, 1);
    inputColumn->addWidget(m_readoutRow);
    m_refusal = label(QString(), 10, ORYNFontWeight::regular, ZODColor::orange(), false, input);
    m_refusal->setObjectName(QStringLiteral("gotoRefusal"));
    m_refusal->setWordWrap(true);
    // As tall as its wrapped lines.
    m_refusal->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_refusal->setVisible(false);
    inputColumn->addWidget(m_refusal);
    whole->addWidget(input);
    whole->addWidget(divider(ZODColor::borderSubtle(), this));

    auto* buttons = new QWidget(this);
    auto* buttonRow = row(buttons, QMargins(16, 12, 16, 12), 8);
    m_cancel = plainButton(QStringLiteral("Cancel"), 11, ZODColor::textSecondary(), buttons);
    // Neither this button nor Go takes focus, so a click leaves the caret in the field, where
    // Return and Escape go on working.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    buttonRow->addWidget(m_cancel);
    buttonRow->addStretch(1);
    m_go = new QPushButton(QStringLiteral("Go"), buttons);
    m_go->setObjectName(QStringLiteral("gotoGo"));
    m_go->setFocusPolicy(Qt::NoFocus);
    m_go->setFont(ORYNType::systemFont(11, ORYNFontWeight::semibold));
    buttonRow->addWidget(m_go);
    whole->addWidget(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (const auto cancel = m_onCancel)
            cancel();
    });
    connect(m_go, &QPushButton::clicked, this, [this] { commit(); });
    connect(m_field, &QLineEdit::textChanged, this, [this] { syncTarget(); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { commit(); });
    setFocusProxy(m_field);
    // Sets the state for the empty field, which has sent no textChanged yet; it needs all the
    // widgets above.
    syncTarget();
}

std::optional<qint64> ORYNGoToTimecodeHUD::parsedFrame() const
{
    return GoToTimecode::parse(m_field->text(), m_frameRate, m_currentFrame);
}

// Asks the layout for its height at 320 pixels, since a wrapped refusal grows taller as it gets
// narrower. Without a layout, or with one whose height does not depend on its width, the height of
// the plain hint is used.
QSize ORYNGoToTimecodeHUD::sizeHint() const
{
    // The height the wrapped lines (a refusal's reason) take at the display's width.
    constexpr int kWidth = 320;
    const QLayout* whole = layout();
    const int height =
        whole && whole->hasHeightForWidth() ? whole->totalHeightForWidth(kWidth) : QWidget::sizeHint().height();
    return {kWidth, height};
}

void ORYNGoToTimecodeHUD::syncTarget()
{
    const auto target = parsedFrame();
    m_readoutRow->setVisible(target.has_value());
    m_readout->setText(target ? GoToTimecode::readout(m_field->text(), *target, m_frameRate, m_currentFrame)
                              : QString());
    // A refusal is asked for only when there is no target; if that gives none either, both lines
    // are hidden.
    const std::optional<QString> refused = target ? std::nullopt : GoToTimecode::refusal(m_field->text(), m_frameRate);
    m_refusal->setVisible(refused.has_value());
    m_refusal->setText(refused.value_or(QString()));
    m_go->setEnabled(target.has_value());
    m_go->setStyleSheet(buttonStyle(target ? ZODColor::accent() : ZODColor::bgHover(),
                                    target ? QColor(Qt::white) : ZODColor::textDisabled(), 8, 4, 16));
    // Showing or hiding a line changes the layout, so it is recalculated before adjustSize reads
    // sizeHint; otherwise the display could keep its old height.
    layout()->activate();
    adjustSize();
}

// Return gets here even while Go is disabled, so text without a target has to be turned away here
// as well.
void ORYNGoToTimecodeHUD::commit()
{
    const auto target = parsedFrame();
    if (!target)
        return;
    if (const auto run = m_onCommit)
        run(*target);
}

// Escape typed in the field arrives here because QLineEdit leaves it unhandled and Qt passes it up
// the parent widgets.
void ORYNGoToTimecodeHUD::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (const auto cancel = m_onCancel)
            cancel();
        // Accepted, so that no widget further up acts on the same Escape.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ORYNGoToTimecodeHUD::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, ZODColor::bgPanel());
}

// Runs at every show, so the user can type at once without clicking the field.
void ORYNGoToTimecodeHUD::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_field->setFocus(Qt::OtherFocusReason);
}

} // namespace oryn
