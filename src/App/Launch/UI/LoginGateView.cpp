/*
 * Shows the sign-in and account forms and passes what the user does to a `LoginGateModel`, which
 * holds the state and the rules. Typing, tabs and buttons call the model; its `changed` signal
 * runs `sync`, which writes the whole state back into the widgets. The widgets are built once, in
 * the constructor, and `sync` needs them all to exist, so it is connected and first called at the
 * end. Inputs and tabs sit in arrays indexed by the enum values. `sync` also works out the
 * smallest size at which the card fits.
 */
#include "App/Launch/UI/LoginGateView.h"

#include "App/Launch/UI/LaunchWidgets.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/Scheduler.h"
#include "Theme/ORYNViewExtensions.h"
#include "Views/Components/PanelKitLooks.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRadialGradient>
#include <QStackedWidget>

namespace oryn {

namespace {

using Field = LoginGateModel::Field;
using Mode = LoginGateModel::Mode;

// One half of the mode switch. It keeps no selection logic: `sync` sets `current` on both tabs,
// and a click only tells the model.
class ModeTab : public QAbstractButton {
public:
    ModeTab(const QString& text, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(text);
        setAccessibleName(text);
        setCursor(Qt::PointingHandCursor);
        // The click handler moves the focus into the form, so the tab must not take it for itself.
        setFocusPolicy(Qt::NoFocus);
    }
    // A plain flag, so whoever changes it must also call `update`.
    bool current = false;
    QSize sizeHint() const override
    {
        // Measured in semibold even when the tab is drawn in regular, so its size does not jump
        // when the selection moves.
        const QFontMetrics fm(ORYNType::systemFont(12, ORYNFontWeight::semibold));
        return {fm.horizontalAdvance(text()) + 24, fm.height() + 16};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (current) {
            p.setPen(Qt::NoPen);
            p.setBrush(ZODColor::withOpacity(ZODColor::primary(), 0.2));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        p.setFont(ORYNType::systemFont(12, current ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
        p.setPen(current ? ZODColor::ink6() : ZODColor::ink5());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// What `buildForm` needs to make one input: its texts, and whether typing is masked.
struct FieldDef {
    Field field;
    const char* caption;
    const char* placeholder;
    bool secure;
};
// The rows must stand in the order of the `Field` values, because `buildForm` uses the value as
// the index. The two password rows are separate fields, so each form keeps its own text.
constexpr FieldDef kFields[] = {
    {Field::identifier, "Username or email", "ana_edits or ana@example.com", false},
    {Field::password, "Password", "At least 10 characters", true},
    {Field::username, "Username", "3–24 chars, letters / digits / underscore", false},
    {Field::email, "Email", "ana@example.com", false},
    {Field::newPassword, "Password", "At least 10 characters", true},
};

// Focus changes only the edge colour. Its width stays 1, so the text does not shift when an input
// is entered.
PanelKit::SheetLook gateInputLook()
{
    return {.normal = {.text = ZODColor::ink6(),
                       .fill = ZODColor::ink1(),
                       .edge = PanelKit::SheetEdge(1, ZODColor::ink4()),
                       .radius = 8,
                       .padding = {0, 11},
                       .selectionFill = ZODColor::accentMuted()},
            .focus =
                PanelKit::SheetBox{.edge = PanelKit::SheetEdge(1, ZODColor::withOpacity(ZODColor::primary(), 0.6))}};
}

} // namespace

LoginGateView::LoginGateView(LoginGateModel::Operations operations, Scheduler& scheduler,
                             std::function<void()> onAuthenticated, QWidget* parent)
    : QWidget(parent)
    , m_scheduler(scheduler)
{
    // Created before the card, whose buttons connect straight to it. The view is its parent and
    // deletes it.
    m_model = new LoginGateModel(std::move(operations), scheduler, std::move(onAuthenticated), this);
    setMinimumSize(760, 580);
    // A click can give the view itself the focus, while Tab passes over it.
    setFocusPolicy(Qt::ClickFocus);

    auto* column = vstack(this, 0, QMargins(40, 40, 40, 40));
    // This stretch and its twin below the card share the spare height, which keeps the block
    // centred and the footer at the bottom.
    column->addStretch(1);
    auto* mark = launchLabel(QStringLiteral("ORYN"), 36, ORYNFontWeight::semibold, ZODColor::ink6(), this);
    // The spacing is set on a copy of the font, which takes effect only when handed back to the
    // label.
    QFont markFont = mark->font();
    markFont.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    mark->setFont(markFont);
    column->addWidget(mark, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    auto* badge = launchLabel(QStringLiteral("Closed Vave"), 11, ORYNFontWeight::semibold, ZODColor::primary(), this);
    QFont badgeFont = badge->font();
    badgeFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    badge->setFont(badgeFont);
    PanelKit::styleLook(badge,
                        {.normal = {.text = ZODColor::primary(),
                                    .edge = PanelKit::SheetEdge(1, ZODColor::withOpacity(ZODColor::primary(), 0.5)),
                                    .radius = 4,
                                    .padding = {4, 12}}});
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(32);
    m_card = buildCard();
    column->addWidget(m_card, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_footer = launchLabel(QString(), 10, ORYNFontWeight::regular, ZODColor::ink5(), this);
    column->addWidget(m_footer, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    column->addWidget(launchLabel(QStringLiteral("By signing in you agree to the ORYN beta terms."), 9,
                                  ORYNFontWeight::regular, ZODColor::withOpacity(ZODColor::ink5(), 0.7), this),
                      0, Qt::AlignHCenter);

    // Connected only now that every widget exists. The call after it fills them from the model's
    // starting state instead of waiting for a first change.
    connect(m_model, &LoginGateModel::changed, this, &LoginGateView::sync);
    sync();
}

// Builds the card from top to bottom and stores the widgets `sync` later updates. Titles and
// messages start empty here, because `sync` supplies them.
QWidget* LoginGateView::buildCard()
{
    auto* card = new Surface(SurfaceStyle{ZODColor::ink2(), 12, ZODColor::ink4(), 1}, this);
    // The fixed width also sets the minimum width, which `sync` reads to count wrapped lines.
    card->setFixedWidth(420);
    auto* col = vstack(card, 16, QMargins(24, 24, 24, 24));

    auto* picker = new Surface(SurfaceStyle{ZODColor::ink1(), 8}, card);
    auto* tabs = hstack(picker, 4, QMargins(4, 4, 4, 4));
    for (const Mode mode : {Mode::signIn, Mode::create}) {
        auto* tab = new ModeTab(LoginGateModel::rawValue(mode), picker);
        connect(tab, &QAbstractButton::clicked, this, [this, mode] {
            // The mode is set before the focus moves, because the new mode's first field is on the
            // other page of the stack.
            m_model->setMode(mode);
            focusField(LoginGateModel::firstField(mode));
        });
        tabs->addWidget(tab, 1);
        m_tabs[static_cast<int>(mode)] = tab;
    }
    col->addWidget(picker);
    auto* divider = new QWidget(card);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    PanelKit::styleBox(divider, {.fill = ZODColor::ink4()});
    col->addWidget(divider);

    // Must exist before the two calls below, since `buildForm` uses it as the parent of its pages.
    m_forms = new QStackedWidget(card);
    // The page order matters: `sync` shows index 0 for signing in and 1 for creating an account.
    m_forms->addWidget(buildForm({Field::identifier, Field::password}));
    m_forms->addWidget(buildForm({Field::username, Field::email, Field::newPassword}));
    col->addWidget(m_forms);

    // The message line, and under it what continuing without a keyring means.
    auto* messages = vstack(nullptr, 4);
    m_message = launchLabel(QString(), 11, ORYNFontWeight::regular, ZODColor::destructive(), card);
    // Long messages wrap inside the card's fixed width, so they add height rather than width.
    m_message->setWordWrap(true);
    messages->addWidget(m_message);
    m_thisRunNote = launchLabel(LoginGateModel::thisRunNote(), 10, ORYNFontWeight::regular, ZODColor::ink5(), card);
    m_thisRunNote->setWordWrap(true);
    messages->addWidget(m_thisRunNote);
    col->addLayout(messages);

    auto* actions = hstack(nullptr, 8);
    m_action = new FilledButton(QString(), ZODColor::primary(), card);
    connect(m_action, &QAbstractButton::clicked, m_model, &LoginGateModel::attemptAction);
    actions->addWidget(m_action, 1);
    // Shown only while an attempt is running; `sync` switches it.
    m_cancel = new FilledButton(QStringLiteral("Cancel"), ZODColor::ink3(), card);
    m_cancel->setAccessibleName(QStringLiteral("Cancel"));
    m_cancel->setFixedWidth(96);
    connect(m_cancel, &QAbstractButton::clicked, m_model, &LoginGateModel::cancelAttempt);
    actions->addWidget(m_cancel);
    // Without a keyring: work now, keep nothing. Beside the action, so the create form
    // still fits the smallest window.
    m_thisRun = new FilledButton(LoginGateModel::thisRunTitle(), ZODColor::ink3(), card);
    m_thisRun->setAccessibleName(LoginGateModel::thisRunTitle());
    connect(m_thisRun, &QAbstractButton::clicked, m_model, &LoginGateModel::continueForThisRun);
    actions->addWidget(m_thisRun);
    col->addLayout(actions);
    return card;
}

// Makes one page of the stack: a caption over an input for each field, wired to the model. The
// inputs go into `m_inputs`, so a field may belong to only one form, or the later input would
// replace the earlier.
QWidget* LoginGateView::buildForm(const QList<Field>& fields)
{
    auto* form = new QWidget(m_forms);
    auto* col = vstack(form, 12);
    for (const Field field : fields) {
        const FieldDef& def = kFields[static_cast<int>(field)];
        // Upper case is for the eye only: the caption reads "USERNAME OR EMAIL", while the
        // accessible name below keeps the normal spelling.
        auto* caption =
            launchLabel(QString::fromUtf8(def.caption).toUpper(), 9, ORYNFontWeight::semibold, ZODColor::ink5(), form);
        QFont f = caption->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        caption->setFont(f);
        // Sends the caption's mouse presses to `eventFilter`, which needs the property set further
        // down to find the input.
        caption->installEventFilter(this);
        auto* input = new QLineEdit(form);
        input->setObjectName(QStringLiteral("gateInput"));
        input->setFixedHeight(34);
        input->setFont(ORYNType::systemFont(13));
        input->setPlaceholderText(QString::fromUtf8(def.placeholder));
        input->setAccessibleName(QString::fromUtf8(def.caption));
        PanelKit::styleLook(input, gateInputLook());
        if (def.secure)
            input->setEchoMode(QLineEdit::Password);
        // Stored as a `QObject*` because `eventFilter` asks for exactly that type before casting
        // to the input.
        caption->setProperty("gateInput", QVariant::fromValue<QObject*>(input));
        // `textEdited` fires for the user's typing but not for `setText`, so the values `sync`
        // writes do not come back to the model as edits.
        connect(input, &QLineEdit::textEdited, this,
                [this, field](const QString& text) { m_model->setValue(field, text); });
        // Return walks through the form field by field and submits from the last one.
        connect(input, &QLineEdit::returnPressed, this, [this, field] {
            if (const auto next = LoginGateModel::nextField(field))
                focusField(*next);
            else
                m_model->attemptAction(); // refused while busy or while a rule fails
        });
        m_inputs[static_cast<int>(field)] = input;
        auto* pair = vstack(nullptr, 4);
        pair->addWidget(caption);
        pair->addWidget(input);
        col->addLayout(pair);
    }
    return form;
}

QLineEdit* LoginGateView::input(Field field) const
{
    return m_inputs[static_cast<int>(field)];
}

QWidget* LoginGateView::tab(Mode mode) const
{
    return m_tabs[static_cast<int>(mode)];
}

void LoginGateView::focusField(Field field)
{
    // Does nothing for a field whose input is null.
    if (QLineEdit* in = input(field))
        in->setFocus(Qt::OtherFocusReason);
}

// Copies the model's whole state into the widgets, then recomputes the smallest sizes. It runs on
// every change, so each step must be harmless when repeated and must also undo what an earlier
// state showed.
void LoginGateView::sync()
{
    const Mode mode = m_model->mode();
    m_forms->setCurrentIndex(mode == Mode::signIn ? 0 : 1);
    for (const Mode m : {Mode::signIn, Mode::create}) {
        // The cast holds because `buildCard` puts nothing but `ModeTab` objects in this array.
        auto* t = static_cast<ModeTab*>(m_tabs[static_cast<int>(m)]);
        t->current = m == mode;
        t->update();
    }
    // Covers the inputs of both pages, the hidden one included. Text is written only when it
    // differs, because `setText` moves the cursor to the end, which would disturb typing in the
    // middle of a word.
    for (int i = 0; i < 5; ++i)
        if (m_inputs[i]->text() != m_model->value(static_cast<Field>(i)))
            m_inputs[i]->setText(m_model->value(static_cast<Field>(i)));
    // One line serves three messages in order of weight: an error hides a waiting note, and either
    // hides the hint about why the action is disabled. Each branch sets font and colour again,
    // since the one before may have left others: the hint uses 10 points, the rest 11.
    if (m_model->errorMessage()) {
        m_message->setText(*m_model->errorMessage());
        m_message->setFont(ORYNType::systemFont(11));
        setLabelColor(m_message, ZODColor::destructive());
    } else if (const auto note = m_model->waitingNote()) {
        m_message->setText(*note);
        m_message->setFont(ORYNType::systemFont(11));
        setLabelColor(m_message, ZODColor::ink6());
    } else if (const auto hint = m_model->disabledReason(); hint && !m_model->busy()) {
        m_message->setText(*hint);
        m_message->setFont(ORYNType::systemFont(10));
        setLabelColor(m_message, ZODColor::ink5());
    } else {
        m_message->clear();
    }
    // Hidden when empty, so a blank line takes no height in the card.
    m_message->setVisible(!m_message->text().isEmpty());
    m_action->setText(m_model->actionTitle());
    // Assistive tools hear "Working" during an attempt and otherwise the name of the mode,
    // whatever title the button shows.
    m_action->setAccessibleName(m_model->busy() ? QStringLiteral("Working") : LoginGateModel::rawValue(mode));
    m_action->setEnabled(m_model->actionEnabled());
    m_action->setBusy(m_model->busy());
    // The fill follows `canSubmit`, not the enabled state, so the two are set separately.
    m_action->setFill(m_model->canSubmit() ? ZODColor::primary() : ZODColor::withOpacity(ZODColor::primary(), 0.4));
    m_cancel->setVisible(m_model->busy());
    m_thisRunNote->setVisible(m_model->offersThisRunOnly());
    m_thisRun->setVisible(m_model->offersThisRunOnly());
    m_footer->setText(m_model->footerText());
    // The window never squeezes the card: a longer message or the offer to continue
    // without saving raises the smallest height the gate takes.
    // Wrapped lines count at the card's width, which the window's width never changes.
    // The card keeps its own width whatever the window's, so its wrapped lines are
    // counted at that width: it asks for the height they need, and the message line
    // never lies over the inputs above it.
    if (QLayout* cardLayout = m_card->layout()) {
        // A layout with wrapping labels knows its height only for a given width, so it is asked at
        // the card's 420. Without such labels its plain minimum will do.
        const int cardNeeded = cardLayout->hasHeightForWidth() ? cardLayout->totalHeightForWidth(m_card->minimumWidth())
                                                               : cardLayout->totalMinimumSize().height();
        m_card->setMinimumHeight(cardNeeded);
    }
    QLayout* root = layout();
    // Drops the sizes the layout has cached, so the sums below count the card's new minimum
    // height.
    root->invalidate();
    // Takes the larger of the height needed at the smallest width and the layout's own minimum;
    // the 0 lets the second decide when no height depends on width.
    const int needed =
        std::max(root->hasHeightForWidth() ? root->totalHeightForWidth(760) : 0, root->totalMinimumSize().height());
    // A need of 640 gives 760 by 640, and a need of 560 stays at 580. The minimum is set afresh
    // each time, so it drops again once a long message goes.
    setMinimumSize(760, std::max(580, needed));
}

void LoginGateView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::ink1());
    // A faint glow from the centre that fades out 600 pixels away, laid over the solid background.
    QRadialGradient glow(QRectF(rect()).center(), 600);
    glow.setColorAt(0, ZODColor::withOpacity(ZODColor::primary(), 0.05));
    glow.setColorAt(1, Qt::transparent);
    p.fillRect(rect(), glow);
}

void LoginGateView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first showing places the focus; later ones leave it where the user had it.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The mode is read when the delay ends, not when it starts, so a tab chosen in between still
    // gets its own first field.
    scheduleFor(m_scheduler, 100, this, [this] { focusField(LoginGateModel::firstField(m_model->mode())); });
}

void LoginGateView::keyPressEvent(QKeyEvent* event)
{
    // The action button is the default action: Return presses it when no input takes it.
    // An input passes Return on after handling it itself; that press is not a second one.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !qobject_cast<QLineEdit*>(focusWidget())) {
        m_model->attemptAction();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LoginGateView::mousePressEvent(QMouseEvent* event)
{
    // A click on the background takes the focus from every input.
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

// Lets a press on a caption focus the input it names, as a form label would.
bool LoginGateView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // An object without the property gives a null pointer here and falls through to the normal
        // handling.
        if (auto* target = qobject_cast<QLineEdit*>(watched->property("gateInput").value<QObject*>())) {
            target->setFocus(Qt::MouseFocusReason);
            // Taking the press stops it from travelling up to the view, where `mousePressEvent`
            // would move the focus off the input again.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace oryn
