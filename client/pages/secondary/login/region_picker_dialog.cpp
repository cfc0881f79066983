/*
 * Shows the address picker as a popup of three side-by-side lists and reports one choice, or
 * nothing, to the caller. The data set is read from a resource once per run. Each pick builds
 * fresh lists and chains them: a new current province refills the cities, and a new current city
 * refills the districts, each starting at its first row. The callback sits in a shared slot that
 * both the cancel and the confirm handler consume, so whichever runs first reports and any later
 * call finds the slot empty.
 */
#include "pages/secondary/login/region_picker_dialog.h"

#include "theme/kit_theme.h"
#include "theme/text_styles.h"
#include "widget/dialog_utils.h"
#include "widget/kit_popup_list.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPointer>

#include <memory>

namespace {

// A list of one level of the region, named for a screen reader by that level.
QListWidget *column(const QString &objectName, const QString &level)
{
    auto *list = new KitListWidget;
    list->setObjectName(objectName);
    list->setAccessibleName(level);
    list->setFixedWidth(180);
    // Every row with the same inset, the chosen one included; the kit's slim
    // scrollbar.
    KitListLook look;
    look.rowHeight = 32;
    look.text = TextStyles::body;
    look.currentFill = KitTheme::rowChosen;
    look.currentText = KitTheme::blue;
    look.inset = 12;
    look.currentFollowsPointer = false;
    look.applyTo(list);
    list->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid %1; border-radius: 4px; background: %2; "
                                       "outline: none; padding: 1px; }")
                            .arg(cssColor(KitTheme::line), cssColor(KitTheme::surface)));
    return list;
}

// Signals are blocked during the refill, so clearing the list and setting its row do not set off
// the chained refills; the caller refills the next level itself. With no preferred name, or one
// not in the list, the first row becomes current; an empty list has no current row.
void fill(QListWidget *list, const QStringList &names, const QString &preferred)
{
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(names);
    const qsizetype at = names.indexOf(preferred);
    if (!names.isEmpty()) {
        list->setCurrentRow(int(at >= 0 ? at : 0));
    }
}

// An empty string stands for a list with no current row, which confirm uses to tell that no
// province is chosen.
QString currentName(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item ? item->text() : QString();
}

} // namespace

const RegionData &RegionPickerDialog::data()
{
    static const RegionData regions = [] {
        QFile file(QStringLiteral(":/assets/data/china_division/pca.json"));
        // A missing resource and malformed data both give an empty data set: the picker then opens
        // with empty lists and confirm does nothing.
        if (!file.open(QIODevice::ReadOnly)) {
            return RegionData();
        }
        return RegionData::fromJson(file.readAll()).value_or(RegionData());
    }();
    return regions;
}

void RegionPickerDialog::ensureInstalled()
{
    // The dialog is a function-local static, made and installed at most once, and only when no
    // picker is installed yet.
    if (!RegionPicker::current()) {
        static RegionPickerDialog picker;
        RegionPicker::install(&picker);
    }
}

void RegionPickerDialog::pick(const QObject *context, Done done)
{
    const RegionData &regions = data();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("regionPicker"));
    auto *row = new QHBoxLayout(content);
    // Three lists of 180 and two gaps fill the 560 pixels the dialog leaves.
    row->setContentsMargins(0, 10, 0, 10);
    row->setSpacing(10);
    auto *provinces = column(QStringLiteral("regionProvinces"), QStringLiteral("省份"));
    auto *cities = column(QStringLiteral("regionCities"), QStringLiteral("城市"));
    auto *districts = column(QStringLiteral("regionDistricts"), QStringLiteral("区县"));
    row->addWidget(provinces);
    row->addWidget(cities);
    row->addWidget(districts);

    // Capturing the data by reference is sound because data() returns a function-local static.
    const auto refillDistricts = [&regions, provinces, cities, districts] {
        fill(districts, regions.districtNames(currentName(provinces), currentName(cities)), QString());
    };
    const auto refillCities = [&regions, provinces, cities, refillDistricts] {
        fill(cities, regions.cityNames(currentName(provinces)), QString());
        refillDistricts();
    };
    fill(provinces, regions.provinceNames(), QString());
    refillCities();
    // The connections use content as their context, so the refills stop once the picker's content
    // is destroyed.
    QObject::connect(provinces, &QListWidget::currentRowChanged, content, refillCities);
    QObject::connect(cities, &QListWidget::currentRowChanged, content, refillDistricts);

    // `done` runs once, and only while the asker is still there.
    auto pending = std::make_shared<Done>(std::move(done));
    const QPointer<const QObject> asker(context);
    const auto finish = [pending, asker](std::optional<RegionChoice> choice) {
        // An empty slot means a choice or a cancel has already been reported.
        if (!*pending) {
            return;
        }
        Done callback = std::move(*pending);
        *pending = nullptr;
        if (asker) {
            callback(std::move(choice));
        }
    };
    // The dialog pointer exists only after showPopView returns, so confirm reaches it through this
    // shared slot; the QPointer reads null once the dialog is gone.
    auto dialogRef = std::make_shared<QPointer<DialogLayer>>();
    // One callback reports nothing; the other reports the three current names, keeps the dialog
    // open while no province is current, and otherwise dismisses it after reporting.
    DialogLayer *dialog = AlertDialogUtil::showPopView(
        content, nullptr, 420, 640, [finish] { finish(std::nullopt); },
        [finish, provinces, cities, districts, dialogRef] {
            if (currentName(provinces).isEmpty()) {
                return;
            }
            finish(RegionChoice {currentName(provinces), currentName(cities), currentName(districts)});
            if (*dialogRef) {
                (*dialogRef)->dismiss();
            }
        },
        nullptr, QStringLiteral("选择地址"));
    *dialogRef = dialog;
}
