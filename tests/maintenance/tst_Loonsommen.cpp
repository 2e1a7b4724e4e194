// The wage sum windows on a demo database: adding one period or all periods, the uniqueness rule at its
// borders, changing, a failed store, and the list inside an edit window reloading after its edit window.

#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "controls/OrvNumed.h"
#include "core/DemoData.h"
#include "core/dMain.h"
#include "dbcontrols/DbcompCombos.h"
#include "dbcontrols/DbcompEdits.h"
#include "maintenance/fChildSelLoonsommen.h"
#include "maintenance/fMutLoonsom.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/TestDatabase.h"
#include "testlib/widgets/WhenModal.h"
#include "testlib/widgets/WidgetTest.h"

#include <QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

// An edit window holding the wage sum list of one employer.
class TfrmOuder : public TBaseOnderhoud {
    Q_OBJECT
public:
    // Builds the smallest parent window that the wage sum list needs. A host widget named
    // tsLoonsommen sits in pnlBody, and FMode is set to mdEdit before the base Initialize runs.
    // The list is then attached to the host, given the employer key and the period kind, and
    // loaded. listReloadsAfterItsEditWindow reads this list's grid and its counter label.
    TfrmOuder(TOrvADOConnection* connection, qint64 werkgeverId, int tijdvak) : TBaseOnderhoud(nullptr, connection) {
        auto* host = new QWidget(pnlBody);
        host->setObjectName(QStringLiteral("tsLoonsommen"));
        (new QVBoxLayout(pnlBody))->addWidget(host);
        FMode = mdEdit;
        TBaseForm::Initialize();
        auto* list = new TfrmChildSelLoonsommen(this, connection);
        AttachChildForm(list, host);
        list->Initialize(werkgeverId, tijdvak);
        list->Refresh();
    }
};

// Each test gets a freshly created demo database in InitTest. FData owns the data module, and the
// windows and queries of that test all share its connection. CleanupTest releases it again, so no
// open connection is carried into the next test.
class tst_Loonsommen : public TWidgetTest {
    Q_OBJECT
    void InitTest() override {
        // The file is created before TdmMain opens it, and the connection is opened with the share
        // mode string "Share Deny None".
        CreateDemoDatabase(ProgramFile(QStringLiteral("Zemlo2024.mdb")), {});
        FData = std::make_unique<TdmMain>();
        FData->ADOConnectionZemlo->Open(ProgramFile(QStringLiteral("Zemlo2024.mdb")), QString(),
                                        QStringLiteral("Share Deny None"));
    }
    void CleanupTest() override { FData.reset(); }

    // A new employer with the given wage sums ("periode:proforma").
    qint64 Werkgever(int tijdvak, const QStringList& loonsommen) {
        // All helpers and windows of one test use this single connection, so the rows inserted
        // here are what the windows read.
        TOrvADOConnection& c = *FData->ADOConnectionZemlo;
        Exec(c, QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak) VALUES "
                               "('TEST', 'Test', %1)")
                    .arg(tijdvak));
        // The key is read straight after the employer insert, before the wage sum inserts run on
        // the same connection.
        const qint64 id = c.LastInsertId();
        // Each entry is split at the colon, so "3:1" becomes Periode 3 and Proforma 1. The amount
        // is always 5, which is how untouched rows show up as "3:1:5" later.
        for (const QString& l : loonsommen)
            Exec(c, QStringLiteral(
                        "INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag) VALUES (%1, %2, %3, 5)")
                        .arg(id)
                        .arg(l.section(u':', 0, 0), l.section(u':', 1, 1)));
        return id;
    }
    // Returns one "periode:proforma:bedrag" string per row, sorted by period and then by proforma.
    // A final row for period 3 with amount 777 reads "3:0:777", and the amount is printed by
    // QString::arg(double), so 1000 appears as "1000".
    QStringList Loonsommen(qint64 id) {
        TOrvQuery q(nullptr, FData->ADOConnectionZemlo);
        q.SetSQL(QStringLiteral(
            "SELECT Periode, Proforma, Bedrag FROM Loonsommen WHERE WerkgeverId = :Id ORDER BY Periode, Proforma"));
        q.ParamByName(QStringLiteral("Id")).SetAsInteger(id);
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << QStringLiteral("%1:%2:%3")
                        .arg(q.FieldValue(0).toInt())
                        .arg(q.FieldValue(1).toInt())
                        .arg(q.FieldValue(2).toDouble());
        return rows;
    }
    // Fills the edit window and presses OK.
    static void Fill(TfrmMutLoonsom* window, const QString& periode, bool proforma, const QString& bedrag) {
        // An empty period leaves the combo as the window set it; the edit tests pass QString() for
        // this.
        if (!periode.isEmpty()) Child<TOrvDBComboboxEx>(window, "cmbPeriode")->SetValue(periode);
        Child<TOrvDBCheckbox>(window, "chkProforma")->CheckBox()->setChecked(proforma);
        auto* amount = Child<TOrvDBNumericEdit>(window, "edBedrag")->NumericEdit();
        // Focusing and selecting all makes the typed keys replace the amount that is already there
        // instead of adding to it.
        amount->setFocus();
        amount->selectAll();
        QTest::keyClicks(amount, bedrag);
        // A non-empty result is only logged, so the comparisons that follow the call report what
        // went wrong.
        const QString why = TriggerAction(window, QStringLiteral("acOk"));
        if (!why.isEmpty()) qWarning() << why;
    }
    std::unique_ptr<TdmMain> FData;

private Q_SLOTS:
    void adding_data();
    void adding();
    void changingExcludesItself();
    void listReloadsAfterItsEditWindow();
};

// tijdvak 1 has 12 periods and tijdvak 2 has 13, so "X" (all periods) adds 12 or 13 rows. With
// "3:1" present, adding all periods as provisional would make a second provisional row for period
// 3. The whole add is then refused, and nothing is added, not even the other periods. A final row
// next to a provisional one for the same period is accepted.
void tst_Loonsommen::adding_data() {
    QTest::addColumn<int>("tijdvak");
    QTest::addColumn<QStringList>("bestaand");
    QTest::addColumn<QString>("periode");
    QTest::addColumn<bool>("proforma");
    QTest::addColumn<int>("nieuw");  // rows added; 0: refused with the message
    QTest::newRow("alle, maand") << 1 << QStringList() << "X" << true << 12;
    QTest::newRow("alle, vier weken") << 2 << QStringList() << "X" << true << 13;
    QTest::newRow("alle, definitief naast proforma") << 1 << QStringList{"3:1"} << "X" << false << 12;
    QTest::newRow("alle terwijl een proforma bestaat") << 1 << QStringList{"3:1"} << "X" << true << 0;
    QTest::newRow("definitief naast proforma") << 1 << QStringList{"3:1"} << "3" << false << 1;
    QTest::newRow("tweede definitieve") << 1 << QStringList{"3:0"} << "3" << false << 0;
    QTest::newRow("andere periode") << 1 << QStringList{"3:0"} << "4" << false << 1;
}

void tst_Loonsommen::adding() {
    QFETCH(int, tijdvak);
    QFETCH(QStringList, bestaand);
    QFETCH(QString, periode);
    QFETCH(bool, proforma);
    QFETCH(int, nieuw);
    const qint64 id = Werkgever(tijdvak, bestaand);
    TScriptedPresenter messages;
    // The refusal message is only expected for the rows that add nothing, and it is set up before
    // the window can show it.
    if (nieuw == 0) messages.Expect();
    TfrmMutLoonsom window(nullptr, FData->ADOConnectionZemlo);
    // The key -1 opens the window for a new row of employer id with the given period kind.
    window.Initialize(mdInsert, -1, id, tijdvak);
    QCOMPARE(window.windowTitle(), QStringLiteral("Toevoegen -  loonsom"));
    auto* cmb = Child<TOrvDBComboboxEx>(&window, "cmbPeriode");
    QCOMPARE(cmb->KeyList().first(), QStringLiteral("X=Alle tijdvakken"));
    // The keys are "X" plus one key per period: 1 + 13 = 14 for four-weekly periods and 1 + 12 =
    // 13 for monthly ones.
    QCOMPARE(cmb->KeyList().size(), 1 + (tijdvak == 2 ? 13 : 12));
    QVERIFY(Child<TOrvDBCheckbox>(&window, "chkProforma")->CheckBox()->isChecked());  // starts provisional
    window.show();
    Fill(&window, periode, proforma, QStringLiteral("1000"));
    const QStringList rows = Loonsommen(id);
    // Traced for "alle, definitief naast proforma": 1 existing row plus 12 new rows gives 13.
    QCOMPARE(rows.size(), bestaand.size() + nieuw);
    if (nieuw == 0) {
        QCOMPARE(messages.Last().Text, QStringLiteral("Alleen één loonsom per periode en proforma is toegestaan."));
        QVERIFY(window.isVisible());
        // A refused OK leaves the window open with no modal result, so the clerk can correct the
        // input.
        QCOMPARE(window.result(), int(TModalResult::mrNone));
    } else {
        QCOMPARE(window.result(), int(TModalResult::mrOk));
        QVERIFY(rows.contains(
            QStringLiteral("%1:%2:1000").arg(periode == "X" ? 1 : periode.toInt()).arg(proforma ? 1 : 0)));
        if (periode == "X") QVERIFY(rows.contains(QStringLiteral("%1:%2:1000").arg(nieuw).arg(proforma ? 1 : 0)));
    }
    QCOMPARE(messages.Count(), nieuw == 0 ? 1 : 0);
}

// The employer has a final and a provisional row for period 3. The uniqueness check must skip the
// row being edited, otherwise saving the final row would clash with itself.
void tst_Loonsommen::changingExcludesItself() {
    const qint64 id = Werkgever(1, {"3:0", "3:1"});
    TOrvQuery key(nullptr, FData->ADOConnectionZemlo);
    // Selects the key of the final row (Proforma = 0) that both edit windows open.
    key.SetSQL(QStringLiteral("SELECT LoonsomId FROM Loonsommen WHERE WerkgeverId = :Id AND Proforma = 0"));
    key.ParamByName(QStringLiteral("Id")).SetAsInteger(id);
    key.Open();
    TScriptedPresenter messages;
    TfrmMutLoonsom window(nullptr, FData->ADOConnectionZemlo);
    window.Initialize(mdEdit, key.FieldValue(0).toInt(), id, 1);
    // "Alle tijdvakken" is offered only when adding.
    QVERIFY(!Child<TOrvDBComboboxEx>(&window, "cmbPeriode")->KeyList().contains(QStringLiteral("X=Alle tijdvakken")));
    window.show();
    Fill(&window, QString(), false, QStringLiteral("777"));
    QCOMPARE(Loonsommen(id), QStringList({"3:0:777", "3:1:5"}));
    // Turning it provisional would make a second provisional one for period 3.
    messages.Expect();
    // A second window on the same row tries to make it provisional, which clashes with the
    // existing "3:1". The refusal must leave both rows as they were, with 777 kept and not
    // replaced by 1.
    TfrmMutLoonsom again(nullptr, FData->ADOConnectionZemlo);
    again.Initialize(mdEdit, key.FieldValue(0).toInt(), id, 1);
    again.show();
    Fill(&again, QString(), true, QStringLiteral("1"));
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(Loonsommen(id), QStringList({"3:0:777", "3:1:5"}));
}

// The employer is four-weekly and has no wage sums yet, so the counter starts at 0/0.
void tst_Loonsommen::listReloadsAfterItsEditWindow() {
    const qint64 id = Werkgever(2, {});
    TfrmOuder parent(FData->ADOConnectionZemlo, id, 2);
    parent.show();
    auto* grid = Child<TOrvDBSortGrid>(&parent, "dbgridChildSelect");
    QCOMPARE(Child<QLabel>(&parent, "lblRecordCounter")->text(), QStringLiteral("Records (0/0)"));
    // The handler runs when the edit window opens modally from the Insert key below, and it adds
    // all 13 periods as provisional with amount 1000.
    TWhenModal<TfrmMutLoonsom> add(
        [&](TfrmMutLoonsom* window) { Fill(window, QStringLiteral("X"), true, QStringLiteral("1000")); });
    QTest::keyClick(grid->Grid(), Qt::Key_Insert);
    // Once the edit window has closed, the list shows the 13 new rows with the cursor on the first
    // one. Row 0 of the grid is the header, so the data rows are 1 to 13.
    QCOMPARE(Child<QLabel>(&parent, "lblRecordCounter")->text(), QStringLiteral("Records (1/13)"));
    QCOMPARE(grid->CellText(1, 0), QStringLiteral("1e vier weken"));
    QCOMPARE(grid->CellText(13, 0), QStringLiteral("13e vier weken"));
    QCOMPARE(grid->CellText(1, 1), QStringLiteral("Ja"));
    // Amounts are shown with a period for thousands and a comma for decimals, so 1000 appears as
    // "1.000,00".
    QCOMPARE(grid->CellText(1, 2), QStringLiteral("1.000,00"));
}

QTEST_MAIN(tst_Loonsommen)
#include "tst_Loonsommen.moc"
