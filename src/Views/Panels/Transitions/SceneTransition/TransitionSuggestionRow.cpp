#include "Views/Panels/Transitions/SceneTransition/TransitionSuggestionRow.h"

#include "Core/Store/Transitions/SceneTransitionStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitPartLooks.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// A one-line label that ends in an ellipsis when its text does not fit.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(double size, ORYNFontWeight weight, const QColor& color, QWidget* parent)
        : QLabel(parent)
    {
        setFont(ORYNType::systemFont(size, weight));
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, color);
        setPalette(pal);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setMinimumWidth(12);
    }
    void setFullText(const QString& text)
    {
        m_full = text;
        setToolTip(text);
        elide();
    }
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(m_full), fontMetrics().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width())); }

    QString m_full;
};

QStringList typeNames()
{
    QStringList names;
    for (const TransitionType t : TransitionTypes::all())
        names << TransitionTypes::rawValue(t);
    return names;
}

} // namespace

TransitionSuggestionRow::TransitionSuggestionRow(SceneTransitionStore& store, const QString& suggestionID,
                                                 std::function<void()> onInsert, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_id(suggestionID)
{
    setObjectName(QStringLiteral("transitionSuggestionRow"));
    setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(this, ZODColor::bgPanel(), 4);
    QHBoxLayout* row = Kit::row(this, QMargins(8, 8, 8, 8), 8);

    m_symbol = new SymbolView(QStringLiteral("circle.lefthalf.filled"), 12, ZODColor::accent(), this);
    m_symbol->setFixedWidth(16);
    row->addWidget(m_symbol);

    auto* text = new QWidget(this);
    QVBoxLayout* lines = Kit::column(text, {}, 4);
    QHBoxLayout* names = new QHBoxLayout;
    names->setSpacing(4);
    auto* from = new ElidedLabel(9, ORYNFontWeight::medium, ZODColor::textPrimary(), text);
    auto* to = new ElidedLabel(9, ORYNFontWeight::medium, ZODColor::textPrimary(), text);
    m_from = from;
    m_to = to;
    names->addWidget(m_from, 1);
    names->addWidget(new SymbolView(QStringLiteral("arrow.right"), 7, ZODColor::textSecondary(), text));
    names->addWidget(m_to, 1);
    lines->addLayout(names);
    QHBoxLayout* why = new QHBoxLayout;
    why->setSpacing(8);
    m_reason = new ElidedLabel(8, ORYNFontWeight::regular, ZODColor::textSecondary(), text);
    why->addWidget(m_reason, 1);
    m_confidence = Kit::label(QString(), 7, ORYNFontWeight::regular, ZODColor::textSecondary(), true, text);
    why->addWidget(m_confidence);
    lines->addLayout(why);
    row->addWidget(text, 1);

    m_type = Kit::picker(typeNames(), 9, this);
    m_type->setFixedWidth(100);
    // The chevron sits in the drop-down area; no extra inset, so "Cross Dissolve" fits.
    Kit::styleTrailingInset(m_type, 2);
    m_type->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_type);

    m_duration = new QSpinBox(this);
    m_duration->setRange(3, 60);
    m_duration->setSingleStep(3);
    m_duration->setSuffix(QStringLiteral("f"));
    m_duration->setFont(ORYNType::systemFont(9));
    Kit::decorate(m_duration);
    row->addWidget(m_duration);

    m_insert = Kit::plainButton(QStringLiteral("Insert"), 9, ZODColor::accent(), this);
    row->addWidget(m_insert);

    connect(m_type, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && index < TransitionTypes::all().size())
            m_store.setSuggestedTransition(m_id, TransitionTypes::all()[index]);
    });
    connect(m_duration, &QSpinBox::valueChanged, this, [this](int frames) { m_store.setDurationFrames(m_id, frames); });
    connect(m_insert, &QPushButton::clicked, this, [insert = std::move(onInsert)] {
        if (insert)
            insert();
    });
}

void TransitionSuggestionRow::refresh(const TransitionSuggestion& s)
{
    m_symbol->setSymbol(TransitionTypes::icon(s.suggestedTransition));
    static_cast<ElidedLabel*>(m_from)->setFullText(s.fromSceneName);
    static_cast<ElidedLabel*>(m_to)->setFullText(s.toSceneName);
    static_cast<ElidedLabel*>(m_reason)->setFullText(s.reason);
    m_confidence->setVisible(s.confidence > 0);
    m_confidence->setText(QString::asprintf("%.0f%%", s.confidence * 100));
    QPalette pal = m_confidence->palette();
    pal.setColor(QPalette::WindowText, confidenceColor(s.confidence));
    m_confidence->setPalette(pal);
    const QSignalBlocker typeQuiet(m_type);
    m_type->setCurrentIndex(int(s.suggestedTransition));
    const QSignalBlocker durationQuiet(m_duration);
    m_duration->setValue(s.durationFrames);
}

QColor TransitionSuggestionRow::confidenceColor(double confidence)
{
    if (confidence >= 0.8)
        return ZODColor::green();
    if (confidence >= 0.6)
        return ZODColor::accent();
    return ZODColor::textSecondary();
}

} // namespace oryn
