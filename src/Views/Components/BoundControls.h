#pragma once

#include "Core/Store/EditGestureHold.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QWidget>

class QButtonGroup;

namespace oryn {

/// The raw text of every case of `E`, in declaration order: a picker's items.
template <StringEnum E>
QStringList rawValueTexts()
{
    QStringList out;
    for (const auto& c : EnumTraits<E>::cases)
        out.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    return out;
}

/// Controls bound to a caller-owned value. Each writes its binding once per user change
/// and re-reads it in sync() under a QSignalBlocker, so a store's change notification
/// never echoes back as another write.

/// A continuous slider over a closed range of doubles (the track has 10 000 steps).
/// Holding the handle is one edit gesture (EditGestures), so the editor records a
/// drag as one undo step; keys and the wheel fall back to the store's merge window.
class BoundSlider : public QSlider {
    Q_OBJECT
public:
    BoundSlider(Binding<double> value, double lower, double upper, QWidget* parent = nullptr);
    void sync();
    double lower() const { return m_lower; }
    double upper() const { return m_upper; }
    /// The value a track position stands for.
    double valueAt(int position) const;
    int positionOf(double value) const;

private:
    Binding<double> m_value;
    double m_lower;
    double m_upper;
    EditGestureHold m_gesture;
};

/// A row of segments, one checked (the design's segmented picker).
class BoundSegmentedPicker : public QWidget {
    Q_OBJECT
public:
    BoundSegmentedPicker(Binding<int> selection, const QStringList& labels, QWidget* parent = nullptr);
    void sync();
    QAbstractButton* segment(int index) const;

private:
    Binding<int> m_selection;
    QButtonGroup* m_group;
};

/// A pop-up menu of choices.
class BoundMenuPicker : public QComboBox {
    Q_OBJECT
public:
    BoundMenuPicker(Binding<int> selection, const QStringList& labels, QWidget* parent = nullptr);
    void sync();

private:
    Binding<int> m_selection;
};

/// A stepper with a numeric field.
class BoundStepper : public QDoubleSpinBox {
    Q_OBJECT
public:
    BoundStepper(Binding<double> value, double lower, double upper, double step, int decimals,
                 QWidget* parent = nullptr);
    void sync();

private:
    Binding<double> m_value;
};

/// A checkbox or switch bound to a Boolean.
class BoundToggle : public QCheckBox {
    Q_OBJECT
public:
    BoundToggle(Binding<bool> value, const QString& label = {}, QWidget* parent = nullptr);
    void sync();

private:
    Binding<bool> m_value;
};

/// A text field that commits its text on Return or when it loses focus, never per
/// keystroke. Escape restores the bound text without committing.
class CommitLineEdit : public QLineEdit {
    Q_OBJECT
public:
    CommitLineEdit(Binding<QString> value, QWidget* parent = nullptr);
    void sync();

Q_SIGNALS:
    /// After each commit, with the committed text.
    void committed(const QString& text);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void commit();

    Binding<QString> m_value;
};

} // namespace oryn
