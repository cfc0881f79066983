#include "widget/kit_accessible.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTextDocumentFragment>
#include <QWidget>

#include <optional>

namespace {

const QString kRecordName = QStringLiteral("kitAccessible");

// What an exposed control is, kept as a child of the control so that it goes
// with it.
class Record : public QObject {
public:
    explicit Record(QWidget *control) : QObject(control) { setObjectName(kRecordName); }

    QAccessible::Role role = QAccessible::Button;
    std::function<void()> press;
    std::function<bool()> checked;
    // The state last told, or none before the control first showed.
    std::optional<bool> toldChecked;
    std::function<QString()> value;
    KitAccessible::Parts parts;
    // The name of the current part when a reader was last told of it.
    QString toldPart;
};

Record *recordOf(const QObject *control)
{
    return static_cast<Record *>(control->findChild<QObject *>(kRecordName, Qt::FindDirectChildrenOnly));
}

QString plainText(const QLabel *label)
{
    const QString text = label->text();
    const bool rich
        = label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    return rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

int partCount(const Record *record)
{
    return record && record->parts.count && record->parts.part ? record->parts.count() : 0;
}

// A painted part: asks its control's record for what it is now, so that it
// follows what the control shows (another month, another selection).
class PartInterface : public KitAccessible::PaintedPart<QWidget>, public QAccessibleActionInterface {
public:
    PartInterface(QWidget *control, int index) : PaintedPart(control), m_index(index) { }

    bool isValid() const override { return owner() && m_index < partCount(recordOf(owner())); }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && isValid() ? part().name : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = part().rect;
        return QRect(owner()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return isValid() ? part().role : QAccessible::NoRole; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const KitAccessible::Part shown = part();
        state.invisible = !owner()->isVisible();
        state.disabled = !shown.enabled || !owner()->isEnabled();
        state.checkable = shown.checkable;
        state.checked = shown.checked;
        state.focusable = owner()->focusPolicy() != Qt::NoFocus;
        state.focused = shown.current && owner()->hasFocus();
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return pressable() ? QStringList {pressAction()} : QStringList(); }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && pressable()) {
            auto press = recordOf(owner())->parts.press;
            press(m_index);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    KitAccessible::Part part() const { return recordOf(owner())->parts.part(m_index); }
    bool pressable() const
    {
        return isValid() && recordOf(owner())->parts.press && part().enabled && owner()->isEnabled();
    }

    int m_index;
};

class KitControlInterface : public QAccessibleWidget {
public:
    explicit KitControlInterface(QWidget *control) : QAccessibleWidget(control) { }
    ~KitControlInterface() override
    {
        for (QAccessible::Id id : std::as_const(m_parts))
            QAccessible::deleteAccessibleInterface(id);
    }

    // The control's widgets first, then its painted parts.
    int childCount() const override { return QAccessibleWidget::childCount() + partCount(recordOf(widget())); }
    QAccessibleInterface *child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        return part(index - widgets);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        for (qsizetype i = 0; i < m_parts.size(); ++i) {
            if (QAccessible::accessibleInterface(m_parts.at(i)) == child)
                return i < partCount(recordOf(widget())) ? QAccessibleWidget::childCount() + int(i) : -1;
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const Record *record = recordOf(widget());
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < partCount(record); ++i) {
            if (record->parts.part(i).rect.contains(at))
                return part(i);
        }
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface *focusChild() const override
    {
        const Record *record = recordOf(widget());
        if (widget()->hasFocus()) {
            for (int i = 0; i < partCount(record); ++i) {
                if (record->parts.part(i).current)
                    return part(i);
            }
        }
        return QAccessibleWidget::focusChild();
    }

    QAccessible::Role role() const override
    {
        const Record *record = recordOf(widget());
        return record ? record->role : QAccessible::Button;
    }

    QString text(QAccessible::Text kind) const override
    {
        const Record *record = recordOf(widget());
        if (kind == QAccessible::Value && record && record->value)
            return record->value();
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = KitAccessible::shownText(widget());
        return text;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const Record *record = recordOf(widget());
        if (record && record->checked) {
            const bool on = record->checked();
            // A tab is selected, a box or a choice checked.
            if (record->role == QAccessible::PageTab) {
                state.selectable = true;
                state.selected = on;
            } else {
                state.checkable = true;
                state.checked = on;
            }
        }
        return state;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (pressable()) {
            names.append(pressAction());
            const Record *record = recordOf(widget());
            if (record->checked && record->role != QAccessible::PageTab)
                names.append(toggleAction());
        }
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (pressable() && (action == pressAction() || action == toggleAction())) {
            // The press may rebuild the view and delete the control.
            auto press = recordOf(widget())->press;
            press();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        if (pressable() && (action == pressAction() || action == toggleAction()))
            return {QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

    QAccessibleInterface *part(int index) const
    {
        if (index < 0 || index >= partCount(recordOf(widget())))
            return nullptr;
        // Made once per position and kept while the control lives.
        while (m_parts.size() <= index)
            m_parts.append(QAccessible::registerAccessibleInterface(new PartInterface(widget(), int(m_parts.size()))));
        return QAccessible::accessibleInterface(m_parts.at(index));
    }

private:
    bool pressable() const
    {
        const Record *record = recordOf(widget());
        return record && record->press && widget()->isEnabled();
    }

    mutable QList<QAccessible::Id> m_parts;
};

QAccessibleInterface *kitFactory(const QString &, QObject *object)
{
    if (!object || !object->isWidgetType() || !recordOf(object))
        return nullptr;
    return new KitControlInterface(static_cast<QWidget *>(object));
}

Record *ensureRecord(QWidget *control)
{
    // Installed after QApplication's own factory, so asked before it.
    static const bool installed = [] {
        QAccessible::installFactory(&kitFactory);
        return true;
    }();
    Q_UNUSED(installed)
    if (Record *record = recordOf(control))
        return record;
    auto *record = new Record(control);
    // Qt makes an interface as soon as something of the widget changes (a
    // label's text, a name set in a constructor), and keeps it: one made
    // before the record is dropped, so that the next one is the kit's.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(control);
    if (made && !dynamic_cast<KitControlInterface *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    return record;
}

// Tells of a choice's new state (on or off, chosen or not) once, whoever
// changed it: a control shows its state as it paints, so a paint that shows
// another state than the one last told is a change to tell. What changed
// while the control was hidden is not told: a reader finds the state when it
// comes to the control.
void tellCheckedIfChanged(QWidget *control)
{
    Record *record = recordOf(control);
    if (!record || !record->checked)
        return;
    const bool now = record->checked();
    if (record->toldChecked == now)
        return;
    const bool first = !record->toldChecked;
    record->toldChecked = now;
    if (first || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    // A tab is selected, a box or a choice checked.
    if (record->role == QAccessible::PageTab)
        changed.selected = true;
    else
        changed.checked = true;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

class CheckedWatcher : public QObject {
public:
    using QObject::QObject;

    static CheckedWatcher *instance()
    {
        static auto *watcher = new CheckedWatcher(qApp);
        return watcher;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto *control = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show) {
            if (Record *record = recordOf(control); record && record->checked)
                record->toldChecked = record->checked();
        } else if (event->type() == QEvent::Paint) {
            tellCheckedIfChanged(control);
        }
        return false;
    }
};

// Tells that `part`, a child of `face` (the face of `widget`), has the focus:
// as the widget's child by its place, as Qt tells of the cell of a view, so
// that a listener finds the widget the part belongs to and where in it.
void tellFocus(QWidget *widget, QAccessibleInterface *face, QAccessibleInterface *part)
{
    if (Record *record = recordOf(widget))
        record->toldPart = part->text(QAccessible::Name);
    const int child = face->indexOfChild(part);
    if (child < 0) {
        // A part its widget does not count among its children: told as itself.
        QAccessibleEvent focus(part, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
        return;
    }
    QAccessibleEvent focus(widget, QAccessible::Focus);
    focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}

// Tells of the focused part of a widget that took the focus, after Qt's own
// event of the widget: QWidget::setFocus sends that one after the FocusIn the
// widget answers, so the part is told from the event loop, once the focus has
// settled.
class FocusedPartTeller : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType() && QAccessible::isActive()) {
            const QPointer<QWidget> widget(static_cast<QWidget *>(watched));
            QMetaObject::invokeMethod(this, [widget] { tell(widget); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void tell(QWidget *widget)
    {
        if (!widget || !widget->hasFocus() || !QAccessible::isActive())
            return;
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
        QAccessibleInterface *part = face ? face->focusChild() : nullptr;
        if (!part || part == face || !part->isValid())
            return;
        tellFocus(widget, face, part);
    }
};

} // namespace

namespace KitAccessible {

void followFocusedParts()
{
    static FocusedPartTeller *teller = [] {
        auto *made = new FocusedPartTeller(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    Q_UNUSED(teller)
}

void expose(QWidget *control, QAccessible::Role role, std::function<void()> press)
{
    Record *record = ensureRecord(control);
    record->role = role;
    record->press = std::move(press);
}

void describe(QWidget *control, QAccessible::Role role, std::function<bool()> checked)
{
    Record *record = ensureRecord(control);
    record->role = role;
    const bool watched = bool(record->checked);
    record->checked = std::move(checked);
    if (record->checked && !watched) {
        if (control->isVisible())
            record->toldChecked = record->checked();
        control->installEventFilter(CheckedWatcher::instance());
    }
}

void tellValue(QWidget *control, std::function<QString()> value)
{
    ensureRecord(control)->value = std::move(value);
}

void notifyValueChanged(QWidget *control)
{
    if (!QAccessible::isActive() || !recordOf(control) || !recordOf(control)->value)
        return;
    QAccessibleValueChangeEvent event(control, recordOf(control)->value());
    QAccessible::updateAccessibility(&event);
}

void exposeParts(QWidget *control, QAccessible::Role role, Parts parts)
{
    Record *record = ensureRecord(control);
    record->role = role;
    record->parts = std::move(parts);
}

QAccessibleInterface *partOf(QWidget *control, int index)
{
    auto *face = dynamic_cast<KitControlInterface *>(QAccessible::queryAccessibleInterface(control));
    return face ? face->part(index) : nullptr;
}

void notifyCurrentPart(QWidget *control, int index)
{
    if (!QAccessible::isActive() || !control->hasFocus())
        return;
    if (QAccessibleInterface *part = partOf(control, index))
        tellFocus(control, QAccessible::queryAccessibleInterface(control), part);
}

void notifyPartsChanged(QWidget *control)
{
    if (!QAccessible::isActive() || !control->hasFocus() || !recordOf(control))
        return;
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
    QAccessibleInterface *part = face ? face->focusChild() : nullptr;
    if (!part || part == face || part->text(QAccessible::Name) == recordOf(control)->toldPart)
        return;
    if (const int child = face->indexOfChild(part); child >= 0) {
        QAccessibleEvent renamed(control, QAccessible::NameChanged);
        renamed.setChild(child);
        QAccessible::updateAccessibility(&renamed);
    }
    // A reader speaks a new name of what it presents only when told of it
    // as the focus again.
    tellFocus(control, face, part);
}

QString shownText(const QWidget *control)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(control); button && !button->text().isEmpty())
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return plainText(label);
    QStringList texts;
    const QList<QLabel *> labels = control->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        if (label->isVisibleTo(control) && !label->text().isEmpty())
            texts.append(plainText(label));
    }
    return texts.join(QLatin1Char(' '));
}

} // namespace KitAccessible
