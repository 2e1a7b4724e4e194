/*
 * A modal pick-list dialog: a sortable grid above an OK/Cancel bar. SetRows binds the grid and,
 * given keys, filters it to those rows. OK, reached by button, double-click or Enter, ends the
 * dialog with mrOk only when a row is selected; Cancel just closes it. FitColumns widens the
 * window to show every column, capped to the screen. Sort requests can be redirected to another
 * column name.
 */
#include "dbcontrols/fPickList.h"

#include "controls/OrvComp.h"
#include "controls/OrvDBSortGrid.h"
#include "controls/OrvStringGrid.h"
#include "core/OrvMessages.h"
#include "core/ZemloMBox.h"
#include "support/DataSet.h"

#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLayout>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {
constexpr int kBarHeight = 53;
constexpr int kScreenMargin = 150;
}

// Without an owner, the active window is used as parent.
TfrmPickList::TfrmPickList(QWidget* owner) : TOrvWindow(owner ? owner : QApplication::activeWindow()) {
    setObjectName(QStringLiteral("frmPickList"));
    setWindowTitle(QStringLiteral("Picklist"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const TBodyAndBar panels = NewBodyAndBar(this, kBarHeight);
    pnlBody = panels.Body;
    pnlOkCancel = panels.Bar;
    const TOkCancelBar bar = NewOkCancelBar(
        this, pnlOkCancel, [this] { acOkExecute(); }, [this] { close(); });
    acOk = bar.Ok;
    acCancel = bar.Cancel;
    btnOk = bar.BtnOk;
    btnCancel = bar.BtnCancel;
    dbgridPickList = new TOrvDBSortGrid(pnlBody);

    setFont(ArialPixels(16));
    resize(421, 365 + kBarHeight);
    setMinimumSize(180, 117);
    pnlBody->setContentsMargins(0, 0, 0, 0);
    pnlBody->setAutoFillBackground(false);
    dbgridPickList->setObjectName(QStringLiteral("dbgridPickList"));
    auto* body = new QVBoxLayout(pnlBody);
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(dbgridPickList);
    dbgridPickList->OnDoubleClick = [this](TOrvDBSortGrid*) { acOk->trigger(); };
    // Enter is consumed and chooses the current row, the same as OK.
    dbgridPickList->OnKeyDown = [this](TOrvDBSortGrid*, int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
        key = 0;
        acOk->trigger();
    };
    // A sort on a mapped column uses the stored actual column name instead; the lookup ignores
    // case.
    dbgridPickList->OnBeginSort = [this](TOrvDBSortGrid*, QString& fieldName) {
        const auto actual = FActualSortColumns.constFind(fieldName.toLower());
        if (actual != FActualSortColumns.constEnd()) fieldName = *actual;
    };
    // The clerk starts in the list: letters search, arrows move, Enter chooses.
    dbgridPickList->SetFocus();
}

void TfrmPickList::SetRows(TDataSource* source, const QString& keyField, const QStringList& keys) {
    dbgridPickList->SetDataSource(source);
    // The keys are joined with newlines as the filter value.
    if (!keys.isEmpty()) dbgridPickList->ForceFilter(keyField, keys.join(u'\n'));
}

void TfrmPickList::AddActualColumnForSorting(const QString& column, const QString& actualColumn) {
    FActualSortColumns.insert(column.toLower(), actualColumn);
}

void TfrmPickList::FitColumns() {
    // The 20 pixels leave room beyond the grid's columns.
    const int needed = dbgridPickList->x() + dbgridPickList->Columns().TotalColumnWidth() + 20;
    if (width() >= needed) {
        dbgridPickList->Grid()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return;
    }
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    // The window grows to fit the columns but stays kScreenMargin narrower than the available
    // screen; without a screen it takes the full needed width.
    const int widest = screen ? screen->availableGeometry().width() - kScreenMargin : needed;
    resize(std::min(needed, widest), height());
}

void TfrmPickList::resizeEvent(QResizeEvent* event) {
    TOrvWindow::resizeEvent(event);
    // Before the first show the layout has not given the bar its width yet.
    layout()->activate();
    // The OK and Cancel buttons are re-centred in the bar after each resize.
    CentreBarButtons(pnlOkCancel, {btnOk, btnCancel});
}

void TfrmPickList::acOkExecute() {
    // OK needs a non-empty grid and a selected row, so mrOk always comes with a row to read.
    if (!dbgridPickList->IsEmpty() && dbgridPickList->Row() >= 1) done(int(TModalResult::mrOk));
}

void TfrmPickList::mousePressEvent(QMouseEvent* event) {
    TOrvWindow::mousePressEvent(event);
    // A maintainer's aid: with /D the button bar tells the window's size, for choosing the design size.
    if (QApplication::arguments().contains(QStringLiteral("/D"), Qt::CaseInsensitive) &&
        pnlOkCancel->geometry().contains(event->position().toPoint()))
        ZemloInfo(QStringLiteral("Width  = %1\rHeight = %2").arg(width()).arg(height()));
}
