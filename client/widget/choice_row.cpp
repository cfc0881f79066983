/*
 * Holds the shown position for the rows built on it; setCurrentIndex and tap both store it and
 * call the row's refresh, and tap also reports to the owner.
 */
#include "widget/choice_row.h"

ChoiceRow::ChoiceRow(Params params, QWidget *parent)
    : QWidget(parent), m_params(std::move(params)), m_current(m_params.currentIndex)
{
}

void ChoiceRow::setCurrentIndex(int index)
{
    m_current = index;
    refresh();
}

void ChoiceRow::tap(int index)
{
    m_current = index;
    if (m_params.writeCurrentIndex)
        m_params.writeCurrentIndex(index);
    refresh();
    if (m_params.onChange)
        m_params.onChange(index);
}
