#pragma once

#include "widget/kit_popup_list.h"

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class CommonButton;
class QLabel;
class KitGlyph;

// One drop-down entry: the text shown, its value (the same text) and what
// choosing it does.
struct SelectItem {
    QString label;
    QString value;
    std::function<void()> onChosen;
};

// An entry that shows and has the value `label`; choosing it writes `label`
// through `target` (the owner's observable text), then runs `onSelect`.
SelectItem buttonItem(
    std::function<void(const QString &)> target, const QString &label, std::function<void()> onSelect = {});

// The face of a select. Without items it is a button that runs `onTap`; with
// items a click drops them down and choosing one runs that entry's action —
// also when it is the entry already chosen. It keeps no choice of its own: the
// owner passes `value` in again (setValue) after an entry wrote it.
class CommonSelectButton : public QWidget {
    Q_OBJECT
public:
    static inline const QString kGoToSetUp = QStringLiteral("暂无可用，前往添加/设置");

    struct Params {
        int width = 0;
        int height = 30;
        QString value {};
        std::optional<QColor> backgroundColor {};
        int fontSize = 12;
        QString placeholder {};
        std::optional<QList<SelectItem>> items {};
        std::optional<QPixmap> leadingImage {};
        std::function<void()> onTap {};
        bool squareRight = false;
    };

    explicit CommonSelectButton(Params params, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    bool isDropDown() const { return m_params.items.has_value(); }
    // The text on the face: the value, or the placeholder while it is empty.
    QString faceText() const;
    QColor faceTextColor() const;
    CommonButton *face() const { return m_face; }
    // The open drop-down list, or nullptr.
    KitPopupList *popup() const { return m_popup; }

    void setValue(const QString &value);
    void setItems(std::optional<QList<SelectItem>> items);
    // The text beside the select that says what it chooses (a form row's
    // label): assistive technology names the select and its list by it.
    // Without one they are named by the placeholder, which says the same in
    // a list's tool row ("卡种", "状态"). The value is told as the select's value.
    void setLabel(const QString &label);
    QString label() const { return m_label; }
    // What assistive technology calls the select and its list.
    QString accessibleLabel() const;

private:
    void openMenu();
    void refreshFace();

    Params m_params;
    QString m_label;
    CommonButton *m_face = nullptr;
    QLabel *m_text = nullptr;
    KitGlyph *m_chevron = nullptr;
    QPointer<KitPopupList> m_popup;
};
