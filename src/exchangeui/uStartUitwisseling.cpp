/*
 * Shows an exchange run's outcome to the user, and starts a payroll exchange run whose
 * confirmation is asked as a yes/no question.
 */
#include "exchangeui/uStartUitwisseling.h"

#include "core/OrvMessages.h"
#include "core/ZemloMBox.h"
#include "exchange/uQueltKoppeling.h"

void ToonResultaat(const TUitwisselingResultaat& resultaat) {
    // An empty text shows nothing, whatever the status.
    if (resultaat.Tekst.isEmpty()) return;
    switch (resultaat.Status) {
    case TUitwisselingStatus::Uitgevoerd:
        ZemloInfo(resultaat.Tekst);
        break;
    case TUitwisselingStatus::NietMogelijk:
        ZemloError(resultaat.Tekst);
        break;
    // An unconfirmed run shows nothing; the user has just said no.
    case TUitwisselingStatus::NietBevestigd:
        break;
    }
}

void StartQueltUitwisseling(TQueltUitwisseling& run) {
    // Only Ja confirms; closing the question counts as not confirmed.
    ToonResultaat(run.Uitvoeren([&] { return ZemloQuestion(run.Vraag(), false) == TModalResult::mrYes; }));
}
