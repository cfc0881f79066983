#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel placeholder(QStringLiteral("Korvel"));
    placeholder.resize(1366, 768);
    placeholder.show();
    return app.exec();
}
