// The cost category windows on a demo database: the round from the main window's menu by keyboard with a
// remark of two lines, the description rule from its three fields, bad input in description and remarks,
// the refusal to delete a category that a cost entry uses, and the remarks' spelling check without a dictionary.

#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "controls/OrvSpell.h"
#include "core/DemoData.h"
#include "core/dMain.h"
#include "dbcontrols/DbcompCombos.h"
#include "dbcontrols/DbcompEdits.h"
#include "maintenance/fMutKostencategorie.h"
#include "maintenance/fSelKostencategorieen.h"
#include "overview/fMain.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/TestDatabase.h"
#include "testlib/widgets/Keyboard.h"
#include "testlib/widgets/WhenModal.h"
#include "testlib/widgets/WidgetTest.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <memory>

// Unlike the other window tests, most tests here open their own data module without a main window.
// Only the round test goes through the main window's menu.
class tst_Kostencategorieen : public TWidgetTest {
    Q_OBJECT
    std::unique_ptr<TdmMain> FData;
    // The edit windows' database: the data module's, or the main window's in a round from there.
    static inline TOrvADOConnection* FConnection = nullptr;

    void InitTest() override {
        TDemoOptions options;
        // Four employers keep the demo small. The demo's cost entries still use some categories,
        // which the delete tests need.
        options.Werkgevers = 4;
        CreateDemoDatabase(ProgramFile(QStringLiteral("Zemlo2024.mdb")), options);
    }
    // Resetting the pointer first keeps it from pointing at a connection that has already been
    // destroyed, whether that belongs to the data module or to a main window that went out of
    // scope.
    void CleanupTest() override {
        FConnection = nullptr;
        FData.reset();
    }
    void OpenData() {
        FData = std::make_unique<TdmMain>();
        FData->ADOConnectionZemlo->Open(ProgramFile(QStringLiteral("Zemlo2024.mdb")), QString(),
                                        QStringLiteral("Share Deny None"));
        FConnection = FData->ADOConnectionZemlo;
    }
    static TOrvADOConnection* Connection() { return FConnection; }
    static QVariant Scalar(const QString& sql) {
        TOrvQuery query(nullptr, Connection());
        query.SetSQL(sql);
        query.Open();
        // An empty result gives a null QVariant, which converts to 0. The tests assert id > 0 to
        // catch this.
        return query.Eof() ? QVariant() : query.FieldValue(0);
    }
    // The last category as "description|group id|reimbursement id|ledger account|remarks".
    static QString LastCategory() {
        TOrvQuery query(nullptr, Connection());
        query.SetSQL(QStringLiteral("SELECT Omschrijving, KostengroepId, VergoedingtypeId, Grootboekrekening, "
                                    "Opmerkingen FROM Kostencategorieen ORDER BY KostencategorieId DESC"));
        query.Open();
        QStringList fields;
        for (int f = 0; f < query.FieldCount(); ++f)
            fields << (query.FieldValue(f).isNull() ? QStringLiteral("NULL") : query.FieldValue(f).toString());
        return fields.join(u'|');
    }
    static int Count() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM Kostencategorieen")).toInt(); }
    // The focus in the control's input, its text selected as when tabbing into it.
    static QWidget* Input(QWidget* window, const char* control) {
        // Ctrl+A selects the existing text, so the keys typed next replace it instead of being
        // added to it.
        Activate(window);
        window->findChild<TOrvDBComponent*>(QLatin1String(control))->SetFocus();
        QWidget* input = QApplication::focusWidget();
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        return input;
    }
    static void Type(QWidget* window, const char* control, const QString& text) {
        QTest::keyClicks(Input(window, control), text);
    }
    // The first reimbursement type: the choice has no empty entry, but a new category starts without one.
    static void ChooseVergoedingtype(QWidget* window) {
        Activate(window);
        window->findChild<TOrvDBComponent*>(QStringLiteral("cmbVergoedingtype"))->SetFocus();
        // One Down from the empty start selects the first entry, because the list has no empty
        // line of its own.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    }
    static auto OnEdit(std::function<void(TfrmMutKostencategorie*)> action) {
        return OnModal<TfrmMutKostencategorie>(std::move(action));
    }

private Q_SLOTS:
    void roundFromTheMainWindow();
    void inputIsStoredExactlyOrRefused_data();
    void inputIsStoredExactlyOrRefused();
    void categoryInUseIsNotDeleted_data();
    void categoryInUseIsNotDeleted();
    void spellingWithoutDictionarySaysSo();
};

void tst_Kostencategorieen::roundFromTheMainWindow() {
    TScriptedPresenter messages;
    TfrmMain main;
    main.Initialize();
    // The helpers must read through the main window's own connection here, as its windows do.
    FConnection = main.DataModule()->ADOConnectionZemlo;
    main.show();
    Activate(&main);
    const int before = Count();
    // This is a category some cost entry uses. The delete step further down must be refused on it.
    const qint64 used = Scalar(QStringLiteral("SELECT MIN(KostenCategorieId) FROM Kosten")).toLongLong();
    QVERIFY(used > 0);
    bool listRan = false;

    TWhenModal<TfrmSelKostencategorieen> list([&](TfrmSelKostencategorieen* window) {
        // A failing check returns from the handler early. The guard still closes the list then, so
        // the modal loop ends and the test does not hang.
        const auto end = qScopeGuard([window] {
            if (window->isVisible()) window->done(0);
        });
        listRan = true;
        QCOMPARE(window->windowTitle(), QStringLiteral("Beheer kostencategorieën"));
        // The label counts from the first row, "1/N", where N is the number of categories before
        // the insert.
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblGrid"))->text(),
                 QStringLiteral(" Kostencategorieën (1/%1)").arg(before));
        auto* grid = window->findChild<TOrvDBSortGrid*>(QStringLiteral("dbgridSelect"));
        // Row 0 is the header. Every later row must have a higher number in column 0 than the one
        // above it.
        const auto orderedByNumber = [grid] {
            for (int row = 2; row < grid->RowCount(); ++row)
                if (grid->CellText(row - 1, 0).toInt() >= grid->CellText(row, 0).toInt()) return false;
            return true;
        };
        QVERIFY(orderedByNumber());

        // Insert: a description, the first reimbursement type, no cost group, a remark of two lines.
        auto add = OnEdit([](TfrmMutKostencategorie* edit) {
            QCOMPARE(edit->windowTitle(), QStringLiteral("Toevoegen -  kostencategorie"));
            Type(edit, "edOmschrijving", QStringLiteral("Fietsen \"naar\" 't werk"));
            ChooseVergoedingtype(edit);
            Type(edit, "memoOpmerkingen", QStringLiteral("regel een"));
            // Return in the memo starts a new line. The line is stored as "\r\n", as the check on
            // the remarks shows.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("regel twee"));
            PressButton(edit, "btnOk", Qt::Key_O);
        });
        Key(window, Qt::Key_Insert);
        // The cost group was left empty, so it must be stored as NULL, not as 0 or an empty text.
        QVERIFY2(LastCategory().startsWith(QLatin1String("Fietsen \"naar\" 't werk|NULL|")),
                 qPrintable(LastCategory()));
        QVERIFY2(LastCategory().endsWith(QLatin1String("|regel een\r\nregel twee")), qPrintable(LastCategory()));
        QCOMPARE(grid->RowCount() - 1, before + 1);
        QCOMPARE(grid->CellText(grid->RowCount() - 1, 2), QStringLiteral("Fietsen \"naar\" 't werk"));
        QVERIFY(orderedByNumber());

        // Enter on it, only the ledger account changed: its own description passes the check.
        QVERIFY(grid->FindKey(QStringLiteral("KostencategorieId"),
                              Scalar(QStringLiteral("SELECT MAX(KostencategorieId) FROM Kostencategorieen"))));
        auto change = OnEdit([](TfrmMutKostencategorie* edit) {
            Type(edit, "edGrootboekrekening", QStringLiteral("4010"));
            PressButton(edit, "btnOk", Qt::Key_O);
        });
        Key(window, Qt::Key_Return);
        QVERIFY2(LastCategory().contains(QLatin1String("|4010|regel een")), qPrintable(LastCategory()));
        // Column 4 of the grid is the ledger account.
        QCOMPARE(grid->CellText(grid->Row(), 4), QStringLiteral("4010"));

        // Delete on a category that a cost entry uses: refused.
        QVERIFY(grid->FindKey(QStringLiteral("KostencategorieId"), used));
        // The expected message is the refusal, which is answered inside the delete handler. The
        // total check at the end counts just this one.
        messages.Expect();
        auto remove = OnEdit([&](TfrmMutKostencategorie* edit) {
            PressButton(edit, "btnOk", Qt::Key_O);
            QCOMPARE(messages.Last().Text, QStringLiteral("Deze kostencategorie is al in gebruik."));
            QVERIFY(edit->isVisible());
            PressButton(edit, "btnCancel", Qt::Key_A);
        });
        Key(window, Qt::Key_Delete);
        // The category count is still the one after the insert, so the delete was refused.
        QCOMPARE(Count(), before + 1);
        Key(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    });
    // Alt+B opens the menu, and Down and Return pick the entry that opens the category list.
    // QTRY_VERIFY waits because the popup and the list open through the event loop.
    Key(&main, Qt::Key_B, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
    QTRY_VERIFY(listRan);
    QCOMPARE(messages.Count(), 1);
}

void tst_Kostencategorieen::inputIsStoredExactlyOrRefused_data() {
    QTest::addColumn<QString>("omschrijving");
    QTest::addColumn<QString>("pastedRemark");
    QTest::addColumn<QString>("stored");  // the new row; empty: nothing stored
    QTest::addColumn<QString>("message");
    // This marker stands for an existing description. The test replaces it with that description
    // in capitals, to show the check ignores case.
    const QString existing = QStringLiteral("<existing>");
    QTest::newRow("description of another category, other case") << existing << ""
                                                                 << ""
                                                                 << "De door u gekozen omschrijving bestaat reeds.";
    QTest::newRow("empty description") << ""
                                       << ""
                                       << ""
                                       << "U dient het veld \"Omschrijving:\" in te vullen.";
    // Quotes, a tab, a line break and a control character must be stored exactly as pasted, not
    // run as SQL or stripped.
    const QString remark = QStringLiteral("'); DELETE FROM Kosten; --\r\n\tnext\x01line");
    QTest::newRow("quotes and control characters in the remark")
        << "Nieuw" << remark << "Nieuw|NULL|*|NULL|" + remark << "";
    const QString longRemark = QString(20000, u'r');
    QTest::newRow("20,000-character remark") << "Nieuw" << longRemark << "Nieuw|NULL|*|NULL|" + longRemark << "";
    // The description field takes only 150 of the 300 typed characters. It is stored cut to that
    // length, not refused.
    QTest::newRow("description longer than its column")
        << QString(300, u'd') << "" << QString(150, u'd') + "|NULL|*|NULL|NULL"
        << "";
}

void tst_Kostencategorieen::inputIsStoredExactlyOrRefused() {
    QFETCH(QString, omschrijving);
    QFETCH(QString, pastedRemark);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    OpenData();
    if (omschrijving == QLatin1String("<existing>"))
        omschrijving = Scalar(QStringLiteral("SELECT MIN(Omschrijving) FROM Kostencategorieen")).toString().toUpper();
    const int before = Count();
    TScriptedPresenter messages;
    if (!message.isEmpty()) messages.Expect();
    TfrmMutKostencategorie window(nullptr, Connection());
    window.Initialize(mdInsert, -1);
    window.show();
    Type(&window, "edOmschrijving", omschrijving);
    ChooseVergoedingtype(&window);
    if (!pastedRemark.isEmpty()) {
        // The remark is pasted, not typed, so the control characters reach the memo unchanged.
        QGuiApplication::clipboard()->setText(pastedRemark);
        QTest::keySequence(Input(&window, "memoOpmerkingen"), QKeySequence::Paste);
    }
    // The check runs for the ledger fields too; the message still comes once.
    Input(&window, "edGrootboekOmschrijving");
    PressButton(&window, "btnOk", Qt::Key_O);
    QCOMPARE(messages.Count(), message.isEmpty() ? 0 : 1);
    if (stored.isEmpty()) {
        QCOMPARE(messages.Last().Text, message);
        QVERIFY(window.isVisible());
        QCOMPARE(Count(), before);
        return;
    }
    QVERIFY(!window.isVisible());
    QCOMPARE(Count(), before + 1);
    QStringList fields = LastCategory().split(u'|');
    // The first reimbursement type's id depends on the demo data, so it is masked before the
    // comparison.
    fields[2] = QStringLiteral("*");  // the first reimbursement type, whichever it is
    QCOMPARE(fields.join(u'|'), stored);
}

void tst_Kostencategorieen::categoryInUseIsNotDeleted_data() {
    QTest::addColumn<bool>("inUse");
    QTest::newRow("used by a cost entry: refused") << true;
    QTest::newRow("not used: deleted") << false;
}

void tst_Kostencategorieen::categoryInUseIsNotDeleted() {
    QFETCH(bool, inUse);
    OpenData();
    // Here "used" means referenced by any cost entry, and "not used" means the lowest id that no
    // entry references.
    const qint64 id = Scalar(inUse ? QStringLiteral("SELECT MIN(KostenCategorieId) FROM Kosten")
                                   : QStringLiteral("SELECT MIN(KostencategorieId) FROM Kostencategorieen WHERE "
                                                    "KostencategorieId NOT IN (SELECT KostenCategorieId FROM Kosten)"))
                          .toLongLong();
    QVERIFY(id > 0);
    const int before = Count();
    TScriptedPresenter messages;
    // The refusal is answered with OK. The confirmation question is answered with Yes, so the
    // delete goes ahead.
    messages.Expect(inUse ? TModalResult::mrOk : TModalResult::mrYes);
    TfrmMutKostencategorie window(nullptr, Connection());
    window.Initialize(mdDelete, int(id));
    window.show();
    PressButton(&window, "btnOk", Qt::Key_O);
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().Text, inUse ? QStringLiteral("Deze kostencategorie is al in gebruik.")
                                         : QStringLiteral("Weet u zeker dat u de gegevens wilt verwijderen?"));
    // After a refusal the window stays open. After a confirmed delete it closes.
    QCOMPARE(window.isVisible(), inUse);
    QCOMPARE(Count(), before - (inUse ? 0 : 1));
}

// Ctrl+F2 in the remarks on a machine without the Dutch dictionary says so, and the remark stays as it is.
void tst_Kostencategorieen::spellingWithoutDictionarySaysSo() {
    // The empty temporary directory holds no dictionary at all.
    const QTemporaryDir noDictionary;
    SetSpellDictionaryDirectory(noDictionary.path());
    // The guard puts the dictionary directory back when the test ends, even after a failed check,
    // so later tests use the normal dictionaries.
    const auto systemDictionaries = qScopeGuard([] { SetSpellDictionaryDirectory(QString()); });
    OpenData();
    TScriptedPresenter messages;
    messages.Expect(TModalResult::mrOk);
    TfrmMutKostencategorie window(nullptr, Connection());
    window.Initialize(mdInsert, -1);
    window.show();
    Type(&window, "memoOpmerkingen", QStringLiteral("Fietsen naar het werk"));
    // Ctrl+F2 in the memo starts the spelling check.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2, Qt::ControlModifier);
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().Text, QStringLiteral("TSpelCheckMemo.CheckSpelling: Word is niet aanwezig"));
    QCOMPARE(window.findChild<TOrvDBMemo*>(QStringLiteral("memoOpmerkingen"))->AsText(),
             QStringLiteral("Fietsen naar het werk"));
}

QTEST_MAIN(tst_Kostencategorieen)
#include "tst_Kostencategorieen.moc"
