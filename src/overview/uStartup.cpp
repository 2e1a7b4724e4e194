#include "overview/uStartup.h"

#include "controls/OrvDBSortGrid.h"
#include "controls/Orvmbox.h"
#include "core/CommandLine.h"
#include "core/dMain.h"
#include "core/uBelastingjaar.h"
#include "core/uGlobals.h"
#include "dbcontrols/DbcompCombos.h"
#include "forms/Dbcomp_hook.h"
#include "forms/ProgressWindow.h"
#include "overview/fMain.h"
#include "platform/SingleInstance.h"
#include "platform/WaitCursor.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtGui/QCursor>
#include <QtGui/QFont>

bool LoadQtNederlands(QTranslator& translator) {
    return translator.load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

int RunProgram(QApplication& application) {
    // The name only, no display name: with a display name the platform appends it to every window
    // title, and each window's caption must read exactly as the window sets it.
    QApplication::setApplicationName(PavendaNaam(Belastingjaar::Jaar()));
    QApplication::setFont(QFont(QStringLiteral("Arial"), 10));
    UseProgramGridColors();
    UseProgramComboboxLook();
    // Every text the user reads is Dutch, Qt's own dialogs included.
    QTranslator qtNederlands;
    if (LoadQtNederlands(qtNederlands)) QApplication::installTranslator(&qtNederlands);
    QueltStart = HasQueltStartSwitch(application.arguments().mid(1));

    // One running copy per edition, whatever its file is called: two editions run side by side.
    const TSingleInstanceGuard guard(ZemloNaam(Belastingjaar::Jaar()));
    if (!guard.Acquired()) return 0;

    InstallMessageDialogPresenter();
    TWaitCursor::InstallHook([](bool show) {
        if (show)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    InstallProgressWindow();
    const TRightMouseClickOnDisabledControlHandler copyMenu;

    TfrmMain frmMain;
    frmMain.Initialize();
    const bool startedUp = !frmMain.Closed();
    if (startedUp) {
        frmMain.show();
        application.exec();
    }
    // The main window closed: the data module ends the database work and compacts the database.
    const int shutdown = frmMain.DataModule() ? frmMain.DataModule()->Shutdown() : 0;
    return startedUp ? shutdown : 1;
}
