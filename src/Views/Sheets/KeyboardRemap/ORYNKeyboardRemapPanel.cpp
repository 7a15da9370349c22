/*
 * Lists the commands with their keys and lets the user record, reset and search them, with the
 * model holding all the state. Buttons, the search field and the key recorder only call the model;
 * its change signal then asks the coalescer to run sync, which refreshes the header, search field
 * and banner and rebuilds the rows. Because rows are replaced on each pass, pointers to them or
 * their buttons last only until the next one. The confirmation strip is the exception: its
 * visibility is kept in the widget alone.
 */
#include "Views/Sheets/KeyboardRemap/ORYNKeyboardRemapPanel.h"

#include "Core/Input/KeyboardRemapModel.h"
#include "Core/Input/ShortcutEntry.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/KeyRecorder.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

using namespace PanelKit;

namespace {

// Builds a flat button around a symbol. The icon box is 2 px larger than the symbol and the button
// 6 px larger, so size 14 gives a 16 px icon in a 20 px button. An empty action makes a button
// that does nothing.
QPushButton* iconButton(const QString& symbol, double size, const QColor& color, const QString& tip,
                        std::function<void()> action, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    // Without focus of its own, a click on the button does not take the cursor out of the search
    // field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, color, 2.0)));
    button->setIconSize(QSize(int(size + 2), int(size + 2)));
    button->setFixedSize(int(size + 6), int(size + 6));
    button->setToolTip(tip);
    PanelKit::styleFlatButton(button);
    QObject::connect(button, &QPushButton::clicked, button, [action] {
        if (action)
            action();
    });
    return button;
}

} // namespace

ORYNKeyboardRemapPanel::ORYNKeyboardRemapPanel(ShortcutStore& store, ShortcutBinder* binder,
                                               std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_model(new KeyboardRemapModel(store, binder, this))
{
    setObjectName(QStringLiteral("ORYNKeyboardRemapPanel"));
    setFixedSize(440, 540);
    setStyleSheet(controlStyleSheet(12));
    auto* whole = column(this);

    QHBoxLayout* head = nullptr;
    QWidget* header = bar(this, QMargins(16, 12, 16, 12), 8, &head, grey(0.13));
    head->addWidget(new SymbolView(QStringLiteral("keyboard"), 12, grey(0.5), header));
    head->addWidget(
        label(QStringLiteral("Keyboard Shortcuts"), 13, ORYNFontWeight::semibold, grey(0.88), false, header));
    head->addStretch(1);
    // Starts empty; sync supplies the text and hides the label when there is nothing to count.
    m_count = label(QString(), 10, ORYNFontWeight::regular, grey(0.45), false, header);
    head->addWidget(m_count);
    m_resetAll = plainButton(QStringLiteral("Reset All"), 11, ZODColor::withOpacity(ZODColor::red(), 0.65), header);
    m_resetAll->setObjectName(QStringLiteral("remapResetAll"));
    head->addWidget(m_resetAll);
    head->addWidget(
        iconButton(QStringLiteral("xmark.circle.fill"), 14, grey(0.35), QStringLiteral("Close"), dismiss, header));
    whole->addWidget(header);

    // "Reset All" asks first, in place.
    QHBoxLayout* confirmRow = nullptr;
    m_confirm = bar(this, QMargins(16, 8, 16, 8), 8, &confirmRow, grey(0.15));
    confirmRow->addWidget(label(QStringLiteral("Reset all shortcuts to defaults?"), 11, ORYNFontWeight::medium,
                                grey(0.88), false, m_confirm));
    confirmRow->addStretch(1);
    QPushButton* cancel = secondaryButton(QStringLiteral("Cancel"), m_confirm);
    m_confirmReset = prominentButton(QStringLiteral("Reset All"), m_confirm);
    setProminentTint(m_confirmReset, ZODColor::red());
    confirmRow->addWidget(cancel);
    confirmRow->addWidget(m_confirmReset);
    m_confirm->hide();
    whole->addWidget(m_confirm);
    // Only reveals the strip. No shortcut changes until the red button inside it is pressed.
    connect(m_resetAll, &QPushButton::clicked, this, [this] { m_confirm->show(); });
    connect(cancel, &QPushButton::clicked, this, [this] { m_confirm->hide(); });
    connect(m_confirmReset, &QPushButton::clicked, this, [this] {
        // The strip is put away here because sync does not manage it; the rows follow from the
        // model's change signal.
        m_confirm->hide();
        m_model->resetAll();
    });

    QHBoxLayout* searchRow = nullptr;
    QWidget* searchBar = bar(this, QMargins(12, 8, 12, 8), 8, &searchRow, grey(0.1));
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 11, grey(0.4), searchBar));
    m_search = new QLineEdit(searchBar);
    m_search->setObjectName(QStringLiteral("remapSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search commands…"));
    m_search->setFont(ORYNType::systemFont(12));
    m_search->setFrame(false);
    PanelKit::styleBareLineEdit(m_search, grey(0.88));
    searchRow->addWidget(m_search, 1);
    m_clearSearch = iconButton(
        QStringLiteral("xmark.circle.fill"), 11, grey(0.38), QStringLiteral("Clear"),
        [this] {
            m_search->clear();
            // clear() does not emit textEdited, so the model has to be told separately or the list
            // would stay filtered.
            m_model->setSearchText(QString());
        },
        searchBar);
    searchRow->addWidget(m_clearSearch);
    whole->addWidget(searchBar);
    whole->addWidget(divider(grey(0.15), this));
    // Listening to textEdited and not textChanged keeps the setText call in sync from feeding back
    // into the model.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) { m_model->setSearchText(t); });

    QHBoxLayout* bannerRow = nullptr;
    m_banner = bar(this, QMargins(16, 4, 16, 4), 8, &bannerRow, ZODColor::withOpacity(ZODColor::yellow(), 0.06));
    m_banner->setObjectName(QStringLiteral("remapBanner"));
    bannerRow->addWidget(
        new SymbolView(QStringLiteral("exclamationmark.triangle.fill"), 10, ZODColor::yellow(), m_banner));
    m_bannerText =
        label(QString(), 11, ORYNFontWeight::regular, ZODColor::withOpacity(ZODColor::yellow(), 0.9), false, m_banner);
    m_bannerText->setWordWrap(true);
    bannerRow->addWidget(m_bannerText, 1);
    // Clears the message in the model and does not hide the banner directly, as sync would show it
    // again while a message remains.
    bannerRow->addWidget(iconButton(
        QStringLiteral("xmark"), 9, grey(0.4), QStringLiteral("Dismiss"), [this] { m_model->dismissBanner(); },
        m_banner));
    whole->addWidget(m_banner);

    auto* content = new QWidget();
    fill(content, grey(0.1));
    m_list = column(content);
    // Holds the rows at the top when a search leaves fewer than fill the view; rebuildRows inserts
    // ahead of it.
    m_list->addStretch(1);
    whole->addWidget(scrollArea(content, this), 1);

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    connect(m_model, &KeyboardRemapModel::changed, m_sync, &SyncCoalescer::request);
    // Fills the panel once directly, before any change signal arrives. It needs all the widgets
    // above to exist.
    sync();
}

ORYNKeyboardRemapPanel::~ORYNKeyboardRemapPanel() = default;

void ORYNKeyboardRemapPanel::syncNow()
{
    m_sync->flush();
}

// Looks the recorder up afresh, since it lives inside a row that the next pass replaces. Returns
// null while no shown row is recording.
KeyRecorder* ORYNKeyboardRemapPanel::recorder() const
{
    return findChild<KeyRecorder*>();
}

// Copies the model's state into the widgets and may run at any time after construction. Unlike the
// header fields, the rows are rebuilt without checking whether they changed.
void ORYNKeyboardRemapPanel::sync()
{
    const int custom = m_model->overrideCount();
    m_count->setText(QStringLiteral("%1 custom").arg(custom));
    m_count->setVisible(custom > 0);
    m_clearSearch->setVisible(!m_model->searchText().isEmpty());
    // Setting the text moves the cursor to the end, so it is skipped when the field already
    // agrees, as it does while the user types.
    if (m_search->text() != m_model->searchText())
        m_search->setText(m_model->searchText());
    const auto& message = m_model->conflictMessage();
    m_banner->setVisible(message.has_value());
    // Without a message the text is emptied along with hiding the banner, so no old wording is
    // left behind.
    m_bannerText->setText(message.value_or(QString()));
    rebuildRows();
}

// Builds one command's row in one of two forms: name and recorder while its key is being recorded,
// otherwise name, key button and, for a custom key, a reset button. Anything it registers in the
// button maps is valid until the next rebuild.
QWidget* ORYNKeyboardRemapPanel::makeRow(const ShortcutEntry& entry, QWidget* parent)
{
    auto* rowWidget = new QWidget(parent);
    fill(rowWidget, grey(0.1));
    auto* line = row(rowWidget, QMargins(16, 8, 16, 8), 8);
    const bool bindable = m_model->isBindable(entry.id);
    const QString shadow = m_model->shadowedByName(entry.id);
    QColor nameColor = grey(0.84);
    // A key taken over by another command outranks a command that cannot be bound: if both hold,
    // the name is orange and the tooltip names the other command.
    if (!shadow.isEmpty())
        nameColor = ZODColor::orange();
    else if (!bindable)
        nameColor = grey(0.5);
    auto* name = label(entry.name, 12, ORYNFontWeight::regular, nameColor, false, rowWidget);
    // Lets a long name give way, so the key button keeps its place within the fixed panel width.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (!shadow.isEmpty())
        rowWidget->setToolTip(QStringLiteral("Its key now runs \u201C%1\u201D.").arg(shadow));
    else if (!bindable)
        rowWidget->setToolTip(QStringLiteral("Nothing in this version of ORYN runs this command."));
    line->addWidget(name, 1);
    // The recording row returns early, so it has no entry in m_keyButtons or m_resetButtons during
    // that time.
    if (m_model->recordingID() == entry.id) {
        line->addWidget(new KeyRecorder([this](const QString& key) { m_model->record(key); },
                                        [this] { m_model->cancelRecording(); }, rowWidget));
        line->addSpacing(16);
        return rowWidget;
    }
    const bool custom = m_model->isCustom(entry.id);
    auto* key = new QPushButton(m_model->shownKey(entry.id), rowWidget);
    key->setObjectName(QStringLiteral("remapKey"));
    key->setFocusPolicy(Qt::NoFocus);
    key->setCursor(Qt::PointingHandCursor);
    key->setFont(ORYNType::systemFont(11, ORYNFontWeight::medium, true));
    key->setMinimumWidth(60);
    PanelKit::styleLook(key,
                        {.normal = {.text = custom ? ZODColor::accent() : grey(0.68),
                                    .fill = grey(0.17),
                                    .edge = PanelKit::SheetEdge(0.5, grey(0.24)),
                                    .radius = 4,
                                    .padding = {4, 8}}});
    // Copied so that the click handlers own their id; the entry is only a reference and need not
    // outlive this call.
    const QString id = entry.id;
    connect(key, &QPushButton::clicked, this, [this, id] { m_model->startRecording(id); });
    line->addWidget(key);
    // If an id appears in more than one row, the map keeps the first row's button.
    if (!m_keyButtons.contains(id))
        m_keyButtons.insert(id, key);
    if (custom) {
        QPushButton* reset = iconButton(
            QStringLiteral("arrow.counterclockwise"), 9, grey(0.42), KeyboardRemapModel::resetToolTip(entry),
            [this, id] { m_model->reset(id); }, rowWidget);
        // Replaces the 15 px (9 + 6) that iconButton gives a symbol of this size.
        reset->setFixedSize(16, 16);
        line->addWidget(reset);
        if (!m_resetButtons.contains(id))
            m_resetButtons.insert(id, reset);
    } else {
        // Keeps space at the end of the row, where a custom key has its reset button.
        line->addSpacing(16);
    }
    return rowWidget;
}

// Empties the list and fills it again from the model, either grouped by category or as flat search
// results.
void ORYNKeyboardRemapPanel::rebuildRows()
{
    clear(m_list, 1);
    // The maps point at buttons of the rows just cleared, so they must be emptied before makeRow
    // fills them; its contains checks would otherwise keep the old pointers.
    m_keyButtons.clear();
    m_resetButtons.clear();
    QWidget* content = m_list->parentWidget();
    // Advances for titles, rows and rules alike, so widgets appear in the order they are added.
    int at = 0;
    const auto add = [&](QWidget* w) { m_list->insertWidget(at++, w); };
    // Adds two layout items per entry: the row and a thin rule below it, indented 16 px to start
    // where the row's text does.
    const auto addRow = [&](const ShortcutEntry& entry) {
        add(makeRow(entry, content));
        auto* rule = new QWidget(content);
        auto* ruleLayout = column(rule, QMargins(16, 0, 0, 0));
        ruleLayout->addWidget(divider(grey(0.13), rule));
        add(rule);
    };
    // Without a search, entries stand under category titles in the fixed category order. A
    // category with no entries would still show its title.
    if (m_model->searchText().isEmpty()) {
        for (const QString& category : KeyboardRemapModel::categoriesInOrder()) {
            auto* title = label(category.toUpper(), 9, ORYNFontWeight::semibold, grey(0.42), false, content);
            QFont font = title->font();
            font.setLetterSpacing(QFont::AbsoluteSpacing, 0.7);
            title->setFont(font);
            title->setContentsMargins(16, 4, 16, 4);
            title->setAutoFillBackground(true);
            fill(title, grey(0.12));
            add(title);
            for (const ShortcutEntry& entry : KeyboardRemapModel::entries(category))
                addRow(entry);
        }
        return;
    }
    // Search results carry no category titles. When nothing matches, the list is left with no
    // rows.
    for (const ShortcutEntry& entry : m_model->filteredEntries())
        addRow(entry);
}

// Paints the same grey as the rows and the list content, so areas not covered by a child blend in.
void ORYNKeyboardRemapPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), grey(0.1));
}

} // namespace oryn
