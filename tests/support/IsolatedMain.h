#pragma once
// A test's main() with a home of its own: HOME and the XDG folders point into a temporary folder
// made before the application starts, so that whatever the suite writes under them (the
// recovery file, QStandardPaths' test folders) is never shared with another run.

#include <QApplication>
#include <QByteArray>
#include <QTemporaryDir>
#include <QTest>

namespace testsupport {

// Sets HOME, XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_STATE_HOME into home.
inline bool UseHome(const QTemporaryDir& home)
{
    if (!home.isValid())
        return false;
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/.local/share");
    qputenv("XDG_CONFIG_HOME", root + "/.config");
    qputenv("XDG_CACHE_HOME", root + "/.cache");
    qputenv("XDG_STATE_HOME", root + "/.local/state");
    return true;
}

} // namespace testsupport

// QTEST_MAIN with the home of its own. A child process the suite starts inherits it.
#define OSEARCH_ISOLATED_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        QTemporaryDir home;                                                                                  \
        if (!testsupport::UseHome(home))                                                                     \
            return 2;                                                                                        \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
