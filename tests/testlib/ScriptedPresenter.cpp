/*
 * Installs itself as the message presenter for its lifetime and puts the previous one back on
 * destruction. It records each request and answers from the queue, failing the test and answering
 * Cancel when the queue is empty.
 */
#include "testlib/ScriptedPresenter.h"

#include <QTest>

TScriptedPresenter::TScriptedPresenter() : FPrevious(CurrentMessagePresenter()) { SetMessagePresenter(this); }

TScriptedPresenter::~TScriptedPresenter() { SetMessagePresenter(FPrevious); }

TModalResult TScriptedPresenter::Present(const TMessageRequest& request) {
    FMessages.append(request);
    if (FAnswers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("Unexpected message: %1 / %2").arg(request.Title, request.Text)),
                     __FILE__, __LINE__);
        return TModalResult::mrCancel;
    }
    return FAnswers.takeFirst();
}
