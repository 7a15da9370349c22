#include "App/Editor/UI/ORYNAICommandBar.h"

#include "App/Editor/AICommands/AICommandBarModel.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

QColor messageColor(AICommandBarModel::Phase phase)
{
    using Phase = AICommandBarModel::Phase;
    switch (phase) {
    case Phase::running:
    case Phase::waitingForAnswer: return ZODColor::aiPurple();
    case Phase::failed:
    case Phase::unclaimed: return ZODColor::warning();
    case Phase::idle:
    case Phase::done:
    case Phase::stopped: break;
    }
    return ZODColor::textSecondary();
}

} // namespace

ORYNAICommandBar::ORYNAICommandBar(AICommandBarModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("aiCommandBar"));
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* line = PanelKit::row(this, QMargins(12, 4, 12 + kTrailingReserve, 4), 8);
    m_icon = new SymbolView(QStringLiteral("sparkles"), 13, ZODColor::aiPurple(), this);
    line->addWidget(m_icon);

    m_field =
        PanelKit::entryField(QStringLiteral("Ask ORYN AI: \u201Ctighten pacing\u201D, \u201Cnormalize loudness\u201D, "
                                            "\u201Cgo to start\u201D\u2026"),
                             ORYNType::systemFont(12), ZODColor::surfaceInput(), false, 10, 4, this);
    m_field->setObjectName(QStringLiteral("aiCommandField"));
    m_field->setAccessibleName(QStringLiteral("AI command"));
    m_field->setMinimumWidth(200);
    m_field->setMaximumWidth(640);
    line->addWidget(m_field, 3);

    m_run = PanelKit::prominentButton(QStringLiteral("Run"), this, PanelKit::ButtonSize::mini);
    m_run->setObjectName(QStringLiteral("aiCommandRun"));
    m_run->setToolTip(QStringLiteral("Run the AI command (Return)"));
    m_run->setFocusPolicy(Qt::NoFocus);
    line->addWidget(m_run);

    m_progress = PanelKit::progressLine(72, this);
    m_progress->setObjectName(QStringLiteral("aiCommandProgress"));
    line->addWidget(m_progress);
    m_cancel = PanelKit::borderedButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("aiCommandCancel"));
    m_cancel->setFocusPolicy(Qt::NoFocus);
    line->addWidget(m_cancel);

    m_message = PanelKit::label(QString(), 11, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_message->setObjectName(QStringLiteral("aiCommandMessage"));
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_message->setMinimumWidth(0);
    line->addWidget(m_message, 2);

    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.setText(text); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_model.run(); });
    connect(m_run, &QPushButton::clicked, this, [this] { m_model.run(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_model.cancel(); });
    m_sync = new SyncCoalescer(this, [this] { sync(); });
    connect(&m_model, &AICommandBarModel::changed, m_sync, &SyncCoalescer::request);
    sync();
}

bool ORYNAICommandBar::eventFilter(QObject* watched, QEvent* event)
{
    // Escape hands the keys back to the window: the text stays for later.
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            m_field->clearFocus();
            window()->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ORYNAICommandBar::syncNow()
{
    m_sync->flush();
}

void ORYNAICommandBar::sync()
{
    if (m_field->text() != m_model.text()) {
        m_field->setText(m_model.text());
        // What failed stays in the field, chosen, so typing replaces it.
        if (m_field->hasFocus())
            m_field->selectAll();
    }
    m_run->setEnabled(m_model.canRun());
    m_run->setVisible(!m_model.isBusy());
    const bool cancellable = m_model.canCancel();
    m_cancel->setVisible(cancellable);
    m_progress->setVisible(m_model.phase() == AICommandBarModel::Phase::running);
    m_progress->setValue(int(std::lround(std::clamp(m_model.progress(), 0.0, 1.0) * m_progress->maximum())));
    QPalette pal = m_message->palette();
    pal.setColor(QPalette::WindowText, messageColor(m_model.phase()));
    m_message->setPalette(pal);
    m_fullMessage = m_model.message();
    m_message->setToolTip(m_fullMessage);
    elideMessage();
}

void ORYNAICommandBar::elideMessage()
{
    const int width = std::max(0, m_message->width());
    m_message->setText(m_message->fontMetrics().elidedText(m_fullMessage, Qt::ElideRight, width));
}

void ORYNAICommandBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideMessage();
}

void ORYNAICommandBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::bgPanel());
    p.fillRect(QRect(0, height() - 1, width(), 1), ZODColor::borderSubtle());
}

} // namespace oryn
