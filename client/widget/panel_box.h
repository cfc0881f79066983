#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// A panel of a section page: a white box with a thin border and rounded
// corners, a title row (the title at the left, the panel's own controls at
// the right, added to headerRow()) and the body under it. Object name
// "panelBox"; the title is "panelTitle". A control of it that goes passes the
// focus to its neighbour in the panel (KitFocus::Scope::Panel).
class PanelBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRadius = 8;
    static constexpr int kPadding = 16;
    static constexpr int kHeaderHeight = 30;

    explicit PanelBox(const QString &title, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    // The right end of the title row: add the controls that belong there.
    QHBoxLayout *headerRow() const { return m_header; }
    QVBoxLayout *body() const { return m_body; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QLabel *m_title = nullptr;
    QHBoxLayout *m_header = nullptr;
    QVBoxLayout *m_body = nullptr;
};
