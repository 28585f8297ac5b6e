#include "EndOnSignal.h"
#include "OptionsOpeners.h"
#include "ProgramIcon.h"
#include "SearchOpeners.h"
#include "Translations.h"
#include "frmMain.h"
#include "modMain.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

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

// Qt's own options, which QApplication takes from the command line (with a value: the next
// argument, or after '=').
bool isQtOption(const QString& arg, bool* takesValue)
{
    static const QStringList withValue = {u"platform"_s,
                                          u"platformpluginpath"_s,
                                          u"platformtheme"_s,
                                          u"plugin"_s,
                                          u"qwindowgeometry"_s,
                                          u"geometry"_s,
                                          u"qwindowtitle"_s,
                                          u"title"_s,
                                          u"qwindowicon"_s,
                                          u"icon"_s,
                                          u"session"_s,
                                          u"display"_s,
                                          u"name"_s,
                                          u"style"_s,
                                          u"stylesheet"_s,
                                          u"dialogs"_s,
                                          u"fn"_s,
                                          u"font"_s,
                                          u"bg"_s,
                                          u"background"_s,
                                          u"fg"_s,
                                          u"foreground"_s,
                                          u"btn"_s,
                                          u"button"_s,
                                          u"im"_s,
                                          u"inputstyle"_s,
                                          u"ncols"_s,
                                          u"visual"_s,
                                          u"qmljsdebugger"_s};
    static const QStringList alone = {u"reverse"_s, u"widgetcount"_s, u"testability"_s, u"nograb"_s,
                                      u"dograb"_s,  u"sync"_s,        u"cmap"_s};
    if (!arg.startsWith(u'-'))
        return false;
    QString name = arg.mid(arg.startsWith(u"--"_s) ? 2 : 1);
    const qsizetype eq = name.indexOf(u'=');
    if (eq >= 0)
        name.truncate(eq);
    *takesValue = eq < 0 && withValue.contains(name);
    return withValue.contains(name) || alone.contains(name);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(OSEARCH_VERSION));
    {
        // --help and --version answer on the terminal before any window system is reached, so
        // they work without a display too.
        // Qt's own options are left for QApplication; a word after one dash is an option's long
        // name, so that "-reverse" is never read as -r -e -v... . An option nobody knows is
        // named here too, before a window system that may not be there is reached.
        QStringList args = {QString::fromLocal8Bit(argv[0])};
        for (int k = 1; k < argc; ++k) {
            const QString arg = QString::fromLocal8Bit(argv[k]);
            bool takesValue = false;
            if (isQtOption(arg, &takesValue)) {
                k += takesValue ? 1 : 0;
                continue;
            }
            args.append(arg);
        }
        QCommandLineParser parser;
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        describe(parser);
        const bool parsed = parser.parse(args);
        if (!parsed || parser.isSet(u"help"_s) || parser.isSet(u"help-all"_s) || parser.isSet(u"version"_s)) {
            QCoreApplication terminal(argc, argv);
            QCoreApplication::setApplicationName(u"osearch"_s);
            if (!parsed) {
                std::fprintf(stderr, "osearch: %s\nTry 'osearch --help' for more information.\n",
                             qPrintable(parser.errorText()));
                return 1;
            }
            if (parser.isSet(u"version"_s))
                parser.showVersion(); // both print and end the program
            if (!parser.isSet(u"help-all"_s))
                parser.showHelp(0);
            parser.process(terminal);
            return 0;
        }
    }

    QApplication app(argc, argv);
    // Qt's own texts and the program's in the desktop's language, before any window exists.
    platform::Translations::install();
    QApplication::setApplicationName(u"Orvani Search"_s);
    QGuiApplication::setDesktopFileName(u"osearch"_s);
    QApplication::setWindowIcon(app::programIcon());
    {
        // What is left once the window system took its options: nothing is expected.
        QCommandLineParser parser;
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        describe(parser);
        parser.process(app);
    }
    // A logout, a closed terminal or Ctrl+C unloads the window as closing it does, from the very
    // start (viewer/EndOnSignal.h says how at each point).
    viewer::EndOnSignal ending;
    // The state the windows share for the run; the openers hand it to the dialogs.
    modMain::State state;
    search::RegisterOpeners(state);
    options::RegisterOpeners(state);
    if (!modMain::StartUp(state))
        return 0;

    frmMain main(state);
    ending.loading(&main);
    main.Form_Load();
    // The store of the first collection was missing: the window has unloaded already.
    if (main.unloaded())
        return 0;
    if (ending.loaded())
        return 0;
    main.show();
    // Showing it runs its resize handling, which lets pending events run: a signal may have
    // unloaded it there, and the quit that asked for is lost on a loop not yet running.
    if (main.unloaded())
        return 0;
    return app.exec();
}
