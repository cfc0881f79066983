/*
 * Builds the search row: a text field with a search icon, then a "查询" button 10 pixels to its
 * right. Enter in the field and a click on the button both call search(), which hands the field's
 * current text to the owner.
 */
#include "widget/common_search_bar.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/common_text_field.h"

#include <QHBoxLayout>

CommonButton *makeSearchButton(std::function<void()> onPressed)
{
    CommonButton::Params params;
    params.width = 60;
    params.height = 30;
    params.onPressed = std::move(onPressed);
    params.child = kitText(QStringLiteral("查询"), TextStyles::captionMedium.in(KitTheme::textOnFill));
    params.backgroundColor = KitTheme::searchButton;
    params.radius = 4;
    auto *button = new CommonButton(std::move(params));
    button->setObjectName(QStringLiteral("searchButton"));
    return button;
}

CommonSearchBar::CommonSearchBar(Params params, QWidget *parent) : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("commonSearchBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    CommonTextField::Params field;
    field.textController = m_params.textController;
    field.placeholder = m_params.placeholder;
    field.showSearchIcon = true;
    // Enter and the button share this one path, so the owner cannot tell which of them started a
    // search.
    field.onSubmit = [this] { search(); };
    field.width = m_params.width;
    field.height = 30;
    m_field = new CommonTextField(std::move(field));
    m_field->setObjectName(QStringLiteral("searchField"));
    layout->addWidget(m_field);

    m_button = makeSearchButton([this] { search(); });
    layout->addWidget(m_button);
    // The size is fixed only after both widgets are added, so the hint covers the field, the
    // 10-pixel spacing and the button.
    setFixedSize(sizeHint());
}

void CommonSearchBar::search()
{
    // Without an onSearch callback a search does nothing; with one, the text is passed as it is,
    // an empty one included.
    if (m_params.onSearch)
        m_params.onSearch(m_field->text());
}
