/*
 * Drives the auditfile import for one employer and shows its proposal before anything is stored.
 * ImporteerAuditfile wraps Importeer in one RunModal call. Importeer asks for a file, builds a
 * TAuditfileImport and gives Uitvoeren a callback. That callback fills a preview window from
 * run.Voorstel() and returns whether the preview ended with Ok. The preview's Initialize sets the
 * captions, then fills two client data sets, one for the kept costs and one for the left-out
 * bookings. Each set shows in its own sort grid through a data source made in the constructor.
 */
#include "maintenance/fAuditfileImport.h"

#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/ZemloMBox.h"
#include "core/uUtils.h"
#include "exchange/uAuditfileImport.h"
#include "support/OrvClientDataSet.h"
#include "support/OrvErrors.h"

#include <QFileInfo>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

ORV_METHOD_PREFIXES(TfrmAuditfileImport)

namespace {
constexpr int kHelpContext = 23;
// Display format of the amount columns in both grids: a thousands separator and two decimals,
// matching the cents that are divided by 100.
const QString kBedrag = QStringLiteral("#,##0.00");

// A word-wrapped 13-pixel Arial label; vet makes it bold.
QLabel* NewLabel(QWidget* parent, const char* name, bool vet = false) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = ArialPixels(13);
    font.setBold(vet);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// A sort grid bound to its data source at once; its columns are added later by VulKosten or
// VulWeggelaten.
TOrvDBSortGrid* NewGrid(QWidget* parent, const char* name, TDataSource* source) {
    auto* grid = new TOrvDBSortGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->SetDataSource(source);
    return grid;
}
}

// The data sets and data sources are made in the initialiser list because NewGrid in the body
// binds each grid to its source straight away.
TfrmAuditfileImport::TfrmAuditfileImport(QWidget* owner)
    : TBaseOkCancel(owner), cdsKosten(new TOrvClientDataSet(this)), cdsWeggelaten(new TOrvClientDataSet(this)),
      dsKosten(new TDataSource(this, cdsKosten)), dsWeggelaten(new TDataSource(this, cdsWeggelaten)) {
    setObjectName(QStringLiteral("frmAuditfileImport"));
    setWindowTitle(QStringLiteral("Auditfile importeren"));
    SetHelpContext(kHelpContext);
    resize(980, 640);
    setSizeGripEnabled(true);
    cdsKosten->setObjectName(QStringLiteral("cdsKosten"));
    cdsWeggelaten->setObjectName(QStringLiteral("cdsWeggelaten"));
    dsKosten->setObjectName(QStringLiteral("dsKosten"));
    dsWeggelaten->setObjectName(QStringLiteral("dsWeggelaten"));

    lblAuditfile = NewLabel(pnlBody, "lblAuditfile", true);
    lblWerkgever = NewLabel(pnlBody, "lblWerkgever");
    lblOpmerking = NewLabel(pnlBody, "lblOpmerking", true);
    lblOpmerking->setStyleSheet(QStringLiteral("color: #E02E34"));
    lblKosten = NewLabel(pnlBody, "lblKosten", true);
    dbgridKosten = NewGrid(pnlBody, "dbgridKosten", dsKosten);
    lblWeggelaten = NewLabel(pnlBody, "lblWeggelaten", true);
    dbgridWeggelaten = NewGrid(pnlBody, "dbgridWeggelaten", dsWeggelaten);
    auto* body = new QVBoxLayout(pnlBody);
    body->setContentsMargins(16, 12, 16, 8);
    // The three captions stack at the top. The stretch factors 3 and 2 give the cost grid the
    // larger part of the height the two grids share.
    for (QLabel* label : {lblAuditfile, lblWerkgever, lblOpmerking}) body->addWidget(label);
    body->addSpacing(6);
    body->addWidget(lblKosten);
    body->addWidget(dbgridKosten, 3);
    body->addWidget(lblWeggelaten);
    body->addWidget(dbgridWeggelaten, 2);
    setTabOrder(dbgridKosten, dbgridWeggelaten);
    setTabOrder(dbgridWeggelaten, btnOk);
}

TfrmAuditfileImport::~TfrmAuditfileImport() = default;

void TfrmAuditfileImport::Initialize(const TAuditfileVoorstel& v) {
    WithPrefix(Prefix("Initialize"), [&] {
        TBaseOkCancel::Initialize();
        lblAuditfile->setText(
            QStringLiteral("Auditfile %1: administratie %2 (%3), boekjaar %4")
                .arg(QFileInfo(v.Bestand).fileName(), v.Kop.Administratie, v.Kop.Bedrijfsnaam, v.Kop.Boekjaar));
        // Any period kind other than kAangifteTijdvakVierWeken is shown as a month.
        lblWerkgever->setText(QStringLiteral("Werkgever: %1 (%2), aangiftetijdvak %3")
                                  .arg(v.WerkgeverNaam, v.Loonheffingennummer,
                                       v.AangifteTijdvak == kAangifteTijdvakVierWeken ? QStringLiteral("4-weken")
                                                                                      : QStringLiteral("maand")));
        lblOpmerking->setText(v.Opmerking);
        // The remark line takes no room when the proposal has no remark.
        lblOpmerking->setVisible(!v.Opmerking.isEmpty());
        QString kosten = QStringLiteral("Kosten die worden opgeslagen (definitief): %1").arg(v.Regels.size());
        // The replaced count is added only when an earlier import is replaced. For example, 12
        // rows replacing 8 give the 12 first, then the wording AantalKostenregels makes for 8.
        if (v.Vervangen > 0)
            kosten += QStringLiteral("; zij vervangen %1 van een eerdere import van deze administratie")
                          .arg(AantalKostenregels(v.Vervangen));
        lblKosten->setText(kosten);
        lblWeggelaten->setText(QStringLiteral("Boekingen die niet worden geïmporteerd"));
        VulKosten(v);
        VulWeggelaten(v);
    });
}

// Defines the fields, then appends one record per cost row of the proposal. The period becomes
// text through PeriodeTekst for the period kind, and Centen becomes an amount: 123456 gives
// 1234.56.
void TfrmAuditfileImport::VulKosten(const TAuditfileVoorstel& v) {
    cdsKosten->AddFieldDef(QStringLiteral("Periode"), TFieldType::ftString, 20);
    cdsKosten->AddFieldDef(QStringLiteral("Categorie"), TFieldType::ftString, 150);
    cdsKosten->AddFieldDef(QStringLiteral("KostenType"), TFieldType::ftString, 100);
    cdsKosten->AddFieldDef(QStringLiteral("Boekingen"), TFieldType::ftInteger);
    cdsKosten->AddFieldDef(QStringLiteral("Bedrag"), TFieldType::ftFloat);
    cdsKosten->CreateDataSet();
    for (const TAuditfileKostenregel& r : v.Regels)
        cdsKosten->AppendRecord({PeriodeTekst(v.AangifteTijdvak, r.Periode), r.Categorie, r.KostenType, r.Aantal,
                                 double(r.Centen) / 100.0});
    TOrvDBSortGridColumns& columns = dbgridKosten->Columns();
    // The first argument is the column caption and the second the field name defined above, so
    // "Kostentype" shows the field KostenType.
    columns.Add(QStringLiteral("Periode"), QStringLiteral("Periode"), 110);
    columns.Add(QStringLiteral("Categorie"), QStringLiteral("Categorie"), 360);
    columns.Add(QStringLiteral("Kostentype"), QStringLiteral("KostenType"), 240);
    columns.Add(QStringLiteral("Boekingen"), QStringLiteral("Boekingen"), 80);
    columns.Add(QStringLiteral("Bedrag"), QStringLiteral("Bedrag"), 110, kBedrag);
    // All rows are loaded into the grid before the cursor goes to the first row.
    dbgridKosten->FetchAllRows();
    dbgridKosten->SetCursorHome();
}

// Same layout as VulKosten, for the bookings the import leaves out; the reason code becomes text
// through AuditfileRedenTekst.
void TfrmAuditfileImport::VulWeggelaten(const TAuditfileVoorstel& v) {
    cdsWeggelaten->AddFieldDef(QStringLiteral("Reden"), TFieldType::ftString, 60);
    cdsWeggelaten->AddFieldDef(QStringLiteral("Rekening"), TFieldType::ftString, 35);
    cdsWeggelaten->AddFieldDef(QStringLiteral("Omschrijving"), TFieldType::ftString, 250);
    cdsWeggelaten->AddFieldDef(QStringLiteral("Boekingen"), TFieldType::ftInteger);
    cdsWeggelaten->AddFieldDef(QStringLiteral("Bedrag"), TFieldType::ftFloat);
    cdsWeggelaten->CreateDataSet();
    for (const TAuditfileWeglating& w : v.Weggelaten)
        cdsWeggelaten->AppendRecord(
            {AuditfileRedenTekst(w.Reden), w.Rekening, w.Omschrijving, w.Aantal, double(w.Centen) / 100.0});
    TOrvDBSortGridColumns& columns = dbgridWeggelaten->Columns();
    columns.Add(QStringLiteral("Reden"), QStringLiteral("Reden"), 270);
    columns.Add(QStringLiteral("Rekening"), QStringLiteral("Rekening"), 90);
    columns.Add(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 350);
    columns.Add(QStringLiteral("Boekingen"), QStringLiteral("Boekingen"), 80);
    columns.Add(QStringLiteral("Bedrag"), QStringLiteral("Bedrag"), 110, kBedrag);
    dbgridWeggelaten->FetchAllRows();
    dbgridWeggelaten->SetCursorHome();
}

namespace {
// True only when the status is Uitgevoerd; every other outcome, and a cancelled file dialog, gives
// false.
bool Importeer(QWidget* owner, TOrvADOConnection& zemlo, qint64 werkgeverId) {
    QFileDialog odAuditfile(owner, QStringLiteral("Auditfile kiezen"));
    odAuditfile.setObjectName(QStringLiteral("odAuditfile"));
    odAuditfile.setFileMode(QFileDialog::ExistingFile);
    odAuditfile.setNameFilters(
        {QStringLiteral("XML Auditfile Financieel (*.xaf *.XAF *.xml *.XML)"), QStringLiteral("Alle bestanden (*)")});
    // Cancelling the dialog, or accepting it without a file, ends before any import object is
    // made.
    if (RunModal([&] { return odAuditfile.exec(); }) != QDialog::Accepted || odAuditfile.selectedFiles().isEmpty())
        return false;
    TAuditfileImport run(zemlo, odAuditfile.selectedFiles().first(), werkgeverId);
    // The preview exists only inside the callback, and its Ok result is what Uitvoeren gets as the
    // confirmation. The status that comes back decides the message below.
    const TUitwisselingResultaat resultaat = run.Uitvoeren([&] {
        TfrmAuditfileImport preview(owner);
        preview.Initialize(run.Voorstel());
        return TModalResult(preview.exec()) == TModalResult::mrOk;
    });
    switch (resultaat.Status) {
    case TUitwisselingStatus::Uitgevoerd:
        // The stored count is the number of cost rows in the proposal.
        ZemloInfo(QStringLiteral("De auditfile is geïmporteerd: %1 opgeslagen.")
                      .arg(AantalKostenregels(qsizetype(run.Voorstel().Regels.size()))));
        return true;
    case TUitwisselingStatus::NietMogelijk:
        // Only NietMogelijk shows an error, with the reason text from the result; NietBevestigd
        // shows nothing.
        ZemloError(resultaat.Tekst);
        break;
    case TUitwisselingStatus::NietBevestigd:
        break;
    }
    return false;
}
}

bool ImporteerAuditfile(QWidget* owner, TOrvADOConnection& zemlo, qint64 werkgeverId) {
    // The file dialog, the preview and the message come one after the other; the window that started them gets
    // the activation back at the end, as after one modal window.
    bool opgeslagen = false;
    // The lambda returns 0 only because RunModal expects a result; the outcome goes out through
    // opgeslagen.
    RunModal([&] {
        opgeslagen = Importeer(owner, zemlo, werkgeverId);
        return 0;
    });
    return opgeslagen;
}
