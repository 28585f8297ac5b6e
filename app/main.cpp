#include "modMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvani Search"));
    if (!modMain::StartUp())
        return 0;
    return 0;
}
