/*
 * Builds and runs the payroll link window: a label, an edit box for the payroll program's folder
 * and a Bladeren button, on the OK/Cancel base. Initialize fills the box from the stored link,
 * read through FADOConnection, so SetADOConnection must come first. Bladeren puts the chosen
 * file's folder into the box, and OK passes the box's text to SaveQueltKoppeling before the base's
 * own OK handling.
 */
#include "exchangeui/fQueltKoppeling.h"

#include "controls/OrvComp.h"
#include "core/OrvMessages.h"
#include "core/uBelastingjaar.h"
#include "core/uConst.h"
#include "core/uUtils.h"
#include "exchange/uQueltKoppeling.h"
#include "support/OrvErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

ORV_METHOD_PREFIXES(TfrmQueltKoppeling)

TfrmQueltKoppeling::TfrmQueltKoppeling(QWidget* owner) : TBaseOkCancel(owner) {
    setObjectName(QStringLiteral("frmQueltKoppeling"));
    setWindowTitle(QStringLiteral("Quelt koppeling"));
    setFixedSize(705, 207);
    SetHelpContext(11);

    lblSelectQueltDir = new QLabel(pnlBody);
    lblSelectQueltDir->setObjectName(QStringLiteral("lblSelectQueltDir"));
    lblSelectQueltDir->setFont(ArialPixels(13));
    lblSelectQueltDir->setGeometry(16, 24, 542, 18);

    edQueltMap = new TOrvEdit(pnlBody);
    edQueltMap->setObjectName(QStringLiteral("edQueltMap"));
    edQueltMap->setGeometry(16, 48, 542, 24);

    btnBladeren = new TOrvButton(pnlBody);
    btnBladeren->setObjectName(QStringLiteral("btnBladeren"));
    btnBladeren->SetCaption(QStringLiteral("Bladeren..."));
    btnBladeren->setGeometry(566, 44, 123, 32);
    StyleAsPictureButton(btnBladeren);
    ConnectGuarded(btnBladeren, &TOrvButton::clicked, this, [this] { btnBladerenClick(); });
    setTabOrder(edQueltMap, btnBladeren);
    setTabOrder(btnBladeren, btnOk);
    // The clerk types the folder at once, and Enter there is Ok.
    edQueltMap->SetTabOnEnter(false);
    connect(edQueltMap, &QLineEdit::returnPressed, acOk, &QAction::trigger);
    edQueltMap->setFocus();
}

void TfrmQueltKoppeling::Initialize() {
    WithPrefix(Prefix("Initialize"), [&] {
        TBaseOkCancel::Initialize();
        lblSelectQueltDir->setText(QStringLiteral("Selecteer %1 programmadirectory").arg(QueltNaam()));
        // The stored link is read through FADOConnection, which must already be set by
        // SetADOConnection.
        edQueltMap->setText(GetDBParamValue(FADOConnection, QLatin1String(kParamQueltKoppeling)));
    });
}

void TfrmQueltKoppeling::acOkExecute() {
    WithPrefix(Prefix("acOkExecute"), [&] {
        // The link is stored before the base handling; if SaveQueltKoppeling throws, the base OK
        // step after it does not run.
        SaveQueltKoppeling(FADOConnection, edQueltMap->text());
        TBaseOkCancel::acOkExecute();
    });
}

void TfrmQueltKoppeling::btnBladerenClick() {
    QFileDialog odQuelt(this, QueltNaam() + QStringLiteral(" locatie"));
    odQuelt.setObjectName(QStringLiteral("odQuelt"));
    odQuelt.setFileMode(QFileDialog::ExistingFile);
    // The payroll program's folder, found by the program or, where only the payroll database is installed
    // (as on this platform), by that database.
    const QString programma = QueltProgrammaNaam(Belastingjaar::Jaar());
    const QString database = QueltDatabaseBestand(QString());
    // One filter entry names both the program and the database file, so either can be picked.
    odQuelt.setNameFilter(QStringLiteral("%1 (%2 %3)").arg(QueltNaam(), programma, database));
    // QFileInfo::path takes everything before the last separator: "/opt/quelt/" gives
    // "/opt/quelt", but "/opt/quelt" without the trailing separator gives its parent "/opt".
    const QString map = QFileInfo(edQueltMap->text()).path();
    if (!edQueltMap->text().isEmpty() && QFileInfo(map).isDir()) odQuelt.setDirectory(map);
    const QDir start = odQuelt.directory();
    // The program file is preselected unless the start folder holds only the database.
    odQuelt.selectFile(!start.exists(programma) && start.exists(database) ? database : programma);
    if (RunModal([&] { return odQuelt.exec(); }) != QDialog::Accepted || odQuelt.selectedFiles().isEmpty()) return;
    // The folder of the picked file is kept, not the file, with native separators and a trailing
    // separator: picking /opt/quelt/x gives /opt/quelt/.
    edQueltMap->setText(QDir::toNativeSeparators(QFileInfo(odQuelt.selectedFiles().first()).absolutePath()) +
                        QDir::separator());
}
