/*
 * Base for a child list inside a maintenance window: a grid of child rows bound to dsChildSelect,
 * a record counter above it and a column of Toevoegen, Wijzigen and Verwijderen buttons beside it.
 * Buttons, double click, keys and the popup menu lead to OpenMutatiescherm, and subclasses build
 * their edit window through OpenEditWindow with a factory of their own. The parent window's mode
 * decides what may be done. Refresh sets the grid up on its first call and later reloads only when
 * FForceRefresh is set; after a saved edit the list query is reopened and the grid moves to the
 * saved key.
 */
#include "forms/fBaseChildSelect.h"

#include "binding/OrvADOConnection.h"
#include "binding/OrvQuery.h"
#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "core/OrvMessages.h"
#include "platform/WaitCursor.h"
#include "support/OrvErrors.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

ORV_METHOD_PREFIXES(TBaseChildSelect)

namespace {
// The button column and the filler above it share this width, so the record counter ends right
// above the grid's right edge.
constexpr int kButtonColumnWidth = 132;
}

TBaseChildSelect::TBaseChildSelect(QWidget* owner) : TBaseChild(owner) {
    resize(839, 375);
    pnlMain = NewPanel(this, "pnlMain");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlMain);

    pnlTop = NewPanel(pnlMain, "pnlTop");
    pnlTop->setFixedHeight(28);
    pnlRight = NewPanel(pnlTop, "pnlRight");
    pnlRight->setFixedWidth(354);
    pnlRecordCounter = NewPanel(pnlRight, "pnlRecordCounter");
    pnlFiller = NewPanel(pnlRight, "pnlFiller");
    pnlFiller->setFixedWidth(kButtonColumnWidth);
    lblRecordCounter = new QLabel(pnlRecordCounter);
    lblRecordCounter->setObjectName(QStringLiteral("lblRecordCounter"));
    lblRecordCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* counter = new QHBoxLayout(pnlRecordCounter);
    counter->setContentsMargins(0, 0, 2, 0);  // the counter ends 2 pixels inside its panel
    counter->addWidget(lblRecordCounter);
    auto* right = new QHBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    right->addWidget(pnlRecordCounter, 1);
    right->addWidget(pnlFiller);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    top->addStretch(1);
    top->addWidget(pnlRight);

    dbgridChildSelect = new TOrvDBSortGrid(pnlMain);
    dbgridChildSelect->setObjectName(QStringLiteral("dbgridChildSelect"));
    dsChildSelect = new TDataSource(this);
    dsChildSelect->setObjectName(QStringLiteral("dsChildSelect"));
    dbgridChildSelect->SetDataSource(dsChildSelect);
    pmChildSelect = new QMenu(this);
    pmChildSelect->setObjectName(QStringLiteral("pmChildSelect"));
    dbgridChildSelect->SetPopupMenu(pmChildSelect);
    ConnectGuarded(pmChildSelect, &QMenu::aboutToShow, this, [this] { pmChildSelectPopup(); });

    pnlButtons = NewPanel(pnlMain, "pnlButtons");
    pnlButtons->setFixedWidth(kButtonColumnWidth);
    auto* buttons = new QVBoxLayout(pnlButtons);
    buttons->setContentsMargins(8, 0, 8, 0);
    // Each button gets the same size and style and calls its handler through a member pointer;
    // btnToevoegenClick checks enablement again, and the edit and delete handlers check for rows.
    const auto button = [&](const char* name, const QString& caption, void (TBaseChildSelect::*click)()) {
        auto* b = new TOrvButton(pnlButtons);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->setFixedSize(116, 54);
        StyleAsPictureButton(b);
        buttons->addWidget(b);
        ConnectGuarded(b, &QAbstractButton::clicked, this, [this, click] { (this->*click)(); });
        return b;
    };
    btnInsert = button("btnInsert", QStringLiteral("&Toevoegen"), &TBaseChildSelect::btnToevoegenClick);
    btnEdit = button("btnEdit", QStringLiteral("&Wijzigen"), &TBaseChildSelect::btnWijzigenClick);
    btnDelete = button("btnDelete", QStringLiteral("&Verwijderen"), &TBaseChildSelect::btnVerwijderenClick);
    buttons->addStretch(1);

    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(dbgridChildSelect, 1);
    body->addWidget(pnlButtons);
    auto* main = new QVBoxLayout(pnlMain);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(pnlTop);
    main->addLayout(body, 1);

    // Double click edits only when Wijzigen is enabled, which EnableDisable ties to the grid
    // having rows.
    dbgridChildSelect->OnDoubleClick = [this](TOrvDBSortGrid*) {
        WithPrefix(Prefix("dbgridChildSelectDoubleClick"), [&] {
            if (btnEdit->isEnabled()) btnWijzigenClick();
        });
    };
    dbgridChildSelect->OnKeyDown = [this](TOrvDBSortGrid*, int& key, Qt::KeyboardModifiers) {
        dbgridChildSelectKeyDown(key);
    };
    dbgridChildSelect->OnRowChange = [this](TOrvDBSortGrid*) {
        UpdateRecordCounter();
        EnableDisable();
    };
}

TBaseChildSelect::~TBaseChildSelect() = default;

bool TBaseChildSelect::ParentInsertAlsNodig() {
    return WithPrefix(Prefix("ParentInsertAlsNodig"), [&] {
        // The mode is taken before the base call, so the test below sees the mode the parent had
        // before storing.
        const TMode before = ParentOnderhoud("ParentInsertAlsNodig")->Mode();
        const bool stored = TBaseChild::ParentInsertAlsNodig();
        // The parent re-initialised this list on its new key; show that parent's rows.
        if (stored && before == mdInsert) SetupGrid();
        return stored;
    });
}

void TBaseChildSelect::Refresh() {
    WithPrefix(Prefix("Refresh"), [&] {
        const TWaitCursor wait;
        // On the first call the list query, if any, is closed before SetupGrid; later calls reload
        // only when FForceRefresh is set and otherwise keep the loaded rows.
        if (!FGridIsSetup) {
            if (TOrvQuery* rows = ListQuery()) rows->Close();
            SetupGrid();
            FGridIsSetup = true;
        } else if (FForceRefresh) {
            GegevensBijwerken();
        }
        // The buttons follow the parent's current mode on every Refresh, even when no rows were
        // reloaded.
        EnableDisable();
    });
}

void TBaseChildSelect::GegevensBijwerken() {
    WithPrefix(Prefix("GegevensBijwerken"), [&] {
        const TWaitCursor wait;
        if (TOrvQuery* rows = ListQuery()) {
            // Close then Open runs the query again so changes from an edit window show; without a
            // TOrvQuery behind the data source only the grid is refreshed.
            rows->Close();
            rows->Open();
        }
        dbgridChildSelect->Refresh();
        EnableDisable();
    });
}

// Null when the data source has no dataset or one that is not a TOrvQuery.
TOrvQuery* TBaseChildSelect::ListQuery() const { return qobject_cast<TOrvQuery*>(dsChildSelect->DataSet()); }

bool TBaseChildSelect::ParentViewsOnly() const {
    const TMode mode = ParentFormMode();
    return mode == mdDelete || mode == mdView;
}

void TBaseChildSelect::EnableDisable() {
    WithPrefix(Prefix("EnableDisable"), [&] {
        const TMode mode = ParentFormMode();
        const bool rows = !dbgridChildSelect->IsEmpty();
        // When the parent only views or deletes, the edit button reads Bekijken and opens the row
        // in mdView, and Verwijderen stays off even with rows; Toevoegen is on only in mdInsert
        // and mdEdit.
        btnEdit->SetCaption(ParentViewsOnly() ? QStringLiteral("&Bekijken") : QStringLiteral("&Wijzigen"));
        btnInsert->setEnabled(mode == mdInsert || mode == mdEdit);
        btnEdit->setEnabled(rows);
        btnDelete->setEnabled(rows && !ParentViewsOnly());
        UpdateRecordCounter();
    });
}

void TBaseChildSelect::UpdateRecordCounter() {
    WithPrefix(Prefix("UpdateRecordCounter"), [&] {
        if (dbgridChildSelect->IsEmpty()) {
            lblRecordCounter->setText(QStringLiteral("Records (0/0)"));
            return;
        }
        // RowCount less one is taken as the data rows: with RowCount 4 and Row 2 the label reads
        // Records (2/3); max keeps a RowCount of 0 from giving -1.
        const int dataRows = std::max(0, dbgridChildSelect->RowCount() - 1);
        lblRecordCounter->setText(QStringLiteral("Records (%1/%2)").arg(dbgridChildSelect->Row()).arg(dataRows));
    });
}

void TBaseChildSelect::btnToevoegenClick() {
    if (btnInsert->isEnabled()) OpenMutatiescherm(mdInsert);
}

void TBaseChildSelect::btnWijzigenClick() {
    if (!dbgridChildSelect->IsEmpty()) OpenMutatiescherm(ParentViewsOnly() ? mdView : mdEdit);
}

void TBaseChildSelect::btnVerwijderenClick() {
    if (!dbgridChildSelect->IsEmpty()) OpenMutatiescherm(mdDelete);
}

// A handled key is set to 0 so the caller sees it as consumed; other keys return early and pass on
// unchanged.
void TBaseChildSelect::dbgridChildSelectKeyDown(int& key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (btnEdit->isEnabled()) btnWijzigenClick();
        break;
    case Qt::Key_Insert:
        if (btnInsert->isEnabled()) btnToevoegenClick();
        break;
    case Qt::Key_Delete:
        if (btnDelete->isEnabled()) btnVerwijderenClick();
        break;
    // F5 reloads the list whatever the parent's mode.
    case Qt::Key_F5:
        GegevensBijwerken();
        break;
    default:
        return;
    }
    key = 0;
}

void TBaseChildSelect::pmChildSelectPopup() {
    WithPrefix(Prefix("pmChildSelectPopup"), [&] {
        // The items of the first opening (the grid's cell copy item) are kept in a menu of their own, so
        // emptying this one does not free them; every opening shows fresh copies of them.
        if (!FDesignedPopupMenu) {
            FDesignedPopupMenu = std::make_unique<QMenu>();
            FDesignedPopupMenu->addActions(pmChildSelect->actions());
        }
        pmChildSelect->clear();
        WithPrefix(QStringLiteral("CopyMenuItem: "), [&] {
            for (QAction* designed : FDesignedPopupMenu->actions()) {
                if (designed->isSeparator()) {
                    pmChildSelect->addSeparator();
                    continue;
                }
                QAction* copy = pmChildSelect->addAction(designed->text());
                copy->setObjectName(designed->objectName());
                copy->setEnabled(designed->isEnabled());
                // Each copy triggers its kept original, so the original's handlers run while the
                // next clear frees only the copy.
                connect(copy, &QAction::triggered, designed, &QAction::trigger);
            }
        });
    });
}

void TBaseChildSelect::OpenEditWindow(TMode mode, const QString& keyField, const QString& errorTitle,
                                      const std::function<std::unique_ptr<TBaseOnderhoud>(qint64 key)>& create) {
    GuardUiAction(errorTitle, [&] {
        // Edit, view and delete need a current row; insert does not.
        if (mode != mdInsert && dbgridChildSelect->IsEmpty()) return;
        // While the parent is in delete mode, insert and delete requests return without a message.
        if (ParentFormMode() == mdDelete && (mode == mdInsert || mode == mdDelete)) return;
        const TWaitCursor wait;
        TBaseOnderhoud* parent = ParentOnderhoud("ParentFormMode");
        // A parent still being inserted is stored first; if that fails, no window opens.
        if (!ParentInsertAlsNodig()) return;
        // Insert gives the factory -1 as key; otherwise the key is read from keyField in the
        // current row, Row being 1-based, so Row 1 reads dataset row 0.
        qint64 key = -1;
        if (mode != mdInsert) {
            const TDataSet& rows = *dbgridChildSelect->DataSet();
            key = rows.Value(dbgridChildSelect->Row() - 1, rows.FieldIndexOrRaise(keyField)).toLongLong();
        }
        const std::unique_ptr<TBaseOnderhoud> window = create(key);
        // Only OK reloads the list and moves to the window's key; after Cancel the incremental
        // search and the buttons are still reset.
        if (TModalResult(window->exec()) == TModalResult::mrOk) {
            GegevensBijwerken();
            dbgridChildSelect->FindKey(keyField, window->KeyWaarde());
            // The employer window shows totals of its lists; any parent offering that refresh gets it.
            if (parent->metaObject()->indexOfMethod("RefreshZemloInfo()") >= 0)
                QMetaObject::invokeMethod(parent, "RefreshZemloInfo");
        }
        dbgridChildSelect->ClearIncrementalSearch();
        EnableDisable();
    });
}
