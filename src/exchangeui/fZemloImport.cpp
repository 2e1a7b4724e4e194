/*
 * Builds and runs the conversion window that takes last year's concerns, employers and cost
 * categories over into this year's database. The window owns a second connection, on which last
 * year's database is opened. Initialize proposes last year's program folder, and Bladeren replaces
 * it with the folder of a picked file. OK asks for confirmation, builds a TZemloConversie over
 * this year's data, that connection and the typed folder, and runs its steps in order, showing
 * each result and stopping at the first step that does not end as Uitgevoerd.
 */
#include "exchangeui/fZemloImport.h"

#include "binding/OrvADOConnection.h"
#include "controls/OrvComp.h"
#include "core/OrvMessages.h"
#include "core/ZemloMBox.h"
#include "exchange/uZemloImport.h"
#include "exchangeui/uStartUitwisseling.h"
#include "support/OrvErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

ORV_METHOD_PREFIXES(TfrmZemloImport)

TfrmZemloImport::TfrmZemloImport(QWidget* owner)
    : TBaseOkCancel(owner), FADOOldConnection(new TOrvADOConnection(this)) {
    setObjectName(QStringLiteral("frmZemloImport"));
    setWindowTitle(QStringLiteral("Conversie Zemlo gegevens"));
    setFixedSize(705, 223);
    SetHelpContext(21);
    FADOOldConnection->setObjectName(QStringLiteral("FADOOldConnection"));

    lblUitleg = new QLabel(pnlBody);
    lblUitleg->setObjectName(QStringLiteral("lblUitleg"));
    QFont vet = ArialPixels(13);
    vet.setBold(true);
    lblUitleg->setFont(vet);
    lblUitleg->setWordWrap(true);
    lblUitleg->setText(QStringLiteral("Via dit scherm kunt u nieuwe of aangepaste concerns, werkgevers en "
                                      "kostencategorieën vanuit vorig boekjaar overnemen. "));
    lblUitleg->setGeometry(16, 12, 673, 36);

    lblSelectZemloDir = new QLabel(pnlBody);
    lblSelectZemloDir->setObjectName(QStringLiteral("lblSelectZemloDir"));
    lblSelectZemloDir->setFont(ArialPixels(13));
    lblSelectZemloDir->setGeometry(16, 56, 542, 18);

    edZemloMap = new TOrvEdit(pnlBody);
    edZemloMap->setObjectName(QStringLiteral("edZemloMap"));
    edZemloMap->setGeometry(16, 80, 542, 24);

    btnBladeren = new TOrvButton(pnlBody);
    btnBladeren->setObjectName(QStringLiteral("btnBladeren"));
    btnBladeren->SetCaption(QStringLiteral("Bladeren..."));
    btnBladeren->setGeometry(566, 76, 123, 32);
    StyleAsPictureButton(btnBladeren);
    ConnectGuarded(btnBladeren, &TOrvButton::clicked, this, [this] { btnBladerenClick(); });
    setTabOrder(edZemloMap, btnBladeren);
    setTabOrder(btnBladeren, btnOk);
    // The clerk types the folder at once, and Enter there is Ok.
    edZemloMap->SetTabOnEnter(false);
    connect(edZemloMap, &QLineEdit::returnPressed, acOk, &QAction::trigger);
    edZemloMap->setFocus();
}

TfrmZemloImport::~TfrmZemloImport() = default;

void TfrmZemloImport::Initialize() {
    WithPrefix(Prefix("Initialize"), [&] {
        TBaseOkCancel::Initialize();
        lblSelectZemloDir->setText(QStringLiteral("Selecteer %1 programmadirectory").arg(VorigeEditie()));
        // The proposal is empty when last year's database is not beside the program, and the box
        // then starts empty.
        edZemloMap->setText(VoorgesteldeZemloMap());
    });
}

// The OK action goes straight to btnOkClick; the base's acOkExecute is not called.
void TfrmZemloImport::acOkExecute() { btnOkClick(); }

void TfrmZemloImport::btnOkClick() {
    WithPrefix(Prefix("btnOkClick"), [&] {
        // Only Nee stops: closing the question starts the conversion as well.
        if (ZemloQuestion(ConversieVraag(), false) == TModalResult::mrNo) return;
        if (!FData) throw EOrvError(QStringLiteral("No DB connection specified"));
        // The conversion lives for this click only; a second OK builds a new one, which opens last
        // year's database again on the same connection.
        TZemloConversie conversie(*FData, *FADOOldConnection, edZemloMap->text());
        for (TUitwisseling* stap : conversie.Stappen()) {
            const TUitwisselingResultaat resultaat = stap->Uitvoeren();
            ToonResultaat(resultaat);
            // A step that is NietMogelijk or NietBevestigd ends the loop, so after a failed
            // concerns import the employers and cost categories are not tried; steps already run
            // are not undone here.
            if (resultaat.Status != TUitwisselingStatus::Uitgevoerd) return;
        }
    });
}

void TfrmZemloImport::btnBladerenClick() {
    const QString vorige = VorigeEditie();
    QFileDialog odZemlo(this, vorige + QStringLiteral(" locatie"));
    odZemlo.setObjectName(QStringLiteral("odZemlo"));
    odZemlo.setFileMode(QFileDialog::ExistingFile);
    // Last year's program as on Windows (Zemlo2025.EXE) or here (Zemlo2025), or its database itself.
    odZemlo.setNameFilter(QStringLiteral("%1 (%1.EXE %1 %1.mdb)").arg(vorige));
    const QString map = QFileInfo(edZemloMap->text()).path();
    // Only a non-empty text naming an existing folder moves the dialog; "/opt/Zemlo2025/" starts
    // it in /opt/Zemlo2025.
    if (!edZemloMap->text().isEmpty() && QFileInfo(map).isDir()) odZemlo.setDirectory(map);
    // The Windows program name is preselected; the filter still lets the user pick the program
    // without extension or the database.
    odZemlo.selectFile(vorige + QStringLiteral(".EXE"));
    if (RunModal([&] { return odZemlo.exec(); }) != QDialog::Accepted || odZemlo.selectedFiles().isEmpty()) return;
    // Only the folder is kept, with a trailing separator, so last year's database name can be
    // joined to it directly.
    edZemloMap->setText(QDir::toNativeSeparators(QFileInfo(odZemlo.selectedFiles().first()).absolutePath()) +
                        QDir::separator());
}
