#pragma once

#include "pages/secondary/login/region_logic.h"

class QWidget;

// The address picker of the registration card: a dialog with three lists
// (provinces, cities, districts) over the data set compiled into the client.
// Object names: "regionProvinces", "regionCities", "regionDistricts".
class RegionPickerDialog final : public RegionPicker {
public:
    void pick(const QObject *context, Done done) override;

    // The shipped data set, read once.
    static const RegionData &data();
    // Installs the dialog as the run's picker unless one is installed (tests
    // install their own first).
    static void ensureInstalled();
};
