#pragma once

#include "theme/kit_theme.h"
#include "theme/theme_data.h"
#include "widget/kit_painting.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

// A sized outlined button around a child view. It looks the same in every
// state; only the overlay colour shows under the pointer, and only when the
// button has something to do and is enabled. Tab reaches it and Space or
// Enter presses it.
class CommonButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Params {
        std::optional<int> width {};
        std::optional<int> height {};
        std::function<void()> onPressed {};
        QWidget *child = nullptr; // taken over by the button
        std::optional<QColor> backgroundColor {};
        bool showBorder = false;
        QColor foregroundColor = KitTheme::ink;
        BorderSide borderSide {KitTheme::checkBorder, 1};
        qreal radius = 4;
        std::optional<BorderRadius> borderRadius {};
        QColor overlayColor = KitTheme::buttonOverlay;
    };

    explicit CommonButton(Params params, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    QWidget *child() const { return m_params.child; }
    BorderRadius corners() const;
    bool isInert() const { return !m_params.onPressed; }
    // The owner's new fill, e.g. when a segment is chosen.
    void setBackgroundColor(std::optional<QColor> color);
    void setBorderSide(const BorderSide &side);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Params m_params;
};

// The kit's plain text buttons: "primary" is the blue one with white text
// ("确定", "保存", "添加"), otherwise white with a light border and dark text
// ("取消"). The text is in the bold interface font at `fontSize`.
struct TextButtonOptions {
    QString text {};
    int width = 80;
    int height = 30;
    bool primary = true;
    std::function<void()> onPressed {};
    int fontSize = 14;
};
CommonButton *textButton(const TextButtonOptions &options);
