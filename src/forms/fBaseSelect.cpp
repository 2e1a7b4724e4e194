/*
 * A main selection window: a sort grid of records with toolbar actions to add, change, delete and
 * refresh. The three edit actions go to OpenMutatiescherm, and ShowMutatiescherm is the shared
 * path. It reads the key of the current row, runs the edit window modally, and after OK it reloads
 * the list and looks for the record the window ended on. EnableDisable ties change and delete to
 * the grid having rows. A double click and Enter go through the change action, so they do nothing
 * while it is disabled.
 */
#include "forms/fBaseSelect.h"

#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/OrvMessages.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"

#include <QtGui/QAction>

ORV_METHOD_PREFIXES(TBaseSelect)

TBaseSelect::TBaseSelect(QWidget* owner) : TBaseMainSel(owner) {
    setMinimumSize(996, 523);
    resize(996, 523);
    acInsert = WindowAction("acInsert", QStringLiteral("&Toevoegen"), QStringLiteral("Voeg een nieuwe record toe"),
                            QKeySequence(Qt::Key_Insert));
    acEdit = WindowAction("acEdit", QStringLiteral("&Wijzigen"), QStringLiteral("Wijzig geselecteerd record"));
    acDelete = WindowAction("acDelete", QStringLiteral("&Verwijderen"), QStringLiteral("Verwijder geselecteerd record"),
                            QKeySequence(Qt::Key_Delete));
    acBijwerken = WindowAction("acBijwerken", QStringLiteral("&Bijwerken"), QStringLiteral("Gegevens bijwerken"),
                               QKeySequence(Qt::Key_F5));
    // The windows show their own errors under their own titles; what is left reaches the plain error box.
    ConnectGuarded(acInsert, &QAction::triggered, this, [this] { OpenMutatiescherm(mdInsert); });
    ConnectGuarded(acEdit, &QAction::triggered, this, [this] { OpenMutatiescherm(mdEdit); });
    ConnectGuarded(acDelete, &QAction::triggered, this, [this] { OpenMutatiescherm(mdDelete); });
    ConnectGuarded(acBijwerken, &QAction::triggered, this, [this] { GegevensBijwerken(); });

    btnInsert = ToolbarButton("btnInsert", acInsert);
    btnEdit = ToolbarButton("btnEdit", acEdit);
    btnDelete = ToolbarButton("btnDelete", acDelete);
    LineUpToolbar({btnInsert, btnEdit, btnDelete, btnFilter, btnFilterUit});

    dbgridSelect->OnDoubleClick = [this](TOrvDBSortGrid*) {
        // Through the action, a double click on an empty grid opens nothing.
        if (acEdit->isEnabled()) acEdit->trigger();
    };
    dbgridSelect->OnKeyDown = [this](TOrvDBSortGrid*, int& key, Qt::KeyboardModifiers) { GridKeyDown(key); };
}

void TBaseSelect::Initialize() {
    WithPrefix(Prefix("Initialize"), [&] {
        TBaseMainSel::Initialize();
        EnableDisable();
    });
}

void TBaseSelect::EnableDisable() {
    WithPrefix(Prefix("EnableDisable"), [&] {
        TBaseMainSel::EnableDisable();
        // Adding is offered whatever the grid holds.
        acInsert->setEnabled(true);
        acInsert->setVisible(true);
        // Change and delete need at least one row.
        const bool rows = !dbgridSelect->IsEmpty();
        acEdit->setEnabled(rows);
        acDelete->setEnabled(rows);
        UpdateRecordCounter();
    });
}

void TBaseSelect::GegevensBijwerken() {
    WithPrefix(Prefix("GegevensBijwerken"), [&] {
        const TWaitCursor wait;
        // The list query is the data set of dsSelect; any other kind of data set is an error.
        auto* list = qobject_cast<TOrvQuery*>(dsSelect->DataSet());
        if (!list) throw EOrvError(QStringLiteral("Er is geen lijstquery gekoppeld."));
        // Close and Open run the query again before the grid redraws, and EnableDisable then
        // counts the new rows.
        list->Close();
        list->Open();
        dbgridSelect->Refresh();
        EnableDisable();
    });
}

void TBaseSelect::ShowMutatiescherm(TMode mode, const QString& keyColumn, const QString& errorTitle,
                                    const TMutatieschermFactory& create) {
    GuardUiAction(errorTitle, [&] {
        const TWaitCursor wait;
        qint64 key = -1;
        if (mode != mdInsert) {
            // Row() counts data rows from 1, so row 1 reads data row 0; below 1 there is no
            // current record and no window opens.
            if (dbgridSelect->IsEmpty() || dbgridSelect->Row() < 1) return;
            const TDataSet& rows = *dbgridSelect->DataSet();
            // FieldIndexOrRaise throws when keyColumn is not in the list, which ends the action
            // before any window is made.
            key = rows.Value(dbgridSelect->Row() - 1, rows.FieldIndexOrRaise(keyColumn)).toLongLong();
        }
        const std::unique_ptr<TBaseOnderhoud> window = create(mode, key);
        // After Cancel the list is not reloaded.
        if (TModalResult(window->exec()) == TModalResult::mrOk) {
            GegevensBijwerken();
            // The list is reloaded before the search, so a record that was just added or changed
            // can be found.
            dbgridSelect->FindKey(keyColumn, window->KeyWaarde());
        }
        // This runs after OK and after Cancel alike.
        dbgridSelect->ClearIncrementalSearch();
        EnableDisable();
    });
}

void TBaseSelect::GridKeyDown(int& key) {
    // Only Return and Enter are handled; every other key passes on unchanged.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    if (acEdit->isEnabled()) acEdit->trigger();
    // Enter is consumed (set to 0) whether or not the change action ran.
    key = 0;
}
