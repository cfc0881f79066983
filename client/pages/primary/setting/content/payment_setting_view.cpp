/*
 * Shows the payment methods as a grid of square tiles, with a "+" tile that opens the payment
 * methods side panel. TileGrid places tiles by index in rows of a fixed count and reports a height
 * for any width, so the layout gives it as many rows as it needs. load rebuilds every tile from
 * the controller's list on each paymentPatternListChanged. The grid then drops the tiles it held
 * before.
 */
#include "pages/primary/setting/content/payment_setting_view.h"

#include "pages/primary/setting/content/setting_widgets.h"
#include "pages/primary/setting/payment_setting_controller.h"
#include "pages/primary/setting/setting_controller.h"
#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/common_button.h"
#include "widget/form_input.h"
#include "widget/kit_painting.h"
#include "widget/record_table.h"
#include "widget/scroll_bar_shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Lays its tiles out as squares, `perRow` a row and `gap` apart, as wide as
// it is; as high as its rows.
class TileGrid : public QWidget {
public:
    TileGrid(int perRow, int gap) : m_perRow(perRow), m_gap(gap)
    {
        // The grid stretches across the width; its height comes from heightForWidth.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    void setTiles(const QList<QWidget *> &tiles)
    {
        // Old tiles are hidden at once and deleted later, so a tile that is still handling an
        // event is not destroyed under it.
        for (QWidget *old : std::as_const(m_tiles)) {
            old->hide();
            old->deleteLater();
        }
        m_tiles = tiles;
        for (QWidget *tile : m_tiles) {
            // The grid takes each new tile as its child.
            tile->setParent(this);
            tile->show();
        }
        place();
        // updateGeometry makes the layout ask heightForWidth again, because the number of rows may
        // have changed.
        updateGeometry();
    }
    // The side is the width left after the gaps, split evenly, rounded down and never below 0.
    // With a width of 520, 4 tiles a row and a gap of 20: (520 − 60) / 4 = 115.
    int side() const { return qMax(0, (width() - (m_perRow - 1) * m_gap) / m_perRow); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int side = qMax(0, (width - (m_perRow - 1) * m_gap) / m_perRow);
        // Rows are rounded up: 5 tiles at 4 a row make 2 rows, with a height of 2 × side + 1 gap.
        // No tiles give a height of 0.
        const int rows = (int(m_tiles.size()) + m_perRow - 1) / m_perRow;
        return rows * side + qMax(0, rows - 1) * m_gap;
    }
    // The hint keeps the current width and asks for the height that width needs.
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    void place()
    {
        const int s = side();
        for (qsizetype i = 0; i < m_tiles.size(); ++i) {
            // Tile i goes to row i / perRow and column i % perRow. With 4 a row, tile 5 sits in
            // row 1, column 1, at x = side + gap.
            const int row = int(i) / m_perRow;
            const int column = int(i) % m_perRow;
            m_tiles.at(i)->setGeometry(column * (s + m_gap), row * (s + m_gap), s, s);
        }
    }

    int m_perRow;
    int m_gap;
    QList<QWidget *> m_tiles;
};

// A method's tile: its name in the middle of a bordered square. It has no
// action and looks the same whether the method is on or off.
class MethodTile : public QWidget {
public:
    explicit MethodTile(const QString &name)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        QLabel *label = SettingViews::plainText(name, TextStyles::bodyMedium);
        label->setObjectName(QStringLiteral("paymentTileName"));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        layout->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the 1 px antialiased border on whole pixels inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(KitTheme::line);
        painter.setBrush(KitTheme::surface);
        painter.drawRoundedRect(box, KitTheme::cornerRadius, KitTheme::cornerRadius);
    }
};

QWidget *plusTile(SettingController *page)
{
    CommonButton::Params params;
    params.child = kitText(QStringLiteral("+"), TextStyles::glyph.in(KitTheme::textMuted));
    params.backgroundColor = KitTheme::surface;
    params.showBorder = true;
    params.borderSide = BorderSide {KitTheme::line, 1};
    params.radius = KitTheme::cornerRadius;
    // The "+" opens the controller's payment methods side panel.
    params.onPressed = [page] { page->openSidePanel(SettingController::PaymentMethodsPanel); };
    auto *tile = new CommonButton(std::move(params));
    tile->setObjectName(QStringLiteral("addPaymentTile"));
    // The screen's hint calls the "+" the plus that adds a payment method.
    tile->setAccessibleName(QStringLiteral("添加支付方式"));
    return tile;
}

} // namespace

PaymentSettingScreen::PaymentSettingScreen(
    PaymentSettingController *controller, SettingController *page, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_page(page)
{
    setObjectName(QStringLiteral("paymentSettingScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(SettingViews::plainText(QStringLiteral("支付方式"), TextStyles::subtitle));
    column->addSpacing(10);
    column->addWidget(SettingViews::plainText(
        QStringLiteral("点击“加号”可自定义添加支付方式"), TextStyles::caption.in(KitTheme::textMuted)));
    column->addSpacing(20);
    m_tiles = new TileGrid(kTilesPerRow, kTileGap);
    m_tiles->setObjectName(QStringLiteral("paymentTiles"));
    column->addWidget(m_tiles);
    column->addStretch(1);

    connect(controller, &PaymentSettingController::paymentPatternListChanged, this, &PaymentSettingScreen::load);
}

void PaymentSettingScreen::load()
{
    QList<QWidget *> tiles;
    int index = 0;
    // Tiles are named by their place in the list: paymentTile0, paymentTile1, and so on.
    for (const PaymentPatternModel &method : m_controller->paymentPatternList()) {
        auto *tile = new MethodTile(method.typeName);
        tile->setObjectName(QStringLiteral("paymentTile%1").arg(index++));
        tiles.append(tile);
    }
    // The "+" tile always comes last, so an empty list still shows one tile.
    tiles.append(plusTile(m_page));
    // m_tiles was made as a TileGrid in the constructor, which is what this cast relies on.
    static_cast<TileGrid *>(m_tiles)->setTiles(tiles);
}
