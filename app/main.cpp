#include "OptionsOpeners.h"
#include "SearchOpeners.h"
#include "frmMain.h"
#include "modMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvani Search"));
    search::RegisterOpeners();
    options::RegisterOpeners();
    if (!modMain::StartUp())
        return 0;

    frmMain main;
    main.Form_Load();
    // The store of the first collection was missing: the window has unloaded already.
    if (main.unloaded())
        return 0;
    main.show();
    return app.exec();
}
