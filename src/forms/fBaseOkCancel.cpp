#include "forms/fBaseOkCancel.h"

#include "controls/OrvComp.h"
#include "core/OrvMessages.h"

#include <QtGui/QAction>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLayout>

namespace {
constexpr int kBarHeight = 51;
}

TBaseOkCancel::TBaseOkCancel(QWidget* owner) : TBaseForm(owner) {
    resize(600, 462);

    const TBodyAndBar panels = NewBodyAndBar(this, kBarHeight);
    pnlBody = panels.Body;
    pnlOkCancel = panels.Bar;

    // The windows put their checks and saving behind these two; an error they let through is shown.
    const TOkCancelBar bar = NewOkCancelBar(
        this, pnlOkCancel, [this] { acOkExecute(); }, [this] { acCancelExecute(); });
    acOk = bar.Ok;
    acCancel = bar.Cancel;
    btnOk = bar.BtnOk;
    btnCancel = bar.BtnCancel;
    btnHelp = NewBarButton(pnlOkCancel, "btnHelp", acHelp);
    setTabOrder(btnCancel, btnHelp);
}

void TBaseOkCancel::acOkExecute() { done(int(TModalResult::mrOk)); }

void TBaseOkCancel::acCancelExecute() { close(); }

void TBaseOkCancel::resizeEvent(QResizeEvent* event) {
    TBaseForm::resizeEvent(event);
    // Before the first show the layout has not given the bar its width yet.
    layout()->activate();
    PlaceButtons();
}

void TBaseOkCancel::PlaceButtons() { CentreBarButtons(pnlOkCancel, {btnOk, btnCancel, btnHelp}); }
