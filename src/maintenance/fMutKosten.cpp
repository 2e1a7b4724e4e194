/*
 * The cost entry edit window binds a category pick list, a period combo, a proforma box, a cost
 * type lookup and an amount to the Kosten output set. The chosen category narrows the cost types.
 * Each change reopens the type query for it and refills the combo. EnableDisable then disables an
 * empty type list or picks the only type. Categories come from a client data set filled from the
 * data module, and the pick list works on that set. On insert with the all-periods choice,
 * StoreData writes through the data module instead of the base store.
 */
#include "maintenance/fMutKosten.h"

#include "binding/ADOOutSet.h"
#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/OrvMessages.h"
#include "core/dBeheer.h"
#include "core/uConst.h"
#include "core/uUtils.h"
#include "dbcontrols/DbcompCombos.h"
#include "dbcontrols/DbcompEdits.h"
#include "dbcontrols/DbcompPickList.h"
#include "dbcontrols/OrvDataGroup.h"
#include "dbcontrols/fPickList.h"
#include "platform/Clock.h"
#include "platform/WaitCursor.h"
#include "support/OrvClientDataSet.h"
#include "support/OrvErrors.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QVBoxLayout>

ORV_METHOD_PREFIXES(TfrmMutKosten)

TfrmMutKosten::TfrmMutKosten(QWidget* owner, TOrvADOConnection* connection)
    : TBaseOnderhoud(owner, connection), dsCategorieen(new TDataSource(this)), dsKostenTypen(new TDataSource(this)),
      FdmBeheer(new TdmBeheer(this, connection)), FcdsCategorieen(new TOrvClientDataSet(this)) {
    WithPrefix(Prefix("Create"), [&] {
        setObjectName(QStringLiteral("frmMutKosten"));
        SetHelpContext(18);
        resize(598, 267);
        osOnderhoud->SetDataReference(QStringLiteral("Kosten"));
        dsCategorieen->setObjectName(QStringLiteral("dsCategorieen"));
        dsKostenTypen->setObjectName(QStringLiteral("dsKostenTypen"));
        auto* body = new QVBoxLayout(pnlBody);
        body->setAlignment(Qt::AlignTop);
        // Each bound control gets its name, the output field it edits and its caption.
        plKostenCategorie =
            AddBoundControl<TOrvDBPickList>("plKostenCategorie", "KostencategorieId", "Kostencategorie:");
        plKostenCategorie->SetKeyField(QStringLiteral("KostencategorieId"));
        plKostenCategorie->SetDisplayField(QStringLiteral("Omschrijving"));
        plKostenCategorie->SetSearchField(QStringLiteral("Omschrijving"));
        TPicklistOptions& options = plKostenCategorie->PickListOptions();
        options.Caption = QStringLiteral("Kostencategorieën");
        options.Height = 600;
        options.DataSource = dsCategorieen;
        // A cost entry without a category would count in the totals but never show in the list.
        plKostenCategorie->SetAutoFetchOptions(afoMaxLength);
        plKostenCategorie->SetRequired(true);
        // Runs each time before the pick list opens, so its size and sort are set again on every
        // opening.
        plKostenCategorie->BeforeShowPickList = [this](TOrvDBPickList*, TfrmPickList* pickList) {
            plKostenCategorieBeforeShowPickList(pickList);
        };
        ConnectGuarded(plKostenCategorie, &TOrvDBComponent::DataChange, this,
                       [this] { plKostenCategorieDataChange(); });
        cmbPeriode = AddBoundControl<TOrvDBComboboxEx>("cmbPeriode", "Periode", "Periode:");
        cmbPeriode->ComboBox()->setMaxVisibleItems(8);
        chkProforma = AddBoundControl<TOrvDBCheckbox>("chkProforma", "Proforma", "Proforma:");
        cmbKostenType = AddBoundControl<TOrvDBLookupCombo>("cmbKostenType", "KostenTypeId", "Kostentype:");
        cmbKostenType->SetLookupSource(dsKostenTypen);
        cmbKostenType->SetLookupKeyField(QStringLiteral("KostenTypeId"));
        cmbKostenType->SetLookupDisplayField(QStringLiteral("Omschrijving"));
        cmbKostenType->ComboBox()->setMaxVisibleItems(8);
        edBedrag = AddBoundControl<TOrvDBNumericEdit>("edBedrag", "Bedrag", "Bedrag:");
        edBedrag->ShowAsAmount();
        // AlignCaptions gives the left edge of the input parts, which sets the pick list's width.
        const int left = AlignCaptions({plKostenCategorie, cmbPeriode, chkProforma, cmbKostenType, edBedrag});
        plKostenCategorie->setMinimumWidth(left + 330);
        dgOnderhoud->OnCrossValidate = [this](QObject*, bool& dataValid) { dgOnderhoudCrossValidate(dataValid); };
        // The category set needs its fields before Initialize copies rows into it.
        InitCdsCategorieen();
    });
}

// Close and ClearFields come first so the field definitions can be built again from nothing.
void TfrmMutKosten::InitCdsCategorieen() {
    WithPrefix(Prefix("InitCdsCategorieen"), [&] {
        FcdsCategorieen->Close();
        FcdsCategorieen->ClearFields();
        FcdsCategorieen->AddFieldDef(QStringLiteral("KostenCategorieId"), TFieldType::ftInteger, 0, true);
        FcdsCategorieen->AddFieldDef(QStringLiteral("Omschrijving"), TFieldType::ftString, 50, true);
        FcdsCategorieen->AddFieldDef(QStringLiteral("Opmerkingen"), TFieldType::ftString, 500);
        FcdsCategorieen->CreateDataSet();
    });
}

void TfrmMutKosten::Initialize(TMode AMode, qint64 AId, qint64 AWerkgeverId, int AAangifteTijdvak) {
    WithPrefix(ClassName() + QStringLiteral(".Initialize: "), [&] {
        StartInitialize(AMode, AId, QStringLiteral("KostenId"), QStringLiteral("kosten"));
        const TWaitCursor wait;
        FWerkgeverId = AWerkgeverId;
        FAangifteTijdvak = AAangifteTijdvak;
        FdmBeheer->OpenKostencategorieen();
        // The pick list reads the client data set filled from the query, not the query itself.
        FcdsCategorieen->CopyFrom(*FdmBeheer->qrySelKostencategorieen);
        dsCategorieen->SetDataSet(FcdsCategorieen);
        QStringList perioden;
        // The last argument is true only when adding. StoreData's all-periods branch also applies
        // only when adding.
        PopulatePeriode(perioden, AAangifteTijdvak, AMode == mdInsert);
        cmbPeriode->AssignItems(perioden);
        // Every type first, so that any stored type can be shown.
        FdmBeheer->OpenKostentypen(-1, true);
        dsKostenTypen->SetDataSet(FdmBeheer->qrySelKostenTypen);
        cmbKostenType->FillCombo();
        // Adding reads no record; the query with key -1 gives the group its columns and no row.
        FdmBeheer->GetMutKosten(AMode == mdInsert ? -1 : AId);
        LoadRecord(FdmBeheer->qryMutKosten);
        // With the record loaded, the category is known and the type list can be narrowed to it. A
        // new entry has no category, so -1 is passed.
        RefreshKostenTypeReflist();
        EnableDisable();
    });
}

// The pick list value as a number, or -1 when it is empty or not whole. For example, "17" gives 17
// and "" gives -1.
qint64 TfrmMutKosten::CategorieId() {
    bool whole = false;
    const qint32 id = plKostenCategorie->Value().toInt(&whole);
    return whole ? id : -1;
}

void TfrmMutKosten::RefreshKostenTypeReflist() {
    WithPrefix(ClassName() + QStringLiteral(".RefreshKostenTypeReflist: "), [&] {
        const qint64 categorie = CategorieId();
        // Moves the category set's cursor to the chosen row; with no category the cursor stays
        // where it is.
        if (categorie != -1) FcdsCategorieen->Locate({QStringLiteral("KostencategorieId")}, {categorie});
        // Unlike the all-types load in Initialize, false is passed here, and -1 when no category
        // is chosen.
        FdmBeheer->OpenKostentypen(categorie, false);
        cmbKostenType->FillCombo();
    });
}

void TfrmMutKosten::EnableDisable() {
    TBaseOnderhoud::EnableDisable();
    WithPrefix(Prefix("EnableDisable"), [&] {
        // Only insert and edit touch the type combo; other modes leave it as the base set it.
        if (FMode != mdInsert && FMode != mdEdit) return;
        const TDataSet& types = *FdmBeheer->qrySelKostenTypen;
        // No types for this category: the combo is cleared and disabled, and the cross check then
        // reports the missing type.
        if (types.IsEmpty()) {
            cmbKostenType->Clear();
            cmbKostenType->SetEnabled(false);
            return;
        }
        cmbKostenType->SetEnabled(true);
        // With exactly one type, that type is chosen for the user.
        if (types.RecordCount() == 1)
            cmbKostenType->SetValue(types.Value(0, types.FieldIndexOrRaise(QStringLiteral("KostenTypeId"))).toString());
    });
}

void TfrmMutKosten::plKostenCategorieDataChange() {
    WithPrefix(Prefix("plKostenCategorieDataChange"), [&] {
        RefreshKostenTypeReflist();
        EnableDisable();
    });
}

void TfrmMutKosten::plKostenCategorieBeforeShowPickList(TfrmPickList* pickList) {
    WithPrefix(Prefix("plKostenCategorieBeforeShowPickList"), [&] {
        // Widens the pick list to fit the three columns and keeps its height.
        pickList->resize(930, pickList->height());
        TOrvDBSortGrid* grid = pickList->Grid();
        // The columns are added once per pick list window, but the sort by Kostengroep is applied
        // at every opening.
        if (grid->Columns().Count() == 0) {
            grid->Columns().Add(QStringLiteral("Kostengroep"), QStringLiteral("Kostengroep"), 200);
            grid->Columns().Add(QStringLiteral("Omschrijving"), QStringLiteral("Omschrijving"), 415);
            grid->Columns().Add(QStringLiteral("Vergoedingtype"), QStringLiteral("VergoedingType"), 280);
        }
        grid->Sort(QStringLiteral("Kostengroep"), sdAscending);
    });
}

void TfrmMutKosten::dgOnderhoudCrossValidate(bool& dataValid) {
    WithPrefix(Prefix("dgOnderhoudCrossValidate"), [&] {
        // A disabled cost type choice is not checked as a control; the column needs a type all the same.
        if (!cmbKostenType->IsNull()) return;
        dgOnderhoudInternalValidateMessage(cmbKostenType, 1);
        dataValid = false;
    });
}

void TfrmMutKosten::SetExtraFields() {
    WithPrefix(Prefix("SetExtraFields"), [&] {
        const QDateTime nu = Clock::Now();
        if (FMode == mdInsert) osOnderhoud->FieldByName(QStringLiteral("AanmaakDatum")).SetAsDateTime(nu);
        osOnderhoud->FieldByName(QStringLiteral("WijzigDatum")).SetAsDateTime(nu);
        // The employer key is written as a 32-bit integer.
        osOnderhoud->FieldByName(QStringLiteral("WerkgeverId")).SetAsInteger(qint32(FWerkgeverId));
    });
}

bool TfrmMutKosten::StoreData() {
    return WithPrefix(Prefix("StoreData"), [&] {
        // Editing, or adding for one period, goes through the base store. Only adding with the
        // all-periods key calls InsertKostenAlleTijdvakken, which takes its values straight from
        // the controls.
        if (FMode != mdInsert || cmbPeriode->Value() != QLatin1String(kAllePeriodenKey))
            return TBaseOnderhoud::StoreData();
        bool whole = false;
        const qint64 kostenType = cmbKostenType->Value().toLongLong(&whole);
        // A type value that is not a whole number stops the store with an error before any row is
        // written.
        if (!whole) throw EOrvError(QStringLiteral("'%1' is geen geldig kostentype").arg(cmbKostenType->Value()));
        return FdmBeheer->InsertKostenAlleTijdvakken(FWerkgeverId, FAangifteTijdvak, CategorieId(),
                                                     chkProforma->CheckBox()->isChecked(), kostenType,
                                                     edBedrag->Value());
    });
}
