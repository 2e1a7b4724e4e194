// The main window driven offscreen: start-up and its failures, the list, the actions and the close, and Qt's
// own dialogs in Dutch.

#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/DemoData.h"
#include "core/OrvMessages.h"
#include "core/dMain.h"
#include "core/uGlobals.h"
#include "core/uUtils.h"
#include "overview/fMain.h"
#include "overview/uStartup.h"
#include "platform/ProgramDirectory.h"
#include "testlib/BadDatabaseFiles.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/TestDatabase.h"
#include "testlib/widgets/WhenModal.h"
#include "testlib/widgets/WidgetTest.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTest>
#include <QTranslator>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <stdexcept>

namespace {
// The main window with an employer edit window that stores what the test asks for.
class TfrmMainWithEditWindow : public TfrmMain {
public:
    std::function<void(int mode, qint64& key)> EditWindow;
    QList<std::pair<int, qint64>> Calls;

protected:
    // Replaces the main window's step that opens the employer edit window, so no real window opens
    // during a test.
    void ExecWerkgeverWindow(TMode mode, qint64& key) override {
        Calls.append({int(mode), key});
        if (EditWindow) EditWindow(int(mode), key);
    }
};

// The main window with a start-up step that fails with the error a test names.
class TfrmMainFailingStartUp : public TfrmMain {
public:
    // Any other value, including empty, lets EnableDisable run as the main window's own.
    QString Failure;  // "program" (a std::exception) or "unknown" (not one at all)

public:
    // Throws during start-up; anyStartUpErrorEndsTheProgram relies on Initialize reaching this
    // call. The int 42 is a throw that does not derive from std::exception.
    void EnableDisable() override {
        if (Failure == u"program") throw std::runtime_error("vector::_M_range_check");
        if (Failure == u"unknown") throw 42;
        TfrmMain::EnableDisable();
    }
};

// Collects the texts of the visible, non-separator actions in menu order, so a whole menu can be
// compared with one list.
QStringList VisibleItems(QMenu* menu) {
    QStringList items;
    for (QAction* action : menu->actions())
        if (action->isVisible() && !action->isSeparator()) items.append(action->text());
    return items;
}

// Start of every initialisation error text; the failing detail follows the two carriage returns.
const QString kInitialisatie =
    QStringLiteral("De volgende fout is opgetreden tijdens initialisatie. Het programma wordt beëindigd: \r\r");
}

class tst_MainWindow : public TWidgetTest {
    Q_OBJECT
    void InitTest() override;
private Q_SLOTS:
    void normalStartShowsTheListSortedOnName();
    void failedOpenEndsWithoutCloseQuestion_data();
    void failedOpenEndsWithoutCloseQuestion();
    void badDatabaseFileEndsWithoutCompaction_data();
    void badDatabaseFileEndsWithoutCompaction();
    void anyStartUpErrorEndsTheProgram_data();
    void anyStartUpErrorEndsTheProgram();
    void emptyListDisablesChangeAndDelete();
    void payrollActionsOnlyWithSwitch_data();
    void payrollActionsOnlyWithSwitch();
    void refreshKeepsTheFilterLabel();
    void filterOffClearsTheFilter();
    void closeQuestion();
    void closeCompactsTheDatabase();
    void editWindowPositionsTheList_data();
    void editWindowPositionsTheList();
    void serviceInformation();
    void qtDialogsSpeakDutch();

private:
    void WriteDemoDatabase(int employers);
    // Both look up a child by object name and return null when the window lacks it, which the
    // tests check with QVERIFY before use.
    static TOrvDBSortGrid* List(const TfrmMain& window) { return Child<TOrvDBSortGrid>(&window, "dbgridWG"); }
    static QLabel* FilterLabel(const TfrmMain& window) { return Child<QLabel>(&window, "lblFiltered"); }
    QString FDatabase;
};

// The user's own selection colour, which the program replaces while it runs.
void tst_MainWindow::InitTest() {
    // Every test's database lives in the program directory, under the name the 2024 edition opens.
    FDatabase = ProgramFile(QStringLiteral("Zemlo2024.mdb"));
    QPalette palette = QApplication::palette();
    // A known user colour is set so that a normal start can be checked to store it and to replace
    // it with kSelectionColor.
    palette.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    QApplication::setPalette(palette);
}

void tst_MainWindow::WriteDemoDatabase(int employers) {
    TDemoOptions options;
    options.Werkgevers = employers;
    CreateDemoDatabase(FDatabase, options);
}

void tst_MainWindow::normalStartShowsTheListSortedOnName() {
    WriteDemoDatabase(25);
    TScriptedPresenter messages;
    TfrmMain window;
    window.Initialize();
    QVERIFY(!window.Closed());
    QCOMPARE(messages.Count(), 0);
    QCOMPARE(MessageTeksten.Application, QStringLiteral("Pavenda"));
    TOrvDBSortGrid* list = List(window);
    QVERIFY(list);
    // RowCount includes the title row, so 26 rows means 25 employers.
    QCOMPARE(list->RowCount() - 1, 25);
    QCOMPARE(list->Row(), 1);
    // Each name in column 1 is compared case-insensitively with the one below it; rows 1 to 25
    // give 24 pairs.
    for (int row = 1; row < 25; ++row)
        QVERIFY2(list->CellText(row, 1).compare(list->CellText(row + 1, 1), Qt::CaseInsensitive) <= 0,
                 qPrintable(list->CellText(row, 1)));
    // Selected rows use the program's colour; the user's own colour is kept to be put back.
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), kSelectionColor);
    // The stored value is the colour set in InitTest written as one hex number: 0x30, 0x8C and
    // 0xC6 joined give 0x308CC6.
    QCOMPARE(GetDBParamValue(window.DataModule()->ADOConnectionZemlo, QStringLiteral("SelSysColor")),
             QString::number(0x308CC6));
}

void tst_MainWindow::failedOpenEndsWithoutCloseQuestion_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("expected");  // %1: the database path
    QTest::newRow("missing")
        << "missing"
        << "ConnectToZemloDatabase: ConnectDatabase: Database does not exists or is not accessable: %1";
    QTest::newRow("read-only") << "readonly"
                               << "ConnectToZemloDatabase: ConnectDatabase: The file attributes of file \"%1\" prevent "
                                  "the file from being accessed.";
    QTest::newRow("held by another") << "held"
                                     << "ConnectToZemloDatabase: ConnectDatabase: The database is in use by another "
                                        "process: %1";
}

void tst_MainWindow::failedOpenEndsWithoutCloseQuestion() {
    QFETCH(QString, problem);
    QFETCH(QString, expected);
    // In the "held" case holder keeps the file open in exclusive mode for the whole test, while
    // the window tries to open it.
    TOrvADOConnection holder;
    if (problem != u"missing") WriteDemoDatabase(3);
    // Giving the owner read permission only leaves the file read-only when the program opens it.
    if (problem == u"readonly") QVERIFY(QFile::setPermissions(FDatabase, QFileDevice::ReadOwner));
    if (problem == u"held") ConnectDatabase(holder, FDatabase, QString(), QStringLiteral("Share Exclusive"));

    TScriptedPresenter messages;
    // Only one answer is queued. Count() then checks that the error was the sole message, with no
    // close question after it.
    messages.Expect(TModalResult::mrOk);
    TfrmMain window;
    window.Initialize();
    QVERIFY(window.Closed());
    QCOMPARE(messages.Count(), 1);  // the error, and no close question
    QCOMPARE(messages.Last().Kind, TOrvMessageType::mtError);
    QCOMPARE(messages.Last().Caption, QStringLiteral("Pavenda"));
    QCOMPARE(messages.Last().Title, QStringLiteral("Initialisatie"));
    // %1 in the expected text is filled with the database path; the "missing" row, for example,
    // ends in ": " followed by FDatabase.
    QCOMPARE(messages.Last().Text, kInitialisatie + expected.arg(FDatabase));
}

// The file is named with what is wrong with it; the program ends without the close question, and neither
// start-up nor the shut-down's compaction changes the file.
void tst_MainWindow::badDatabaseFileEndsWithoutCompaction_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");  // %1: the database path
    // Each entry from BadDatabaseFiles gives one row. "ConnectDatabase: " is inserted only when
    // the engine itself refused the file.
    for (const TBadDatabaseFile& bad : BadDatabaseFiles())
        QTest::newRow(qPrintable(bad.Name))
            << bad.Content
            << QStringLiteral("ConnectToZemloDatabase: ") +
                   (bad.RefusedByEngine ? QStringLiteral("ConnectDatabase: ") : QString()) + bad.Message;
}

void tst_MainWindow::badDatabaseFileEndsWithoutCompaction() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    WriteBytes(FDatabase, content);
    TScriptedPresenter messages;
    messages.Expect(TModalResult::mrOk);
    {
        TfrmMain window;
        window.Initialize();
        QVERIFY(window.Closed());
        QCOMPARE(window.DataModule()->Shutdown(), 0);
    }
    QCOMPARE(messages.Count(), 1);
    QCOMPARE(messages.Last().Title, QStringLiteral("Initialisatie"));
    QCOMPARE(messages.Last().Text, kInitialisatie + expected.arg(FDatabase));
    // The file keeps its exact bytes.
    QCOMPARE(ReadBytes(FDatabase), content);
    // Hidden files are listed too. A leftover of any kind beside the database, hidden or not,
    // fails this comparison.
    QCOMPARE(QDir(ProgramDir()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Zemlo2024.mdb")});
}

// An error of any kind takes the "Initialisatie" path; the database opened, so closing still asks.
void tst_MainWindow::anyStartUpErrorEndsTheProgram_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("program error") << "program"
                                   << "vector::_M_range_check";
    QTest::newRow("not an error object") << "unknown"
                                         << "Onbekende fout.";
}

void tst_MainWindow::anyStartUpErrorEndsTheProgram() {
    QFETCH(QString, failure);
    QFETCH(QString, message);
    // A valid demo database is written, so start-up fails only through the thrown error and not
    // through the open.
    WriteDemoDatabase(2);
    TScriptedPresenter messages;
    // Answers are taken in order: mrOk for the initialisation error, then mrYes for the close
    // question that follows it.
    messages.Expect(TModalResult::mrOk);
    messages.Expect(TModalResult::mrYes);
    TfrmMainFailingStartUp window;
    window.Failure = failure;
    window.Initialize();
    QVERIFY(window.Closed());
    QCOMPARE(messages.Count(), 2);
    QCOMPARE(messages.Messages()[0].Kind, TOrvMessageType::mtError);
    QCOMPARE(messages.Messages()[0].Title, QStringLiteral("Initialisatie"));
    // For the "program" row the text ends with the exception's what(). For "unknown" it ends with
    // "Onbekende fout.".
    QCOMPARE(messages.Messages()[0].Text, kInitialisatie + message);
    QCOMPARE(messages.Last().Text, QStringLiteral("Weet u zeker dat u het programma wilt verlaten?"));
}

void tst_MainWindow::emptyListDisablesChangeAndDelete() {
    TTestDatabase delivered;  // an empty delivered database in the program directory
    // The empty delivered database is copied to the name the program opens.
    QVERIFY(QFile::copy(delivered.Path(), FDatabase));
    TfrmMainWithEditWindow window;
    window.Initialize();
    TOrvDBSortGrid* list = List(window);
    QVERIFY(list);
    QVERIFY(list->IsEmpty());
    auto* change = Child<QAction>(&window, "acWerkgeverWijzigen");
    auto* remove = Child<QAction>(&window, "acWerkgeverVerwijderen");
    auto* changeButton = Child<TOrvButton>(&window, "btnWerkgever");
    auto* add = Child<QAction>(&window, "acWerkgeverToevoegen");
    QVERIFY(change && remove && changeButton && add);
    QVERIFY(!change->isEnabled());
    QVERIFY(!remove->isEnabled());
    QVERIFY(!changeButton->isEnabled());
    // Adding stays enabled because it needs no current row.
    QVERIFY(add->isEnabled());
    // Enter and Delete on the empty list open nothing.
    window.show();
    QTest::keyClick(list->Grid(), Qt::Key_Return);
    QTest::keyClick(list->Grid(), Qt::Key_Delete);
    // An empty Calls list shows that neither key reached ExecWerkgeverWindow.
    QVERIFY(window.Calls.isEmpty());
}

void tst_MainWindow::payrollActionsOnlyWithSwitch_data() {
    QTest::addColumn<bool>("queltStart");
    QTest::addColumn<QStringList>("functies");
    QTest::newRow("without quelt_start") << false
                                         << QStringList{QStringLiteral("Conversie"),
                                                        QStringLiteral("&Auditfile importeren"),
                                                        QStringLiteral("&Rapportage")};
    QTest::newRow("with quelt_start") << true
                                      << QStringList{QStringLiteral("&Quelt koppeling"),
                                                     QStringLiteral("&Exporteer kosten"),
                                                     QStringLiteral("Importeer &werkgevers"),
                                                     QStringLiteral("Importeer &loonsommen"),
                                                     QStringLiteral("Conversie"),
                                                     QStringLiteral("&Auditfile importeren"),
                                                     QStringLiteral("&Rapportage")};
}

void tst_MainWindow::payrollActionsOnlyWithSwitch() {
    QFETCH(bool, queltStart);
    QFETCH(QStringList, functies);
    WriteDemoDatabase(2);
    // The switch is set before Initialize. With it, four payroll items appear ahead of the three
    // items shown in both rows.
    QueltStart = queltStart;
    TfrmMain window;
    window.Initialize();
    auto* menu = Child<QMenu>(&window, "mnFuncties");
    QVERIFY(menu);
    QCOMPARE(VisibleItems(menu), functies);
}

void tst_MainWindow::refreshKeepsTheFilterLabel() {
    WriteDemoDatabase(10);
    TfrmMain window;
    window.Initialize();
    window.show();
    TOrvDBSortGrid* list = List(window);
    QLabel* label = FilterLabel(window);
    QVERIFY(list && label);
    QCOMPARE(label->text(), QString());
    // The filter is set first, then the grid is rebuilt and the label updated, all before any row
    // is read.
    window.FFilter.SetFilterField(QStringLiteral("ExclusiefProforma"), true, TFieldType::ftBoolean);
    window.SetupWerkgeversGrid();
    window.UpdateFiltered();
    // Column 3 of the first filtered row; it is only checked later to be non-empty.
    const QString provisionalLeftOut = list->CellText(1, 3);

    // Another program's change shows after F5; the filter and its label stay.
    TOrvADOConnection* connection = window.DataModule()->ADOConnectionZemlo;
    // The row is written through the window's own connection, outside the grid, so only a re-read
    // of the data can show it.
    Exec(*connection, QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak) "
                                     "VALUES ('TYDELYKL01', 'AAA Nieuwe werkgever', 1)"));
    QTest::keyClick(list->Grid(), Qt::Key_F5);
    QCOMPARE(label->text(), QStringLiteral("(Filter actief) "));
    // Eleven rows: the 10 demo employers plus the one just inserted.
    QCOMPARE(list->RowCount() - 1, 11);
    QVERIFY(list->FindKey(QStringLiteral("Naam"), QStringLiteral("AAA Nieuwe werkgever")));
    QVERIFY(window.FFilter.FilterFieldHasValue(QStringLiteral("ExclusiefProforma")));
    QVERIFY(!provisionalLeftOut.isEmpty());
}

void tst_MainWindow::filterOffClearsTheFilter() {
    WriteDemoDatabase(4);
    TfrmMain window;
    window.Initialize();
    TOrvDBSortGrid* list = List(window);
    QLabel* label = FilterLabel(window);
    QVERIFY(list && label);
    // Filters on ConcernId "1" as a string field.
    window.FFilter.SetFilterField(QStringLiteral("ConcernId"), QStringLiteral("1"), TFieldType::ftString);
    window.SetupWerkgeversGrid();
    window.UpdateFiltered();
    QCOMPARE(label->text(), QStringLiteral("(Filter actief) "));
    QCOMPARE(TriggerAction(&window, "acFilterUit"), QString());
    QCOMPARE(window.FFilter.Count(), 0);
    QCOMPARE(label->text(), QString());
    // All four demo employers show again, whatever the ConcernId filter had hidden.
    QCOMPARE(list->RowCount() - 1, 4);
}

void tst_MainWindow::closeQuestion() {
    WriteDemoDatabase(2);
    TScriptedPresenter messages;
    TfrmMain window;
    window.Initialize();
    window.show();
    // The Nee answer is queued only after start-up, so the first message to use it is the close
    // question raised by Escape.
    messages.Expect(TModalResult::mrNo);
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    QVERIFY(!window.Closed());
    QCOMPARE(messages.Last().Title, QStringLiteral("Afsluiten"));
    QCOMPARE(messages.Last().Text, QStringLiteral("Weet u zeker dat u het programma wilt verlaten?"));
    QCOMPARE(messages.Last().ButtonSet, 4);
    // With Ja, the close button ends the window; there are two messages in all, one for each close
    // attempt.
    messages.Expect(TModalResult::mrYes);
    auto* close = Child<TOrvButton>(&window, "btnAfsluiten");
    QVERIFY(close);
    close->click();
    QVERIFY(window.Closed());
    QVERIFY(!window.isVisible());
    QCOMPARE(messages.Count(), 2);
}

void tst_MainWindow::closeCompactsTheDatabase() {
    WriteDemoDatabase(3);
    {
        TScriptedPresenter messages;
        messages.Expect(TModalResult::mrYes);
        TfrmMain window;
        window.Initialize();
        window.show();
        window.close();
        QVERIFY(window.Closed());
        QCOMPARE(window.DataModule()->Shutdown(), 0);
    }
    // A Zemlo2024.bak beside the database shows that closing compacted it, and the database itself
    // is still there.
    QVERIFY(QFile::exists(ProgramFile(QStringLiteral("Zemlo2024.bak"))));
    QVERIFY(QFile::exists(FDatabase));
}

void tst_MainWindow::editWindowPositionsTheList_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("stored");              // the edit window reports the new employer's key
    QTest::addColumn<QString>("expectedCurrent");  // "new", "first" or "same"
    QTest::newRow("add, key reported") << 0 << true << "new";
    QTest::newRow("add, no key") << 0 << false << "first";
    QTest::newRow("change") << 1 << false << "same";
}

void tst_MainWindow::editWindowPositionsTheList() {
    QFETCH(int, mode);
    QFETCH(bool, stored);
    QFETCH(QString, expectedCurrent);
    WriteDemoDatabase(12);
    TfrmMainWithEditWindow window;
    window.Initialize();
    window.show();
    TOrvDBSortGrid* list = List(window);
    QVERIFY(list);
    // The list starts on row 5 of the 12 demo employers, so "first" and "same" can be told apart.
    list->SetRow(5);
    const QString before = list->CellText(5, 1);
    window.EditWindow = [&](int, qint64& key) {
        if (!stored) return;
        TOrvADOConnection* c = window.DataModule()->ADOConnectionZemlo;
        Exec(*c, QStringLiteral("INSERT INTO Werkgevers (Loonheffingennummer, Naam, AangifteTijdvak) "
                                "VALUES ('TYDELYKL02', 'Middenstand Nieuw', 1)"));
        key = c->LastInsertId();
    };
    // Mode 0 adds through the action; mode 1 changes through Enter on the grid.
    if (mode == 0)
        QCOMPARE(TriggerAction(&window, "acWerkgeverToevoegen"), QString());
    else
        QTest::keyClick(list->Grid(), Qt::Key_Return);
    QCOMPARE(window.Calls.size(), 1);
    QCOMPARE(window.Calls.first().first, mode);
    // The name in the current row decides the case: the new employer, row 1, or the name that was
    // on row 5 before.
    const QString current = list->CellText(list->Row(), 1);
    if (expectedCurrent == u"new") QCOMPARE(current, QStringLiteral("Middenstand Nieuw"));
    if (expectedCurrent == u"first") QCOMPARE(list->Row(), 1);
    if (expectedCurrent == u"same") QCOMPARE(current, before);
}

void tst_MainWindow::serviceInformation() {
    WriteDemoDatabase(1);
    TfrmMain window;
    window.Initialize();
    window.show();
    QString version, directory, caption;
    // When the about window opens modally, the handler reads its three texts and then presses
    // Escape in it, so TriggerAction can return.
    const TWhenModal<> whenShown([&](QWidget* about) {
        caption = about->windowTitle();
        version = about->findChild<QLabel*>(QStringLiteral("lblDatabaseVersie"))->text();
        directory = about->findChild<QLabel*>(QStringLiteral("lblDirectory"))->text();
        QTest::keyClick(about, Qt::Key_Escape);
    });
    QCOMPARE(TriggerAction(&window, "acServiceInformatie"), QString());
    QCOMPARE(caption, QStringLiteral("Over Pavenda 2024"));
    QCOMPARE(version, QStringLiteral("Versie 2024.1"));
    QCOMPARE(directory, ProgramDirectory());
}

// Qt's own dialogs (here the file dialog of "Bladeren...") in Dutch with the translation the program loads.
void tst_MainWindow::qtDialogsSpeakDutch() {
    QTranslator qtNederlands;
    QVERIFY(LoadQtNederlands(qtNederlands));
    QCoreApplication::installTranslator(&qtNederlands);
    // The translator is removed when the test ends, even after a failed check, so later tests see
    // Qt's English texts.
    const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(&qtNederlands); });
    QFileDialog dialog;
    // The non-native Qt dialog is forced, because only that dialog has the label and button box
    // found here by object name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QCOMPARE(Child<QLabel>(&dialog, "lookInLabel")->text(), QStringLiteral("Zoeken in:"));
    QCOMPARE(Child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->text(),
             QStringLiteral("Annuleren"));
}

QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
