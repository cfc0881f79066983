#pragma once

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "theme/theme_data.h"

#include <QString>
#include <QWidget>

#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLabel;

// Ties `label`, the text that says what a field takes, to the fields in
// `parts`: the kit's text boxes, selects, switches and radio rows there are
// named by it for assistive technology (a text box tells its hint as its
// description, a select its entry as its value), and it is the buddy of the
// first. Of several fields under one label each is named by the label and
// what its own hint adds ("客户信息 姓名", "场馆地址 详细地址"). A field that
// has a label already keeps it: the nearest label names it (a segment row of
// its own labels inside a labelled form row). Every form row does this for
// its parts; a view that puts a label beside a field of its own calls it as
// well.
void labelFields(QLabel *label, const QList<QWidget *> &parts);

// The layout that FormInput, FormSelect and FormCustomerWidget share: a
// label column of fixed width ending in a star that always takes its space
// (red when required), the help icon or its transparent stand-in, the row's
// own part, an optional unit, and 20 px under the row when asked.
class FormRow : public QWidget {
    Q_OBJECT
public:
    struct Frame {
        QString label {};
        int labelWidth = 0;
        bool required = false;
        bool bottomSpace = true;
        TextStyle labelStyle = TextStyles::captionBold.in(KitTheme::formLabel);
        bool showHelp = false;
        bool reserveHelpSpace = false;
        std::function<void()> onHelpTap {};
        Qt::Alignment crossAxisAlignment = Qt::AlignVCenter;
    };

    static constexpr int kBottomSpace = 20;
    static constexpr int kHelpIconSize = 13;

    FormRow(const Frame &frame, QWidget *parent = nullptr);

    // The frame a row's own Params describe: every row has the label fields;
    // the help icon, label style and alignment are taken where it has them.
    template<typename Params> static Frame frameOf(const Params &p)
    {
        Frame frame;
        frame.label = p.label;
        frame.labelWidth = p.labelWidth;
        frame.required = p.required;
        frame.bottomSpace = p.bottomSpace;
        frame.reserveHelpSpace = p.reserveHelpSpace;
        if constexpr (requires {
                          p.showHelp;
                          p.onHelpTap;
                      }) {
            frame.showHelp = p.showHelp;
            frame.onHelpTap = p.onHelpTap;
        }
        if constexpr (requires { p.labelStyle; })
            frame.labelStyle = p.labelStyle;
        if constexpr (requires { p.crossAxisAlignment; })
            frame.crossAxisAlignment = p.crossAxisAlignment;
        return frame;
    }

    QWidget *labelColumn() const { return m_labelColumn; }
    QWidget *star() const { return m_star; }
    QWidget *helpIcon() const { return m_help; }

protected:
    // Adds the row's own part (and then, when not empty, the unit).
    void addPart(QWidget *part);
    void addUnit(const QString &unit);
    void finish();

private:
    Frame m_frame;
    QHBoxLayout *m_row = nullptr;
    QList<QWidget *> m_parts;
    QLabel *m_label = nullptr;
    QWidget *m_labelColumn = nullptr;
    QWidget *m_star = nullptr;
    QWidget *m_help = nullptr;
};
