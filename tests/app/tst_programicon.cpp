// SPDX-License-Identifier: GPL-2.0-or-later
// The windows' icon is the project's own picture at every size the theme icon has.
#include "ProgramIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

class TestProgramIcon : public QObject
{
    Q_OBJECT
private slots:
    void everySize_data();
    void everySize();
};

void TestProgramIcon::everySize_data()
{
    QTest::addColumn<int>("size");
    for (int size : app::programIconSizes())
        QTest::addRow("%d", size) << size;
}

void TestProgramIcon::everySize()
{
    QFETCH(int, size);
    const QIcon icon = app::programIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage image = icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    // Drawn on 64 x 64: the corner is clear, the handle of the glass is dark blue and the left page
    // cream; checked where a pixel lies wholly inside at each size.
    const auto at = [&](double x, double y) {
        return image.pixelColor(int(x * size / 64), int(y * size / 64));
    };
    QCOMPARE(at(0, 0).alpha(), 0);
    if (size >= 32) {
        const QColor handle = at(55.2, 44.2), page = at(18, 45);
        QVERIFY2(handle.blue() > handle.red() + 60 && handle.alpha() > 200,
                 qPrintable(handle.name(QColor::HexArgb)));
        QVERIFY2(page.red() > 220 && page.green() > 210 && page.blue() < 230 && page.alpha() == 255,
                 qPrintable(page.name(QColor::HexArgb)));
    }
}

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
