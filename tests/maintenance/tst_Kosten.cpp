// The cost windows on a demo database: the clerk's keyboard run inside the employer window, the cost type
// choice per category, all periods at once, and what is refused before anything is written.

#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "controls/OrvNumed.h"
#include "core/DemoData.h"
#include "core/dMain.h"
#include "dbcontrols/DbcompCombos.h"
#include "dbcontrols/DbcompEdits.h"
#include "dbcontrols/DbcompPickList.h"
#include "dbcontrols/fPickList.h"
#include "maintenance/fMutKosten.h"
#include "maintenance/fMutWerkgever.h"
#include "overview/fMain.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/TestDatabase.h"
#include "testlib/widgets/Keyboard.h"
#include "testlib/widgets/WhenModal.h"
#include "testlib/widgets/WidgetTest.h"

#include <QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>

class tst_Kosten : public TWidgetTest {
    Q_OBJECT
    std::unique_ptr<TfrmMain> FMain;
    // Filled in by InitTest from the connection's last insert id; it stays -1 only until the first
    // test's setup has run.
    qint64 FWerkgever = -1;  // a month employer without costs

    // Each test starts from a fresh demo database with one extra employer (Proef BV), one wage sum
    // of 100000 in period 1, and a reimbursement type 5 with a category that uses it.
    void InitTest() override {
        CreateDemoDatabase(ProgramFile(QStringLiteral("Zemlo2024.mdb")), {});
        // The main window is created before the inserts because the inserts go through its data
        // module's connection.
        FMain = std::make_unique<TfrmMain>();
        FMain->Initialize();
        TOrvADOConnection& c = *Connection();
        Exec(c, QStringLiteral(
                    "INSERT INTO Vergoedingtypen (VergoedingtypeId, Omschrijving) VALUES (5, 'Zonder kostentype')"));
        Exec(c, QStringLiteral(
                    "INSERT INTO Kostencategorieen (Omschrijving, VergoedingtypeId) VALUES ('Proef zonder type', 5)"));
        Exec(
            c,
            QStringLiteral(
                "INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak) VALUES ('123456782L01', 'Proef BV', 1)"));
        FWerkgever = c.LastInsertId();
        Exec(c, QStringLiteral(
                    "INSERT INTO Loonsommen (WerkgeverId, Periode, Proforma, Bedrag) VALUES (%1, 1, False, 100000)")
                    .arg(FWerkgever));
    }
    // Destroying the main window here also closes the connection that Connection() returns, so the
    // helpers are only usable between InitTest and CleanupTest.
    void CleanupTest() override { FMain.reset(); }
    TOrvADOConnection* Connection() const { return FMain->DataModule()->ADOConnectionZemlo; }
    // Each row reads "period:category id:cost type id:amount", ordered by period. The check in
    // store relies on that order to test the last two fields, for example "2:75".
    QStringList Kosten() const {
        TOrvQuery q(nullptr, Connection());
        q.SetSQL(
            QStringLiteral("SELECT Periode, KostenCategorieId, KostenTypeId, Bedrag FROM Kosten WHERE WerkgeverId = %1 "
                           "ORDER BY Periode")
                .arg(FWerkgever));
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << QStringLiteral("%1:%2:%3:%4")
                        .arg(q.FieldValue(0).toString(), q.FieldValue(1).toString(), q.FieldValue(2).toString(),
                             q.FieldValue(3).toString());
        return rows;
    }
    // Looks a category up by its exact description, as the expected rows in keyboardRun need its
    // id.
    qint64 Categorie(const QString& omschrijving) const {
        TOrvQuery q(nullptr, Connection());
        q.SetSQL(QStringLiteral("SELECT KostencategorieId FROM Kostencategorieen WHERE Omschrijving = :O"));
        q.ParamByName(QStringLiteral("O")).SetAsString(omschrijving);
        q.Open();
        return q.FieldValue(0).toLongLong();
    }
    // A new cost entry window with the category chosen as its description is typed.
    std::unique_ptr<TfrmMutKosten> NewEntry(int tijdvak, const QString& categorie) {
        auto window = std::make_unique<TfrmMutKosten>(FMain.get(), Connection());
        window->Initialize(mdInsert, -1, FWerkgever, tijdvak);
        window->show();
        QApplication::setActiveWindow(window.get());
        auto* pick = Child<TOrvDBPickList>(window.get(), "plKostenCategorie");
        pick->SetFocus();
        QTest::keyClicks(pick->Edit(), categorie);
        QTest::keyClick(pick->Edit(), Qt::Key_Tab);
        return window;
    }

private Q_SLOTS:
    void keyboardRun();
    void kostenTypePerCategorie_data();
    void kostenTypePerCategorie();
    void store_data();
    void store();
};

void tst_Kosten::keyboardRun() {
    TScriptedPresenter messages;
    TfrmMutWerkgever werkgever(FMain.get(), FMain->DataModule()->ADOConnectionZemlo);
    werkgever.Initialize(mdEdit, int(FWerkgever));
    werkgever.show();
    // The entry window is opened from the employer window, so its cost list and totals can be
    // checked afterwards.
    QVERIFY(Activated(&werkgever));
    const QString vrijeRuimte = Child<TOrvDBNumericEdit>(&werkgever, "edVrijeRuimte")->AsText();
    // With the one wage sum of 100000 the free space shows 1.920,00. The 150 entered below must
    // leave 1.770,00 as the remaining space.
    QCOMPARE(vrijeRuimte, QStringLiteral("1.920,00"));
    QString pickCaption;
    int pickRows = 0;
    {
        // Both modal handlers are set up before the key that opens their window, so they run while
        // that window is shown.
        TWhenModal<TfrmMutKosten> entry([&](TfrmMutKosten* window) {
            QVERIFY(Activated(window));
            TWhenModal<TfrmPickList> pick([&](TfrmPickList* list) {
                pickCaption = list->windowTitle();
                // The grid's first row is the header, so it is not counted.
                pickRows = list->Grid()->RowCount() - 1;
                QTest::keyClick(list->Grid()->Grid(), Qt::Key_Return);  // the first "Reis..." row
            });
            QVERIFY(TypeText(QStringLiteral("reis")));
            QVERIFY(PressKey(Qt::Key_Tab));
            // Activation goes back to the entry window after the pick list has closed, so the next
            // typed keys land in its period field.
            QApplication::setActiveWindow(window);
            QVERIFY(TypeText(QStringLiteral("f")));  // "Februari"
            QVERIFY(PressKey(Qt::Key_Tab));
            QVERIFY(PressKey(Qt::Key_Tab));          // "Proforma" stays off
            QVERIFY(TypeText(QStringLiteral("E")));  // "Eindheffingsloon (vrije ruimte)"
            QVERIFY(PressKey(Qt::Key_Tab));
            QVERIFY(TypeText(QStringLiteral("150")));
            PressAlt(window, Qt::Key_O);
        });
        PressAlt(&werkgever, Qt::Key_T);
    }
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(pickCaption, QStringLiteral("Kostencategorieën"));
    // The pick list shows all 28 categories, and Return takes its first row, which is the travel
    // cost category checked below.
    QCOMPARE(pickRows, 28);  // nothing matches "reis" as a word: every category
    // Period 2, the chosen category, cost type 1 and amount 150 make exactly one row.
    QCOMPARE(
        Kosten(),
        QStringList{
            QStringLiteral("2:%1:1:150").arg(Categorie(QStringLiteral("Reiskostenvergoeding boven 0,23 per km")))});
    auto* list = Child<TOrvDBSortGrid>(Child<QWidget>(&werkgever, "frmChildSelKosten"), "dbgridChildSelect");
    // RowCount() - 1 again leaves out the header row, so the employer's cost list shows just the
    // new entry.
    QCOMPARE(list->RowCount() - 1, 1);
    QCOMPARE(list->CellText(1, 0), QStringLiteral("Februari"));
    QCOMPARE(list->CellText(1, 2), QStringLiteral("150,00"));
    QCOMPARE(Child<TOrvDBNumericEdit>(&werkgever, "edKosten")->AsText(), QStringLiteral("150,00"));
    QCOMPARE(Child<TOrvDBNumericEdit>(&werkgever, "edRestantVrijeRuimte")->AsText(), QStringLiteral("1.770,00"));
}

// The cost type choice follows the category's reimbursement type: one type is chosen at once, none leaves
// the choice empty and disabled.
void tst_Kosten::kostenTypePerCategorie_data() {
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("four types allowed") << "Kerstpakket"
                                        << QStringList{"Eindheffingsloon (vrije ruimte)", "Nihilwaardering",
                                                       "Gerichte vrijstelling"}
                                        << "";
    // A category whose reimbursement type allows one cost type gets that type (id 4) chosen at
    // once.
    QTest::newRow("one type allowed") << "Voorgeschoten zakelijke uitgaven"
                                      << QStringList{"Valt buiten de werkkostenregeling"} << "4";
    // This is the category added in InitTest with type 5, for which no cost type exists.
    QTest::newRow("none allowed") << "Proef zonder type" << QStringList{} << "";
}

void tst_Kosten::kostenTypePerCategorie() {
    QFETCH(QString, categorie);
    QFETCH(QStringList, types);
    QFETCH(QString, chosen);
    const auto window = NewEntry(1, categorie);
    auto* type = Child<TOrvDBLookupCombo>(window.get(), "cmbKostenType");
    QStringList shown;
    for (int i = 0; i < type->ComboBox()->count(); ++i) shown << type->ComboBox()->itemText(i);
    QCOMPARE(shown, types);
    QCOMPARE(type->Value(), chosen);
    QCOMPARE(type->isEnabled(), !types.isEmpty());
}

// What is stored, read back: a period or all of them, and the refusals that leave the table as it was.
void tst_Kosten::store_data() {
    QTest::addColumn<int>("tijdvak");
    QTest::addColumn<QString>("categorie");
    QTest::addColumn<QString>("periode");
    QTest::addColumn<QString>("type");
    // When this is set, a trigger aborts only the insert of period 5. "All periods" must then
    // store none of them, not periods 1 to 4.
    QTest::addColumn<bool>("weigerPeriode5");  // the database refuses period 5
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    QTest::newRow("one period") << 1 << "Kerstpakket"
                                << "3"
                                << "2" << false << 1 << "";
    // Period "X" stores every period of the employer's return period: 12 rows for tijdvak 1 and 13
    // for tijdvak 2.
    QTest::newRow("all months") << 1 << "Kerstpakket"
                                << "X"
                                << "2" << false << 12 << "";
    QTest::newRow("all four-week periods") << 2 << "Kerstpakket"
                                           << "X"
                                           << "2" << false << 13 << "";
    QTest::newRow("no cost type") << 1 << "Kerstpakket"
                                  << "X"
                                  << "" << false << 0 << "U dient het veld \"Kostentype:\" in te vullen.";
    QTest::newRow("no type allowed") << 1 << "Proef zonder type"
                                     << "X"
                                     << "" << false << 0 << "U dient het veld \"Kostentype:\" in te vullen.";
    // With no category, its check comes before the one for the cost type, even though a type is
    // given.
    QTest::newRow("no category") << 1 << ""
                                 << "3"
                                 << "2" << false << 0 << "U dient het veld \"Kostencategorie:\" in te vullen.";
    QTest::newRow("refused inside all periods") << 1 << "Kerstpakket"
                                                << "X"
                                                << "2" << true << 0 << "Opslaan mislukt. ";
}

void tst_Kosten::store() {
    QFETCH(int, tijdvak);
    QFETCH(QString, categorie);
    QFETCH(QString, periode);
    QFETCH(QString, type);
    QFETCH(bool, weigerPeriode5);
    QFETCH(int, rows);
    QFETCH(QString, message);
    if (weigerPeriode5)
        Exec(*Connection(), QStringLiteral("CREATE TRIGGER Weiger BEFORE INSERT ON Kosten WHEN NEW.Periode = 5 "
                                           "BEGIN SELECT RAISE(ABORT, 'periode 5 geweigerd'); END"));
    TScriptedPresenter messages;
    const auto window = categorie.isEmpty() ? NewEntry(tijdvak, QString()) : NewEntry(tijdvak, categorie);
    Child<TOrvDBComboboxEx>(window.get(), "cmbPeriode")->SetValue(periode);
    Child<TOrvDBLookupCombo>(window.get(), "cmbKostenType")->SetValue(type);
    Child<TOrvDBNumericEdit>(window.get(), "edBedrag")->NumericEdit()->setText(QStringLiteral("75"));
    // The presenter answers the one expected message with OK. Rows without a message expect none.
    if (!message.isEmpty()) messages.Expect(TModalResult::mrOk);
    QCOMPARE(TriggerAction(window.get(), "acOk"), QString());
    QCOMPARE(Kosten().size(), rows);
    // The window closes only when something was stored. Every refusal leaves it open, with nothing
    // written.
    QCOMPARE(window->isVisible(), rows == 0);
    if (message.isEmpty()) {
        QCOMPARE(messages.Count(), 0);
        // Each stored row must have cost type 2 and amount 75, whatever its period.
        for (const QString& row : Kosten()) QVERIFY2(row.endsWith(QStringLiteral(":2:75")), qPrintable(row));
        return;
    }
    QCOMPARE(messages.Count(), 1);
    // Only the start of the text is compared, so "Opslaan mislukt. " matches whatever database
    // error follows it.
    QVERIFY2(messages.Last().Text.startsWith(message), qPrintable(messages.Last().Text));
}

QTEST_MAIN(tst_Kosten)
#include "tst_Kosten.moc"
