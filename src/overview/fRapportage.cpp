/*
 * Builds the report dialog: a toolbar with the PDF and Excel save actions and the proforma box,
 * over two tabbed lists bound to the sheets FRegels and FAdvies. Initialize stores the connection,
 * sets the box and calls Bereken, which recomputes FRapport and refreshes both lists; ticking the
 * box later recomputes the same way. The sheets read FRapport's rows where they are, so the lists
 * show nothing useful before Bereken has run. Saving asks for a file through KiesBestand, which
 * keeps the folder in FMap for the next save, then writes the FRapport last computed.
 */
#include "overview/fRapportage.h"

#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/OrvMessages.h"
#include "core/ZemloMBox.h"
#include "platform/Clock.h"
#include "platform/WaitCursor.h"
#include "report/RapportPdf.h"
#include "report/RapportXlsx.h"
#include "support/OrvErrors.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGui/QAction>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

ORV_METHOD_PREFIXES(TfrmRapportage)

TfrmRapportage::TfrmRapportage(QWidget* owner) : TBaseDialog(owner) {
    setObjectName(QStringLiteral("frmRapportage"));
    setWindowTitle(RapportageTitel());
    SetHelpContext(22);
    setMinimumSize(680, 380);
    resize(1180, 640);
    // Starts in the user's Documents folder; KiesBestand replaces it by the folder of each saved
    // file.
    FMap = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    acPdf = WindowAction("acPdf", QStringLiteral("Opslaan als &PDF"),
                         QStringLiteral("PDF|Rapportage opslaan als PDF-bestand"));
    acExcel = WindowAction("acExcel", QStringLiteral("Opslaan als E&xcel"),
                           QStringLiteral("Excel|Rapportage opslaan als Excel-werkmap"));
    // Both actions write FRapport as it was last computed; nothing is recomputed before a save.
    ConnectGuarded(acPdf, &QAction::triggered, this, QStringLiteral("Fout bij opslaan rapportage: "),
                   [this] { acPdfExecute(); });
    ConnectGuarded(acExcel, &QAction::triggered, this, QStringLiteral("Fout bij opslaan rapportage: "),
                   [this] { acExcelExecute(); });
    TOrvButton* btnPdf = ToolbarButton("btnPdf", acPdf);
    TOrvButton* btnExcel = ToolbarButton("btnExcel", acExcel);
    LineUpToolbar({btnPdf, btnExcel});

    chkExclusiefProforma = new TOrvCheckBox(pnlToolbar);
    chkExclusiefProforma->setObjectName(QStringLiteral("chkExclusiefProforma"));
    chkExclusiefProforma->setText(QStringLiteral("Exclusief proforma"));
    // adjustSize comes first so the height used for vertical centring is the box's real one.
    chkExclusiefProforma->adjustSize();
    // Placed 16 pixels right of the Excel button, centred vertically in the toolbar.
    chkExclusiefProforma->move(btnExcel->x() + btnExcel->width() + 16,
                               (pnlToolbar->height() - chkExclusiefProforma->height()) / 2);
    // Every toggle recomputes the whole report; Initialize sets the box through
    // SetCheckboxCheckedWithoutOnClickEvent and then calls Bereken itself.
    ConnectGuarded(chkExclusiefProforma, &QCheckBox::toggled, this, QStringLiteral("Fout bij berekenen rapportage: "),
                   [this] { Bereken(); });

    pcRapportage = new QTabWidget(pnlBody);
    pcRapportage->setObjectName(QStringLiteral("pcRapportage"));
    auto* body = new QVBoxLayout(pnlBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(pcRapportage);
    auto* regels = new QWidget(pcRapportage);
    regels->setObjectName(QStringLiteral("tsEindheffing"));
    auto* advies = new QWidget(pcRapportage);
    advies->setObjectName(QStringLiteral("tsConcernadvies"));
    pcRapportage->addTab(regels, QStringLiteral("&Eindheffing"));
    pcRapportage->addTab(advies, QStringLiteral("&Concernadvies"));
    // The columns of each list come from its sheet, built from RegelKolommen or AdviesKolommen.
    dbgridRapport = Lijst(regels, "dbgridRapport", FRegels);
    dbgridAdvies = Lijst(advies, "dbgridAdvies", FAdvies);
}

TOrvDBSortGrid* TfrmRapportage::Lijst(QWidget* page, const char* name, TRapportBlad& blad) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(1, 1, 1, 1);
    auto* grid = new TOrvDBSortGrid(page);
    grid->setObjectName(QLatin1String(name));
    grid->SetDefaultRowHeight(21);
    // The data source, parented to the dialog, reads blad in place, so blad must live as long as
    // the grid; both sheets are members of this dialog.
    grid->SetDataSource(new TDataSource(this, &blad));
    // One column per shown field, in the sheet's order; amount columns get grouping and two
    // decimals, so 1234.5 shows as 1,234.50.
    for (int veld : blad.GetoondeVelden()) {
        const TRapportKolom& k = blad.Kolom(veld);
        grid->Columns().Add(k.Titel, k.Veld, k.Breedte,
                            k.Soort == TKolomSoort::Bedrag ? QStringLiteral("#,##0.00")
                                                           : QString::fromLatin1(kDefaultForDataType));
    }
    layout->addWidget(grid);
    return grid;
}

void TfrmRapportage::Initialize(TOrvADOConnection* connection, bool exclusiefProforma) {
    WithPrefix(Prefix("Initialize"), [&] {
        TBaseDialog::Initialize();
        FConnection = connection;
        // Set before Bereken so the first computation already uses the caller's choice.
        SetCheckboxCheckedWithoutOnClickEvent(chkExclusiefProforma, exclusiefProforma);
        Bereken();
    });
}

void TfrmRapportage::Bereken() {
    WithPrefix(Prefix("Bereken"), [&] {
        const TWaitCursor wait;
        // Replaces FRapport whole; the sheets refer to its rows, so both grids must fetch again
        // below.
        FRapport = MaakRapportage(*FConnection, chkExclusiefProforma->isChecked());
        for (TOrvDBSortGrid* grid : {dbgridRapport, dbgridAdvies}) {
            grid->FetchAllRows();
            // The first time in name order; afterwards the order the user chose stays.
            if (grid->SortDirection() == sdNotSorted)
                grid->Sort(grid == dbgridRapport ? QStringLiteral("Naam") : QStringLiteral("Concern"), sdAscending);
            // Back to the first row after every recomputation.
            grid->SetCursorHome();
        }
    });
}

QString TfrmRapportage::KiesBestand(const QString& titel, const QString& filter, const QString& extensie) {
    QFileDialog sdRapport(this, titel);
    sdRapport.setObjectName(QStringLiteral("sdRapport"));
    sdRapport.setAcceptMode(QFileDialog::AcceptSave);
    sdRapport.setFileMode(QFileDialog::AnyFile);
    sdRapport.setNameFilter(filter);
    sdRapport.setDefaultSuffix(extensie);
    // A remembered folder that no longer exists is ignored and the dialog keeps its own start
    // folder.
    if (QFileInfo(FMap).isDir()) sdRapport.setDirectory(FMap);
    // Proposes the report title plus the extension, so the PDF save suggests the title followed by
    // ".pdf".
    sdRapport.selectFile(RapportageTitel() + QLatin1Char('.') + extensie);
    // Cancel, or an accept without a file, gives an empty string, which the callers take as doing
    // nothing.
    if (RunModal([&] { return sdRapport.exec(); }) != QDialog::Accepted || sdRapport.selectedFiles().isEmpty())
        return QString();
    const QString bestand = sdRapport.selectedFiles().first();
    // Kept for the next save, PDF and Excel alike.
    FMap = QFileInfo(bestand).absolutePath();
    return bestand;
}

void TfrmRapportage::acPdfExecute() {
    WithPrefix(Prefix("acPdfExecute"), [&] {
        const QString bestand = KiesBestand(QStringLiteral("Rapportage opslaan als PDF"),
                                            QStringLiteral("PDF-bestand (*.pdf)"), QStringLiteral("pdf"));
        // Cancelled: no file is written and no message shown.
        if (bestand.isEmpty()) return;
        {
            // The wait cursor ends with this block, before the confirmation appears.
            const TWaitCursor wait;
            // Only the PDF writer gets today's date; the Excel writer takes the report alone.
            WriteRapportPdf(FRapport, bestand, Clock::Now().date());
        }
        ZemloInfo(QStringLiteral("De rapportage is opgeslagen in %1.").arg(QDir::toNativeSeparators(bestand)));
    });
}

void TfrmRapportage::acExcelExecute() {
    WithPrefix(Prefix("acExcelExecute"), [&] {
        const QString bestand = KiesBestand(QStringLiteral("Rapportage opslaan als Excel-werkmap"),
                                            QStringLiteral("Excel-werkmap (*.xlsx)"), QStringLiteral("xlsx"));
        if (bestand.isEmpty()) return;
        {
            const TWaitCursor wait;
            WriteRapportXlsx(FRapport, bestand);
        }
        ZemloInfo(QStringLiteral("De rapportage is opgeslagen in %1.").arg(QDir::toNativeSeparators(bestand)));
    });
}
