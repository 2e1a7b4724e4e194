// The selection window base through a small list of concerns with its own edit window: the toolbar and
// its "&Sluiten" at the right end, the title line with the record counter, and the add, change, delete and
// refresh round from the keyboard with the database read back, the empty list and a failing edit window.

#include "binding/ADOOutSet.h"
#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "dbcontrols/DbcompEdits.h"
#include "dbcontrols/OrvDataGroup.h"
#include "forms/fBaseSelect.h"
#include "support/OrvErrors.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/TestDatabase.h"
#include "testlib/widgets/WhenModal.h"
#include "testlib/widgets/WidgetTest.h"

#include <QSignalSpy>
#include <QTest>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include <memory>

// An edit window of one concern name.
class TfrmMutProef : public TBaseOnderhoud {
    Q_OBJECT
public:
    // Builds the body before Initialize runs: osOnderhoud is pointed at the Concerns data, and
    // pnlBody gets a vertical layout holding one TOrvDBEdit. That edit is tied to dgOnderhoud and
    // reads and writes the Naam field through the output set named "osOnderhoud". The tests find
    // it under the object name "edNaam".
    TfrmMutProef(QWidget* owner, TOrvADOConnection* connection)
        : TBaseOnderhoud(owner, connection), qryProef(new TOrvQuery(this, connection)) {
        setObjectName(QStringLiteral("frmMutProef"));
        osOnderhoud->SetDataReference(QStringLiteral("Concerns"));
        new QVBoxLayout(pnlBody);
        auto* naam = new TOrvDBEdit(pnlBody);
        naam->setObjectName(QStringLiteral("edNaam"));
        naam->SetLabelCaption(QStringLiteral("Naam:"));
        naam->SetDataGroup(dgOnderhoud);
        naam->SetSQLInputField(QStringLiteral("Naam"));
        naam->SetSQLOutputSet(QStringLiteral("osOnderhoud"));
        naam->SetSQLOutputField(QStringLiteral("Naam"));
        pnlBody->layout()->addWidget(naam);
    }
    // Runs entirely inside WithPrefix, so an error from any step surfaces with
    // "TfrmMutProef.Initialize: " in front of its text; failingEditWindowIsShownUnderTheListsTitle
    // checks that prefix. The mode, key and caption name are set before SetCaption and LoadRecord,
    // which come after them.
    void Initialize(TMode mode, int id) {
        WithPrefix(ClassName() + QStringLiteral(".Initialize: "), [&] {
            TBaseForm::Initialize();
            FMode = mode;
            FKeyVeldNaam = QStringLiteral("ConcernId");
            // On insert the key is always -1, whatever id the caller passed.
            FKeyWaarde = mode == mdInsert ? -1 : id;
            FCaptionNaam = QStringLiteral("proef");
            // The tests below expect the titles "Toevoegen -  proef" on insert and "Wijzigen -
            // proef" on change, with two spaces.
            SetCaption();
            qryProef->SetSQL(QStringLiteral("SELECT ConcernId, Naam FROM Concerns WHERE ConcernId = :ConcernId"));
            qryProef->ParamByName(QStringLiteral("ConcernId")).SetAsInteger(id);
            // Reads the record through qryProef. When the Concerns table has been renamed away,
            // this query fails and the error leaves Initialize carrying the prefix.
            LoadRecord(qryProef);
            EnableDisable();
        });
    }

private:
    // Created with this window as its owner argument, on the same connection the window was given.
    TOrvQuery* qryProef;
};

// A select list over all concerns with the filter turned off, so its toolbar shows only insert,
// change, delete and Sluiten.
class TfrmSelProef : public TBaseSelect {
    Q_OBJECT
public:
    // FGridCaption feeds the title-line counter. The tests show that it is trimmed, and that an
    // empty caption becomes "Records": "  Proeven " gives " Proeven (1/3)". The filter actions are
    // hidden here, and the test then expects acFilter to report itself disabled.
    TfrmSelProef(TOrvADOConnection* connection, const QString& caption)
        : FConnection(connection), qryList(new TOrvQuery(this, connection)) {
        setObjectName(QStringLiteral("frmSelProef"));
        FGridCaption = caption;
        for (QAction* filter : {acFilter, acFilterUit}) filter->setVisible(false);
        btnFilter->hide();
        btnFilterUit->hide();
    }
    // The data source is bound and the query opened before any columns are touched. The Naam
    // column is added only while the grid has none, so a repeated setup does not add it twice. All
    // rows are fetched before the sort so that every row is sorted. The cursor is then put home,
    // which gives the counter its "1/n".
    void SetupSelectGrid() override {
        dsSelect->SetDataSet(qryList);
        qryList->SetSQL(QStringLiteral("SELECT ConcernId, Naam FROM Concerns"));
        qryList->Open();
        if (dbgridSelect->Columns().Count() == 0)
            dbgridSelect->Columns().Add(QStringLiteral("Naam"), QStringLiteral("Naam"), 500);
        dbgridSelect->FetchAllRows();
        dbgridSelect->Sort(QStringLiteral("Naam"), sdAscending);
        dbgridSelect->SetCursorHome();
    }
    // Leaves the open-and-error handling to ShowMutatiescherm. It passes the key field, the title
    // used for an error message and a factory. When the factory's Initialize fails, the message
    // appears under this title and no edit window stays open.
    void OpenMutatiescherm(TMode mode) override {
        ShowMutatiescherm(mode, QStringLiteral("ConcernId"), QStringLiteral("Fout bij openen het Proef-mutatiescherm"),
                          [this](TMode m, int key) {
                              // The window is handed back in a unique_ptr, with the list as its
                              // parent and the list's connection.
                              auto window = std::make_unique<TfrmMutProef>(this, FConnection);
                              window->Initialize(m, key);
                              return window;
                          });
    }

private:
    // Kept only so each edit window gets the same connection as the list.
    TOrvADOConnection* FConnection;
    // Owned by the list window through its owner argument, and bound to dsSelect in
    // SetupSelectGrid.
    TOrvQuery* qryList;
};

class tst_BaseSelect : public TWidgetTest {
    Q_OBJECT
private:
    // Declared database, then connection, then list. Each one needs the one before it.
    std::unique_ptr<TTestDatabase> FDatabase;
    std::unique_ptr<TOrvADOConnection> FConnection;
    std::unique_ptr<TfrmSelProef> FList;

    // The database is opened through the connection, so the list and Names() read the same data.
    void InitTest() override {
        FDatabase = std::make_unique<TTestDatabase>();
        FConnection = std::make_unique<TOrvADOConnection>();
        FDatabase->Open(*FConnection);
    }
    // Tears down in reverse order. The list and its queries go before the connection, and the
    // connection before the database it uses.
    void CleanupTest() override {
        FList.reset();
        FConnection.reset();
        FDatabase.reset();
    }
    // Replaces any earlier list. It fails the test at once if the window never becomes active,
    // because key clicks would otherwise go nowhere.
    TfrmSelProef& Open(const QString& caption = QStringLiteral("Proeven")) {
        FList = std::make_unique<TfrmSelProef>(FConnection.get(), caption);
        FList->Initialize();
        FList->show();
        QApplication::setActiveWindow(FList.get());
        if (!QTest::qWaitForWindowActive(FList.get()))
            QTest::qFail("The list window did not become active", __FILE__, __LINE__);
        return *FList;
    }
    // A key in the list window, where its focus is, as after the user came back to it.
    void Key(Qt::Key key) {
        QApplication::setActiveWindow(FList.get());
        // Falls back to the window itself when nothing in it has focus.
        QTest::keyClick(FList->focusWidget() ? FList->focusWidget() : FList.get(), key);
    }
    // The text includes a leading space, as in " Proeven (1/2)".
    QString Counter() const { return Child<QLabel>(FList.get(), "lblGrid")->text(); }
    // Reads the database, not the grid, in ConcernId order, which is insertion order. It is
    // therefore independent of the grid's name sort: after adding "Oost" it gives Midden, Zuid,
    // Oost.
    QStringList Names() {
        TOrvQuery query(nullptr, FConnection.get());
        query.SetSQL(QStringLiteral("SELECT Naam FROM Concerns ORDER BY ConcernId"));
        query.Open();
        QStringList names;
        for (; !query.Eof(); query.Next()) names << query.FieldValue(0).toString();
        return names;
    }
    // An empty string for an empty grid; otherwise the first column of the current row.
    QString CurrentName() const {
        const TOrvDBSortGrid* grid = Child<TOrvDBSortGrid>(FList.get(), "dbgridSelect");
        return grid->IsEmpty() ? QString() : grid->CellText(grid->Row(), 0);
    }
    // Alt + the button's letter in the window; the button clicks a moment later. A window that does not
    // react is ended, so the test goes on to report it.
    static void PressButton(QDialog* window, const char* button, Qt::Key letter) {
        QApplication::setActiveWindow(window);
        // The spy is set up before the key goes out, so a click that happens during keyClick is
        // still caught.
        QSignalSpy clicked(window->findChild<TOrvButton*>(QLatin1String(button)), &QAbstractButton::clicked);
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, letter, Qt::AltModifier);
        // Waits up to 2000 ms only if the click has not already been recorded.
        if (clicked.isEmpty() && !clicked.wait(2000)) {
            // done(0) ends the window's modal loop. Without it, the test would stay blocked inside
            // the window.
            window->done(0);
            QTest::qFail("Alt+letter did not click the button", __FILE__, __LINE__);
        }
    }
    // Fails the test if the edit window never becomes active.
    static void SetName(TfrmMutProef* window, const QString& name) {
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window)) QTest::qFail("The edit window did not come up", __FILE__, __LINE__);
        auto* naam = window->findChild<TOrvDBComponent*>(QStringLiteral("edNaam"));
        naam->SetFocus();
        // Ctrl+A selects the loaded name, so the typed text replaces it: "Midden" becomes
        // "Zwolle", not "MiddenZwolle".
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), name);
    }

private Q_SLOTS:
    void toolbarKeepsSluitenAtTheRightEnd_data();
    void toolbarKeepsSluitenAtTheRightEnd();
    void titleLineCountsTheRows_data();
    void titleLineCountsTheRows();
    void addChangeDeleteAndRefreshFromTheKeyboard();
    void emptyListOffersOnlyAdding();
    void failingEditWindowIsShownUnderTheListsTitle();
};

void tst_BaseSelect::toolbarKeepsSluitenAtTheRightEnd_data() {
    QTest::addColumn<int>("width");
    // 996 is the narrowest width checked. The wider rows show that Sluiten follows the right edge
    // while the other buttons stay put.
    QTest::newRow("minimum width") << 996;
    QTest::newRow("wider") << 1400;
    QTest::newRow("much wider") << 2500;
}

void tst_BaseSelect::toolbarKeepsSluitenAtTheRightEnd() {
    QFETCH(int, width);
    TfrmSelProef& list = Open();
    list.resize(width, 600);
    // The resize can land a moment later, so this retries until the width matches.
    QTRY_COMPARE(list.width(), width);
    const auto* toolbar = Child<QFrame>(&list, "pnlToolbar");
    const auto* sluiten = Child<TOrvButton>(&list, "btnSluiten");
    QCOMPARE(toolbar->height(), 79);
    QCOMPARE(sluiten->size(), QSize(116, 54));
    // The right edge of Sluiten sits 13 px inside the toolbar at every width.
    QCOMPARE(sluiten->x() + sluiten->width(), toolbar->width() - 13);
    QCOMPARE(sluiten->text(), QStringLiteral("&Sluiten"));
    // The three buttons start at x = 6 and step 118 (116 wide plus a 2 px gap), which places them
    // at 6, 124 and 242.
    int left = 6;
    for (const char* name : {"btnInsert", "btnEdit", "btnDelete"}) {
        const auto* button = Child<TOrvButton>(&list, QLatin1String(name));
        QCOMPARE(button->x(), left);
        QCOMPARE(button->size(), QSize(116, 54));
        left += 118;
    }
    QVERIFY(!Child<TOrvButton>(&list, "btnFilter")->isVisible());
    // For a disabled action, TriggerAction returns this text instead of an empty string.
    QCOMPARE(TriggerAction(&list, "acFilter"), QStringLiteral("acFilter is disabled"));
}

void tst_BaseSelect::titleLineCountsTheRows_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("counter");
    // Traced examples: 3 rows with 2 Downs move from row 1 to row 3. Five Downs still stop at 3/3.
    // An empty caption shows "Records".
    QTest::newRow("empty list") << "Proeven" << 0 << 0 << " Proeven (0/0)";
    QTest::newRow("first of one") << "Proeven" << 1 << 0 << " Proeven (1/1)";
    QTest::newRow("caption trimmed") << "  Proeven " << 3 << 0 << " Proeven (1/3)";
    QTest::newRow("moved down") << "Proeven" << 3 << 2 << " Proeven (3/3)";
    QTest::newRow("past the last row") << "Proeven" << 3 << 5 << " Proeven (3/3)";
    QTest::newRow("no caption") << "" << 2 << 1 << " Records (2/2)";
}

void tst_BaseSelect::titleLineCountsTheRows() {
    QFETCH(QString, caption);
    QFETCH(int, rows);
    QFETCH(int, downs);
    QFETCH(QString, counter);
    // The rows go in before Open so that the list's first query sees them.
    for (int i = 0; i < rows; ++i)
        Exec(*FConnection, QStringLiteral("INSERT INTO Concerns (Naam) VALUES ('C%1')").arg(i));
    TfrmSelProef& list = Open(caption);
    // The grid must have focus at start, or the Down keys from Key() would not move it.
    QVERIFY(Child<TOrvDBSortGrid>(&list, "dbgridSelect")->Focused());
    for (int i = 0; i < downs; ++i) Key(Qt::Key_Down);
    QCOMPARE(Counter(), counter);
    // With the filter off, the filter label stays empty.
    QCOMPARE(Child<QLabel>(&list, "lblFiltered")->text(), QString());
}

void tst_BaseSelect::addChangeDeleteAndRefreshFromTheKeyboard() {
    // Sorted by name, the list shows Midden then Zuid, with Midden current.
    Exec(*FConnection, QStringLiteral("INSERT INTO Concerns (Naam) VALUES ('Midden'), ('Zuid')"));
    TScriptedPresenter messages;
    Open();
    QCOMPARE(Counter(), QStringLiteral(" Proeven (1/2)"));

    // Insert: stored and listed in name order; the current row stays where it was.
    {
        // The handler runs when the edit window goes modal. It must be in place before the key
        // that opens the window.
        TWhenModal<TfrmMutProef> edit([](TfrmMutProef* window) {
            QCOMPARE(window->windowTitle(), QStringLiteral("Toevoegen -  proef"));
            SetName(window, QStringLiteral("Oost"));
            PressButton(window, "btnOk", Qt::Key_O);
        });
        // Insert opens the edit window. Key returns once the handler has ended the window.
        Key(Qt::Key_Insert);
    }
    // In id order, the new row comes last, while the grid shows Midden, Oost, Zuid.
    QCOMPARE(Names(), (QStringList{"Midden", "Zuid", "Oost"}));
    QCOMPARE(Counter(), QStringLiteral(" Proeven (1/3)"));
    QCOMPARE(CurrentName(), QStringLiteral("Midden"));

    // Enter: the current row changed; it stays the current row at its new place.
    {
        TWhenModal<TfrmMutProef> edit([](TfrmMutProef* window) {
            QCOMPARE(window->windowTitle(), QStringLiteral("Wijzigen -  proef"));
            SetName(window, QStringLiteral("Zwolle"));
            PressButton(window, "btnOk", Qt::Key_O);
        });
        Key(Qt::Key_Return);
    }
    // Midden renamed to Zwolle now sorts last in the grid (Oost, Zuid, Zwolle), so the current row
    // moves to 3 of 3.
    QCOMPARE(Names(), (QStringList{"Zwolle", "Zuid", "Oost"}));
    QCOMPARE(CurrentName(), QStringLiteral("Zwolle"));
    QCOMPARE(Counter(), QStringLiteral(" Proeven (3/3)"));

    // Delete, answered "Ja".
    messages.Expect(TModalResult::mrYes);
    {
        // Delete also opens the edit window; Ok there brings up the scripted "Ja" confirmation,
        // and Zwolle goes.
        TWhenModal<TfrmMutProef> edit([](TfrmMutProef* window) { PressButton(window, "btnOk", Qt::Key_O); });
        Key(Qt::Key_Delete);
    }
    QCOMPARE(messages.Last().Text, QStringLiteral("Weet u zeker dat u de gegevens wilt verwijderen?"));
    QCOMPARE(Names(), (QStringList{"Zuid", "Oost"}));
    QCOMPARE(Counter(), QStringLiteral(" Proeven (2/2)"));

    // Cancel writes nothing and leaves the list as it was.
    {
        TWhenModal<TfrmMutProef> edit([](TfrmMutProef* window) { PressButton(window, "btnCancel", Qt::Key_A); });
        // An empty string means acEdit was enabled and ran; here the window is ended with
        // Annuleren.
        QCOMPARE(TriggerAction(FList.get(), "acEdit"), QString());
    }
    QCOMPARE(Names(), (QStringList{"Zuid", "Oost"}));

    // F5 shows what someone else stored meanwhile.
    Exec(*FConnection, QStringLiteral("INSERT INTO Concerns (Naam) VALUES ('Beek')"));
    // Only the total is checked, because the current row after a refresh is not asserted here.
    Key(Qt::Key_F5);
    QVERIFY2(Counter().endsWith(QLatin1String("/3)")), qPrintable(Counter()));

    // Escape closes the list.
    Key(Qt::Key_Escape);
    QVERIFY(!FList->isVisible());
    // The delete confirmation is the only message of the whole round.
    QCOMPARE(messages.Count(), 1);
}

// With no concerns, change and delete are disabled and only adding is left.
void tst_BaseSelect::emptyListOffersOnlyAdding() {
    TScriptedPresenter messages;
    TfrmSelProef& list = Open();
    QCOMPARE(Counter(), QStringLiteral(" Proeven (0/0)"));
    QVERIFY(!Child<TOrvButton>(&list, "btnEdit")->isEnabled());
    QVERIFY(!Child<TOrvButton>(&list, "btnDelete")->isEnabled());
    QVERIFY(Child<TOrvButton>(&list, "btnInsert")->isEnabled());
    // Enter and Delete open nothing: a window would wait here for the test to close it.
    Key(Qt::Key_Return);
    Key(Qt::Key_Delete);
    // Neither key opened a modal window, and no message was shown either.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(messages.Count(), 0);

    // Insert from the toolbar button's letter works from anywhere, also after the focus left the grid.
    Child<TOrvButton>(&list, "btnSluiten")->setFocus();
    {
        TWhenModal<TfrmMutProef> edit([](TfrmMutProef* window) {
            SetName(window, QStringLiteral("Eerste"));
            PressButton(window, "btnOk", Qt::Key_O);
        });
        Key(Qt::Key_Insert);
    }
    // The first concern makes the list 1 of 1 and enables change.
    QCOMPARE(Names(), QStringList{"Eerste"});
    QCOMPARE(Counter(), QStringLiteral(" Proeven (1/1)"));
    QVERIFY(Child<TOrvButton>(&list, "btnEdit")->isEnabled());
}

// The list opens on one row, and only then is the table renamed. The list still shows its loaded
// row, but the edit window's own query fails.
void tst_BaseSelect::failingEditWindowIsShownUnderTheListsTitle() {
    Exec(*FConnection, QStringLiteral("INSERT INTO Concerns (Naam) VALUES ('Midden')"));
    TScriptedPresenter messages;
    Open();
    Exec(*FConnection, QStringLiteral("ALTER TABLE Concerns RENAME TO Weg"));
    // One message is expected, with the default answer.
    messages.Expect();
    Key(Qt::Key_Return);
    QCOMPARE(messages.Count(), 1);
    // The title is the text given to ShowMutatiescherm, and the message text carries the
    // Initialize prefix.
    QCOMPARE(messages.Last().Title, QStringLiteral("Fout bij openen het Proef-mutatiescherm"));
    QVERIFY2(messages.Last().Text.startsWith(QLatin1String("TfrmMutProef.Initialize: ")),
             qPrintable(messages.Last().Text));
    // No edit window stays open after the failure, and the list and its counter are left as they
    // were.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(FList->isVisible());
    QCOMPARE(Counter(), QStringLiteral(" Proeven (1/1)"));
}

// Expands to the main function that runs the test class.
QTEST_MAIN(tst_BaseSelect)
#include "tst_BaseSelect.moc"
