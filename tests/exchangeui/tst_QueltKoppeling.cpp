// The payroll link window: it shows the stored link, OK stores what is typed (an empty link is refused and
// the window stays open), Bladeren finds the folder by Quelt2024.exe or by the payroll database.

#include "binding/OrvADOConnection.h"
#include "controls/OrvComp.h"
#include "core/uUtils.h"
#include "exchangeui/fQueltKoppeling.h"
#include "testlib/ScriptedPresenter.h"
#include "testlib/TestDatabase.h"
#include "testlib/widgets/WhenModal.h"
#include "testlib/widgets/WidgetTest.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListView>

// InitTest gives each test function a new database with a connection opened on it. CleanupTest
// releases the connection before the database it was opened on.
class tst_QueltKoppeling : public TWidgetTest {
    Q_OBJECT
    void InitTest() override {
        FDatabase = std::make_unique<TTestDatabase>();
        FConnection = std::make_unique<TOrvADOConnection>();
        FDatabase->Open(*FConnection);
    }
    void CleanupTest() override {
        FConnection.reset();
        FDatabase.reset();
    }
private Q_SLOTS:
    void opensWithTheStoredLink_data();
    void opensWithTheStoredLink();
    void okStoresWhatIsTyped_data();
    void okStoresWhatIsTyped();
    void cancelStoresNothing();
    void browse_data();
    void browse();

private:
    // The link as stored in the QueltKoppeling parameter; cancelStoresNothing expects an empty
    // string when none was stored.
    QString StoredLink() { return GetDBParamValue(FConnection.get(), QStringLiteral("QueltKoppeling")); }
    std::unique_ptr<TTestDatabase> FDatabase;
    std::unique_ptr<TOrvADOConnection> FConnection;
};

void tst_QueltKoppeling::opensWithTheStoredLink_data() {
    QTest::addColumn<QString>("stored");
    QTest::newRow("none") << "";
    QTest::newRow("a folder") << "/opt/quelt/";
}

void tst_QueltKoppeling::opensWithTheStoredLink() {
    QFETCH(QString, stored);
    // The "none" row stores nothing, so the edit must open empty.
    if (!stored.isEmpty()) SetDBParamValue(FConnection.get(), QStringLiteral("QueltKoppeling"), stored);
    TfrmQueltKoppeling window;
    window.SetADOConnection(FConnection.get());
    window.Initialize();
    QCOMPARE(window.windowTitle(), QStringLiteral("Quelt koppeling"));
    QCOMPARE(window.size(), QSize(705, 207));
    QCOMPARE(window.HelpContext(), 11);
    QLabel* label = Child<QLabel>(&window, "lblSelectQueltDir");
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Selecteer Quelt2024 programmadirectory"));
    TOrvEdit* edit = Child<TOrvEdit>(&window, "edQueltMap");
    QVERIFY(edit);
    QCOMPARE(edit->text(), stored);
    QCOMPARE(edit->width(), 542);
    TOrvButton* browse = Child<TOrvButton>(&window, "btnBladeren");
    QVERIFY(browse);
    QCOMPARE(browse->Caption(), QStringLiteral("Bladeren..."));
}

void tst_QueltKoppeling::okStoresWhatIsTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");  // empty: stored and closed with OK
    QTest::newRow("a folder") << "/opt/quelt/"
                              << "";
    QTest::newRow("without a trailing separator: as typed") << "/opt/quelt"
                                                            << "";
    QTest::newRow("empty") << ""
                           << "TfrmQueltKoppeling.acOkExecute: SaveQueltKoppeling: SetDBParamValue (QueltKoppeling): "
                              "Parameter waarde is een lege string";
}

void tst_QueltKoppeling::okStoresWhatIsTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, error);
    // An earlier link is stored first, so a refused OK can be shown to keep it.
    SetDBParamValue(FConnection.get(), QStringLiteral("QueltKoppeling"), QStringLiteral("/oud/"));
    TScriptedPresenter messages;
    // Only the refused case expects a message, which is answered with OK.
    if (!error.isEmpty()) messages.Expect(TModalResult::mrOk);
    TfrmQueltKoppeling window;
    window.SetADOConnection(FConnection.get());
    window.Initialize();
    bool openAfterOk = false;
    // Runs once the window is modal: it replaces the edit's text, presses OK, and presses Cancel
    // when the window is still open, because otherwise exec would not return.
    const TWhenModal<TfrmQueltKoppeling> drive([&](TfrmQueltKoppeling* w) {
        auto* edit = Child<TOrvEdit>(w, "edQueltMap");
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, typed);
        QTest::mouseClick(Child<TOrvButton>(w, "btnOk"), Qt::LeftButton);
        openAfterOk = w->isVisible();
        if (openAfterOk) QTest::mouseClick(Child<TOrvButton>(w, "btnCancel"), Qt::LeftButton);
    });
    const int result = window.exec();
    if (error.isEmpty()) {
        // 1 is the result of OK; the text is stored exactly as typed, with or without a trailing
        // separator.
        QCOMPARE(result, 1);
        QCOMPARE(messages.Count(), 0);
        QCOMPARE(StoredLink(), typed);
    } else {
        QVERIFY(openAfterOk);
        QCOMPARE(messages.Count(), 1);
        QCOMPARE(messages.Last().Text, error);
        QCOMPARE(StoredLink(), QStringLiteral("/oud/"));
    }
}

void tst_QueltKoppeling::cancelStoresNothing() {
    TfrmQueltKoppeling window;
    window.SetADOConnection(FConnection.get());
    window.Initialize();
    const TWhenModal<TfrmQueltKoppeling> drive([&](TfrmQueltKoppeling* w) {
        QTest::keyClicks(Child<TOrvEdit>(w, "edQueltMap"), QStringLiteral("/opt/quelt/"));
        QTest::mouseClick(Child<TOrvButton>(w, "btnCancel"), Qt::LeftButton);
    });
    // 2 is the result of Cancel; the typed folder is not stored.
    QCOMPARE(window.exec(), 2);
    QCOMPARE(StoredLink(), QString());
}

void tst_QueltKoppeling::browse_data() {
    QTest::addColumn<QString>("typed");  // %1: an existing folder holding the file
    QTest::addColumn<bool>("startsThere");
    QTest::addColumn<QString>("file");  // the payroll program, or only its database
    QTest::newRow("the link's folder") << "%1/" << true << "Quelt2024.exe";
    QTest::newRow("a file in it") << "%1/Quelt2024.exe" << true << "Quelt2024.exe";
    QTest::newRow("a folder that does not exist") << "%1/weg/" << false << "Quelt2024.exe";
    QTest::newRow("nothing typed") << "" << false << "Quelt2024.exe";
    QTest::newRow("only the payroll database") << "%1/" << true << "QueltX2024.mdb";
}

void tst_QueltKoppeling::browse() {
    QFETCH(QString, typed);
    QFETCH(bool, startsThere);
    QFETCH(QString, file);
    // The folder is created under the program directory, with notities.txt beside the file as an
    // entry the dialog must not offer.
    const QString folder = ProgramDir() + QStringLiteral("Quelt");
    QVERIFY(QDir().mkpath(folder));
    for (const QString& name : {file, QStringLiteral("notities.txt")}) {
        QFile made(folder + u'/' + name);
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    TfrmQueltKoppeling window;
    window.SetADOConnection(FConnection.get());
    window.Initialize();
    window.show();
    auto* edit = Child<TOrvEdit>(&window, "edQueltMap");
    // The empty row has no %1 to fill.
    edit->setText(typed.isEmpty() ? typed : typed.arg(folder));
    QString title, startFolder;
    const TWhenModal<QFileDialog> pick([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        startFolder = dialog->directory().absolutePath();
        QCOMPARE(dialog->objectName(), QStringLiteral("odQuelt"));
        // Moved to the folder after the start folder is recorded, so every row checks the same
        // list whatever folder the dialog opened in.
        dialog->setDirectory(folder);
        // The clerk sees the file to pick, and only that.
        const auto offered = [dialog] {
            auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
            QStringList names;
            // Only enabled entries count as offered, so entries shown but not enabled are left
            // out.
            for (int r = 0; list && r < list->model()->rowCount(list->rootIndex()); ++r) {
                const QModelIndex item = list->model()->index(r, 0, list->rootIndex());
                if (item.flags() & Qt::ItemIsEnabled) names << item.data().toString();
            }
            return names;
        };
        // Retried because the dialog's list fills in after it opens.
        QTRY_COMPARE(offered(), QStringList{file});
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept();  // as its Open button does
    });
    QTest::mouseClick(Child<TOrvButton>(&window, "btnBladeren"), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Quelt2024 locatie"));
    // The dialog starts in the folder only when the typed text names that existing folder or a
    // file in it.
    QCOMPARE(startFolder == QDir(folder).absolutePath(), startsThere);
    // Whichever file is picked, program or database, the edit gets its folder's absolute path with
    // a trailing '/'.
    QCOMPARE(edit->text(), QDir(folder).absolutePath() + u'/');
    window.hide();
}

QTEST_MAIN(tst_QueltKoppeling)
#include "tst_QueltKoppeling.moc"
