#pragma once

#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the address picker hands back. `district` may be empty where a city
// has no districts of its own.
struct RegionChoice {
    QString province;
    QString city;
    QString district;
};

// The three levels of China's administrative divisions, in the order of the
// data set shipped with the client (province -> city -> districts).
class RegionData {
public:
    struct City {
        QString name;
        QStringList districts;
    };
    struct Province {
        QString name;
        QList<City> cities;
    };

    // Reads the nested form {"province": {"city": ["district", ...]}}.
    // Nothing when the text is not of that form.
    static std::optional<RegionData> fromJson(QByteArrayView json);

    const QList<Province> &provinces() const { return m_provinces; }
    QStringList provinceNames() const;
    QStringList cityNames(const QString &province) const;
    QStringList districtNames(const QString &province, const QString &city) const;

private:
    QList<Province> m_provinces;
};

// Opens the picker of provinces, cities and districts. The window installs a
// dialog; tests install a stand-in that answers at once.
class RegionPicker {
public:
    using Done = std::function<void(std::optional<RegionChoice>)>;

    virtual ~RegionPicker() = default;
    // Calls `done` once: with the choice, or with nothing when the user
    // cancels. `done` is dropped when `context` is gone by then.
    virtual void pick(const QObject *context, Done done) = 0;

    // Nullptr until one is installed. Not owned.
    static RegionPicker *current();
    static void install(RegionPicker *picker);
};
