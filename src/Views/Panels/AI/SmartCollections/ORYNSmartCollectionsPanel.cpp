/*
 * Lists the built-in and custom collections and edits one in a form under the list. Handlers
 * change m_collections, its changed signal asks m_sync for an update, and sync() rebuilds the list
 * and refills the form from the store. The form works on the store's editing collection: a control
 * takes a copy, changes one part and sets it back, and only saveEditing() passes the result to
 * save(). m_shownRules remembers which rule lines the form holds, so sync() can tell whether they
 * still fit.
 */
#include "Views/Panels/AI/SmartCollections/ORYNSmartCollectionsPanel.h"

#include "AI/Search/MediaSearchHost.h"
#include "AI/Search/SmartCollectionsStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Keeps the order of the cases, so an index in a picker filled from the result is also an index in
// allCases, which the rule handlers and sync() rely on.
QStringList rawValues(const auto& cases)
{
    QStringList out;
    for (const auto c : cases)
        out.append(rawValue(c));
    return out;
}

} // namespace

QString ORYNSmartCollectionsPanel::summary(const SmartCollection& collection)
{
    const qsizetype rules = collection.rules.size();
    return CountText::of(rules, u"rule") + QStringLiteral(" \u00b7 ") + CountText::of(collection.clipCount, u"clip");
}

ORYNSmartCollectionsPanel::ORYNSmartCollectionsPanel(EditorStore& store, SelectHandler onSelectCollection,
                                                     UserDefaults* defaults, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_collections(new SmartCollectionsStore(defaults, {}, this))
    , m_onSelect(std::move(onSelectCollection))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("smartCollectionsPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 500));
    QHBoxLayout* header = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("folder.badge.gearshape"), ZODColor::accent(),
                                  QStringLiteral("Smart Collections"), &header));
    QAbstractButton* add = EditorChrome::symbolButton(
        QStringLiteral("plus"), 11, ZODColor::accent(), QStringLiteral("New Smart Collection"),
        [this] {
            // sync() shows the form only when the flag is set and there is a collection to edit,
            // so both are set here.
            m_collections->setEditingCollection(m_collections->newCollection());
            m_collections->setShowEditor(true);
        },
        this);
    add->setObjectName(QStringLiteral("newCollection"));
    header->addWidget(add);
    column->addWidget(Kit::divider(this));

    auto* listBody = new QWidget;
    Kit::fill(listBody, ZODColor::bgDeep());
    m_list = Kit::column(listBody, QMargins(8, 6, 8, 6), 2);
    // sync() inserts from index 0, ahead of this stretch, which takes the spare height and keeps
    // the rows packed at the top.
    m_list->addStretch(1);
    column->addWidget(Kit::scrollArea(listBody, this), 1);

    m_editorDivider = Kit::divider(this);
    column->addWidget(m_editorDivider);
    buildEditor();
    column->addWidget(m_editor);

    // Goes through the coalescer instead of straight to sync(), which takes down the rows: a
    // change can come from the click handler of one of those rows.
    connect(m_collections, &SmartCollectionsStore::changed, m_sync, &SyncCoalescer::request);
    // The counts follow the library: counted when the panel opens and again as media
    // comes and goes. The host exists first, so it has taken a change in before the
    // recount queued behind it.
    MediaSearchHost* host = &MediaSearchHost::of(m_store);
    const auto recount = [this, host] { m_collections->recount(*host); };
    // Passing this as the context ends the connection with the panel, so the handler can't run on
    // a deleted one.
    connect(&m_store, &EditorStore::projectChanged, this, recount);
    recount();
    sync();
}

ORYNSmartCollectionsPanel::~ORYNSmartCollectionsPanel() = default;

void ORYNSmartCollectionsPanel::syncNow()
{
    m_sync->flush();
}

// Builds one row without a parent; inserting it in the list's layout gives it one. Rows are
// replaced at each sync(), so nothing should keep a pointer to them.
QWidget* ORYNSmartCollectionsPanel::row(const SmartCollection& collection)
{
    const QString id = collection.id;
    auto* box = new ClickArea(
        [this, id] {
            // Looked up by ID at click time, so the handler gets the store's present version and
            // not the one the row was built from. An ID no longer in the store does nothing.
            for (const SmartCollection& c : m_collections->collections()) {
                if (c.id == id) {
                    m_collections->setSelectedCollection(c);
                    if (m_onSelect)
                        m_onSelect(c);
                    return;
                }
            }
        },
        nullptr);
    box->setObjectName(QStringLiteral("collection:") + collection.name);
    // Compared by ID, so a selected collection stays marked after its name or rules change.
    const bool selected = m_collections->selectedCollection() && m_collections->selectedCollection()->id == id;
    box->setAutoFillBackground(true);
    Kit::fill(box, selected ? ZODColor::withOpacity(ZODColor::accent(), 0.10) : QColor(Qt::transparent));
    QHBoxLayout* line = Kit::row(box, QMargins(8, 5, 8, 5), 8);
    line->addWidget(new SymbolView(collection.icon, 11, ZODColor::accent(), box));
    QVBoxLayout* texts = Kit::column(nullptr, {}, 1);
    QLabel* name = Kit::label(collection.name, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, box);
    name->setMaximumWidth(250);
    texts->addWidget(name);
    texts->addWidget(
        Kit::label(summary(collection), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, box));
    line->addLayout(texts);
    line->addStretch(1);
    // Built-in collections are kept read-only here: they get neither button.
    if (!collection.isBuiltIn) {
        QAbstractButton* edit = EditorChrome::symbolButton(
            QStringLiteral("pencil"), 9, ZODColor::textSecondary(), QStringLiteral("Edit"),
            [this, collection] {
                // The lambda holds a copy of the collection as this row shows it, and that copy
                // becomes the one the form works on.
                m_collections->setEditingCollection(collection);
                m_collections->setShowEditor(true);
            },
            box);
        edit->setObjectName(QStringLiteral("edit:") + collection.name);
        line->addWidget(edit);
        QAbstractButton* remove = EditorChrome::symbolButton(
            QStringLiteral("trash"), 9, ZODColor::withOpacity(ZODColor::red(), 0.4), QStringLiteral("Delete"),
            [this, id] { m_collections->removeCustom(id); }, box);
        remove->setObjectName(QStringLiteral("delete:") + collection.name);
        line->addWidget(remove);
    }
    return box;
}

// Builds the form once. sync() updates the name and the check box in place, while m_rules starts
// empty and gets one line per rule there.
void ORYNSmartCollectionsPanel::buildEditor()
{
    m_editor = new QWidget(this);
    QVBoxLayout* column = Kit::column(m_editor, QMargins(12, 12, 12, 12), 8);
    QHBoxLayout* top = Kit::row(nullptr, {}, 6);
    top->addWidget(Kit::label(QStringLiteral("Edit Collection"), 10, ORYNFontWeight::semibold, ZODColor::textPrimary(),
                              false, m_editor));
    top->addStretch(1);
    QPushButton* cancel = Kit::plainButton(QStringLiteral("Cancel"), 10, ZODColor::textSecondary(), m_editor);
    cancel->setObjectName(QStringLiteral("cancelEditing"));
    // Hiding the form is enough to drop the edits, as they reach the collections only through
    // save().
    connect(cancel, &QPushButton::clicked, this, [this] { m_collections->setShowEditor(false); });
    top->addWidget(cancel);
    QPushButton* save = Kit::prominentButton(QStringLiteral("Save"), m_editor);
    Kit::setProminentTint(save, ZODColor::accent());
    save->setObjectName(QStringLiteral("saveCollection"));
    connect(save, &QPushButton::clicked, this, &ORYNSmartCollectionsPanel::saveEditing);
    top->addWidget(save);
    column->addLayout(top);

    QHBoxLayout* nameRow = Kit::row(nullptr, {}, 6);
    nameRow->addWidget(
        Kit::label(QStringLiteral("Name"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_editor));
    m_name = new QLineEdit(m_editor);
    m_name->setObjectName(QStringLiteral("collectionName"));
    m_name->setPlaceholderText(QStringLiteral("Collection name"));
    m_name->setFont(ORYNType::systemFont(10));
    // textEdited reports typing but not setText(), so sync() filling the field doesn't come back
    // here. auto takes a copy, and the change counts only once it is set back.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (auto editing = m_collections->editingCollection()) {
            editing->name = text;
            m_collections->setEditingCollection(editing);
        }
    });
    nameRow->addWidget(m_name, 1);
    column->addLayout(nameRow);

    m_matchAll = new QCheckBox(QStringLiteral("Match ALL rules (AND)"), m_editor);
    m_matchAll->setObjectName(QStringLiteral("matchAllRules"));
    m_matchAll->setFont(ORYNType::systemFont(10));
    // Unlike textEdited, toggled also fires when code sets the box, which is why sync() blocks
    // signals around it.
    connect(m_matchAll, &QCheckBox::toggled, this, [this](bool on) {
        if (auto editing = m_collections->editingCollection()) {
            editing->matchAll = on;
            m_collections->setEditingCollection(editing);
        }
    });
    column->addWidget(m_matchAll);
    column->addWidget(
        Kit::label(QStringLiteral("Rules"), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, m_editor));
    m_rules = Kit::column(nullptr, {}, 4);
    column->addLayout(m_rules);
    QPushButton* addRule = Kit::plainButton(QStringLiteral("Add Rule"), 9, ZODColor::accent(), m_editor);
    addRule->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("plus"), 9, ZODColor::accent(), 2.0)));
    addRule->setIconSize(QSize(9, 9));
    addRule->setObjectName(QStringLiteral("addRule"));
    connect(addRule, &QPushButton::clicked, this, [this] {
        if (auto editing = m_collections->editingCollection()) {
            // One more rule changes the key sync() compares, so the rule lines are built again
            // with the new one included.
            editing->rules.append(CollectionRule::make());
            m_collections->setEditingCollection(editing);
        }
    });
    column->addWidget(addRule, 0, Qt::AlignLeft);
}

// With nothing being edited it saves nothing and only closes the form.
void ORYNSmartCollectionsPanel::saveEditing()
{
    if (const auto editing = m_collections->editingCollection())
        m_collections->save(*editing, MediaSearchHost::of(m_store));
    m_collections->setShowEditor(false);
}

void ORYNSmartCollectionsPanel::sync()
{
    Kit::clear(m_list, 1);
    QList<SmartCollection> builtIn;
    QList<SmartCollection> custom;
    for (const SmartCollection& c : m_collections->collections())
        (c.isBuiltIn ? builtIn : custom).append(c);
    // The next free position in the list. Two built-in rows and one custom give a heading at 0,
    // rows at 1 and 2, a heading at 3 and a row at 4.
    int at = 0;
    const auto section = [&](const QString& title) {
        QLabel* label =
            Kit::label(title, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, m_list->parentWidget());
        label->setContentsMargins(4, at == 0 ? 2 : 8, 0, 2);
        m_list->insertWidget(at++, label);
    };
    section(QStringLiteral("Built-in"));
    for (const SmartCollection& c : builtIn)
        m_list->insertWidget(at++, row(c));
    // The custom heading needs at least one entry, while the built-in one is shown regardless.
    if (!custom.isEmpty()) {
        section(QStringLiteral("Custom"));
        for (const SmartCollection& c : custom)
            m_list->insertWidget(at++, row(c));
    }

    const std::optional<SmartCollection>& editing = m_collections->editingCollection();
    const bool showEditor = m_collections->showEditor() && editing;
    m_editorDivider->setVisible(showEditor);
    m_editor->setVisible(showEditor);
    if (!showEditor) {
        // Forgetting the key makes the next opening build the rule lines afresh. Otherwise a
        // collection whose rule value was edited and then cancelled would reopen under the same
        // key and still show the abandoned text.
        m_shownRules.clear();
        return;
    }
    // While the user types, the two texts already agree and the field is left alone; setText()
    // would send the cursor to the end in the middle of an edit.
    if (m_name->text() != editing->name) {
        const QSignalBlocker block(m_name);
        m_name->setText(editing->name);
    }
    {
        const QSignalBlocker block(m_matchAll);
        m_matchAll->setChecked(editing->matchAll);
    }
    // The rows are made again only when the rules come or go, so a field being
    // typed in keeps its focus.
    const QString shape = editing->id + u'/' + QString::number(editing->rules.size());
    if (shape == m_shownRules)
        return;
    m_shownRules = shape;
    Kit::clear(m_rules);
    const QStringList fields = rawValues(allCases<CollectionRuleField>());
    const QStringList operators = rawValues(allCases<CollectionRuleOperator>());
    for (int i = 0; i < editing->rules.size(); ++i) {
        const CollectionRule& rule = editing->rules.at(i);
        auto* lineBox = new QWidget(m_editor);
        QHBoxLayout* line = Kit::row(lineBox, {}, 8);
        QComboBox* field = Kit::picker(fields, 9, lineBox);
        field->setObjectName(QStringLiteral("ruleField"));
        field->setFixedWidth(100);
        // Set before the handlers below are connected, so that showing a rule doesn't write it
        // back.
        field->setCurrentIndex(int(allCases<CollectionRuleField>().indexOf(rule.field)));
        QComboBox* op = Kit::picker(operators, 9, lineBox);
        op->setObjectName(QStringLiteral("ruleOperator"));
        op->setFixedWidth(90);
        op->setCurrentIndex(int(allCases<CollectionRuleOperator>().indexOf(rule.op)));
        auto* value = new QLineEdit(rule.value, lineBox);
        value->setObjectName(QStringLiteral("ruleValue"));
        value->setPlaceholderText(QStringLiteral("value"));
        value->setFont(ORYNType::systemFont(9));
        // Each control writes the rule at its position; a position the rules no
        // longer have changes nothing.
        const auto edit = [this, i](const std::function<void(CollectionRule&)>& change) {
            // Fetched anew for each edit, so changes made through the other controls since this
            // line was built are kept.
            auto current = m_collections->editingCollection();
            if (!current || i >= current->rules.size())
                return;
            change(current->rules[i]);
            m_collections->setEditingCollection(current);
        };
        connect(field, &QComboBox::currentIndexChanged, this, [edit](int index) {
            // value() falls back on the rule's present field when the index is out of range, such
            // as -1 for no selection.
            edit([index](CollectionRule& r) { r.field = allCases<CollectionRuleField>().value(index, r.field); });
        });
        connect(op, &QComboBox::currentIndexChanged, this, [edit](int index) {
            edit([index](CollectionRule& r) { r.op = allCases<CollectionRuleOperator>().value(index, r.op); });
        });
        connect(value, &QLineEdit::textEdited, this,
                [edit](const QString& text) { edit([text](CollectionRule& r) { r.value = text; }); });
        line->addWidget(field);
        line->addWidget(op);
        line->addWidget(value, 1);
        m_rules->addWidget(lineBox);
    }
}

} // namespace oryn
