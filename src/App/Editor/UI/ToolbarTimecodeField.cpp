/*
 * Shows the playhead timecode as a button that turns into a text editor when clicked. Both widgets
 * sit in one row, and m_editing decides which of them showMode makes visible. Return goes through
 * commit, which either reports a refusal and keeps the editor open or closes it and seeks; Escape
 * closes it without seeking.
 */
#include "App/Editor/UI/ToolbarTimecodeField.h"

#include "App/Editor/ToolbarTimecode.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace oryn {

namespace {

constexpr int kDisplayWidth = 88;
constexpr int kEditorWidth = 82;
constexpr int kHeight = 22;

class TimecodeDisplay : public QAbstractButton {
public:
    using QAbstractButton::QAbstractButton;
    QSize sizeHint() const override { return {kDisplayWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ZODColor::borderSubtle(), 1));
        p.setBrush(PanelKit::grey(0.1));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setPen(ZODColor::textPrimary());
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace

ToolbarTimecodeField::ToolbarTimecodeField(std::function<void(qint64)> onSeek, QWidget* parent)
    : QWidget(parent)
    , m_onSeek(std::move(onSeek))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_display = new TimecodeDisplay(this);
    m_display->setFont(ORYNType::systemFont(11, ORYNFontWeight::medium, true));
    m_display->setFixedSize(kDisplayWidth, kHeight);
    m_display->setCursor(Qt::PointingHandCursor);
    m_display->setToolTip(QStringLiteral("Playhead timecode — click to type a timecode and jump there"));
    connect(m_display, &QAbstractButton::clicked, this, &ToolbarTimecodeField::startEditing);
    m_editor = new QLineEdit(this);
    m_editor->setFont(ORYNType::systemFont(11, ORYNFontWeight::medium, true));
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->setFixedSize(kEditorWidth, kHeight);
    m_editor->setFrame(false);
    using PanelKit::SheetColour;
    PanelKit::styleLook(m_editor,
                        {.normal = {.text = SheetColour::hex(ZODColor::textPrimary()),
                                    .fill = SheetColour::hex(PanelKit::grey(0.07)),
                                    .edge = PanelKit::SheetEdge(1, SheetColour::hex(ZODColor::accent())),
                                    .radius = 4}});
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::returnPressed, this, &ToolbarTimecodeField::commit);
    row->addWidget(m_display);
    row->addWidget(m_editor);
    showMode();
    setPlayhead(0, 30);
}

// Updates only the display, so playhead moves during editing leave the typed text alone. The
// stored frame and rate also serve as the editor's starting text and as the rate for parsing.
void ToolbarTimecodeField::setPlayhead(qint64 frame, double frameRate)
{
    m_frame = frame;
    m_rate = frameRate;
    m_display->setText(ToolbarTimecode::format(frame, frameRate));
}

void ToolbarTimecodeField::startEditing()
{
    m_editor->setText(ToolbarTimecode::format(m_frame, m_rate));
    m_editing = true;
    // The editor must be visible before it is given the focus, so the mode switches first.
    // Selecting everything lets the first key typed replace the old timecode.
    showMode();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
}

void ToolbarTimecodeField::commit()
{
    // Ignores a Return that arrives once editing has ended, so one edit cannot seek twice.
    if (!m_editing)
        return;
    // Refused text stays in the editor, selected again, so the user can correct or retype it.
    if (const auto why = ToolbarTimecode::refusal(m_editor->text(), m_rate)) {
        if (m_onRefused)
            m_onRefused(*why);
        m_editor->selectAll();
        return;
    }
    const auto target = ToolbarTimecode::commitTarget(m_editor->text(), m_rate);
    // Editing ends before the seek callback runs, so a setPlayhead call made from it updates a
    // display that is already visible again.
    m_editing = false;
    showMode();
    if (target && m_onSeek)
        m_onSeek(*target);
}

void ToolbarTimecodeField::cancel()
{
    m_editing = false;
    showMode();
}

void ToolbarTimecodeField::showMode()
{
    m_display->setVisible(!m_editing);
    m_editor->setVisible(m_editing);
}

bool ToolbarTimecodeField::eventFilter(QObject* watched, QEvent* event)
{
    // Escape without modifiers closes the editor; it must not reach the window's
    // own Escape (which leaves the focused viewer).
    if (watched == m_editor && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Qt first sends ShortcutOverride; accepting it claims the key, so it arrives as an
            // ordinary KeyPress instead of triggering a shortcut. Only that KeyPress cancels the
            // edit, and returning true for it stops it from going any further.
            if (event->type() == QEvent::KeyPress)
                cancel();
            event->accept();
            return event->type() == QEvent::KeyPress;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oryn
