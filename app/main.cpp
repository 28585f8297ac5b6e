#include "OptionsOpeners.h"
#include "ProgramIcon.h"
#include "SearchOpeners.h"
#include "TerminationSignals.h"
#include "frmMain.h"
#include "modMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {
void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        u"Reads and searches a library of scriptures in eight collections, with a study note of your own on "
        u"every page.\nThe library is looked for in the current folder, in the installed share/osearch "
        u"folder and in ~/OSearch. The library installed with the program, or one that cannot be written, is "
        u"copied to ~/OSearch at the first start, and your notes are kept in that copy."_s);
    parser.addHelpOption();
    parser.addVersionOption();
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(OSEARCH_VERSION));
    {
        // --help and --version answer on the terminal before any window system is reached, so
        // they work without a display too.
        QStringList args;
        for (int k = 0; k < argc; ++k)
            args.append(QString::fromLocal8Bit(argv[k]));
        QCommandLineParser parser;
        describe(parser);
        parser.parse(args); // the window system's own options are not known here
        if (parser.isSet(u"help"_s) || parser.isSet(u"help-all"_s) || parser.isSet(u"version"_s)) {
            QCoreApplication terminal(argc, argv);
            QCoreApplication::setApplicationName(u"osearch"_s);
            if (parser.isSet(u"version"_s))
                parser.showVersion(); // both print and end the program
            if (!parser.isSet(u"help-all"_s))
                parser.showHelp(0);
            parser.process(terminal);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Orvani Search"_s);
    QGuiApplication::setDesktopFileName(u"osearch"_s);
    QApplication::setWindowIcon(app::programIcon());
    {
        // What is left once the window system took its options: nothing is expected.
        QCommandLineParser parser;
        describe(parser);
        parser.process(app);
    }
    // A logout, a closed terminal or Ctrl+C unloads the window as closing it does. Taken from the
    // very start, so that one during a slow start-up ends the run the orderly way too: before the
    // window exists nothing has been changed and the program just ends; during its load the
    // unload waits until the load is over.
    frmMain* window = nullptr;
    bool loading = false;
    bool endAfterLoad = false;
    modMain::UnloadOnTerminationSignals([&] {
        if (!window)
            std::_Exit(0);
        if (loading)
            endAfterLoad = true;
        else
            window->Unload(true);
    });
    // The state the windows share for the run; the openers hand it to the dialogs.
    modMain::State state;
    search::RegisterOpeners(state);
    options::RegisterOpeners(state);
    if (!modMain::StartUp(state))
        return 0;

    frmMain main(state);
    window = &main;
    loading = true;
    main.Form_Load();
    loading = false;
    // The store of the first collection was missing: the window has unloaded already.
    if (main.unloaded())
        return 0;
    if (endAfterLoad) {
        main.Unload(true);
        return 0;
    }
    main.show();
    // Showing it runs its resize handling, which lets pending events run: a signal may have
    // unloaded it there, and the quit that asked for is lost on a loop not yet running.
    if (main.unloaded())
        return 0;
    const int result = app.exec();
    modMain::UnloadOnTerminationSignals({});
    return result;
}
