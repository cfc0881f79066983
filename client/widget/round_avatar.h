#pragma once

#include <QString>
#include <QWidget>

class QPainter;

// A person's avatar in a circle: one of the application's avatar images by
// its name, or the placeholder image for any other name (none, or one the
// service made up). Used by the customer and employee lists and panels.
class RoundAvatar : public QWidget {
    Q_OBJECT
public:
    RoundAvatar(const QString &icon, int diameter, QWidget *parent = nullptr);

    void setIcon(const QString &icon);
    // The image drawn: Avatars::shownImage of the name given.
    const QString &shownImage() const { return m_image; }
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

    // Paints the avatar of `icon` in the circle inside `rect` (table delegates).
    static void paint(QPainter *painter, const QRect &rect, const QString &icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_image;
    int m_diameter;
};
