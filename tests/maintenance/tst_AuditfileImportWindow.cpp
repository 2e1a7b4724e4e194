// The auditfile import as the clerk starts it: from the employer window's costs and from the main window's
// menu, through the file dialog and the preview; Ok stores, Annuleren stores nothing, the lists follow.

#include "binding/OrvADOConnection.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "controls/OrvNumed.h"
#include "core/DemoData.h"
#include "core/dMain.h"
#include "core/uGlobals.h"
#include "dbcontrols/DbcompEdits.h"
#include "exchange/AuditfileFixture.h"
#include "maintenance/fAuditfileImport.h"
#include "maintenance/fMutWerkgever.h"
#include "overview/fMain.h"
#include "platform/SqliteEngine.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/TestDatabase.h"
#include "testlib/widgets/WhenModal.h"
#include "testlib/widgets/WidgetTest.h"

#include <QTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>

// Builds the main window on a fresh demo database holding one extra employer. It writes one
// auditfile to a temporary folder, then drives the import from both places it can be started.
class tst_AuditfileImportWindow : public TWidgetTest {
    Q_OBJECT
    std::unique_ptr<TfrmMain> FMain;
    // -1 until InitTest stores the id of the inserted employer.
    qint64 FWerkgever = -1;
    QString FBestand;
    QTemporaryDir FDir;

    // The employer and its Loonsommen row go in on a separate connection before the main window
    // opens the file, so its employer list already holds them.
    void InitTest() override {
        CreateDemoDatabase(ProgramFile(QStringLiteral("Zemlo2024.mdb")), {});
        {
            // Before the main window opens the database, so its list holds the employer.
            TOrvADOConnection c;
            c.Open(ProgramFile(QStringLiteral("Zemlo2024.mdb")), QString(), QStringLiteral("Share Deny None"));
            Exec(c, QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak) VALUES "
                                   "('123456782L01', 'Auditfile BV', 1)"));
            FWerkgever = c.LastInsertId();
            Exec(c, QStringLiteral("INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag) VALUES (%1, 1, "
                                   "False, 100000)")
                        .arg(FWerkgever));
        }
        FMain = std::make_unique<TfrmMain>();
        FMain->Initialize();
        // One transaction of three lines: 250.00 and 3.00 debit, and 253.00 credit. The preview is
        // expected to show 250,00 under Februari, -253,00 without a cost category and 3,00 with
        // more than one.
        FBestand = Schrijf(
            FDir, Auditfile(Transactie("2024-02-10", Regel("4425", "", "250.00", "D") + Regel("4310", "", "3.00", "D") +
                                                         Regel("1000", "", "253.00", "C")))
                      .toUtf8());
    }
    void CleanupTest() override { FMain.reset(); }

    // Counts the employer's stored costs and sums them with TOTAL on the main window's own
    // connection, joined as "count|total". After Ok this is "1|250", and after Annuleren "0|0".
    QString Kosten() const {
        TSqliteStatement s(
            FMain->DataModule()->ADOConnectionZemlo->Handle(),
            QStringLiteral("SELECT COUNT(*), TOTAL(Bedrag) FROM Kosten WHERE WerkgeverId = %1").arg(FWerkgever));
        s.Step();
        return s.ColumnValue(0).toString() + u'|' + s.ColumnValue(1).toString();
    }

    // Picks the auditfile in the file dialog, checks the preview and ends it with Ok or Annuleren.
    void Kies(bool ok, QStringList& preview) {
        // Both handlers are set up before the click or action that opens the file dialog. The
        // dialog selects the written file and accepts, which leads on to the preview.
        FDialog = std::make_unique<TWhenModal<QFileDialog>>([this](QFileDialog* d) {
            d->selectFile(FBestand);
            QMetaObject::invokeMethod(d, "accept");
        });
        // Rows are read from 1 up, taking columns 0 and 4 of both preview grids. The employer line
        // goes last, and then Ok or Annuleren is clicked. preview is captured by reference and
        // must outlive the handler.
        FPreview = OnModal<TfrmAuditfileImport>([ok, &preview](TfrmAuditfileImport* w) {
            for (const char* grid : {"dbgridKosten", "dbgridWeggelaten"})
                for (int row = 1; row < Child<TOrvDBSortGrid>(w, grid)->RowCount(); ++row)
                    preview << Child<TOrvDBSortGrid>(w, grid)->CellText(row, 0) + u'|' +
                                   Child<TOrvDBSortGrid>(w, grid)->CellText(row, 4);
            preview << Child<QLabel>(w, "lblWerkgever")->text();
            QTest::mouseClick(Child<QWidget>(w, ok ? "btnOk" : "btnCancel"), Qt::LeftButton);
        });
    }

    // Kept as members so both handlers stay armed after Kies returns, until the import actually
    // runs.
    std::unique_ptr<TWhenModal<QFileDialog>> FDialog;
    std::unique_ptr<TWhenModal<TfrmAuditfileImport>> FPreview;

private Q_SLOTS:
    void importeer_data();
    void importeer();
};

void tst_AuditfileImportWindow::importeer_data() {
    QTest::addColumn<bool>("vanuitWerkgever");
    QTest::addColumn<bool>("ok");
    QTest::newRow("employer window, Ok") << true << true;
    QTest::newRow("employer window, Annuleren") << true << false;
    QTest::newRow("main window, Ok") << false << true;
    QTest::newRow("main window, Annuleren") << false << false;
}

void tst_AuditfileImportWindow::importeer() {
    QFETCH(bool, vanuitWerkgever);
    QFETCH(bool, ok);
    TScriptedPresenter messages;
    // Only Ok leads to a message, the import report, which is answered with Ok.
    if (ok) messages.Expect(TModalResult::mrOk);
    QStringList preview;
    const QStringList verwacht{QStringLiteral("Februari|250,00"), QStringLiteral("geen kostencategorie|-253,00"),
                               QStringLiteral("meer dan één kostencategorie|3,00"),
                               QStringLiteral("Werkgever: Auditfile BV (123456782L01), aangiftetijdvak maand")};
    // Opens the employer window in edit mode and starts the import from its costs child list.
    // After Ok, that list holds the new row and the costs field shows 250,00.
    if (vanuitWerkgever) {
        TfrmMutWerkgever werkgever(FMain.get(), FMain->DataModule()->ADOConnectionZemlo);
        werkgever.Initialize(mdEdit, int(FWerkgever));
        werkgever.show();
        QWidget* kosten = Child<QWidget>(&werkgever, "frmChildSelKosten");
        Kies(ok, preview);
        QTest::mouseClick(Child<QWidget>(kosten, "btnAuditfile"), Qt::LeftButton);
        QCOMPARE(Child<TOrvDBSortGrid>(kosten, "dbgridChildSelect")->IsEmpty(), !ok);
        QCOMPARE(Child<TOrvDBNumericEdit>(&werkgever, "edKosten")->AsText(),
                 ok ? QStringLiteral("250,00") : QStringLiteral("0,00"));
    } else {
        auto* grid = Child<TOrvDBSortGrid>(FMain.get(), "dbgridWG");
        // Makes the employer the current row, which gives the menu import its employer.
        QVERIFY(grid->FindKey(QStringLiteral("WerkgeverId"), FWerkgever));
        Kies(ok, preview);
        QCOMPARE(TriggerAction(FMain.get(), QStringLiteral("acAuditfileImporteren")), QString());
        // Row 0 is not a data row, so data index Row()-1 must still hold the employer after the
        // import; -1 would mean no current row.
        QCOMPARE(grid->Row() > 0 ? grid->DataSet()->Value(grid->Row() - 1, 0).toLongLong() : -1, FWerkgever);
    }
    QCOMPARE(preview, verwacht);
    QCOMPARE(Kosten(), ok ? QStringLiteral("1|250") : QStringLiteral("0|0"));
    QCOMPARE(messages.Count(), ok ? 1 : 0);
    // The report counts one cost line; the lines without a single category are not stored.
    if (ok) QCOMPARE(messages.Last().Text, QStringLiteral("De auditfile is geïmporteerd: 1 kostenregel opgeslagen."));
}

QTEST_MAIN(tst_AuditfileImportWindow)
#include "tst_AuditfileImportWindow.moc"
