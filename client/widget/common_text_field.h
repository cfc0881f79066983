#pragma once

#include "common/text_controller.h"
#include "theme/kit_theme.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class KitTextEditor;
class QLabel;

// One input filter of a text box: given the text before and after a user's
// edit, it answers the text to keep (the old text refuses the edit).
struct InputFormatter {
    std::function<QString(const QString &oldText, const QString &newText)> apply;
    // The number formatters put the caret at the end of a text with a point;
    // otherwise the caret stays where the edit left it.
    bool caretToEnd = false;
};

// The filters the program uses, as text-box filters.
InputFormatter moneyInputFormatter(const QString &pattern = QStringLiteral("^[0-9.]+$"));
InputFormatter pointNumberInputFormatter(const QString &pattern = QStringLiteral("^[0-9.]+$"));
// Keeps only the parts of what is typed or pasted that match `allowed` (e.g. engAndNumReg).
InputFormatter allowOnlyInputFormatter(const QRegularExpression &allowed);

// The outcome of a user's edit after the length limit and the filters.
struct TextEditResult {
    QString text;
    int caret = 0;
};

// What a text box keeps of a user's edit from `oldText` to `newText` (caret
// `newCaret`): first the length limit, in characters, which cuts what the
// edit inserted so that the text does not grow past `maxLength`; then the
// filters in their order. Text the program sets never passes here.
TextEditResult applyUserEdit(const QString &oldText, int oldCaret, const QString &newText, int newCaret,
    std::optional<int> maxLength, const QList<InputFormatter> &filters);

// A bordered text box, one line or several, with an optional search icon,
// length limit and counter, filters, obscured input and an Enter action.
// Its text lives in a TextController (the caller's, or one of its own).
class CommonTextField : public QWidget {
    Q_OBJECT
public:
    struct Params {
        TextController *textController = nullptr;
        bool enabled = true;
        QString placeholder {};
        bool showSearchIcon = false;
        std::function<void()> onSubmit {};
        QColor placeholderColor = KitTheme::textMuted;
        qreal placeholderSize = 12;
        qreal textSize = 12;
        QColor textColor = KitTheme::text;
        QList<InputFormatter> inputFormatters {};
        bool multiline = false;
        bool showCounter = false;
        bool obscureText = false;
        bool squareLeft = false;
        bool showSuffixCounter = false;
        int width = 0;
        int height = 0;
        std::optional<int> maxLength {};
    };

    static constexpr int kCounterLineHeight = 20;

    explicit CommonTextField(Params params, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    TextController *textController() const { return m_controller; }
    QString text() const;
    // "12/256", or "" without a limit.
    QString counterText() const;
    // The editing widget (a QLineEdit, holding one mask a character when the
    // text is obscured, or a QPlainTextEdit) for focus and tests.
    QWidget *editor() const;
    QWidget *box() const { return m_box; }
    void setPlaceholder(const QString &placeholder);
    // The text beside the box that says what it takes (a form row's label):
    // assistive technology names the box by it and tells the hint as its
    // description. Without one the hint is its name.
    void setLabel(const QString &label);
    QString label() const { return m_label; }

private:
    void onUserEdit();
    void onControllerText(const QString &text);
    void refreshCounter();
    void refreshNames();
    QList<InputFormatter> effectiveFilters() const { return m_params.inputFormatters; }

    Params m_params;
    QPointer<TextController> m_controller;
    QWidget *m_box = nullptr;
    KitTextEditor *m_editor = nullptr;
    QLabel *m_suffixCounter = nullptr;
    QLabel *m_counterLine = nullptr;
    int m_textLength = 0;
    QString m_label;
};
