/*
 * Builds small inspector rows, each a horizontal stack of 11-point labels beside a value or
 * control. The X/Y and check rows keep bindings and read them again in sync(), which their
 * constructors call last, once the widgets it fills exist. The other rows take their text or
 * content once, at construction.
 */
#include "Views/Components/ORYNCheckRow.h"
#include "Views/Components/ORYNInfoRow.h"
#include "Views/Components/ORYNInspectorRow.h"
#include "Views/Components/ORYNPopupLabel.h"
#include "Views/Components/ORYNXYRow.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/SliderRowRules.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/ORYNViewExtensions.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"

#include <QLabel>
#include <QSignalBlocker>

namespace oryn {

namespace {

QLabel* text(const QString& s, double size, const QColor& color, QWidget* parent, bool mono = false)
{
    return EditorChrome::label(s, ORYNType::systemFont(size, ORYNFontWeight::regular, mono), color, parent);
}

} // namespace

// The label has a fixed 90-wide column and wraps inside it, so a long label makes the row taller
// instead of moving the content. The stretch takes the spare width and holds the content at the
// right edge.
ORYNInspectorRow::ORYNInspectorRow(const QString& label, QWidget* content, QWidget* parent)
    : QWidget(parent)
{
    auto* row = hstack(this, 6);
    auto* l = text(label, 11, ZODColor::textSecondary(), this);
    l->setFixedWidth(90);
    l->setWordWrap(true);
    row->addWidget(l);
    row->addStretch(1);
    content->setParent(this);
    row->addWidget(content);
}

ORYNXYRow::ORYNXYRow(const QString& label, Binding<double> x, Binding<double> y, QWidget* parent)
    : QWidget(parent)
    , m_x(std::move(x))
    , m_y(std::move(y))
{
    auto* row = hstack(this, 4);
    auto* l = text(label, 11, ZODColor::textSecondary(), this);
    l->setFixedWidth(70);
    row->addWidget(l);
    row->addStretch(1);
    // `value` is a reference to the member pointer, so each call stores its new label in m_xLabel
    // or m_yLabel. The fixed width and right alignment keep the digits in place as numbers change
    // length.
    auto group = [&](const QString& letter, QLabel*& value) {
        row->addWidget(text(letter, 9, ZODColor::textDisabled(), this));
        value = text(QString(), 11, ZODColor::textPrimary(), this, true);
        value->setFixedWidth(36);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(value);
    };
    group(QStringLiteral("X"), m_xLabel);
    group(QStringLiteral("Y"), m_yLabel);
    sync();
}

// Reads the binding at each call, so the text can be newer than the label until sync() runs.
QString ORYNXYRow::xText() const
{
    return SliderRowRules::fixed0(m_x.get());
}
QString ORYNXYRow::yText() const
{
    return SliderRowRules::fixed0(m_y.get());
}

// The labels hold copies of the text; call this after the bound values change elsewhere.
void ORYNXYRow::sync()
{
    m_xLabel->setText(xText());
    m_yLabel->setText(yText());
}

ORYNPopupLabel::ORYNPopupLabel(const QString& value, QWidget* parent)
    : QWidget(parent)
{
    auto* row = hstack(this, 4);
    row->addWidget(text(value, 11, ZODColor::textPrimary(), this));
    row->addWidget(new SymbolView(QStringLiteral("chevron.up.chevron.down"), 8, ZODColor::textDisabled(), this));
}

ORYNCheckRow::ORYNCheckRow(const QString& label, Binding<bool> value, QWidget* parent)
    : QWidget(parent)
    , m_value(std::move(value))
{
    auto* row = hstack(this, 8);
    m_box = new QCheckBox(this);
    // Carries the user's clicks into the binding; sync() covers the other direction.
    connect(m_box, &QCheckBox::toggled, this, [this](bool on) { m_value.set(on); });
    row->addWidget(m_box);
    m_label = text(label, 11, ZODColor::textSecondary(), this);
    row->addWidget(m_label);
    row->addStretch(1);
    sync();
}

void ORYNCheckRow::sync()
{
    // Without the blocker, setChecked() would emit toggled() on a change and write the value just
    // read back into the binding.
    const QSignalBlocker block(m_box);
    m_box->setChecked(m_value.get());
}

ORYNInfoRow::ORYNInfoRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
{
    auto* row = hstack(this, 6, QMargins(0, 1, 0, 1));
    auto* l = text(label, 11, ZODColor::textSecondary(), this);
    // A minimum, not a fixed width: short labels still line their values up, while a longer one
    // may take more room.
    l->setMinimumWidth(100);
    l->setWordWrap(true);
    row->addWidget(l);
    // Values are read from documents and media files (names, roles, codecs): shown as data.
    auto* v = text(ShownText::escaped(value), 11, ZODColor::textPrimary(), this);
    v->setWordWrap(true);
    row->addWidget(v);
    // The stretch comes after the value here, so the value stays next to its label and spare width
    // falls to the right.
    row->addStretch(1);
}

} // namespace oryn
