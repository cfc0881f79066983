#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

// Where widget tests save what they grab: screenshots/ at the top of the
// checkout (ignored by git), made on first use.
inline QString screenshotPath(const QString &fileName)
{
    const QString dir = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../../screenshots");
    QDir().mkpath(dir);
    return QDir(dir).absoluteFilePath(fileName);
}
