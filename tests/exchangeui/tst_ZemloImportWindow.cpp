// The conversion window as the user meets it: the start-up question once per database, the action
// "Conversie", the window's question before a run, the run's messages, and its errors in the plain error box.

#include "binding/OrvADOConnection.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/DeliveredDatabase.h"
#include "core/dMain.h"
#include "core/uUtils.h"
#include "exchangeui/fZemloImport.h"
#include "overview/fMain.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/TestDatabase.h"
#include "testlib/widgets/Keyboard.h"
#include "testlib/widgets/WhenModal.h"
#include "testlib/widgets/WidgetTest.h"

#include <QFile>
#include <QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

namespace {
// Text the presenter must have received at start-up whenever a row expects a question;
// startUpQuestion compares the last message against it word for word.
const QString kStartVraag = QStringLiteral("Wilt u de door u toegevoegde of aangepaste concerns, werkgevers en "
                                           "kostencategorieën vanuit Zemlo2023 overnemen?");
// First message of a run from the menu, asked when Ok is pressed; runFromTheMenu expects it ahead
// of the run's own messages, so its scripted answer is queued first.
const QString kOkVraag = QStringLiteral("De conversie wordt opgestart. De nieuwe en aangepaste gegevens worden vanuit "
                                        "Zemlo2023 overgenomen.\n\r\n\rWilt u doorgaan?");
}

class tst_ZemloImportWindow : public TWidgetTest {
    Q_OBJECT
    void InitTest() override;
    // Drops last year's database so each test function starts from the one InitTest builds anew.
    void CleanupTest() override { FVorigJaar.reset(); }
private Q_SLOTS:
    void startUpQuestion_data();
    void startUpQuestion();
    void runFromTheMenu_data();
    void runFromTheMenu();

private:
    void WriteZemlo(const QString& marker);
    // Data rows in the employer list "dbgridWG": RowCount less one, so a RowCount of 2 gives 1;
    // when the grid reports IsEmpty the result is 0 whatever RowCount says.
    static int Rows(const TfrmMain& window) {
        auto* list = Child<TOrvDBSortGrid>(&window, "dbgridWG");
        return list->IsEmpty() ? 0 : list->RowCount() - 1;
    }
    std::unique_ptr<TTestDatabase> FVorigJaar;
};

// Last year's database with one employer in a concern.
void tst_ZemloImportWindow::InitTest() {
    // Named Zemlo2023.mdb because that is the file the window looks for in the typed folder, as
    // the expected error naming "<access>Zemlo2023.mdb" shows.
    FVorigJaar = std::make_unique<TTestDatabase>(QStringLiteral("Zemlo2023.mdb"), 2023);
    TOrvADOConnection oud;
    FVorigJaar->Open(oud);
    // One concern and one employer that refers to it through ConcernId 1, and no cost categories:
    // this makes a run report one new concern, one new employer and unchanged categories, and
    // leaves one row in the list.
    Exec(oud, QStringLiteral("INSERT INTO Concerns (ConcernId, Naam) VALUES (1, 'Holding X')"));
    Exec(oud, QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak, ConcernId) VALUES "
                             "('111111110', 'Alfa', 1, 1)"));
}

// Recreates the delivered Zemlo2024.mdb in the program folder on each call; a null marker leaves
// it without a Zemlo_Conversie parameter, while any other string, an empty one included, is
// written into it.
void tst_ZemloImportWindow::WriteZemlo(const QString& marker) {
    CreateDeliveredDatabase(ProgramFile(QStringLiteral("Zemlo2024.mdb")));
    if (marker.isNull()) return;
    TOrvADOConnection zemlo;
    // Opened exclusively just to write the parameter; the connection is local to this call.
    ConnectDatabase(zemlo, ProgramFile(QStringLiteral("Zemlo2024.mdb")), QString(), QStringLiteral("Share Exclusive"));
    SetDBParamValue(&zemlo, QStringLiteral("Zemlo_Conversie"), marker);
}

void tst_ZemloImportWindow::startUpQuestion_data() {
    QTest::addColumn<QString>("marker");  // null: no row
    QTest::addColumn<int>("antwoord");    // 0: no question
    QTest::addColumn<QString>("daarna");  // the marker after the start
    // No marker and no answer: nothing is asked and the parameter reads back empty, since a null
    // and an empty QString compare equal.
    QTest::newRow("no marker") << QString() << 0 << QString();
    // Only an upper-case Y asks the question; N and y ask nothing and stay as they were.
    QTest::newRow("N is left in place") << "N" << 0 << "N";
    QTest::newRow("y is not Y") << "y" << 0 << "y";
    // Whatever the answer, No, closing the box or Yes, the marker reads back empty afterwards,
    // which limits the question to once per database; only Yes opens the window.
    QTest::newRow("Y and Nee") << "Y" << int(TModalResult::mrNo) << QString();
    QTest::newRow("Y and closed") << "Y" << int(TModalResult::mrCancel) << QString();
    QTest::newRow("Y and Ja opens the window") << "Y" << int(TModalResult::mrYes) << QString();
}

void tst_ZemloImportWindow::startUpQuestion() {
    QFETCH(QString, marker);
    QFETCH(int, antwoord);
    QFETCH(QString, daarna);
    WriteZemlo(marker);
    TScriptedPresenter presenter;
    // An answer is queued only for rows that expect the question, so the count of one is checked
    // against a real question.
    if (antwoord) presenter.Expect(TModalResult(antwoord));
    QStringList getoond;
    // Runs when the import window turns modal: records its title, its label and the folder edit,
    // then cancels; getoond stays empty if the window never opens.
    const TWhenModal<TfrmZemloImport> drive([&](TfrmZemloImport* w) {
        getoond << w->windowTitle() << Child<QLabel>(w, "lblSelectZemloDir")->text()
                << Child<TOrvEdit>(w, "edZemloMap")->text();
        QTest::mouseClick(Child<TOrvButton>(w, "btnCancel"), Qt::LeftButton);
    });
    TfrmMain window;
    // Initialize performs the start-up check, so the question and the window both happen inside
    // this call.
    window.Initialize();
    QVERIFY(!window.Closed());
    QCOMPARE(presenter.Count(), antwoord ? 1 : 0);
    if (antwoord) QCOMPARE(presenter.Last().Text, kStartVraag);
    const QStringList venster{QStringLiteral("Conversie Zemlo gegevens"),
                              QStringLiteral("Selecteer Zemlo2023 programmadirectory"), QString()};
    QCOMPARE(getoond, antwoord == int(TModalResult::mrYes) ? venster : QStringList());
    // Read through the main data module's own Zemlo connection, so the value is the one the
    // program sees after its start.
    QCOMPARE(GetDBParamValue(window.DataModule()->ADOConnectionZemlo, QStringLiteral("Zemlo_Conversie")), daarna);
}

void tst_ZemloImportWindow::runFromTheMenu_data() {
    // "<vorig>" becomes last year's folder, "<leeg>" an empty temporary folder, "<access>" that
    // folder holding an Access file named Zemlo2023.mdb without the needed tables.
    QTest::addColumn<QString>("map");            // typed into the window; <vorig> is last year's folder
    QTest::addColumn<int>("antwoord");           // to the window's question
    QTest::addColumn<QStringList>("berichten");  // after the question
    QTest::addColumn<int>("rijen");              // the list after the window
    const QStringList drie{QStringLiteral("Eén nieuw concern is geïmporteerd."),
                           QStringLiteral("Eén nieuwe werkgever is geïmporteerd."),
                           QStringLiteral("Kostencategorieën zijn niet gewijzigd.")};
    QTest::newRow("Ja runs it") << "<vorig>" << int(TModalResult::mrYes) << drie << 1;
    // Closing the question box is treated like Ja: the run goes ahead with the same three
    // messages.
    QTest::newRow("closed runs it too") << "<vorig>" << int(TModalResult::mrCancel) << drie << 1;
    QTest::newRow("Nee stops") << "<vorig>" << int(TModalResult::mrNo) << QStringList{} << 0;
    QTest::newRow("a folder without last year's database")
        << "<leeg>" << int(TModalResult::mrYes)
        << QStringList{QStringLiteral(
               "U dient de programmadirectory voor Zemlo2023 aan te passen. De huidige directory "
               "is niet geldig.")}
        << 0;
    // The placeholder inside the expected text is replaced at run time by the temporary folder
    // path, trailing slash included, so the message names the full file path.
    QTest::newRow("an Access file without the tables")
        << "<access>" << int(TModalResult::mrYes)
        << QStringList{QStringLiteral(
               "TfrmZemloImport.btnOkClick: TfrmZemloImport.SetZemloOldConnection: De Zemlo2023 "
               "database \"<access>Zemlo2023.mdb\" kan niet worden gebruikt: de tabel Concerns, de "
               "tabel Werkgevers en de tabel KostenCategorieen ontbreken.")}
        << 0;
}

void tst_ZemloImportWindow::runFromTheMenu() {
    QFETCH(QString, map);
    QFETCH(int, antwoord);
    QFETCH(QStringList, berichten);
    QFETCH(int, rijen);
    const QTemporaryDir anders;
    // The trailing slash lets "<access>Zemlo2023.mdb" become a valid file path once the
    // placeholder is replaced.
    const QString leeg = anders.path() + u'/';
    // Needs ZEMLO_FIXTURE_CACHE pointing at a folder holding fruit.mdb; a failed copy fails the
    // test here.
    if (map == u"<access>")
        QVERIFY(QFile::copy(qEnvironmentVariable("ZEMLO_FIXTURE_CACHE") + QStringLiteral("/fruit.mdb"),
                            leeg + QStringLiteral("Zemlo2023.mdb")));
    const QString getypt = map == u"<vorig>" ? FVorigJaar->Directory() : leeg;
    for (QString& b : berichten) b.replace(QStringLiteral("<access>"), leeg);
    // A null marker keeps the start-up question away, so the scripted answers meet only the
    // window's question and the run's messages.
    WriteZemlo(QString());
    TScriptedPresenter presenter;
    TfrmMain window;
    window.Initialize();
    presenter.Expect(TModalResult(antwoord));
    // One Ok per expected message after the answer to the window's question, queued in the order
    // they are shown.
    for (int i = 0; i < berichten.size(); ++i) presenter.Expect(TModalResult::mrOk);
    bool openNaOk = false;
    const TWhenModal<TfrmZemloImport> drive([&](TfrmZemloImport* w) {
        // The clerk types the folder at once, and Enter there is Ok.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(QApplication::focusWidget(), Child<TOrvEdit>(w, "edZemloMap"));
        QTest::keyClicks(QApplication::focusWidget(), getypt);
        QVERIFY(PressKey(Qt::Key_Return));
        // Enter runs the conversion inside the window, which stays open; this records that it did
        // not close on Ok.
        openNaOk = w->isVisible();
        // Cancel ends the modal window so that TriggerAction can return.
        QTest::mouseClick(Child<TOrvButton>(w, "btnCancel"), Qt::LeftButton);
    });
    // The whole modal session, typing and Enter included, happens inside this call through drive.
    QCOMPARE(TriggerAction(&window, "acConversie"), QString());
    QVERIFY(openNaOk);
    QStringList getoond;
    for (const TMessageRequest& m : presenter.Messages()) getoond.append(m.Text);
    QCOMPARE(getoond, QStringList{kOkVraag} + berichten);
    // A missing database is an error, a result information.
    for (const TMessageRequest& m : presenter.Messages().mid(1))
        if (!m.PlainErrorBox)
            QCOMPARE(m.Kind, map == u"<leeg>" ? TOrvMessageType::mtError : TOrvMessageType::mtMessage);
    // Every queued answer was used, so exactly as many messages were shown as expected.
    QCOMPARE(presenter.Unanswered(), 0);
    // Only a completed run leaves Alfa in the list: 1 row, otherwise 0.
    QCOMPARE(Rows(window), rijen);
}

QTEST_MAIN(tst_ZemloImportWindow)
#include "tst_ZemloImportWindow.moc"
