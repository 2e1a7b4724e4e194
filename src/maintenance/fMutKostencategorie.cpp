/*
 * Builds and runs the edit window of one cost category. The constructor lays out the bound
 * controls and hooks up the validators. Initialize must run before the window is used: it opens
 * the cost group and reimbursement type lists that feed the two lookup combos, then loads the
 * record, or a row-less result when adding. SetExtraFields stamps the creation and change times on
 * the record being stored. The validators stop a description that another category already has,
 * and stop the deletion of a category that cost entries still refer to.
 */
#include "maintenance/fMutKostencategorie.h"

#include "binding/ADOOutSet.h"
#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "core/OrvMessages.h"
#include "core/dBeheer.h"
#include "core/uUtils.h"
#include "dbcontrols/DbcompCombos.h"
#include "dbcontrols/DbcompEdits.h"
#include "dbcontrols/OrvDataGroup.h"
#include "platform/Clock.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

ORV_METHOD_PREFIXES(TfrmMutKostencategorie)

namespace {

// Points a lookup combo at a data source keyed on keyField, always showing the Omschrijving
// column; addBlank decides whether the combo also offers an empty choice.
void SetLookup(TOrvDBLookupCombo* combo, TDataSource* source, const char* keyField, bool addBlank) {
    combo->SetLookupSource(source);
    combo->SetLookupKeyField(QLatin1String(keyField));
    combo->SetLookupDisplayField(QStringLiteral("Omschrijving"));
    combo->SetAddBlank(addBlank);
    combo->ComboBox()->setMaxVisibleItems(8);
}
}  // namespace

TfrmMutKostencategorie::TfrmMutKostencategorie(QWidget* owner, TOrvADOConnection* connection)
    : TBaseOnderhoud(owner, connection), dsKostengroepen(new TDataSource(this)),
      dsVergoedingtypen(new TDataSource(this)), FdmBeheer(new TdmBeheer(this, connection)) {
    setObjectName(QStringLiteral("frmMutKostencategorie"));
    SetHelpContext(8);
    resize(width(), 377);
    osOnderhoud->SetDataReference(QStringLiteral("Kostencategorieen"));
    dsKostengroepen->setObjectName(QStringLiteral("dsKostengroepen"));
    dsVergoedingtypen->setObjectName(QStringLiteral("dsVergoedingtypen"));
    auto* body = new QVBoxLayout(pnlBody);
    body->setAlignment(Qt::AlignTop);
    edOmschrijving = AddBoundControl<TOrvDBEdit>("edOmschrijving", "Omschrijving", "Omschrijving:");
    cmbKostengroep = AddBoundControl<TOrvDBLookupCombo>("cmbKostengroep", "KostengroepId", "Kostengroep:");
    // The cost group gets a blank choice and may be left empty; the reimbursement type below gets
    // none.
    SetLookup(cmbKostengroep, dsKostengroepen, "KostengroepId", true);
    cmbVergoedingtype = AddBoundControl<TOrvDBLookupCombo>("cmbVergoedingtype", "VergoedingtypeId", "Vergoedingtype:");
    SetLookup(cmbVergoedingtype, dsVergoedingtypen, "VergoedingtypeId", false);
    edGrootboekrekening = AddBoundControl<TOrvDBEdit>("edGrootboekrekening", "Grootboekrekening", "Grootboekrekening:");
    edGrootboekOmschrijving =
        AddBoundControl<TOrvDBEdit>("edGrootboekOmschrijving", "GrootboekOmschrijving", "Grootboek-omschrijving:");
    memoOpmerkingen = AddBoundControl<TOrvDBMemo>("memoOpmerkingen", "Opmerkingen", "Opmerkingen:");
    memoOpmerkingen->Memo()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoOpmerkingen->Memo()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memoOpmerkingen->SetTabOnEnter(false);  // Enter starts a new line of the remarks
    // A spelling check that cannot run (no Dutch dictionary) says so instead of doing nothing.
    memoOpmerkingen->Memo()->SetRaiseException(true);
    // The value AlignCaptions returns for these six controls is used below to widen the window for
    // the remarks.
    const int left = AlignCaptions({edOmschrijving, cmbKostengroep, cmbVergoedingtype, edGrootboekrekening,
                                    edGrootboekOmschrijving, memoOpmerkingen});
    // Wide enough for the remarks beside the longest caption.
    constexpr int kMargins = 40;
    constexpr QSize kRemarks(530, 123);
    memoOpmerkingen->SetMemoSize(kRemarks);
    // The window only ever grows here: with left = 150 it becomes at least 150 + 530 + 40 = 720
    // wide, and a wider window keeps its width.
    resize(std::max(width(), left + kRemarks.width() + kMargins), height());
    // All three edits run the same check, and that check always reads edOmschrijving's text, so
    // leaving either ledger field re-checks the description.
    for (TOrvDBEdit* edit : {edOmschrijving, edGrootboekrekening, edGrootboekOmschrijving})
        edit->OnValidate = [this](QObject*, bool& dataValid) { edOmschrijvingValidate(dataValid); };
    dgOnderhoud->OnCrossValidate = [this](QObject*, bool& dataValid) { dgOnderhoudCrossValidate(dataValid); };
}

void TfrmMutKostencategorie::Initialize(TMode AMode, qint64 AId) {
    WithPrefix(ClassName() + QStringLiteral(".Initialize: "), [&] {
        StartInitialize(AMode, AId, QStringLiteral("KostencategorieId"), QStringLiteral("kostencategorie"));
        const TWaitCursor wait;
        FdmBeheer->OpenKostengroepen();
        // Each data source gets its data set only after its query is opened, and both lists are
        // ready before the record is loaded below.
        dsKostengroepen->SetDataSet(FdmBeheer->qrySelKostengroepen);
        FdmBeheer->OpenVergoedingtypen();
        dsVergoedingtypen->SetDataSet(FdmBeheer->qrySelVergoedingtypen);
        // Adding reads no record; the query with key -1 gives the group its columns and no row.
        FdmBeheer->GetMutKostencategorie(AMode == mdInsert ? -1 : AId);
        LoadRecord(FdmBeheer->qryMutKostencategorie);
        EnableDisable();
    });
}

void TfrmMutKostencategorie::SetExtraFields() {
    WithPrefix(Prefix("SetExtraFields"), [&] {
        const QDateTime nu = Clock::Now();
        // AanmaakDatum is written only when adding, so an edit keeps the original creation time.
        // WijzigDatum is written on every store, and both use the same instant from one Clock::Now
        // call.
        if (FMode == mdInsert) osOnderhoud->FieldByName(QStringLiteral("AanmaakDatum")).SetAsDateTime(nu);
        osOnderhoud->FieldByName(QStringLiteral("WijzigDatum")).SetAsDateTime(nu);
    });
}

void TfrmMutKostencategorie::edOmschrijvingValidate(bool& dataValid) {
    WithPrefix(Prefix("edOmschrijvingValidate"), [&] {
        // The record with key FKeyWaarde in column kostencategorieid is excluded, so an edited
        // category does not clash with its own description; when no other row matches, dataValid
        // is left as it was.
        if (!CheckValueExists(FdmBeheer->Connection(), QStringLiteral("kostencategorieen"),
                              QStringLiteral("omschrijving"), QString(), FKeyWaarde,
                              QStringLiteral("kostencategorieid"), edOmschrijving->AsText()))
            return;
        ShowWarning(QStringLiteral("De door u gekozen omschrijving bestaat reeds."));
        edOmschrijving->SetFocus();
        dataValid = false;
    });
}

void TfrmMutKostencategorie::dgOnderhoudCrossValidate(bool& dataValid) {
    WithPrefix(Prefix("dgOnderhoudCrossValidate"), [&] {
        // Only a deletion is checked. With exclusion key -1 and no key column, any kosten row
        // carrying this category id counts as use.
        if (FMode != mdDelete ||
            !CheckValueExists(FdmBeheer->Connection(), QStringLiteral("kosten"), QStringLiteral("kostencategorieid"),
                              QString(), -1, QString(), FKeyWaarde))
            return;
        ShowWarning(QStringLiteral("Deze kostencategorie is al in gebruik."));
        dataValid = false;
    });
}
