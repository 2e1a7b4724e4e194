/*
 * Carries the edit window through its life. A subclass's Initialize calls StartInitialize and then
 * LoadRecord; EnableDisable sets the read-only state and the panel where focus starts, and
 * showEvent applies that panel. On OK, the group's control validation, CheckDates and StoreData
 * run in that order, and the first failure keeps the window open. StoreData chooses insert, update
 * or delete from FMode, and each goes through dgOnderhoud into osOnderhoud. InsertAlsNodig and
 * InsertOfUpdateAlsNodig let embedded lists have the record stored before dependent records are
 * added.
 */
#include "forms/fBaseOnderhoud.h"

#include "binding/ADOOutSet.h"
#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "core/OrvMessages.h"
#include "dbcontrols/OrvControlWithLabel.h"
#include "dbcontrols/OrvDataGroup.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"

#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QFrame>

#include <algorithm>

ORV_METHOD_PREFIXES(TBaseOnderhoud)

namespace {
// The edit window's own reports of a failure: a warning with the error behind a lead text. Whatever went
// wrong, the window stays usable.
template <class Body> void WarnOnError(const QString& lead, Body&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        ShowWarning(lead + QString::fromUtf8(e.what()));
    }
}

// CheckDates includes both ends, so 1 January 1880 and 1 January 2070 themselves pass.
const QDate kFirstDate(1880, 1, 1);
const QDate kLastDate(2070, 1, 1);
}  // namespace

TBaseOnderhoud::TBaseOnderhoud(QWidget* owner, TOrvADOConnection* connection)
    : TBaseOkCancel(owner), dgOnderhoud(new TOrvDataGroup(this)), osOnderhoud(new TOrvADOSQLOutputSet(this)),
      FTabStart(pnlBody) {
    // A help context is inherited only when none is set: from a TBaseForm owner its HelpContext,
    // otherwise the owner's "HelpContext" property, which reads 0 when the owner has no such
    // property.
    if (HelpContext() == 0 && owner) {
        const auto* ownerForm = qobject_cast<TBaseForm*>(owner);
        SetHelpContext(ownerForm ? ownerForm->HelpContext() : owner->property("HelpContext").toInt());
    }
    dgOnderhoud->setObjectName(QStringLiteral("dgOnderhoud"));
    // The group finds its output set by name, so this must match the object name osOnderhoud gets
    // below and the output set AddBoundControl gives each control.
    dgOnderhoud->SetOutputSets({QStringLiteral("osOnderhoud")});
    dgOnderhoud->OnInternalValidateMessage = [this](TOrvDBComponent* sender, int errResult) {
        dgOnderhoudInternalValidateMessage(sender, errResult);
    };
    osOnderhoud->setObjectName(QStringLiteral("osOnderhoud"));
    osOnderhoud->SetConnection(connection);
}

bool TBaseOnderhoud::GetFormDataChanged() const { return FFormDataChanged || dgOnderhoud->IsChanged(); }

void TBaseOnderhoud::SetCaption() {
    if (FCaptionNaam.isEmpty()) FCaptionNaam = QStringLiteral("gegevens");
    // Each call puts one more space in front of the noun, so calling SetCaption twice for "klant"
    // leaves "  klant" in FCaptionNaam.
    FCaptionNaam.prepend(u' ');
    QString prefix;
    switch (FMode) {
    case mdInsert:
        prefix = QStringLiteral("Toevoegen - ");
        break;
    case mdEdit:
        prefix = QStringLiteral("Wijzigen - ");
        break;
    case mdDelete:
        prefix = QStringLiteral("Verwijderen - ");
        break;
    // mdView and mdRun both get "Bekijken - ".
    default:
        prefix = QStringLiteral("Bekijken - ");
        break;
    }
    setWindowTitle(prefix + FCaptionNaam);
}

void TBaseOnderhoud::StartInitialize(TMode mode, qint64 id, const QString& keyField, const QString& noun) {
    TBaseForm::Initialize();
    FMode = mode;
    FKeyVeldNaam = keyField;
    // When adding, the id passed in is ignored; -1 means no key, which StoreData refuses for edit
    // and delete.
    FKeyWaarde = mode == mdInsert ? -1 : id;
    FCaptionNaam = noun;
    SetCaption();
}

void TBaseOnderhoud::LoadRecord(TOrvQuery* recordQuery) {
    dgOnderhoud->SetInputSet(recordQuery);
    // Adding reads nothing: the query is bound but not opened, and the controls keep their start
    // values.
    if (FMode == mdInsert) return;
    recordQuery->Open();
    dgOnderhoud->GetFields();
}

void TBaseOnderhoud::EnableDisable() {
    WithPrefix(Prefix("EnableDisable"), [&] {
        // Only delete and view disable the controls; nothing here enables them again.
        if (FMode == mdDelete || FMode == mdView) dgOnderhoud->DisableControls();
        // The tab order runs through the body and the button bar in a circle; the mode decides where it
        // starts when the window opens. An open window keeps its focus: the clerk is working there.
        FTabStart = FMode == mdDelete || FMode == mdView || FMode == mdRun ? pnlOkCancel : pnlBody;
    });
}

void TBaseOnderhoud::FocusFirstIn(QWidget* panel) {
    // The walk starts at the window and stops when the focus chain comes back to it. The first
    // descendant of panel that takes tab focus, is enabled and is not hidden itself gets the
    // focus; if there is none, the focus stays where it is.
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (panel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
}

bool TBaseOnderhoud::CheckDates() {
    // findChildren searches the whole tree, so date inputs in embedded windows and disabled inputs
    // are checked too; the first one out of range ends the check.
    for (QDateTimeEdit* dateInput : findChildren<QDateTimeEdit*>()) {
        const QDate date = dateInput->date();
        if (date >= kFirstDate && date <= kLastDate) continue;
        // A disabled input cannot take the focus, so the warning then shows without moving it.
        if (dateInput->isEnabled()) dateInput->setFocus(Qt::OtherFocusReason);
        ShowWarning(QStringLiteral("De ingevoerde datum is ongeldig"));
        return false;
    }
    return true;
}

bool TBaseOnderhoud::StoreData() {
    return WithPrefix(Prefix("StoreData"), [&] {
        const TWaitCursor wait;
        // Insert needs neither a key column nor a key.
        if ((FMode == mdEdit || FMode == mdDelete) && (FKeyVeldNaam.isEmpty() || FKeyWaarde == -1))
            throw EOrvError(QStringLiteral("FKeyVeldNaam en / of FKeyWaarde waarde ontbreekt."));
        switch (FMode) {
        case mdInsert:
            WriteRecord(true);
            break;
        case mdEdit:
            WriteRecord(false);
            break;
        case mdDelete:
            // When the clerk answers no, the group is not touched and false keeps the window open.
            if (AskQuestion(QStringLiteral("Verwijderen"),
                            QStringLiteral("Weet u zeker dat u de gegevens wilt verwijderen?"),
                            false) != TModalResult::mrYes)
                return false;
            DeleteRecord();
            break;
        // View and run write nothing and still report success.
        default:
            break;
        }
        return true;
    });
}

namespace {
// A step after Append, Edit or Delete failed: the group must not stay in that mode.
template <class Body> void CancelOnFailure(TOrvDataGroup* group, Body&& body) {
    try {
        body();
    } catch (...) {
        // The group is cancelled only once it has left idle, and the rethrow lets the caller's
        // handler show the error.
        if (group->State() != dgsIdle) group->Cancel();
        throw;
    }
}
}  // namespace

void TBaseOnderhoud::WriteRecord(bool insert) {
    dgOnderhoud->OpenOutput();
    if (insert)
        dgOnderhoud->Append();
    else
        dgOnderhoud->Edit();
    CancelOnFailure(dgOnderhoud, [&] {
        dgOnderhoud->SetFields();
        // For an update the key goes into the output set as the primary key, so the UPDATE hits
        // the edited record.
        if (!insert) osOnderhoud->PrimaryKeyFieldByName(FKeyVeldNaam).SetAsInteger(FKeyWaarde);
        // Extra fields come after the controls' fields, so a subclass can overwrite a value that a
        // control set.
        SetExtraFields();
        dgOnderhoud->Post();
    });
    dgOnderhoud->CloseOutput();
}

void TBaseOnderhoud::DeleteRecord() {
    TOrvADOConnection* connection = osOnderhoud->Connection();
    // The connection is checked before the transaction starts, so the error names the output set.
    if (!connection) throw EOutputSetError(osOnderhoud->objectName() + QStringLiteral(": Missing connection property"));
    // The delete is this window's own transaction; the group's post then neither commits nor rolls back.
    RunInTransaction(*connection, [&] {
        dgOnderhoud->OpenOutput();
        dgOnderhoud->Delete();
        CancelOnFailure(dgOnderhoud, [&] { dgOnderhoud->Post(); });
        dgOnderhoud->CloseOutput();
    });
}

bool TBaseOnderhoud::InsertAlsNodig() {
    return WithPrefix(Prefix("InsertAlsNodig"), [&] {
        if (FMode != mdInsert) return true;
        const TModalResult answer =
            AskQuestion(QStringLiteral("Toevoegen"),
                        QStringLiteral("De gegevens worden eerst opgeslagen.\rWilt u doorgaan?"), false);
        // A refusal, a failed validation or a failed store returns false and leaves the window in
        // insert mode; unlike OK, this path does not run CheckDates.
        if (answer != TModalResult::mrYes || !dgOnderhoud->ValidateControls() || !StoreData()) return false;
        // After the store the window edits the same record, but FKeyWaarde is still -1, so ReInit
        // has to learn the new key.
        FMode = mdEdit;
        ReInit();
        return true;
    });
}

bool TBaseOnderhoud::InsertOfUpdateAlsNodig() {
    return WithPrefix(Prefix("InsertOfUpdateAlsNodig"), [&] {
        if (FMode == mdInsert) return InsertAlsNodig();
        // An existing record is written only when something changed, and view and delete windows
        // pass straight through.
        if (FMode == mdEdit && GetFormDataChanged()) {
            if (!dgOnderhoud->ValidateControls() || !StoreData()) return false;
            ReInit();
        }
        return true;
    });
}

void TBaseOnderhoud::acOkExecute() {
    // A view window simply closes with OK: nothing is validated or stored.
    if (FMode == mdView) {
        TBaseOkCancel::acOkExecute();
        return;
    }
    // The result is reset first, so a failed store leaves mrNone and FormCloseQuery does not take
    // it for an OK.
    setResult(int(TModalResult::mrNone));
    WarnOnError(QStringLiteral("Opslaan mislukt. "), [&] {
        if (dgOnderhoud->ValidateControls() && CheckDates() && StoreData()) done(int(TModalResult::mrOk));
    });
}

void TBaseOnderhoud::acCancelExecute() {
    setResult(int(TModalResult::mrCancel));
    close();
}

bool TBaseOnderhoud::FormCloseQuery() {
    bool canClose = true;
    WarnOnError(QStringLiteral("Mutatie afbreken: "), [&] {
        // The question is asked only for a new record with input. Changes to an existing record
        // are dropped without a question.
        if (TModalResult(result()) != TModalResult::mrOk && FMode == mdInsert && GetFormDataChanged())
            canClose = AskQuestion(QStringLiteral("Afbreken"),
                                   QStringLiteral("De ingevoerde gegevens zijn nog niet opgeslagen. Wilt u het "
                                                  "invoeren afbreken?"),
                                   false) == TModalResult::mrYes;
    });
    return canClose;
}

void TBaseOnderhoud::reject() {
    if (FormCloseQuery()) TBaseOkCancel::reject();
}

void TBaseOnderhoud::dgOnderhoudInternalValidateMessage(TOrvDBComponent* sender, int errResult) {
    // Every validation message resets the result. Code 1 is an empty required field and code 2 a
    // bad format; any other code shows nothing.
    setResult(int(TModalResult::mrNone));
    if (errResult == 1)
        ShowWarning(QStringLiteral("U dient het veld \"%1\" in te vullen.").arg(sender->LabelCaption()));
    else if (errResult == 2)
        ShowWarning(QStringLiteral("Het formaat van het veld \"%1\" is niet geldig.").arg(sender->LabelCaption()));
}

void TBaseOnderhoud::showEvent(QShowEvent* event) {
    TBaseOkCancel::showEvent(event);
    FocusFirstIn(FTabStart);
    // The styling of the base window: every input has a white background while it has the focus.
    for (TOrvDBComponent* control : findChildren<TOrvDBComponent*>())
        if (OwnerForm(control) == this) control->SetFocusedColor(Qt::white);
}

int TBaseOnderhoud::AlignCaptions(const QList<TOrvControlWithLabel*>& controls) {
    constexpr int kGap = 12;
    int left = 0;
    for (const TOrvControlWithLabel* control : controls)
        left = std::max({left, control->WinControlLeft(), control->BoldCaptionEnd() + kGap});
    for (TOrvControlWithLabel* control : controls) control->SetWinControlLeft(left);
    return left;
}
