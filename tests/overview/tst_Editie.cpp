// The windows of another edition than 2024: every caption and text that names the year or an edition's file
// follows the year the program works in, at the first and the last year it serves.

#include "controls/HelpViewer.h"
#include "core/uBelastingjaar.h"
#include "exchangeui/fZemloImport.h"
#include "overview/fAbout.h"
#include "overview/fMain.h"
#include "overview/fRapportage.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/widgets/WidgetTest.h"

#include <QScopeGuard>
#include <QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>

class tst_Editie : public TWidgetTest {
    Q_OBJECT
private Q_SLOTS:
    void textsOfTheYear_data();
    void textsOfTheYear();
};

// The two rows are the first and last year the program serves; in both rows vorigJaar is jaar
// minus one, so 2027 gives Zemlo2026.
void tst_Editie::textsOfTheYear_data() {
    QTest::addColumn<int>("jaar");
    QTest::addColumn<QString>("pavenda");
    QTest::addColumn<QString>("zemlo");      // the program's file name
    QTest::addColumn<QString>("vorigJaar");  // last year's edition, which the conversion reads
    QTest::newRow("first year") << 2023 << "Pavenda 2023"
                                << "Zemlo2023"
                                << "Zemlo2022";
    QTest::newRow("last year") << 2027 << "Pavenda 2027"
                               << "Zemlo2027"
                               << "Zemlo2026";
}

void tst_Editie::textsOfTheYear() {
    QFETCH(int, jaar);
    QFETCH(QString, pavenda);
    QFETCH(QString, zemlo);
    QFETCH(QString, vorigJaar);
    // The current year is saved before Stel changes it. The scope guard puts it back even when a
    // QCOMPARE returns early, so tests that run later see the default year again.
    const int standaard = Belastingjaar::Jaar();
    const auto terug = qScopeGuard([&] { Belastingjaar::Stel(standaard); });
    Belastingjaar::Stel(jaar);
    const QString jaartal = QString::number(jaar);

    // Every window here is built only after Stel, so any text it sets while being built already
    // follows this row's year.
    QCOMPARE(TfrmMain().windowTitle(), pavenda);
    TfrmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("Over ") + pavenda);
    QCOMPARE(Child<QLabel>(&about, "lblZemlo")->text(), QStringLiteral("Zemlo ") + jaartal);
    // Only the opening of the service text is checked: the edition name followed by " berekent".
    QVERIFY(Child<QPlainTextEdit>(&about, "memoServiceInfo")->toPlainText().startsWith(pavenda + u" berekent"));
    QCOMPARE(TfrmRapportage().windowTitle(), QStringLiteral("Rapportage werkkostenregeling ") + jaartal);
    QCOMPARE(THelpViewer().windowTitle(), pavenda + QStringLiteral(" Help"));

    // Expect() queues one answer for the message that ShowHelpTopic shows when the help file is
    // absent, so no real dialog blocks the test. For 2023 the text names Zemlo2023.CHM.
    TScriptedPresenter messages;
    messages.Expect();
    ShowHelpTopic(1);
    QCOMPARE(messages.Last().Text, QStringLiteral("Het helpbestand %1.CHM is niet aanwezig.").arg(zemlo));

    TfrmZemloImport conversie;
    // The label is read only after Initialize has run. For the 2027 row it must read "Selecteer
    // Zemlo2026 programmadirectory".
    conversie.Initialize();
    QCOMPARE(Child<QLabel>(&conversie, "lblSelectZemloDir")->text(),
             QStringLiteral("Selecteer %1 programmadirectory").arg(vorigJaar));
}

QTEST_MAIN(tst_Editie)
#include "tst_Editie.moc"
