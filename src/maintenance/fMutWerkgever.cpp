/*
 * Builds and runs the edit window of one employer. The top panel holds the bound employer fields
 * and a read-only totals box, which a second data group fills from its own query. The bottom panel
 * holds two tabs, each embedding a child list. Initialize opens the concern list, loads the
 * record, points FFilter at the employer, fills the totals and passes the key and period type to
 * both child lists. FLHNummer and FConcernGemeld remember the loaded number and concern, so the
 * validator and the concern handler react only to real changes. A concern change stores the record
 * and reloads the totals.
 */
#include "maintenance/fMutWerkgever.h"

#include "binding/ADOOutSet.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "core/OrvMessages.h"
#include "core/dBeheer.h"
#include "core/dMain.h"
#include "core/uUtils.h"
#include "dbcontrols/DbcompCombos.h"
#include "dbcontrols/DbcompEdits.h"
#include "dbcontrols/OrvDataGroup.h"
#include "maintenance/fChildSelKosten.h"
#include "maintenance/fChildSelLoonsommen.h"
#include "platform/Clock.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

ORV_METHOD_PREFIXES(TfrmMutWerkgever)

namespace {
// The fixed pixel height of the top panel, which holds both the field rows and the totals box.
constexpr int kTopHeight = 185;
}  // namespace

TfrmMutWerkgever::TfrmMutWerkgever(QWidget* owner, TOrvADOConnection* connection)
    : TBaseOnderhoud(owner, connection), dgZemloInfo(new TOrvDataGroup(this)), dsConcern(new TDataSource(this)),
      FdmBeheer(new TdmBeheer(this, connection)) {
    WithPrefix(Prefix("Create"), [&] {
        setObjectName(QStringLiteral("frmMutWerkgever"));
        SetHelpContext(4);
        resize(1115, 722);
        setSizeGripEnabled(true);
        osOnderhoud->SetDataReference(QStringLiteral("Werkgevers"));
        dgZemloInfo->setObjectName(QStringLiteral("dgZemloInfo"));
        dsConcern->setObjectName(QStringLiteral("dsConcern"));
        // The totals query runs on the data module's connection. It is handed to dgZemloInfo in
        // Initialize, not here.
        qryZemloInfo = new TOrvQuery(this, FdmBeheer->Connection());
        qryZemloInfo->setObjectName(QStringLiteral("qryZemloInfo"));
        auto* body = new QVBoxLayout(pnlBody);
        body->setContentsMargins(0, 0, 0, 0);
        pnlTop = NewPanel(pnlBody, "pnlTop");
        pnlTop->setFixedHeight(kTopHeight);
        pnlBottom = NewPanel(pnlBody, "pnlBottom");
        body->addWidget(pnlTop);
        // The stretch factor of 1 gives the tabs all the height left over by the fixed top panel.
        body->addWidget(pnlBottom, 1);
        BuildTop();

        PageControl1 = new QTabWidget(pnlBottom);
        PageControl1->setObjectName(QStringLiteral("PageControl1"));
        tsKosten = new QWidget(PageControl1);
        tsKosten->setObjectName(QStringLiteral("tsKosten"));
        tsLoonsommen = new QWidget(PageControl1);
        tsLoonsommen->setObjectName(QStringLiteral("tsLoonsommen"));
        PageControl1->addTab(tsKosten, QStringLiteral("&Kosten"));
        PageControl1->addTab(tsLoonsommen, QStringLiteral("&Loonsommen"));
        (new QVBoxLayout(pnlBottom))->addWidget(PageControl1);
        frmChildSelKosten = new TfrmChildSelKosten(this, connection);
        AttachChildForm(frmChildSelKosten, tsKosten);
        frmChildSelLoonsommen = new TfrmChildSelLoonsommen(this, connection);
        AttachChildForm(frmChildSelLoonsommen, tsLoonsommen);
        frmChildSelKosten->SetForceRefresh(true);
        frmChildSelLoonsommen->SetForceRefresh(true);
        // Switching tabs reloads the newly shown tab's list; showEvent does the same for the
        // current tab when the window is shown.
        ConnectGuarded(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
        dgOnderhoud->OnCrossValidate = [this](QObject*, bool& dataValid) { dgOnderhoudCrossValidate(dataValid); };
    });
}

void TfrmMutWerkgever::BuildTop() {
    auto* fields = NewPanel(pnlTop, "pnlFields");
    auto* fieldRows = new QVBoxLayout(fields);
    fieldRows->setAlignment(Qt::AlignTop);
    edLHNummer = AddBoundControl<TOrvDBEdit>("edLHNummer", "Loonheffingennummer", "Loonheffingennr.:", fields);
    edNaam = AddBoundControl<TOrvDBEdit>("edNaam", "Naam", "Naam:", fields);
    cmbBerichtTijdvak =
        AddBoundControl<TOrvDBComboboxEx>("cmbBerichtTijdvak", "AangifteTijdvak", "Tijdvak aangifte:", fields);
    // The stored value is the number before "=", so 1 for monthly and 2 for four-weekly;
    // Initialize parses that number for the child lists.
    cmbBerichtTijdvak->AssignItems({QStringLiteral("1=Maand"), QStringLiteral("2=4-weken")});
    cmbBerichtTijdvak->ComboBox()->setMaxVisibleItems(8);
    edConcern = AddBoundControl<TOrvDBLookupCombo>("edConcern", "ConcernId", "Concern:", fields);
    edConcern->SetLookupSource(dsConcern);
    edConcern->SetLookupKeyField(QStringLiteral("ConcernId"));
    edConcern->SetLookupDisplayField(QStringLiteral("Naam"));
    edConcern->SetAddBlank(true);
    edConcern->ComboBox()->setMaxVisibleItems(16);
    const int left = AlignCaptions({edLHNummer, edNaam, cmbBerichtTijdvak, edConcern});
    fields->setFixedWidth(left + 330);
    // The filter on the inner edit lets eventFilter see the field lose focus, and so insert the L.
    edLHNummer->Edit()->installEventFilter(this);
    edLHNummer->OnValidate = [this](QObject*, bool& dataValid) { edLHNummerValidate(dataValid); };
    edNaam->OnValidate = [this](QObject*, bool& dataValid) { edNaamValidate(dataValid); };
    // DataChange and activated can both fire for one pick; FConcernGemeld makes the second call
    // return at once.
    ConnectGuarded(edConcern, &TOrvDBComponent::DataChange, this, [this] { edConcernDataChange(); });
    // A concern picked from the list or with the keys counts at once, not only when the field is left.
    ConnectGuarded(edConcern->ComboBox(), &QComboBox::activated, this, [this] { edConcernDataChange(); });

    gbZemloInfo = new QGroupBox(QStringLiteral("Zemlo-totalen"), pnlTop);
    gbZemloInfo->setObjectName(QStringLiteral("gbZemloInfo"));
    BuildTotals();
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(fields);
    top->addWidget(gbZemloInfo);
    top->addStretch(1);
}

void TfrmMutWerkgever::BuildTotals() {
    auto* grid = new QGridLayout(gbZemloInfo);
    // Makes one disabled amount field in a grid cell; column 0 gets a wider caption area and field
    // than column 1. An empty field name keeps the edit out of dgZemloInfo, so GetFields never
    // fills it.
    const auto total = [&](const char* name, const char* caption, const char* field, int row, int column) {
        auto* edit = new TOrvDBNumericEdit(gbZemloInfo);
        edit->setObjectName(QLatin1String(name));
        edit->SetLabelCaption(QString::fromUtf8(caption));
        edit->SetSQLInputField(QLatin1String(field));
        if (*field) edit->SetDataGroup(dgZemloInfo);
        edit->ShowAsAmount();
        edit->SetEnabled(false);
        edit->SetWinControlLeft(column == 0 ? 140 : 10);
        edit->setFixedWidth(column == 0 ? 270 : 140);
        grid->addWidget(edit, row, column);
        return edit;
    };
    // The label heads the concern column in row 0; EnableDisable hides it together with that
    // column.
    lblConcern = new QLabel(QStringLiteral("Concern"), gbZemloInfo);
    lblConcern->setObjectName(QStringLiteral("lblConcern"));
    grid->addWidget(lblConcern, 0, 1);
    edLoonsom = total("edLoonsom", "Loonsom:", "totloonsom", 1, 0);
    edVrijeRuimte = total("edVrijeRuimte", "Vrije ruimte:", "totvrijeruimte", 2, 0);
    edKosten = total("edKosten", "Kosten:", "totkosten", 3, 0);
    // No field name: RefreshZemloInfo computes this value itself.
    edRestantVrijeRuimte = total("edRestantVrijeRuimte", "Restant vrije ruimte:", "", 4, 0);
    edConcernLoonsom = total("edConcernLoonsom", "   ", "totConcernloonsom", 1, 1);
    edConcernVrijeRuimte = total("edConcernVrijeRuimte", "   ", "totConcernvrijeruimte", 2, 1);
    edConcernKosten = total("edConcernKosten", "   ", "TotConcernkosten", 3, 1);
    edConcernRestantVrijeRuimte = total("edConcernRestantVrijeRuimte", "   ", "TotConcernRestVrijeRuimte", 4, 1);
}

void TfrmMutWerkgever::Initialize(TMode AMode, qint64 AId) {
    WithPrefix(ClassName() + QStringLiteral(".Initialize: "), [&] {
        StartInitialize(AMode, AId, QStringLiteral("WerkgeverId"), QStringLiteral("werkgever"));
        const TWaitCursor wait;
        FdmBeheer->OpenConcerns();
        dsConcern->SetDataSet(FdmBeheer->qrySelConcerns);
        edConcern->FillCombo();
        // The query is attached before RefreshZemloInfo below first opens it.
        dgZemloInfo->SetInputSet(qryZemloInfo);
        // Adding reads no record; the query with key -1 gives the group its columns and no row.
        FdmBeheer->GetMutWerkgever(AMode == mdInsert ? -1 : AId);
        LoadRecord(FdmBeheer->qryMutWerkgever);
        // Remembering the loaded concern makes later notifications for that same concern a no-op.
        FConcernGemeld = edConcern->Value();
        FFilter.Clear();
        // When adding, the filter gets no employer key, so RefreshZemloInfo empties the totals
        // instead of querying.
        if (AMode != mdInsert) {
            FLHNummer = edLHNummer->AsText();
            FFilter.SetWerkgeverId(AId);
        }
        RefreshZemloInfo();
        EnableDisable();
        bool known = false;
        // A period type that is not a number, such as an empty combo on a new employer, reaches
        // both child lists as -1.
        const int tijdvak = cmbBerichtTijdvak->Value().toInt(&known);
        frmChildSelKosten->Initialize(FKeyWaarde, known ? tijdvak : -1);
        frmChildSelLoonsommen->Initialize(FKeyWaarde, known ? tijdvak : -1);
    });
}

void TfrmMutWerkgever::EnableDisable() {
    TBaseOnderhoud::EnableDisable();
    WithPrefix(Prefix("EnableDisable"), [&] {
        // The concern column is shown only when a concern is chosen.
        const bool concern = !edConcern->IsNull();
        lblConcern->setVisible(concern);
        for (TOrvDBNumericEdit* edit :
             {edConcernLoonsom, edConcernVrijeRuimte, edConcernKosten, edConcernRestantVrijeRuimte})
            edit->setVisible(concern);
    });
}

void TfrmMutWerkgever::SetExtraFields() {
    WithPrefix(Prefix("SetExtraFields"), [&] {
        const QDateTime nu = Clock::Now();
        if (FMode == mdInsert) osOnderhoud->FieldByName(QStringLiteral("AanmaakDatum")).SetAsDateTime(nu);
        osOnderhoud->FieldByName(QStringLiteral("WijzigDatum")).SetAsDateTime(nu);
    });
}

void TfrmMutWerkgever::RefreshZemloInfo() {
    WithPrefix(Prefix("RefreshZemloInfo"), [&] {
        // An employer that is not stored yet has no totals: the overview without a key would show another's.
        if (FFilter.WerkgeverId() < 0) {
            dgZemloInfo->ClearFields();
            edRestantVrijeRuimte->Clear();
            return;
        }
        qryZemloInfo->Close();
        SetWerkgeversSQL(*qryZemloInfo, FFilter);
        qryZemloInfo->Open();
        dgZemloInfo->GetFields();
        // Only the employer's own remainder is computed: free space 10000 and costs 7500 give
        // 2500. The concern's remainder comes from the query.
        TDBValue rest;
        rest.SetAsFloat(edVrijeRuimte->Value() - edKosten->Value());
        edRestantVrijeRuimte->ForceDBValue(rest);
    });
}

void TfrmMutWerkgever::ReInit() {
    WithPrefix(Prefix("ReInit"), [&] {
        // After adding, the key is still -1. The key GetLaatsteKeyWaarde returns for Werkgevers is
        // used to reopen the window in edit mode.
        if (FKeyWaarde == -1) FKeyWaarde = GetLaatsteKeyWaarde(FdmBeheer->Connection(), QStringLiteral("Werkgevers"));
        Initialize(mdEdit, FKeyWaarde);
    });
}

void TfrmMutWerkgever::edLHNummerExit() {
    const QString nummer = edLHNummer->AsText();
    // A number with an L anywhere is left untouched.
    if (nummer.contains(u'L')) return;
    QString withLetter = nummer;
    // The L goes before the last two characters, so "ABCDE" becomes "ABCLDE". A one-character or
    // empty text gets the L at the front, because the position is clamped to 0.
    withLetter.insert(std::max(0, int(nummer.size()) - 2), u'L');
    edLHNummer->Edit()->setText(withLetter);
}

void TfrmMutWerkgever::edLHNummerValidate(bool& dataValid) {
    WithPrefix(Prefix("edLHNummerValidate"), [&] {
        const QString nummer = edLHNummer->AsText();
        // The format check is skipped while the number equals the loaded one, so a stored number
        // is accepted as it is; the uniqueness check below runs either way.
        if (nummer != FLHNummer && !IsValidLHNummer(nummer)) {
            dataValid = false;
            ShowWarning(QStringLiteral("Het loonheffingennummer is ongeldig."));
            if (edLHNummer->isEnabled()) edLHNummer->SetFocus();
        }
        // The employer's own key is excluded, so its stored number does not count as a duplicate.
        if (CheckValueExists(FdmBeheer->Connection(), QStringLiteral("werkgevers"),
                             QStringLiteral("loonheffingennummer"), QString(), FKeyWaarde,
                             QStringLiteral("werkgeverid"), nummer)) {
            ShowWarning(QStringLiteral("Het door u gekozen loonheffingenummer bestaat reeds."));
            edLHNummer->SetFocus();
            dataValid = false;
        }
    });
}

void TfrmMutWerkgever::edNaamValidate(bool& dataValid) {
    WithPrefix(Prefix("edNaamValidate"), [&] {
        if (!CheckValueExists(FdmBeheer->Connection(), QStringLiteral("werkgevers"), QStringLiteral("naam"), QString(),
                              FKeyWaarde, QStringLiteral("werkgeverid"), edNaam->AsText()))
            return;
        ShowWarning(QStringLiteral("De door u gekozen naam bestaat reeds."));
        edNaam->SetFocus();
        dataValid = false;
    });
}

void TfrmMutWerkgever::dgOnderhoudCrossValidate(bool& dataValid) {
    WithPrefix(Prefix("ValidateAll") + Prefix("dgOnderhoudCrossValidate"), [&] {
        if (FMode != mdDelete) return;
        const auto inUse = [&](const char* table) {
            return CheckValueExists(FdmBeheer->Connection(), QLatin1String(table), QStringLiteral("werkgeverid"),
                                    QString(), -1, QString(), FKeyWaarde);
        };
        // kosten is checked first, and loonsommen only when no cost entry uses the employer.
        if (!inUse("kosten") && !inUse("loonsommen")) return;
        ShowWarning(QStringLiteral("Deze werkgever is al in gebruik."));
        dataValid = false;
    });
}

void TfrmMutWerkgever::edConcernDataChange() {
    WithPrefix(Prefix("edConcernDataChange"), [&] {
        // A pick followed by leaving the field reaches this point twice; only the first call gets
        // past this check.
        if (edConcern->Value() == FConcernGemeld) return;
        FConcernGemeld = edConcern->Value();
        SetFormDataChanged(true);
        // The form is marked changed first, so that the store call that follows has the new
        // concern to save.
        InsertOfUpdateAlsNodig();
        EnableDisable();
        // The totals are reloaded only after the store call.
        RefreshZemloInfo();
    });
}

void TfrmMutWerkgever::PageControl1Change() {
    WithPrefix(Prefix("PageControl1Change"), [&] {
        // Any tab other than tsKosten refreshes the wage sums, and only these two tabs exist.
        if (PageControl1->currentWidget() == tsKosten)
            frmChildSelKosten->Refresh();
        else
            frmChildSelLoonsommen->Refresh();
    });
}

void TfrmMutWerkgever::showEvent(QShowEvent* event) {
    TBaseOnderhoud::showEvent(event);
    // A show that the program itself asks for loads the current tab's list; a show event that
    // comes from the window system does not.
    if (!event->spontaneous()) GuardUiAction([&] { PageControl1Change(); });
}

bool TfrmMutWerkgever::eventFilter(QObject* watched, QEvent* event) {
    // edLHNummer starts as nullptr and is set in BuildTop, so events that arrive before then are
    // passed straight on.
    if (edLHNummer && watched == edLHNummer->Edit() && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing focus to another window or a popup leaves the number alone; Tab or a click
        // elsewhere in the window adds the L.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            GuardUiAction([&] { edLHNummerExit(); });
    }
    // The event is always passed on to the base class and never consumed here.
    return TBaseOnderhoud::eventFilter(watched, event);
}
