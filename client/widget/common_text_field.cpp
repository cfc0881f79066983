#include "widget/common_text_field.h"

#include "common/masked_text.h"
#include "common/text_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"
#include "tools/input_formatters.h"
#include "widget/kit_painting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

InputFormatter moneyInputFormatter(const QString &pattern)
{
    const MoneyInputFormatter formatter(pattern);
    return {[formatter](const QString &oldText, const QString &newText) {
                return formatter.formatEditUpdate(oldText, newText);
            },
        true};
}

InputFormatter pointNumberInputFormatter(const QString &pattern)
{
    const PointNumberInputFormatter formatter(pattern);
    return {[formatter](const QString &oldText, const QString &newText) {
                return formatter.formatEditUpdate(oldText, newText);
            },
        true};
}

InputFormatter allowOnlyInputFormatter(const QRegularExpression &allowed)
{
    return {[allowed](const QString &, const QString &newText) { return filterAllowed(newText, allowed); }, false};
}

namespace {

// Characters as a reader counts them: one per grapheme, so that an emoji
// or a letter with its accent is never split by the limit.
int characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString firstCharacters(const QString &text, int count)
{
    if (count <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

} // namespace

TextEditResult applyUserEdit(const QString &oldText, int oldCaret, const QString &newText, int newCaret,
    std::optional<int> maxLength, const QList<InputFormatter> &filters)
{
    TextEditResult result {newText, qBound(0, newCaret, int(newText.size()))};

    if (maxLength && *maxLength > 0 && newText.size() > oldText.size() && characterCount(newText) > *maxLength) {
        // Find what the edit inserted: what lies between the common head and tail.
        qsizetype head = 0;
        const qsizetype shorter = qMin(oldText.size(), newText.size());
        while (head < shorter && oldText[head] == newText[head])
            ++head;
        qsizetype tail = 0;
        while (tail < shorter - head && oldText[oldText.size() - 1 - tail] == newText[newText.size() - 1 - tail])
            ++tail;
        const QString before = newText.left(head);
        const QString after = newText.right(tail);
        const QString inserted = newText.mid(head, newText.size() - head - tail);
        const int room = *maxLength - characterCount(before + after);
        const QString kept = firstCharacters(inserted, room);
        result.text = before + kept + after;
        result.caret = int(before.size() + kept.size());
    }

    for (const InputFormatter &filter : filters) {
        if (!filter.apply)
            continue;
        const QString input = result.text;
        const QString output = filter.apply(oldText, input);
        // A number formatter takes an empty text or one without a point as
        // typed, caret and all; a text with a point comes back with the caret
        // at its end. (A refused edit gets the old caret back below.)
        if (filter.caretToEnd && input.contains(QLatin1Char('.'))) {
            result.caret = int(output.size());
        } else if (output != input) {
            result.caret = qBound(0, int(result.caret + output.size() - input.size()), int(output.size()));
        }
        result.text = output;
    }

    if (result.text == oldText)
        result.caret = oldCaret;
    return result;
}

// The editing part of a CommonTextField: a QLineEdit or a QPlainTextEdit
// with the hint drawn in its own font and colour.
class KitTextEditor {
public:
    virtual ~KitTextEditor() = default;
    virtual QWidget *widget() = 0;
    virtual QString text() const = 0;
    virtual int caret() const = 0;
    // Sets text and caret without counting as a user edit.
    virtual void setTextAndCaret(const QString &text, int caret) = 0;
};

namespace {

void paintHint(QWidget *on, const QRect &area, const QString &hint, const QFont &font, const QColor &color,
    Qt::Alignment alignment)
{
    QPainter painter(on);
    painter.setFont(font);
    painter.setPen(color);
    const QString shown = QFontMetrics(font).elidedText(hint, Qt::ElideRight, area.width());
    painter.drawText(area, alignment, shown);
}

// Whether Qt's line edit takes the text of `event` as typed: its own test,
// made on the event as it came, before the text is masked.
bool insertsText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar first = text.at(0);
    if (first.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse
        || (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// One line of text; obscured, it holds masks alone. Qt's line edit tells
// assistive technology of every edit with the text it inserted or removed,
// in password mode too, so the real text never enters it: every road by
// which text comes in (keys, the input method, pastes) hands it the masks of
// that text, and what it then did to the masks says what became of the real
// text, which this keeps. The echo mode stays Password, so that a reader
// still says it is a password field, and Qt still refuses to copy or drag.
class LineEditor final : public QLineEdit, public KitTextEditor {
public:
    LineEditor(CommonTextField *field, const CommonTextField::Params &params, std::function<void()> onEdit)
        : QLineEdit(field), m_params(params), m_onEdit(std::move(onEdit)), m_masked(params.obscureText)
    {
        connect(this, &QLineEdit::textEdited, this, [this] {
            if (m_applying)
                return;
            if (m_masked)
                takeMaskedEdit();
            else
                m_onEdit();
        });
        connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
            if (!m_applying)
                m_lastCaret = m_masked ? int(MaskedText::unitOf(m_real, now)) : now;
        });
        if (m_masked) {
            setEchoMode(QLineEdit::Password);
            setAcceptDrops(false);
            // Masks changed by something other than the user's editing (an
            // assistive technology's own edit) say nothing of the real text.
            connect(this, &QLineEdit::textChanged, this, [this] {
                if (!m_applying && QLineEdit::text() != MaskedText::masksOf(m_real))
                    restoreMasks();
            });
        }
    }

    QWidget *widget() override { return this; }
    QString text() const override { return m_masked ? m_real : QLineEdit::text(); }
    int caret() const override
    {
        return m_masked ? int(MaskedText::unitOf(m_real, cursorPosition())) : cursorPosition();
    }
    int lastCaret() const { return m_lastCaret; }
    void setTextAndCaret(const QString &text, int caret) override
    {
        m_applying = true;
        const QString shown = m_masked ? MaskedText::masksOf(text) : text;
        if (m_masked)
            m_real = text;
        if (QLineEdit::text() != shown)
            setText(shown);
        setCursorPosition(m_masked ? int(MaskedText::characterAt(text, caret)) : caret);
        m_lastCaret = caret;
        m_applying = false;
    }
    void setHint(const QString &hint)
    {
        m_hint = hint;
        update();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_masked)
            maskedKeyPress(event);
        else
            QLineEdit::keyPressEvent(event);
        // A field with an Enter action of its own keeps the key: it does not
        // reach the dialog around it, whose Enter would confirm it as well.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && m_params.onSubmit)
            event->accept();
    }
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        if (!m_masked) {
            QLineEdit::inputMethodEvent(event);
            return;
        }
        // Only what is committed comes in, as masks: a preedit would be drawn
        // as it is typed.
        QInputMethodEvent masked;
        masked.setCommitString(
            MaskedText::masksOf(event->commitString()), event->replacementStart(), event->replacementLength());
        inserting(event->commitString(), [&] { QLineEdit::inputMethodEvent(&masked); });
        event->setAccepted(masked.isAccepted());
    }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (!m_masked) {
            QLineEdit::contextMenuEvent(event);
            return;
        }
        QMenu *menu = createStandardContextMenu();
        // Qt's menu has no names for its entries, and wires them to the line
        // edit's slots by signature: that is how its paste, undo and redo are
        // found, whatever the language.
        const QList<QAction *> entries = menu->actions();
        for (QAction *entry : entries) {
            if (disconnect(entry, SIGNAL(triggered()), this, SLOT(undo()))
                || disconnect(entry, SIGNAL(triggered()), this, SLOT(redo()))) {
                menu->removeAction(entry);
            } else if (disconnect(entry, SIGNAL(triggered()), this, SLOT(paste()))) {
                connect(entry, &QAction::triggered, this, [this] { pasteMasked(QClipboard::Clipboard); });
            }
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The middle button pastes the selection, where the platform has one.
        if (m_masked && event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
            deselect();
            pasteMasked(QClipboard::Selection);
            event->accept();
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (m_masked)
            event->ignore();
        else
            QLineEdit::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (m_masked)
            event->ignore();
        else
            QLineEdit::dragMoveEvent(event);
    }
    void dropEvent(QDropEvent *event) override
    {
        if (m_masked)
            event->ignore();
        else
            QLineEdit::dropEvent(event);
    }
    void paintEvent(QPaintEvent *event) override
    {
        QLineEdit::paintEvent(event);
        if (QLineEdit::text().isEmpty() && !m_hint.isEmpty()) {
            const QRect area = rect().adjusted(textMargins().left() + 2, 0, -textMargins().right() - 2, 0);
            paintHint(this, area, m_hint, TextStyles::bodyMedium.sized(m_params.placeholderSize).font(),
                m_params.placeholderColor, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }

private:
    void maskedKeyPress(QKeyEvent *event)
    {
        // The line edit's history holds masks: undoing would bring back
        // characters that the field cannot know.
        if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            pasteMasked(QClipboard::Clipboard);
            event->accept();
            return;
        }
        // Every other key goes on as it came but for its text: the masks of
        // what it types, or none at all, so that no character can come in.
        const QString typed = insertsText(event) ? event->text() : QString();
        QKeyEvent masked(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
            event->nativeVirtualKey(), event->nativeModifiers(), MaskedText::masksOf(typed), event->isAutoRepeat(),
            quint16(event->count()), event->device());
        inserting(typed, [&] { QLineEdit::keyPressEvent(&masked); });
        event->setAccepted(masked.isAccepted());
    }

    // As Qt's paste: the clipboard's text in place of the selection.
    void pasteMasked(QClipboard::Mode mode)
    {
        const QString pasted = QGuiApplication::clipboard()->text(mode);
        if (isReadOnly() || (pasted.isEmpty() && !hasSelectedText()))
            return;
        inserting(pasted, [&] { insert(MaskedText::masksOf(pasted)); });
    }

    // Runs `edit`, which hands the line edit the masks of `text`.
    template<class F> void inserting(const QString &text, F &&edit)
    {
        m_inserting = text;
        edit();
        m_inserting.clear();
    }

    void takeMaskedEdit()
    {
        const std::optional<QString> real
            = MaskedText::edited(m_real, QLineEdit::text(), cursorPosition(), m_inserting);
        if (!real) {
            restoreMasks();
            return;
        }
        m_real = *real;
        m_onEdit();
    }

    void restoreMasks() { setTextAndCaret(m_real, m_lastCaret); }

    const CommonTextField::Params &m_params;
    std::function<void()> m_onEdit;
    const bool m_masked;
    // The real text of an obscured field, and what the edit under way inserts.
    QString m_real;
    QString m_inserting;
    QString m_hint;
    bool m_applying = false;
    int m_lastCaret = 0;
};

// QPlainTextEdit cannot be changed again from inside its own change signal,
// so the edit is judged right after the key, input-method or paste event that
// made it; the text before that event is the old text.
class MultiLineEditor final : public QPlainTextEdit, public KitTextEditor {
public:
    MultiLineEditor(CommonTextField *field, const CommonTextField::Params &params, std::function<void()> onEdit)
        : QPlainTextEdit(field), m_params(params), m_onEdit(std::move(onEdit))
    {
        // Tab and Shift+Tab go on to the next field, as from any other; a
        // remark holds no tab character (the service refuses one).
        setTabChangesFocus(true);
        // Edits that come by other roads (the context menu's undo or delete)
        // only shrink or restore the text; they are still reported.
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_applying && !m_inEvent)
                m_onEdit();
        });
    }

    QWidget *widget() override { return this; }
    QString text() const override { return toPlainText(); }
    int caret() const override { return textCursor().position(); }
    int lastCaret() const { return m_lastCaret; }
    void setTextAndCaret(const QString &text, int caret) override
    {
        m_applying = true;
        if (toPlainText() != text)
            setPlainText(text);
        QTextCursor cursor = textCursor();
        cursor.setPosition(qBound(0, caret, int(text.size())));
        setTextCursor(cursor);
        m_applying = false;
    }
    void setHint(const QString &hint)
    {
        m_hint = hint;
        viewport()->update();
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        judged([&] { QPlainTextEdit::keyPressEvent(event); });
    }
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        judged([&] { QPlainTextEdit::inputMethodEvent(event); });
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        judged([&] { QPlainTextEdit::insertFromMimeData(source); });
    }
    void paintEvent(QPaintEvent *event) override
    {
        QPlainTextEdit::paintEvent(event);
        if (toPlainText().isEmpty() && !m_hint.isEmpty()) {
            const int margin = int(document()->documentMargin());
            paintHint(viewport(), viewport()->rect().adjusted(margin, margin, -margin, -margin), m_hint,
                TextStyles::bodyMedium.sized(m_params.placeholderSize).font(), m_params.placeholderColor,
                Qt::AlignLeft | Qt::AlignTop);
        }
    }

private:
    template<class F> void judged(F &&handle)
    {
        const bool outer = !m_inEvent;
        const QString before = toPlainText();
        if (outer)
            m_lastCaret = textCursor().position();
        m_inEvent = true;
        handle();
        if (outer) {
            m_inEvent = false;
            if (toPlainText() != before)
                m_onEdit();
        }
    }

    const CommonTextField::Params &m_params;
    std::function<void()> m_onEdit;
    QString m_hint;
    bool m_applying = false;
    bool m_inEvent = false;
    int m_lastCaret = 0;
};

// The bordered box around the editor.
class FieldBox : public QWidget {
public:
    FieldBox(bool squareLeft, QWidget *parent) : QWidget(parent), m_squareLeft(squareLeft) { }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const BorderRadius radius = m_squareLeft ? BorderRadius::right(4) : BorderRadius::all(4);
        const QPainterPath path = KitPaint::roundedRect(box, radius);
        painter.fillPath(path, isEnabled() ? KitTheme::surface : KitTheme::inertFill);
        painter.setPen(QPen(KitTheme::line, 1));
        painter.drawPath(path);
    }

private:
    bool m_squareLeft;
};

} // namespace

CommonTextField::CommonTextField(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("commonTextField"));
    setFixedSize(m_params.width, m_params.height);

    m_controller = m_params.textController ? m_params.textController : new TextController(this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_box = new FieldBox(m_params.squareLeft, this);
    m_box->setObjectName(QStringLiteral("textFieldBox"));
    outer->addWidget(m_box, 1);

    auto *row = new QHBoxLayout(m_box);
    row->setContentsMargins(m_params.showSearchIcon ? 10 : 4, 1, 10, 1);
    row->setSpacing(4);

    if (m_params.showSearchIcon) {
        const QPixmap image = kitImage(QStringLiteral("assets/images/search.png"));
        QWidget *icon;
        if (!image.isNull()) {
            auto *label = new QLabel;
            label->setPixmap(image.scaledToWidth(15, Qt::SmoothTransformation));
            icon = label;
        } else {
            icon = new KitGlyph(KitGlyph::Kind::Magnifier, 15, KitTheme::textMuted);
        }
        icon->setObjectName(QStringLiteral("textFieldSearchIcon"));
        icon->setFixedWidth(15);
        row->addWidget(icon, 0, Qt::AlignVCenter);
    }

    auto edited = [this] { onUserEdit(); };
    const QFont textFont = TextStyles::bodyMedium.sized(m_params.textSize).font();
    const QString textCss = QStringLiteral("color: %1; background: transparent; border: none; "
                                           "selection-background-color: %2;")
                                .arg(cssColor(m_params.textColor), cssColor(KitTheme::textSelection));
    if (m_params.multiline) {
        auto *editor = new MultiLineEditor(this, m_params, edited);
        editor->setFrameShape(QFrame::NoFrame);
        editor->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(textCss));
        editor->setFont(textFont);
        editor->setHint(m_params.placeholder);
        editor->document()->setDocumentMargin(4);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_editor = editor;
        row->setContentsMargins(4, 4, 4, 4);
    } else {
        auto *editor = new LineEditor(this, m_params, edited);
        editor->setFrame(false);
        editor->setStyleSheet(
            QStringLiteral("QLineEdit { %1 %2 }")
                .arg(textCss, m_params.obscureText ? QStringLiteral("lineedit-password-character: 8226;") : QString()));
        editor->setFont(textFont);
        editor->setHint(m_params.placeholder);
        connect(editor, &QLineEdit::returnPressed, this, [this] {
            if (m_params.onSubmit)
                m_params.onSubmit();
        });
        m_editor = editor;
    }
    QWidget *editorWidget = m_editor->widget();
    editorWidget->setObjectName(QStringLiteral("textFieldEditor"));
    editorWidget->setEnabled(m_params.enabled);
    editorWidget->setFocusPolicy(m_params.enabled ? Qt::StrongFocus : Qt::NoFocus);
    editorWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    row->addWidget(editorWidget, 1);

    if (m_params.showSuffixCounter) {
        m_suffixCounter = new QLabel;
        m_suffixCounter->setObjectName(QStringLiteral("textFieldSuffixCounter"));
        applyTextStyle(m_suffixCounter, TextStyles::captionMedium.in(KitTheme::textMuted));
        row->addWidget(m_suffixCounter, 0, m_params.multiline ? Qt::AlignBottom : Qt::AlignVCenter);
    }
    if (m_params.showCounter) {
        m_counterLine = new QLabel(this);
        m_counterLine->setObjectName(QStringLiteral("textFieldCounter"));
        m_counterLine->setFixedHeight(kCounterLineHeight);
        m_counterLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        applyTextStyle(m_counterLine, TextStyles::caption.in(KitTheme::textMuted));
        outer->addWidget(m_counterLine);
    }

    connect(m_controller, &TextController::textChanged, this, &CommonTextField::onControllerText);
    onControllerText(m_controller->text());
    refreshNames();
}

QString CommonTextField::text() const
{
    return m_controller ? m_controller->text() : m_editor->text();
}

QWidget *CommonTextField::editor() const
{
    return m_editor->widget();
}

QString CommonTextField::counterText() const
{
    if (!m_params.maxLength)
        return {};
    return QStringLiteral("%1/%2").arg(m_textLength).arg(*m_params.maxLength);
}

void CommonTextField::setPlaceholder(const QString &placeholder)
{
    m_params.placeholder = placeholder;
    if (auto *line = dynamic_cast<LineEditor *>(m_editor))
        line->setHint(placeholder);
    else if (auto *multi = dynamic_cast<MultiLineEditor *>(m_editor))
        multi->setHint(placeholder);
    refreshNames();
}

void CommonTextField::setLabel(const QString &label)
{
    m_label = label;
    refreshNames();
}

// The hint is painted, so Qt does not know it: it names a box without a
// label, and describes one with a label.
void CommonTextField::refreshNames()
{
    QWidget *editor = m_editor->widget();
    editor->setAccessibleName(m_label.isEmpty() ? m_params.placeholder : m_label);
    editor->setAccessibleDescription(m_label.isEmpty() ? QString() : m_params.placeholder);
}

void CommonTextField::onUserEdit()
{
    const QString oldText = m_controller ? m_controller->text() : QString();
    int oldCaret = int(oldText.size());
    if (auto *line = dynamic_cast<LineEditor *>(m_editor))
        oldCaret = line->lastCaret();
    else if (auto *multi = dynamic_cast<MultiLineEditor *>(m_editor))
        oldCaret = multi->lastCaret();
    const TextEditResult kept
        = applyUserEdit(oldText, oldCaret, m_editor->text(), m_editor->caret(), m_params.maxLength, effectiveFilters());
    m_editor->setTextAndCaret(kept.text, kept.caret);
    if (m_controller)
        m_controller->setText(kept.text);
    refreshCounter();
}

void CommonTextField::onControllerText(const QString &text)
{
    if (m_editor->text() != text)
        m_editor->setTextAndCaret(text, int(text.size()));
    refreshCounter();
}

void CommonTextField::refreshCounter()
{
    m_textLength = int(text().size());
    const QString counter = counterText();
    if (m_suffixCounter)
        m_suffixCounter->setText(counter);
    if (m_counterLine)
        m_counterLine->setText(counter);
}
