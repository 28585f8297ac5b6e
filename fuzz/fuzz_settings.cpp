// SPDX-License-Identifier: GPL-2.0-or-later
// The settings reader on any settings file: every key read with its default and every reading
// made; what is then written back reads back the same. Input: the settings file.

#include "IndexProbe.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "modMain.h"

#include "Dialogs.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using platform::SettingsStore;

namespace {

struct Snapshot {
    modMain::SettingsRecord s;
    modMain::AppStateRecord a;
};

// Every field as name and text, in one list.
QStringList fields(const Snapshot& x)
{
    QStringList out;
    const auto add = [&out](const char* name, const QVariant& v) {
        out << QString::fromLatin1(name) + u'=' + (v.isValid() ? modMain::ValueText(v) : u"<invalid>"_s);
        // The readings the windows make of a value.
        (void)modMain::ValueNumber(v);
        (void)modMain::ValueIsTrue(v);
        (void)modMain::WholeNumberReading(v.toString());
        (void)modMain::FlagReading(v.toString());
    };
    const modMain::SettingsRecord& s = x.s;
    add("MainFontName", s.MainFontName);
    add("MainFontSize", s.MainFontSize);
    add("MainColor", s.MainColor);
    add("MainBold", s.MainBold);
    add("MainUnderline", s.MainUnderline);
    add("MainItalic", s.MainItalic);
    add("BackColor", s.BackColor);
    add("NoteFontName", s.NoteFontName);
    add("NoteFontSize", s.NoteFontSize);
    add("NoteColor", s.NoteColor);
    add("NoteBold", s.NoteBold);
    add("NoteUnderline", s.NoteUnderline);
    add("NoteItalic", s.NoteItalic);
    add("NoteBackColor", s.NoteBackColor);
    add("NoteHeight", s.NoteHeight);
    add("IndexFontName", s.IndexFontName);
    add("IndexFontSize", s.IndexFontSize);
    add("IndexBold", s.IndexBold);
    add("IndexUnderline", s.IndexUnderline);
    add("IndexItalic", s.IndexItalic);
    for (int k = 0; k < modMain::QueryWordCount; ++k) {
        add("QueryFont", s.QueryFont[k]);
        add("QueryFontSize", s.QueryFontSize[k]);
        add("QueryColor", s.QueryColor[k]);
        add("QueryBold", s.QueryBold[k]);
        add("QueryUnderline", s.QueryUnderline[k]);
        add("QueryItalic", s.QueryItalic[k]);
        add("QueryStrikeThru", s.QueryStrikeThru[k]);
    }
    add("PrintPaperMarginSize", s.PrintPaperMarginSize);
    add("NumPagesToPrint", s.NumPagesToPrint);
    add("ReportName", s.ReportName);
    add("NumIndexItems", s.NumIndexItems);
    add("OptionNumPagesToPrint", s.OptionNumPagesToPrint);
    add("PrintFontSize", s.PrintFontSize);
    add("WindowTop", x.a.WindowTop);
    add("WindowWidth", x.a.WindowWidth);
    add("WindowHeight", x.a.WindowHeight);
    add("WindowLeft", x.a.WindowLeft);
    add("Path", x.a.DataPath);
    return out;
}

Snapshot load()
{
    modMain::State state;
    if (!modMain::LoadSettings(state))
        fuzzFailure("the data folder was not found", QString());
    return {state.Settings, state.AppState};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    platform::Dialogs::setTestMode(true);
    platform::Twips::setPerPixelForTesting(15, 15);
    modMain::SetScreenSizeForTesting(12000, 9000);
    modMain::InitCatalogue();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir(fuzzFolder());
    static const modMain::FolderCandidates candidates = [] {
        // The library: a folder that holds the probe store, found as the current folder.
        QFile probe(dir.filePath(u"zenthar.mdb"_s));
        if (!probe.open(QIODevice::WriteOnly))
            fuzzFailure("cannot write the library", probe.fileName());
        modMain::FolderCandidates c;
        c.currentFolder = dir.path() + u'/';
        c.defaultPath = c.currentFolder;
        return c;
    }();
    modMain::SetFolderCandidatesForTesting(&candidates);
    // QSettings keeps what it read of a file until the file's size or time changes: each run
    // gives the file a time of its own.
    static qint64 run = 0;
    const QString file = dir.filePath(u"settings.ini"_s);
    SettingsStore::setFileForTesting(dir.filePath(u"unused.ini"_s));
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) ||
            f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size) ||
            !f.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000 + ++run),
                           QFileDevice::FileModificationTime))
            fuzzFailure("cannot write the settings file", file);
    }
    SettingsStore::setFileForTesting(file);
    const Snapshot first = load();
    (void)SettingsStore::keys();
    // The window's geometry comes from the window, which fits the stored one to the screen.
    const QRect window(100, 200, 9000, 7000);
    modMain::State written;
    written.Settings = first.s;
    written.AppState = first.a;
    modMain::SaveSettings(written, window);

    SettingsStore::setFileForTesting(file);
    const Snapshot second = load();
    if (QRect(second.a.WindowLeft, second.a.WindowTop, second.a.WindowWidth, second.a.WindowHeight) != window)
        fuzzFailure("the window's geometry reads back otherwise", QString());
    Snapshot expected = first;
    expected.a.WindowLeft = window.left();
    expected.a.WindowTop = window.top();
    expected.a.WindowWidth = window.width();
    expected.a.WindowHeight = window.height();
    const QStringList a = fields(expected), b = fields(second);
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            fuzzFailure("a setting written back reads back otherwise", a[i] + u"\nread back as\n"_s + b[i]);
    }
    SettingsStore::setFileForTesting(dir.filePath(u"unused.ini"_s));
    return 0;
}
